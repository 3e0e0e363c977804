// The reachability diagnostics that the request routine starts after a
// connection failure: a series of pings, one a second at most, whose reply
// times go to the debug log only.
#include <algorithm>

#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "device/PingService.h"
#include "device/Services.h"
#include "engine/Time.h"

void ApiManager::StartReachabilityDiagnostics(int times) {
    UpdateManager::PerformRoutine(PingRoutine(times));
}

engine::Routine ApiManager::PingRoutine(int times) {
    if (_isPinging)
        co_return;
    _isPinging = true;
    DebugLog("Start ping");
    for (int counter = 1; counter <= times; ++counter) {
        const double started = engine::Time::time();
        device::PingService& service = device::Services::Get<device::PingService>();
        const std::shared_ptr<device::PingService::Probe> ping =
            service.Start(service.targetAddress());
        auto done = [&ping] { return ping->isDone(); };
        co_await engine::WaitUntil(done);
        const double elapsed = engine::Time::time() - started;
        if (elapsed < 1.0)
            co_await engine::WaitForSeconds(1.0 - elapsed);
        DebugLog("Ping results: counter: " + std::to_string(counter) + ", time " +
                 std::to_string(ping->time()));
    }
    _isPinging = false;
}
