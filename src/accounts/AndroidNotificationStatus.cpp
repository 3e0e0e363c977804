/*
 * Answers each call by asking the registered push-messaging service directly, caching nothing
 * itself.
 */
#include "accounts/AndroidNotificationStatus.h"

#include "device/PushMessaging.h"
#include "device/Services.h"

bool AndroidNotificationStatus::AreNotificationsEnabledSelfDisposable() {
    return device::Services::Get<device::PushMessaging>().AreNotificationsEnabled();
}
