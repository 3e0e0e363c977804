// The reachability diagnostics that the request routine starts after a
// connection failure. The ping loop itself belongs with the image transfers
// and the ping service; until it lands, a run only guards against overlap and
// says that it started.
#include "api/ApiManager.h"
#include "core/UpdateManager.h"

void ApiManager::StartReachabilityDiagnostics(int times) {
    UpdateManager::PerformRoutine(PingRoutine(times));
}

engine::Routine ApiManager::PingRoutine(int times) {
    if (_isPinging)
        co_return;
    _isPinging = true;
    DebugLog("Start ping");
    (void)times;
    _isPinging = false;
}
