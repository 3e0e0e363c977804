#pragma once

// The kinds of vibration of AppManager::Vibrate. None is the haptics
// service's short "nope" pattern; it does not mean "no vibration".
enum class VibrationType { Custom = 0, None = 1, Pop = 2, Peek = 3 };
