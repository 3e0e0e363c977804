#pragma once

#include <string>

#include "device/NativeMessageReceiver.h"
#include "engine/Component.h"

// Receives the phone's connectivity reports through the native message
// bridge: the native layer calls its methods by name on this component's
// scene object. It only keeps the flag; nothing in the client reads it yet.
class iOSInternetConnectivityManager : public engine::Component,
                                       public device::NativeMessageReceiver {
public:
    iOSInternetConnectivityManager();

    bool InternetConnectionActive = false;

    // "true" or "false" exactly; any other text changes nothing.
    void InternetConnectionChanged(const std::string& status);
    void InternetConnectionOn();
    void InternetConnectionOff();
    void StartInternetConnectionManager();
};
