/*
 * Builds the four analytics services over call sinks and registers them together in Services. Both
 * public entry points differ only in the sinks they create, JSON-lines files or in-memory
 * recorders, and pass them to the shared Install helper.
 */
#include "device/AnalyticsServices.h"

#include "device/DesktopAnalyticsBackEnd.h"
#include "device/DesktopAttributionService.h"
#include "device/DesktopGameplayAnalytics.h"
#include "device/DesktopRemoteLogService.h"
#include "device/JsonLinesFile.h"
#include "device/Services.h"

namespace device {

namespace {
// All four parameters have the same type, so arguments in the wrong order still compile and send
// one service's calls to another's sink.
void Install(const std::shared_ptr<CallSink>& gameplayAnalytics,
             const std::shared_ptr<CallSink>& backEnd, const std::shared_ptr<CallSink>& attribution,
             const std::shared_ptr<CallSink>& remoteLog) {
    Services::Set<GameplayAnalytics>(std::make_shared<DesktopGameplayAnalytics>(gameplayAnalytics));
    Services::Set<AnalyticsBackEnd>(std::make_shared<DesktopAnalyticsBackEnd>(backEnd));
    Services::Set<AttributionService>(std::make_shared<DesktopAttributionService>(attribution));
    Services::Set<RemoteLogService>(std::make_shared<DesktopRemoteLogService>(remoteLog));
}
}  // namespace

void AnalyticsServices::InstallDesktop(const std::string& folder) {
    Install(std::make_shared<JsonLinesFile>(folder + "/game_analytics.jsonl"),
            std::make_shared<JsonLinesFile>(folder + "/analytics_backend.jsonl"),
            std::make_shared<JsonLinesFile>(folder + "/attribution.jsonl"),
            std::make_shared<JsonLinesFile>(folder + "/remote_log.jsonl"));
}

AnalyticsServices::Recorders AnalyticsServices::InstallRecorders() {
    // The initialisers fill the fields in their declared order. The returned struct shares
    // ownership of the recorders with the installed services, so a test sees calls made after this
    // returns.
    Recorders recorders{std::make_shared<CallRecorder>(), std::make_shared<CallRecorder>(),
                        std::make_shared<CallRecorder>(), std::make_shared<CallRecorder>()};
    Install(recorders.gameplayAnalytics, recorders.backEnd, recorders.attribution, recorders.remoteLog);
    return recorders;
}

}  // namespace device
