// Every push payload kind through the message pool: the channel hands the
// payload over as the notification's "extra", the pool files or refuses it,
// each pooled message is taken up by its kind's handler, and the pool the
// store keeps reads back as the pool held. The first byte says whether a
// session is running (messages are then handled at once, else pooled).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "PoolCheck.h"
#include "accounts/NotificationManager.h"
#include "device/PushMessaging.h"
#include "engine/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    fuzzsupport::FuzzWorld fuzz(/*sessionRunning=*/(data[0] & 1) != 0);
    auto* manager =
        engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    fuzz.world->Step();  // wakes and starts: the (empty) stored pool is loaded

    device::PushNotification notification;
    notification.data["extra"] = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    notification.appInForeground = (data[0] & 2) != 0;
    manager->OnRemoteNotificationOpened(notification);
    fuzzsupport::ExpectStoredPoolMatches(*fuzz.saveGames);

    fuzzsupport::TakeUpEveryMessage();
    fuzzsupport::ExpectStoredPoolMatches(*fuzz.saveGames);
    return 0;
}
