/*
 * Turns a tap on a mode button into a stored mode, a request for the game's outcomes and, once
 * they arrive, a change of screen. FightMode and ClassicMode must set _gameMode before
 * RequestOutcome, because ProceedNextScreen reads it only after OutcomeAnswered has put the
 * outcomes on the current game. The show and hide hooks adjust the labels, the classic button and
 * the glow around that flow, and forget the mode once the screen is hidden.
 */
#include "game/GameModeScreen.h"

#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "game/GameManager.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/FightScreen.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "ui/GlobalUIManager.h"
#include "ui/GlowAnimator.h"
#include "ui/ProgressUIManager.h"

void GameModeScreen::Awake() {
    UIScreen::Awake();
    // Keeps one colour per label, matched by index. A null label gets white as a placeholder: with
    // labels A, null, B, the colour at index 2 still belongs to B.
    _initialTextColors.clear();
    for (const engine::Ref<toolkit::Text>& label : _labels)
        _initialTextColors.push_back(label ? label->color() : engine::Color::white());
}

// Missing player, dashboard or score data counts as a beginner, so classic mode stays locked until
// a finished game is known.
bool GameModeScreen::IsBeginner() {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    if (!player || !player->Dashboard() || !player->Dashboard()->score)
        return true;
    return player->Dashboard()->score->games_finished == 0;
}

void GameModeScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // A first game is always watched as a fight.
    const bool beginner = IsBeginner();
    // Colours are set in both directions on each show, so a player who has finished a first game
    // since the last visit gets the original ones back.
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        if (!_labels[i])
            continue;
        _labels[i]->set_color(beginner ? _unavailableTextColor : _initialTextColors[i]);
    }
    if (_classicModeButton)
        _classicModeButton->set_interactable(!beginner);
}

void GameModeScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    for (const engine::Ref<GlowAnimator>& glow : _glowAnimations) {
        if (glow)
            glow->StartGlow();
    }
}

void GameModeScreen::HideCompleted() {
    UIScreen::HideCompleted();
    // An answer that arrives after this point finds Undefined, and ProceedNextScreen then opens
    // nothing.
    _gameMode = GameMode::Undefined;
    for (const engine::Ref<GlowAnimator>& glow : _glowAnimations) {
        if (glow)
            glow->StopGlow();
    }
}

void GameModeScreen::FightMode() {
    _gameMode = GameMode::Fight;
    RequestOutcome(true);
}

void GameModeScreen::ClassicMode() {
    _gameMode = GameMode::Classic;
    RequestOutcome(true);
}

void GameModeScreen::RequestOutcome(bool showBusyOverlay) {
    if (showBusyOverlay)
        ProgressUIManager::ShowBusy(LOADING_MESSAGE);
    const engine::Ref<GameModeScreen> self(this);
    // The overlay is hidden before the screen is checked, so it goes away even if the screen no
    // longer exists.
    auto answered = [self](InternalResponse response) {
        ProgressUIManager::HideBusy();
        if (self)
            self->OutcomeAnswered(response);
    };
    const std::shared_ptr<GameData>& game = GameManager::Game();
    if (!game) {
        DebugLog("There is no current game to load the outcome of.");
        // A missing game takes the same path as a failed request, so the overlay is hidden and the
        // player is offered a retry.
        InternalResponse response;
        response.Result = InternalResponse::InternalResult::InternalError;
        answered(std::move(response));
        return;
    }
    GameManager::GetGameOutcome(game->id, answered);
}

void GameModeScreen::OutcomeAnswered(const InternalResponse& response) {
    using Internal = InternalResponse::InternalResult;
    if (response.Result == Internal::Completed) {
        using Outcomes = std::vector<std::shared_ptr<QuestionOutcome>>;
        // The pointer form of any_cast gives null for another type instead of throwing, which
        // leads to the error branch below.
        if (const Outcomes* outcomes = std::any_cast<Outcomes>(&response.Data)) {
            if (const std::shared_ptr<GameData>& game = GameManager::Game())
                game->Outcomes = *outcomes;
            ProceedNextScreen();
            return;
        }
    }
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (screens == nullptr)
        return;
    // A completed answer without outcomes is as unreadable as a broken one.
    if (response.Result == Internal::Completed) {
        screens->ShowInternalErrorNotification(nullptr);
        return;
    }
    const engine::Ref<GameModeScreen> self(this);
    // The retry repeats only the request; _gameMode still holds the tapped choice.
    screens->ShowErrorNotification(
        response,
        [self] {
            if (self)
                self->RequestOutcome(true);
        },
        nullptr);
}

void GameModeScreen::ProceedNextScreen() {
    GlobalUIManager* screens = GlobalUIManager::Instance();
    switch (_gameMode) {
        case GameMode::Classic:
            if (screens != nullptr)
                screens->TryShowObject<ChallengeHistoryScreen>(false);
            break;
        case GameMode::Fight:
            if (screens != nullptr)
                screens->TryShowObject<FightScreen>(false);
            break;
        case GameMode::Undefined:
            DebugLog("Mode is not selected yet but fight outcome is loaded!");
            break;
    }
}
