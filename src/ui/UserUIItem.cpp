#include "ui/UserUIItem.h"

#include "engine/StaticState.h"

engine::Event<UserUIItem*> UserUIItem::OnProfileSelect;

namespace {

engine::StaticReset reset{[] { UserUIItem::OnProfileSelect.Clear(); }};

}  // namespace

void UserUIItem::SelectProfile() {
    if (OnProfileSelect.HasSubscribers())
        OnProfileSelect.Invoke(this);
}
