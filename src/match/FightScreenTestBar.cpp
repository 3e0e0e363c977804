/*
 * Drives a turn indicator by hand: Switch steps it, StartNew takes it back to 0, and ShowStarted
 * also zeroes the bar. A counting routine started with the screen logs turn numbers on its own,
 * without touching the bar or _counter.
 */
#include "match/FightScreenTestBar.h"

#include "engine/CompositeFormat.h"

void FightScreenTestBar::Start() {
    UIScreen::Start();
    Show(false);
    StartRoutine(CountTurns());
}

void FightScreenTestBar::ShowStarted() {
    UIScreen::ShowStarted();
    if (_turnProgressor)
        _turnProgressor->SetValueAt(0);
}

void FightScreenTestBar::Switch() {
    if (!_turnProgressor)
        return;
    ++_counter;
    // With a maximum of 7, the step after 7 makes 8 and lands on 1, so 0 comes only from StartNew.
    if (_counter > static_cast<int>(_turnProgressor->maxValue()))
        _counter = 1;
    DebugLog(engine::CompositeFormat("Set progress to: {0}", {static_cast<long long>(_counter)}));
    _turnProgressor->SetValueTo(static_cast<float>(_counter));
}

void FightScreenTestBar::StartNew() {
    _counter = 0;
    if (_turnProgressor)
        _turnProgressor->SetValueAt(0);
}

// The maximum is read once at the start and counted inclusively: 7 gives eight logs, 0 to 7, and
// no indicator gives just turn 0.
engine::Routine FightScreenTestBar::CountTurns() {
    const int last = _turnProgressor ? static_cast<int>(_turnProgressor->maxValue()) : 0;
    for (int turn = 0; turn <= last; ++turn) {
        DebugLog("_turnCounter: " + std::to_string(turn));
        co_await engine::WaitForSeconds(_stepSeconds);
    }
}
