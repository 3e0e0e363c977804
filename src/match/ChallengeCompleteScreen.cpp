/*
 * Fills the screen at the end of a turn, keeps its info line current and leads home. ShowStarted
 * settles who the opponent is, remembers the game's id, looks through messages already received
 * and then listens for new ones. Both kinds pass the same test against that id. Listening ends
 * when hiding starts or the screen is destroyed, and the characters are released once it is fully
 * hidden.
 */
#include "match/ChallengeCompleteScreen.h"

#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "engine/GameObject.h"
#include "game/GameManager.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "toolkit/Text.h"
#include "ui/UserUIItem.h"

namespace {

// Seconds of real time between the tap on continue and the change to the home screen.
constexpr float kLeaveDelay = 0.5f;

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

void BindFighter(CharacterController* view, const std::string& slug) {
    if (view == nullptr)
        return;
    view->Init(CharacterAssetManager::GetCharacterAssetBySlug(slug));
    view->PlayFightIdle();
}

}  // namespace

void ChallengeCompleteScreen::ShowStarted() {
    UIScreen::ShowStarted();
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    if (_playerUIItem && player && player->user)
        _playerUIItem->SetData(player->user);

    // The opponent stored in the game comes first; the manager's own is used only when there is no
    // game or the game has none.
    const std::shared_ptr<GameData>& game = GameManager::Game();
    std::shared_ptr<BaseUserData> opponent = game ? game->OpponentUserData : nullptr;
    if (!opponent)
        opponent = GameManager::Opponent();
    // A missing opponent counts as random, which is why the branch for a known one can use the
    // pointer without a check.
    const bool randomOpponent = !opponent || opponent->IsRandomOpponent;
    SetShown(_randomOpponentUIItem ? _randomOpponentUIItem->gameObject() : nullptr, randomOpponent);
    SetShown(_randomOpponentImage.get(), randomOpponent);
    SetShown(_opponentUIItem ? _opponentUIItem->gameObject() : nullptr, !randomOpponent);
    SetShown(_opponentCharacterController ? _opponentCharacterController->gameObject() : nullptr,
             !randomOpponent);
    if (!randomOpponent) {
        if (_opponentUIItem)
            _opponentUIItem->SetData(opponent);
        BindFighter(_opponentCharacterController.get(), opponent->character);
    }
    BindFighter(_playerCharacterController.get(),
                player && player->user ? player->user->character : std::string());

    // Word of the opponent's move may have come while the turn's last
    // answer was on its way.
    _shownGameId = game ? game->id : std::string();
    // The game id has to be set before this loop, since each message is compared with it. One
    // match is enough, and later messages are then no longer tested.
    bool played = false;
    for (const std::shared_ptr<MessageData>& message :
         NotificationManager::TryGetAllMessageByType(MessageData::MessageType::Fighting))
        played = played || TellsOfTheOpponentsMove(*message);
    ShowInfo(played ? _opponentPlayedText : _waitingText);
    FollowMessages(true);
}

void ChallengeCompleteScreen::HideStarted() {
    UIScreen::HideStarted();
    FollowMessages(false);
}

// A screen can be destroyed without having been hidden; the static event would then still hold a
// handler bound to it.
void ChallengeCompleteScreen::OnDestroy() {
    FollowMessages(false);
    UIScreen::OnDestroy();
}

// The opponent's move comes as a push message, whose popup waits for home:
// the screen only stops saying that the opponent has yet to play.
void ChallengeCompleteScreen::FollowMessages(bool follow) {
    const auto handler = engine::Delegate<std::shared_ptr<MessageData>>::Bind(
        this, &ChallengeCompleteScreen::MessageReceived);
    // Removing first keeps a repeated call from subscribing twice, which would handle each message
    // twice. The handler is built anew each time, so removal relies on equal bindings comparing
    // equal.
    NotificationManager::OnMessageReceived -= handler;
    if (follow)
        NotificationManager::OnMessageReceived += handler;
}

void ChallengeCompleteScreen::MessageReceived(std::shared_ptr<MessageData> message) {
    if (message && TellsOfTheOpponentsMove(*message))
        ShowInfo(_opponentPlayedText);
}

bool ChallengeCompleteScreen::TellsOfTheOpponentsMove(MessageData& message) const {
    // Without a game id nothing matches, not even a message whose own id is empty.
    if (message.Type != MessageData::MessageType::Fighting || _shownGameId.empty())
        return false;
    const JsonNode id = message.Data().Find("game").Find("id");
    return id.is_string() && id.String() == _shownGameId;
}

void ChallengeCompleteScreen::ShowInfo(const std::string& text) {
    // An empty text leaves the label as it was.
    if (_infoLabel && !text.empty())
        _infoLabel->set_text(text);
}

void ChallengeCompleteScreen::Continue() {
    // Input stays blocked through the delay until GoHomeRoutine lifts it. The game is dropped at
    // once, but messages are still matched in the meantime because the screen keeps its own copy
    // of the id.
    ProgressUIManager::BlockInput(true);
    GameManager::set_Game(nullptr);
    StartRoutine(GoHomeRoutine());
}

engine::Routine ChallengeCompleteScreen::GoHomeRoutine() {
    co_await engine::WaitForSecondsRealtime{kLeaveDelay};
    ProgressUIManager::UnblockInput();
    GlobalUIManager::Instance()->TryShowObject<HomeScreen>(false);
}

void ChallengeCompleteScreen::HideCompleted() {
    // Views are cleared only here, not in HideStarted, so they keep their content while the screen
    // is going away.
    UIScreen::HideCompleted();
    Dispose();
}

void ChallengeCompleteScreen::Dispose() {
    for (const engine::Ref<UserUIItem>& item : {_playerUIItem, _opponentUIItem})
        if (item)
            item->Dispose();
    for (const engine::Ref<CharacterController>& view :
         {_playerCharacterController, _opponentCharacterController})
        if (view)
            view->Dispose();
}
