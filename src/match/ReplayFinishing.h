#pragma once

#include <functional>
#include <memory>
#include <string>

// The end of a replay's first viewing, shared by the fight and the classic
// replay: the question before skipping, and the finish-fight request with
// what each answer leads to. The request goes out once per viewing: while it
// is in flight, and once the server has answered Completed, further attempts
// are refused; after a failure the popup's own action may try again.
class ReplayFinishing {
public:
    using Action = std::function<void()>;

    struct Outcomes {
        // The server has finished the game.
        Action completed;
        // "Try again" on the connection popup.
        Action retry;
        // The action of the internal-error and server-error popups.
        Action leaveHome;
    };

    ReplayFinishing();

    // A new viewing begins: earlier requests no longer count, and an answer
    // still on its way is dropped.
    void Reset();
    // Blocks input and sends the request, unless refused (then false). The
    // answer unblocks input, then runs completed or shows its failure popup.
    bool TrySend(Outcomes outcomes);
    bool IsSent() const;

    // Pauses the game and asks "Skip fight" through the popup queue; Cancel
    // unpauses, Skip runs onSkip. A tap beside the popup does not close it.
    // With an analytics path the popup is named "<path>:skip_fight_popup".
    static void AskToSkip(const std::string& analyticsPath, Action onSkip);

private:
    enum class Stage { Idle, InFlight, Completed };
    struct State {
        Stage stage = Stage::Idle;
        int viewing = 0;
    };
    std::shared_ptr<State> state_;
};
