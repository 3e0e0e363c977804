#include "social/UserStatsScreen.h"

#include "engine/StaticState.h"

namespace {

engine::Ref<UserStatsScreen> live;
engine::StaticReset reset{[] { live = nullptr; }};

}  // namespace

void UserStatsScreen::set_ShowAsConcurrentToScreen(bool value) {
    if (live)
        live->IsConcurrentWithScreens = value;
}

void UserStatsScreen::Start() {
    UIScreen::Start();
    live = this;
}

void UserStatsScreen::HideStarted() {
    UIScreen::HideStarted();
    IsConcurrentWithScreens = false;
}
