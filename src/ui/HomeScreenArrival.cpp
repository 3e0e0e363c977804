// What the player sees first when the home screen has its dashboard: the
// game in progress, the first-game popup, the popup after the first game or
// the friend reward.
#include <typeinfo>

#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "core/UpdateManager.h"
#include "core/WeakCallback.h"
#include "data/BotData.h"
#include "data/DashboardData.h"
#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Routine.h"
#include "game/FirstGamePopup.h"
#include "game/FirstPostGamePopup.h"
#include "game/GameManager.h"
#include "game/GameModeScreen.h"
#include "game/TopicsManager.h"
#include "match/ChallengeCompleteScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/ChallengeScreen.h"
#include "match/CharacterScreen.h"
#include "match/CharactersManager.h"
#include "toolkit/PopupQueue.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"

namespace {

using State = BaseGameData::UserGameState;
using Status = GameData::GameStatus;

const char* YesNo(bool value) { return value ? "True" : "False"; }

// A popup up that the queue did not show: one shown at once, a prize say.
bool PopupUpOutsideTheQueue() {
    const toolkit::UIPopup* queued = toolkit::PopupQueue::Instance().current();
    for (const toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
        if (popup != queued)
            return true;
    return false;
}

// An arrival popup waits for a popup shown at once to close: over it, it
// would hide it, and the prize would stand over whatever screen the arrival
// popup leads to. Behind a queued popup the queue itself keeps it waiting.
engine::Routine QueueWhenNoPopupIsUp(engine::Ref<toolkit::UIPopup> popup) {
    co_await engine::WaitWhile(&PopupUpOutsideTheQueue);
    if (popup)
        popup->AddToQueue();
}

void QueueArrivalPopup(toolkit::UIPopup* popup) {
    if (!PopupUpOutsideTheQueue()) {
        popup->AddToQueue();
        return;
    }
    UpdateManager::PerformRoutine(QueueWhenNoPopupIsUp(engine::Ref<toolkit::UIPopup>(popup)));
}

// The popup's script, wherever the template placed it.
template <typename Script>
Script* ScriptOf(toolkit::UIPopup* popup) {
    return popup != nullptr ? popup->gameObject()->GetComponentInChildren<Script>(true) : nullptr;
}

}  // namespace

void HomeScreen::DefinePopupsBehaviour() {
    if (GameManager::TryGetOngoingGame()) {
        TryLoadOngoingGame();
        return;
    }
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    if (!player)
        return;
    CanShowGamePopups = true;
    // The screen change found game popups still off when the dashboard
    // answered after the show: the messages pooled meanwhile are taken up
    // now rather than at the next push or screen. Before the arrival's own
    // popup, which queues behind them: taken up after it, they would wait
    // for the next push.
    if (GlobalUIManager::CurrentScreen() == this && GlobalUIManager::CanShowNotificationPopup())
        NotificationManager::CheckMessages();
    ShowArrivalPopup(player);
}

void HomeScreen::ShowArrivalPopup(const std::shared_ptr<UserFullData>& player) {
    const std::shared_ptr<DashboardData>& dashboard = player->Dashboard();
    const int finished = dashboard && dashboard->score ? dashboard->score->games_finished : 0;
    const int awaiting = dashboard ? dashboard->games_overview.users_turn : 0;
    DebugLog(std::string("Is new user? ") + YesNo(player->IsNewUser) +
             ", first game started? " + YesNo(AppManager::IsFirstGameStarted()) +
             ", games finished: " + std::to_string(finished) +
             ", awaiting user turn games: " + std::to_string(awaiting) +
             ", need to process first game completion? " +
             YesNo(AppManager::NeedToProcessFirstGameCompletion()));

    const bool firstGame = player->IsNewUser || (!AppManager::IsFirstGameStarted() &&
                                                 finished == 0 && awaiting == 0);
    if (firstGame) {
        if (player->IsNewUser) {
            player->IsNewUser = false;
            const std::shared_ptr<CurrenciesData>& wallet = player->Currencies();
            if (player->user && !player->user->facebook_id.empty() && wallet &&
                wallet->coins > kConnectionsRewardCoinsThreshold)
                set_MustShowConnectionsRewardPopup(true);
        }
        ShowFirstGamePopup(player);
        return;
    }
    if (AppManager::NeedToProcessFirstGameCompletion()) {
        ShowFirstPostGamePopup();
        return;
    }
    if (MustShowConnectionsRewardPopup())
        ShowConnectionsRewardPopup();
}

// ---- The first game ----

void HomeScreen::ShowFirstGamePopup(const std::shared_ptr<UserFullData>& player) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(FirstGamePopup::TEMPLATE_NAME);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                             FirstGamePopup::TEMPLATE_NAME);
    const engine::Ref<toolkit::UIPopup> target(popup);
    const std::weak_ptr<UserFullData> signedIn = player;
    const engine::Ref<HomeScreen> home(this);
    CharactersManager::GetFirstGameCharacterDatas(
        [target, signedIn, home, visit = visit_](
            std::array<std::shared_ptr<CharacterData>, 4> characters) {
            FirstGamePopup* script = ScriptOf<FirstGamePopup>(target.get());
            // Gone, or the player signed out meanwhile.
            if (script == nullptr || signedIn.lock() != UserManager::PlayerData())
                return;
            // The player has left the home that asked for it.
            if (!home || !home->IsVisitOn(visit)) {
                engine::Object::Destroy(target->gameObject());
                return;
            }
            std::vector<std::shared_ptr<CharacterData>> entries;
            for (const std::shared_ptr<CharacterData>& character : characters)
                if (character)
                    entries.push_back(character);
            // Nothing to pick from: no popup this arrival.
            if (entries.empty()) {
                engine::Debug::LogWarning("HomeScreen :: No first-game characters in the roster");
                engine::Object::Destroy(target->gameObject());
                return;
            }
            const std::vector<std::shared_ptr<BotData>>* bots = UserManager::GetBots(nullptr);
            std::shared_ptr<BaseUserData> bot =
                bots != nullptr && !bots->empty() ? bots->front() : nullptr;
            script->SetData(entries, bot, TopicsManager::DefaultFirstGameTopic());
            // Through the queue, as the message popups go: a reward taken
            // up on this arrival shows before or after it, never over it.
            QueueArrivalPopup(target.get());
        });
}

