/*
 * Start registers a timer of ten one-second loops bound to Tick, which writes the remaining loops
 * to the label and the log; AddTime extends that same timer.
 */
#include "core/TestTimer.h"

#include <cstdio>

#include "engine/Debug.h"
#include "toolkit/Text.h"
#include "toolkit/TimerService.h"

namespace {
constexpr int kSteps = 10;
constexpr double kStepSeconds = 1;

// Minutes are not carried into hours: 75 gives "01:15" and 3600 gives "60:00".
std::string MinutesAndSeconds(int seconds) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}
}  // namespace

void TestTimer::Start() {
    _timer = toolkit::TimerService::Instance().Register(
        this, kStepSeconds, kSteps,
        toolkit::RepeatingTimer::Callback::Bind(this, &TestTimer::Tick));
}

void TestTimer::Tick() {
    const int loopsLeft = _timer ? _timer->remainingLoops() : 0;
    if (_label)
        _label->set_text(MinutesAndSeconds(static_cast<int>(loopsLeft * kStepSeconds)));
    engine::Debug::Log("Tick. Loops left: " + std::to_string(loopsLeft));
}

void TestTimer::AddTime() {
    if (_timer)
        _timer->AddLoops(kSteps);
}
