#pragma once

#include <memory>
#include <utility>

#include "engine/StaticState.h"

namespace device {

// The locator of the phone's services. Each service is an interface in this
// folder with a static CreateDefault() that gives the implementation a fresh
// world starts with (for the analytics family: one that records in memory, so
// tests read what was sent and nothing touches the disk). The app installs the
// desktop implementations after creating its world; a test installs its own
// recorder or scripted stand-in with Set or Use. Every slot empties when a new
// world is created, so each test starts from the default again.
//
//   device::Services::Get<device::GameplayAnalytics>().SendDesignEvent("screen:home");
//   auto& fake = device::Services::Use<device::RemoteLogService, FailingRemoteLog>();
class Services {
public:
    // The installed implementation, or the interface's default when none is.
    template <typename Interface>
    static Interface& Get() {
        return *Shared<Interface>();
    }

    // The same, as a shared handle for holders that must outlive a later Set.
    template <typename Interface>
    static std::shared_ptr<Interface> Shared() {
        std::shared_ptr<Interface>& slot = Slot<Interface>();
        if (!slot)
            slot = Interface::CreateDefault();
        return slot;
    }

    // Installs an implementation; null brings back the default on next use.
    template <typename Interface>
    static void Set(std::shared_ptr<Interface> implementation) {
        Slot<Interface>() = std::move(implementation);
    }

    // Creates, installs and returns an implementation in one step.
    template <typename Interface, typename Implementation, typename... Args>
    static Implementation& Use(Args&&... args) {
        auto implementation = std::make_shared<Implementation>(std::forward<Args>(args)...);
        Implementation& ref = *implementation;
        Set<Interface>(std::move(implementation));
        return ref;
    }

private:
    template <typename Interface>
    static std::shared_ptr<Interface>& Slot() {
        static std::shared_ptr<Interface> slot;
        static engine::StaticReset reset{[] { slot.reset(); }};
        return slot;
    }
};

}  // namespace device
