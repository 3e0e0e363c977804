#include "accounts/PermissionManager.h"

engine::Event<bool> PermissionManager::OnGeneralConsentChange;

namespace {
engine::StaticReset reset{[] { PermissionManager::OnGeneralConsentChange.Clear(); }};
}  // namespace
