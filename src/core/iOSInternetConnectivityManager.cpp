/*
 * Keeps a connectivity flag up to date from messages of the native layer. The constructor binds
 * four message names to member functions; three of them set the flag, one from its text and two by
 * their name alone.
 */
#include "core/iOSInternetConnectivityManager.h"

#include "engine/Debug.h"

iOSInternetConnectivityManager::iOSInternetConnectivityManager() {
    // The handler captures this object's address, so it is valid only while the object lives. The
    // quoted name is what the native side calls, so it must change on both sides together.
    ExposeNativeMethod("InternetConnectionChanged",
                       [this](const std::string& status) { InternetConnectionChanged(status); });
    ExposeNativeMethod("InternetConnectionOn",
                       [this](const std::string&) { InternetConnectionOn(); });
    ExposeNativeMethod("InternetConnectionOff",
                       [this](const std::string&) { InternetConnectionOff(); });
    ExposeNativeMethod("StartInternetConnectionManager",
                       [this](const std::string&) { StartInternetConnectionManager(); });
}

void iOSInternetConnectivityManager::InternetConnectionChanged(const std::string& status) {
    // The comparison is exact, so "True" or an empty text leaves the last known state standing.
    if (status == "true") {
        InternetConnectionActive = true;
        engine::Debug::Log("Internet connection is available!");
    } else if (status == "false") {
        InternetConnectionActive = false;
        engine::Debug::Log("Lost internet connection!");
    }
}

void iOSInternetConnectivityManager::InternetConnectionOn() {
    InternetConnectionActive = true;
}

void iOSInternetConnectivityManager::InternetConnectionOff() {
    InternetConnectionActive = false;
}

// The native side needs nothing from the client to begin reporting.
void iOSInternetConnectivityManager::StartInternetConnectionManager() {}
