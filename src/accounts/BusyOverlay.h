#pragma once

#include <string>

// The account flows' use of the busy overlay, in one place: the message
// overlay while a sign-in runs and the invisible touch block of the loading
// after sign-in.
class BusyOverlay {
public:
    static void Show(const std::string& message);
    static void Hide();
    static void BlockInput(bool block);
    static void UnblockInput();
};