void HomeScreen::ShowFirstPostGamePopup() {
    ProgressUIManager::BlockInput(true);
    const auto arrived = WeakCallback(this, &HomeScreen::FirstPostGameRosterArrived);
    CharactersManager::GetCharactersDatas(
        [arrived](CharactersManager::CharacterListPtr characters) {
            ProgressUIManager::UnblockInput();
            arrived(characters && !characters->empty());
        },
        true);
}

void HomeScreen::FirstPostGameRosterArrived(bool hasCharacters) {
    // Without a roster the flag stays, and the next arrival tries again.
    if (!hasCharacters)
        return;
    AppManager::set_NeedToProcessFirstGameCompletion(false);
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(FirstPostGamePopup::TEMPLATE_NAME);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                             FirstPostGamePopup::TEMPLATE_NAME);
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    if (FirstPostGamePopup* script = ScriptOf<FirstPostGamePopup>(popup); script && player)
        script->SetData(player->user, nullptr);
    UIPopupExtensions::SetButtonsCallbacks(popup, {[] {
        if (GlobalUIManager* screens = GlobalUIManager::Instance())
            screens->TryShowObject<CharacterScreen>(false);
    }});
    QueueArrivalPopup(popup);
}

// ---- The friend reward ----

void HomeScreen::ShowConnectionsRewardPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kRewardPopupTemplate);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kRewardPopupTemplate);
    popup->SetButtonsNames({"watch_ad"});
    popup->SetLabelsTexts({"Friend reward",
                           "<size=64>You have automatically connected with one or more friends "
                           "from Facebook.\n\nYou have earned 500 coins for each</size>"});
    popup->SetButtonsLabels({"Continue"});
    QueueArrivalPopup(popup);
    set_MustShowConnectionsRewardPopup(false);
}

// ---- The game in progress ----

void HomeScreen::TryLoadOngoingGame() {
    DebugLog("TryLoadOngoingGame");
    const std::optional<std::string> id = GameManager::TryGetOngoingGame();
    if (!id) {
        DefinePopupsBehaviour();
        return;
    }
    ProgressUIManager::ShowBusy(kCheckingGamesText);
    GameManager::GetGame(*id, false, WeakCallback(this, &HomeScreen::OngoingGameAnswered));
}

void HomeScreen::OngoingGameAnswered(InternalResponse response) {
    ProgressUIManager::HideBusy();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (response.Result == InternalResponse::InternalResult::Completed) {
        const auto* game = std::any_cast<std::shared_ptr<GameData>>(&response.Data);
        if (game != nullptr && *game) {
            GameManager::set_Game(*game);
            if (const std::type_info* screen = ScreenForOngoingGame(**game)) {
                StartRoutine(ResumeWhenSettled(screen));
                return;
            }
        }
    } else if (response.HasConnectionError()) {
        if (screens != nullptr)
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); },
                WeakCallback(this, &HomeScreen::TryLoadOngoingGame));
        return;
    }
    // Gone from the server, or in no state to resume: forget it.
    GameManager::set_Game(nullptr);
    DefinePopupsBehaviour();
}

// The answer may come while home is still showing, when the screen manager
// drops requests for other screens: the game must not be lost to that.
engine::Routine HomeScreen::ResumeWhenSettled(const std::type_info* screen) {
    co_await engine::WaitWhile(&GlobalUIManager::IsInScreenTransition);
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject(*screen, false);
}

const std::type_info* HomeScreen::ScreenForOngoingGame(const GameData& game) {
    if (game.Status() == Status::OpponentTurn)
        return &typeid(ChallengeCompleteScreen);
    if (game.Status() != Status::UserTurn)
        return nullptr;
    const BaseGameData::GameUser* side = game.PlayerGameUser();
    const State state = side != nullptr ? side->State : State{};
    if (state == State::fighting)
        return &typeid(GameModeScreen);
    if (state == State::prize_available)
        return &typeid(ChallengeResultScreen);
    return &typeid(ChallengeScreen);
}
