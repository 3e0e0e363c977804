/*
 * Takes a new player from picking a character to the started introduction game. Play stores the
 * opponent and topic in GameManager and then runs a chain of requests: select the character,
 * unlock it first if needed, start the game. Each request has an answer method that moves to the
 * next step, offers the failed step again or ends the attempt. The busy overlay raised by Play is
 * taken down in GameStartResponse or GiveUp.
 */
#include "game/FirstGamePopup.h"

#include <string>

#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "core/WeakCallback.h"
#include "data/UserFullData.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "game/GameManager.h"
#include "game/TopicUIItem.h"
#include "match/ChallengeScreen.h"
#include "match/CharacterButton.h"
#include "match/CharactersManager.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {

using Result = InternalResponse::InternalResult;

constexpr const char* kNoticeTemplate = "OneOptionNoSubtitleShortPopup";
constexpr const char* kNotAvailableTitle = "Can't play this game";
constexpr const char* kNotAvailableText =
    "Looks like you already played some challenge before!\nIntroduction game is not available "
    "anymore!";

// Awake and OnDestroy both build their delegate here, so the one removed matches the one added.
const engine::Delegate<CharacterButton*> SelectHandler(FirstGamePopup* popup) {
    return engine::Delegate<CharacterButton*>::Bind(popup, &FirstGamePopup::CharacterSelected);
}

// False while the player's data is not there, in which case Play goes through SetCharacter for a
// picked character.
bool IsPlayersCharacter(const CharacterData& character) {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player && player->user && player->user->character == character.slug;
}

const std::string& ErrorCode(const InternalResponse& response) {
    return response.ServerResponse.ResponseApiData.ApiResponseException.error;
}

}  // namespace

void FirstGamePopup::Awake() {
    BasePopup::Awake();
    for (const engine::Ref<CharacterButton>& button : _characterButtons)
        if (button)
            button->OnSelect += SelectHandler(this);
}

void FirstGamePopup::OnDestroy() {
    for (const engine::Ref<CharacterButton>& button : _characterButtons)
        if (button)
            button->OnSelect -= SelectHandler(this);
    BasePopup::OnDestroy();
}

void FirstGamePopup::SetData(const std::vector<std::shared_ptr<CharacterData>>& characters,
                             std::shared_ptr<BaseUserData> opponent,
                             std::shared_ptr<TopicData> topic) {
    if (characters.size() != _characterButtons.size())
        engine::Debug::LogWarning(
            "By some reason character button count not the same as character datas array "
            "length!");
    // A count mismatch is only logged: with 4 buttons and 3 characters, the fourth button keeps
    // what it had.
    for (std::size_t i = 0; i < _characterButtons.size() && i < characters.size(); ++i)
        if (_characterButtons[i])
            _characterButtons[i]->SetData(characters[i]);
    _opponentData = std::move(opponent);
    _topicData = std::move(topic);
    if (_topicUIItem && _topicData)
        _topicUIItem->SetData(_topicData);
    if (_questionLabel)
        _questionLabel->set_text(QUESTIONS_TEXT);
    // SetData can run again on the same popup; without the stop, two loops would glow the buttons
    // at once.
    StopRoutine(_glow);
    _glow = StartRoutine(GlowCharacters());
}

void FirstGamePopup::CharacterSelected(CharacterButton* button) {
    if (button != nullptr)
        _selectedCharacterData = button->Data;
}

// Runs until the popup's object is disabled, which stops its routines.
engine::Routine FirstGamePopup::GlowCharacters() {
    // With 4 buttons a round lasts 4 x 0.5 + 2 = 4 seconds. A missing button still takes its half
    // second, which keeps the rhythm. The closing pause also makes the loop yield when there are
    // no buttons at all.
    while (true) {
        for (std::size_t i = 0; i < _characterButtons.size(); ++i) {
            if (CharacterButton* button = _characterButtons[i].get())
                button->Glow();
            co_await engine::WaitForSeconds(GLOW_STEP_SECONDS);
        }
        co_await engine::WaitForSeconds(GLOW_PAUSE_SECONDS);
    }
}

// ---- Starting ----

void FirstGamePopup::Play() {
    // Both are set before any request, because StartIntroductoryGame is passed nothing but a
    // callback.
    GameManager::set_Opponent(_opponentData);
    GameManager::set_Topic(_topicData);
    ProgressUIManager::ShowBusy(STARTING_TEXT);
    // With no pick, or with the character the player already has, there is nothing to select and
    // the game starts directly.
    if (!_selectedCharacterData || IsPlayersCharacter(*_selectedCharacterData))
        StartGame();
    else
        SetCharacter();
}

