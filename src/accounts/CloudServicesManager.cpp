#include "accounts/CloudServicesManager.h"

#include "engine/Debug.h"

bool CloudServicesManager::IsCloudServicesInitialized = false;
engine::Event<> CloudServicesManager::OnCloudServicesReady;

namespace {
engine::StaticReset reset{[] {
    CloudServicesManager::IsCloudServicesInitialized = false;
    CloudServicesManager::OnCloudServicesReady.Clear();
}};
}  // namespace

void CloudServicesManager::Start() {
    // The desktop back-end has nothing to install or repair.
    engine::Debug::Log("Cloud services dependency status: Available");
    IsCloudServicesInitialized = true;
    OnCloudServicesReady();
}
