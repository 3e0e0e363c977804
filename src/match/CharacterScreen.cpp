#include "match/CharacterScreen.h"

#include "engine/StaticState.h"

engine::Event<> CharacterScreen::OnScreenHideStart;

namespace {

engine::StaticReset reset{[] { CharacterScreen::OnScreenHideStart.Clear(); }};

}  // namespace
