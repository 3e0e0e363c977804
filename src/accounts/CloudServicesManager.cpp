#include "accounts/CloudServicesManager.h"

#include "core/AnalyticsManager.h"
#include "core/WeakCallback.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/Debug.h"

bool CloudServicesManager::IsCloudServicesInitialized = false;
engine::Event<> CloudServicesManager::OnCloudServicesReady;

namespace {
engine::StaticReset reset{[] {
    CloudServicesManager::IsCloudServicesInitialized = false;
    CloudServicesManager::OnCloudServicesReady.Clear();
}};

device::CloudServicesBackEnd& BackEnd() {
    return device::Services::Get<device::CloudServicesBackEnd>();
}

std::string StatusLine(CloudServicesManager::DependencyStatus status) {
    return "Cloud services dependency status: " + device::CloudServicesBackEnd::StatusName(status);
}
}  // namespace

void CloudServicesManager::Awake() {
    BackEnd().SetLogLevel(kLogLevel);
}

void CloudServicesManager::Start() {
    // The editor has nothing to test; its subscribers run before the flag is set.
    if (engine::Application::isEditor()) {
        OnCloudServicesReady();
        IsCloudServicesInitialized = true;
        return;
    }
    BackEnd().CheckAndFixDependenciesAsync(
        WeakCallback(this, &CloudServicesManager::DependenciesChecked));
}

// A failed test is not repeated in this run: push messages and the
// collection switches stay off, and the app goes on without them.
void CloudServicesManager::DependenciesChecked(DependencyStatus status) {
    _dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        const std::string line = StatusLine(status);
        engine::Debug::LogError(line);
        AnalyticsManager::CrashReports::SetCustomKey(INIT_ERROR_CUSTOM_KEY, line);
        return;
    }
    engine::Debug::Log(StatusLine(status));
    IsCloudServicesInitialized = true;
    OnCloudServicesReady();
}
