#pragma once

#include <cstdint>
#include <vector>

#include "api/InternalResponse.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

namespace toolkit {
class Text;
class UIButton;
}  // namespace toolkit
class GlowAnimator;

// Asks how to watch a game whose questions both players have answered: as
// the fight or as the classic replay. A tap loads the current game's
// outcomes and then opens the chosen replay. A beginner (no finished game)
// can only choose the fight.
class GameModeScreen : public UIScreen {
public:
    enum class GameMode : std::int32_t { Undefined = 0, Fight = 1, Classic = 2 };

    static constexpr const char* LOADING_MESSAGE = "Loading game...";

    // Scene values.
    std::vector<engine::Ref<GlowAnimator>> _glowAnimations;
    engine::Ref<toolkit::UIButton> _classicModeButton;
    std::vector<engine::Ref<toolkit::Text>> _labels;
    // The labels' colour while classic mode is not available.
    engine::Color _unavailableTextColor{0.5f, 0.5f, 0.5f, 1};

    // The mode buttons.
    void FightMode();
    void ClassicMode();
    void RequestOutcome(bool showBusyOverlay);
    void ProceedNextScreen();

    GameMode gameMode() const { return _gameMode; }

protected:
    void Awake() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideCompleted() override;

private:
    void OutcomeAnswered(const InternalResponse& response);
    static bool IsBeginner();

    std::vector<engine::Color> _initialTextColors;
    GameMode _gameMode = GameMode::Undefined;
};
