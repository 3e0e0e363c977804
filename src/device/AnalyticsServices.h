#pragma once

#include <memory>
#include <string>

#include "device/CallRecorder.h"

namespace device {

// Installs the analytics family (game analytics, back-end, attribution,
// remote log) in the service locator at once.
class AnalyticsServices {
public:
    // The desktop implementations, each writing JSON lines to its own file in
    // folder: game_analytics.jsonl, analytics_backend.jsonl, attribution.jsonl,
    // remote_log.jsonl.
    static void InstallDesktop(const std::string& folder);

    struct Recorders {
        std::shared_ptr<CallRecorder> gameplayAnalytics;
        std::shared_ptr<CallRecorder> backEnd;
        std::shared_ptr<CallRecorder> attribution;
        std::shared_ptr<CallRecorder> remoteLog;
    };
    // The desktop implementations over fresh in-memory recorders, for tests.
    static Recorders InstallRecorders();
};

}  // namespace device
