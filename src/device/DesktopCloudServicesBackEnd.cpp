/*
 * Checks whether the data folder can be made and written to, and reports the result through a
 * callback. The check itself runs at once, inside the caller's frame; only the answer waits,
 * carried by a one-shot ticker on the current world.
 */
#include "device/DesktopCloudServicesBackEnd.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/Application.h"
#include "engine/World.h"

namespace device {

namespace {

// Runs the call in the next frame, from a frame-start ticker that removes
// itself.
void NextFrame(std::function<void()> call) {
    engine::World& world = engine::World::Require();
    // The ticker's number is known only once AddTicker returns, so the callback shares this cell
    // and reads the number when it runs.
    auto id = std::make_shared<int>(0);
    *id = world.AddTicker(engine::World::Phase::FrameStart,
                          [id, &world, call = std::move(call), ran = false]() mutable {
                              if (ran)
                                  return;
                              ran = true;
                              world.RemoveTicker(*id);
                              call();
                          });
}

}  // namespace

void DesktopCloudServicesBackEnd::CheckAndFixDependenciesAsync(DependencyCheckDone done) {
    const DependencyStatus status = Check();
    // The status is captured by value and the object is not captured, so the answer does not
    // depend on the back-end still existing.
    NextFrame([done = std::move(done), status] {
        if (done)
            done(status);
    });
}

// "Fixing" is making the folder; a probe file shows that it can be written.
CloudServicesBackEnd::DependencyStatus DesktopCloudServicesBackEnd::Check() const {
    namespace fs = std::filesystem;
    const fs::path folder =
        folder_.empty() ? fs::path(engine::Application::persistentDataPath()) / "device"
                        : fs::path(folder_);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return DependencyStatus::UnavailablePermission;
    const fs::path probe = folder / ".write-test";
    {
        // The inner scope closes the file before it is removed. A stream that failed to open fails
        // the write test as well.
        std::ofstream out(probe, std::ios::trunc);
        if (!(out << "ok"))
            return DependencyStatus::UnavailablePermission;
    }
    fs::remove(probe, error);
    return DependencyStatus::Available;
}

}  // namespace device
