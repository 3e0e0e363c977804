/*
 * Holds dependency checks until the script completes them.
 */
#include "device/ScriptedCloudServicesBackEnd.h"

#include <utility>

namespace device {

void ScriptedCloudServicesBackEnd::CheckAndFixDependenciesAsync(DependencyCheckDone done) {
    ++checksStarted_;
    waiting_.push_back(std::move(done));
}

void ScriptedCloudServicesBackEnd::Complete() {
    // Emptying the list first leaves a check started from inside a callback waiting for the next
    // Complete.
    std::vector<DependencyCheckDone> answered = std::exchange(waiting_, {});
    for (DependencyCheckDone& done : answered)
        if (done)
            done(status_);
}

}  // namespace device
