#pragma once

#include "core/Singleton.h"
#include "device/CloudServicesBackEnd.h"
#include "engine/Event.h"

// Brings the app-analytics, crash-report and push back-end up: when the scene
// starts it has the back-end test (and repair) what it needs on this device,
// and announces that it is ready. The app root, the analytics wrapper and
// the notification manager wait on its flag or its event.
class CloudServicesManager : public Singleton<CloudServicesManager> {
public:
    using DependencyStatus = device::CloudServicesBackEnd::DependencyStatus;
    using LogLevel = device::CloudServicesBackEnd::LogLevel;

    static constexpr LogLevel kLogLevel = LogLevel::Info;
    // The crash-report key that carries a failed test's status.
    static constexpr const char* INIT_ERROR_CUSTOM_KEY = "cloud_services_init_error";

    // The back-end's dependency test succeeded (false until then, and for the
    // whole run when it failed).
    static bool IsCloudServicesInitialized;
    // Raised once when the back-end is ready.
    static engine::Event<> OnCloudServicesReady;

    // The last test's result; unavailable for another reason until one ends.
    DependencyStatus dependencyStatus() const { return _dependencyStatus; }

protected:
    void Awake() override;
    void Start() override;

private:
    void DependenciesChecked(DependencyStatus status);

    DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
};