void FirstGamePopup::SetCharacter() {
    if (!_selectedCharacterData) {
        StartGame();
        return;
    }
    // The local flag is checked first to spare a request that would be refused. If the flag is out
    // of date, the server's answer leads to the same unlock step through SelectAnswered.
    if (!_selectedCharacterData->unlocked) {
        UnlockCharacter();
        return;
    }
    CharactersManager::TrySelect(_selectedCharacterData,
                                 WeakCallback(this, &FirstGamePopup::SelectAnswered));
}

// A lost connection is checked before the error code, so the code is read only when the request
// was not stopped by the connection.
void FirstGamePopup::SelectAnswered(InternalResponse response) {
    if (response.Result == Result::Completed)
        StartGame();
    else if (response.HasConnectionError())
        OfferRetry(&FirstGamePopup::SetCharacter);
    else if (ErrorCode(response) == NOT_UNLOCKED_CODE)
        UnlockCharacter();
    else
        GiveUp("Couldn't set the character within first game popup!");
}

void FirstGamePopup::UnlockCharacter() {
    if (!_selectedCharacterData) {
        StartGame();
        return;
    }
    CharactersManager::TryUnlock(_selectedCharacterData,
                                 WeakCallback(this, &FirstGamePopup::UnlockAnswered));
}

void FirstGamePopup::UnlockAnswered(InternalResponse response) {
    // Unlocking does not select, so the chain goes back to SetCharacter. That step reads the
    // unlocked flag again and relies on it being set by now; while it is false, the character
    // would be sent to unlocking once more.
    if (response.Result == Result::Completed)
        SetCharacter();
    else if (response.HasConnectionError())
        OfferRetry(&FirstGamePopup::UnlockCharacter);
    else
        GiveUp("Couldn't unlock the character to select it after in first game popup!");
}

void FirstGamePopup::StartGame() {
    GameManager::StartIntroductoryGame(WeakCallback(this, &FirstGamePopup::GameStartResponse));
}

void FirstGamePopup::GameStartResponse(InternalResponse response) {
    // Comes before the result is looked at, so no outcome leaves the overlay up.
    ProgressUIManager::HideBusy();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (response.Result == Result::NotAvailable) {
        // The introduction game will not take place, so the opponent stored by Play is withdrawn.
        // This popup stays open behind the notice until OK hides it.
        GameManager::set_Opponent(nullptr);
        toolkit::UIPopup* notice = toolkit::UIPopup::GetPopup(kNoticeTemplate);
        if (notice == nullptr)
            return;
        notice->set_hideOnClickOverlay(true);
        notice->SetLabelsTexts({kNotAvailableTitle, kNotAvailableText});
        notice->SetButtonsLabels({"OK"});
        notice->SetButtonsCallbacks({WeakCallback(this, &FirstGamePopup::HidePopup)});
        notice->Show(false);
        return;
    }
    if (response.Result == Result::Completed) {
        // Set before the screen is shown, so the flag already holds when ChallengeScreen opens.
        AppManager::set_IsFirstGameStarted(true);
        if (screens != nullptr)
            screens->TryShowObject<ChallengeScreen>(false);
        HidePopup();
        return;
    }
    // The remaining outcomes only show notifications, which need the manager. Success is handled
    // above this check because it must hide the popup even without one.
    if (screens == nullptr)
        return;
    if (response.HasConnectionError()) {
        OfferRetry(&FirstGamePopup::StartGame);
    } else if (response.Result == Result::InternalError) {
        screens->ShowInternalErrorNotification(nullptr);
    } else {
        // The popup stays open after a refusal, and pressing Play again stores the topic anew.
        GameManager::set_Topic(nullptr);
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, nullptr);
    }
}

// Takes the failed step as a member pointer, so "Try again" repeats that step alone: after a lost
// connection while unlocking, UnlockCharacter runs again without a new select request before it.
void FirstGamePopup::OfferRetry(void (FirstGamePopup::*step)()) {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, WeakCallback(this, step));
}

void FirstGamePopup::GiveUp(const char* warning) {
    engine::Debug::LogWarning(warning);
    ProgressUIManager::HideBusy();
    HidePopup();
}

// Also serves as the OK callback of the notice in GameStartResponse, and does nothing when there
// is no UIPopup to hide.
void FirstGamePopup::HidePopup() {
    if (toolkit::UIPopup* popup = UIPopup())
        popup->Hide(false);
}

void FirstGamePopup::Dispose() {
    BasePopup::Dispose();
    _opponentData.reset();
    _topicData.reset();
    if (_topicUIItem)
        _topicUIItem->Dispose();
}
