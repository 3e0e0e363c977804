#include "accounts/UserManager.h"

engine::Event<std::shared_ptr<UserFullData>, bool> UserManager::OnUserAuthChange;

namespace {
engine::StaticReset reset{[] { UserManager::OnUserAuthChange.Clear(); }};
}  // namespace
