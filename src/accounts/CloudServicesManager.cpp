#include "accounts/CloudServicesManager.h"

bool CloudServicesManager::IsCloudServicesInitialized = false;
engine::Event<> CloudServicesManager::OnCloudServicesReady;

namespace {
engine::StaticReset reset{[] {
    CloudServicesManager::IsCloudServicesInitialized = false;
    CloudServicesManager::OnCloudServicesReady.Clear();
}};
}  // namespace
