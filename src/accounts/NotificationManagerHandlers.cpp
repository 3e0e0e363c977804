/*
 * Shows the popups for messages about games and turns the player's choices into GameManager
 * requests. A Process handler runs with the message already Pending and _processingMessage set,
 * and that flag holds back the rest of the pool until MarkMessageUsed clears it. The buttons lead
 * to AcceptAndPlayChallenge, DeclineChallenge, FightNow or PlayChallenge, which put up the busy
 * overlay, send a request and go on in its answer. The lambdas carry the message, the game and the
 * popup from step to step, so a retry can call the same action with the same arguments.
 */
#include <any>
#include <exception>
#include <vector>

#include "accounts/BusyOverlay.h"
#include "accounts/MessagePopup.h"
#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "data/GameData.h"
#include "data/QuestionOutcome.h"
#include "data/UserFullData.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "game/ChallengePopup.h"
#include "game/GameManager.h"
#include "game/TopicsManager.h"
#include "match/ChallengeScreen.h"
#include "match/FightScreen.h"
#include "ui/GlobalUIManager.h"

// The popups of the game messages. Each handler files the message's game,
// shows the kind's popup and carries out the player's choice against the
// server; every road ends in MarkMessageUsed.

namespace {

using Internal = InternalResponse::InternalResult;
using MessagePtr = NotificationManager::MessagePtr;
using Action = MessagePopup::Action;

constexpr const char* kChallengedTemplate = "ChallengedPopup";
constexpr const char* kFightingTemplate = "FightingPopup";
constexpr const char* kNudgedTemplate = "NudgedPopup";
constexpr const char* kForfeitedTemplate = "OpponentForfeitedPopup";
constexpr const char* kDeclinedTemplate = "OpponentDeclinedPopup";

// A value that is not a string comes back as an empty string, so a popup can be filled from a
// payload that lacks its names.
std::string PayloadText(JsonNode payload, const char* key) {
    JsonNode value = payload.Find(key);
    return value.is_string() ? std::string(value.String()) : std::string();
}

// Null until the player's data is there; the popups are then filled with a null player.
std::shared_ptr<BaseUserData> Player() {
    std::shared_ptr<UserFullData> player = UserManager::PlayerData();
    return player ? player->user : nullptr;
}

template <typename Screen>
void Open() {
    if (GlobalUIManager* manager = GlobalUIManager::Instance())
        manager->TryShowObject<Screen>(false);
}

// The popup is null when PlayChallenge hands over to AcceptAndPlayChallenge, so null has to pass
// through here without being dereferenced.
engine::Ref<toolkit::UIPopup> PopupOf(ChallengePopup* popup) {
    return popup != nullptr ? engine::Ref<toolkit::UIPopup>(popup->UIPopup()) : nullptr;
}

// The one failure scheme of the four actions: a dropped connection offers the
// same action again (the message stays Pending), an internal error and any
// other refusal offer the way back, which finishes the message.
void ShowActionFailure(const InternalResponse& answer, Action retry, Action goBack) {
    GlobalUIManager* manager = GlobalUIManager::Instance();
    if (manager == nullptr)
        return;
    // Tested first because only this case offers a retry; the other two branches have nothing but
    // the way back.
    if (answer.HasConnectionError()) {
        manager->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, std::move(retry));
    } else if (answer.Result == Internal::InternalError) {
        manager->ShowInternalErrorNotification(std::move(goBack));
    } else {
        manager->ShowApiErrorNotification(answer.ServerResponse.ResponseApiData, std::move(goBack));
    }
}

// The stored type must match exactly, shared_ptr elements included. FightNow asks this before its
// std::any_cast by value, which would throw std::bad_any_cast on another type.
bool HoldsOutcomes(const InternalResponse& answer) {
    return answer.Data.type() == typeid(std::vector<std::shared_ptr<QuestionOutcome>>);
}

// The player's side of the game in its exact state (not as flags).
bool PlayerStateIs(const GameData& game, UserGameState state) {
    // A game without a side for the player is in no state at all, so the answer is false whatever
    // state is asked for.
    const GameData::GameUser* side = game.PlayerGameUser();
    return side != nullptr && side->State == state;
}

}  // namespace

// Null means the message has already been marked used, so a caller has only to return. By then
// MarkMessageUsed may have started the next message's popup, and touching the old message again
// would disturb that one.
std::shared_ptr<GameData> NotificationManager::FileMessageGame(const MessagePtr& message) {
    JsonNode node = message->Data().Find("game");
    if (node.is_null()) {
        MarkMessageUsed(message, true);
        return nullptr;
    }
    // Registration comes before the IsInitialized test, so GameManager receives the node even when
    // no popup follows.
    std::shared_ptr<GameData> game = GameManager::RegisterNewOrUpdateExistingGame(node);
    if (!game->IsInitialized) {
        engine::Debug::LogWarning("Can't proceed with uninitialized game data: " +
                                  game->ToString());
        MarkMessageUsed(message, true);
        return nullptr;
    }
    return game;
}

// Offers three choices. Play later ends the message at once, while the other two wait for the
// server and end it in their answers.
void NotificationManager::ProcessChallengedMessage(MessagePtr message) {
    std::shared_ptr<GameData> game = FileMessageGame(message);
    if (!game)
        return;
    const JsonNode payload = message->Data();
    auto* popup = MessagePopup::Take<ChallengePopup>(kChallengedTemplate);
    toolkit::UIPopup* ui = popup->UIPopup();
    MessagePopup::NameForAnalytics(ui, kChallengedTemplate, {"play_later", "accepted", "declined"});
    popup->SetData(Player(), UserManager::GetUser(game->OpponentId(), false),
                   TopicsManager::GetGeneralTopic(game->topic_id),
                   PayloadText(payload, "opponent_name"), PayloadText(payload, "topic_title"));
    // The popup stays up while a request runs, so a retry after a dropped connection still has it
    // behind the error. In return, each of the three actions must hide it itself.
    ui->set_hideOnAnyButton(false);
    engine::Ref<ChallengePopup> ref(popup);
    // The order here must match the names given to NameForAnalytics: first play_later, second
    // accepted, third declined. Swapping one list alone would report the wrong choice.
    MessagePopup::SetActions(
        ui, {
                [message, ref] {
                    DebugLog("ProcessChallengedMessage :: Play later");
                    MessagePopup::Hide(PopupOf(ref.get()));
                    MarkMessageUsed(message, true);
                },
                [message, ref, game] { AcceptAndPlayChallenge(ref.get(), message, game); },
                [message, ref, game] { DeclineChallenge(ref.get(), message, game); },
            });
    ui->AddToQueue();
    // The game just registered is one more that waits for the player, so the awaiting games are
    // requested again.
    GameManager::GetAwaitingGames();
}

void NotificationManager::ProcessFightingMessage(MessagePtr message) {
    DebugLog("ProcessFightingMessage. Msg: " + message->ToString());
    std::shared_ptr<GameData> game = FileMessageGame(message);
    if (!game)
        return;
    auto* popup = MessagePopup::Take<ChallengePopup>(kFightingTemplate);
    toolkit::UIPopup* ui = popup->UIPopup();
    MessagePopup::NameForAnalytics(ui, kFightingTemplate, {"fight_now", "fight_later"});
    popup->SetData(Player(), UserManager::GetUser(game->OpponentId(), false),
                   TopicsManager::GetGeneralTopic(game->topic_id),
                   PayloadText(message->Data(), "opponent_name"), "");
    // Either button closes this popup by itself. That is why FightNow never hides it, not even
    // when the player goes back after an error.
    ui->set_hideOnAnyButton(true);
    engine::Ref<ChallengePopup> ref(popup);
    MessagePopup::SetActions(ui, {
                                     [message, ref, game] { FightNow(ref.get(), message, game); },
                                     [message] { MarkMessageUsed(message, true); },
                                 });
    ui->AddToQueue();
    // Both sides have played: the game now waits for the player, and the
    // games badge counts it from the server's overview, as after a challenge.
    GameManager::GetAwaitingGames();
}

void NotificationManager::ProcessNudgedMessage(MessagePtr message) {
    std::shared_ptr<GameData> game = FileMessageGame(message);
    if (!game)
        return;
    const JsonNode payload = message->Data();
    auto* popup = MessagePopup::Take<ChallengePopup>(kNudgedTemplate);
    toolkit::UIPopup* ui = popup->UIPopup();
    // Opponent and topic come straight from the registered game, without the UserManager and
    // TopicsManager lookups of the two handlers above, and no player is passed.
    popup->SetData(nullptr, game->OpponentUserData, game->Topic,
                   PayloadText(payload, "opponent_name"), PayloadText(payload, "topic_title"));
    ui->set_hideOnAnyButton(true);
    engine::Ref<ChallengePopup> ref(popup);
    // The first action goes through PlayChallenge, not AcceptAndPlayChallenge, because a nudge
    // doesn't tell whether the challenge was already accepted.
    MessagePopup::SetActions(ui,
                             {
                                 [message, ref, game] { PlayChallenge(ref.get(), message, game); },
                                 [message] { MarkMessageUsed(message, true); },
                             });
    ui->AddToQueue();
}

namespace {
// Forfeited and declined games only inform: the message ends when the popup closes.
void ShowGameInformation(const char* templateName, const MessagePtr& message,
                         const std::shared_ptr<GameData>& game) {
    const JsonNode payload = message->Data();
    auto* popup = MessagePopup::Take<ChallengePopup>(templateName);
    popup->SetData(nullptr, game->OpponentUserData, game->Topic,
                   PayloadText(payload, "opponent_name"), PayloadText(payload, "topic_title"));
    // No button actions are set here, so this subscription is what ends the message. Without it
    // _processingMessage would stay true and CheckMessages would turn down the messages still
    // waiting.
    popup->OnClose += [message] { NotificationManager::MarkMessageUsed(message, true); };
    popup->UIPopup()->AddToQueue();
}
}  // namespace

void NotificationManager::ProcessOpponentForfeitedMessage(MessagePtr message) {
    std::shared_ptr<GameData> game = FileMessageGame(message);
    if (game)
        ShowGameInformation(kForfeitedTemplate, message, game);
}

// Takes the same steps as FileMessageGame, but logs the game, its opponent and its topic before
// the IsInitialized test, so a rejected game leaves its details in the log.
void NotificationManager::ProcessOpponentDeclinedMessage(MessagePtr message) {
    JsonNode node = message->Data().Find("game");
    if (node.is_null()) {
        MarkMessageUsed(message, true);
        return;
    }
    std::shared_ptr<GameData> game = GameManager::RegisterNewOrUpdateExistingGame(node);
    engine::Debug::Log("GameData: " + game->ToString() + ",\nIs initialized: " +
                       (game->IsInitialized ? "True" : "False") + ",\nOpponent data: " +
                       (game->OpponentUserData ? game->OpponentUserData->ToString() : "null") +
                       ",\nTopic data: " + (game->Topic ? game->Topic->id : "null"));
    if (!game->IsInitialized) {
        engine::Debug::LogWarning("Can't proceed with uninitialized game data: " +
                                  game->ToString());
        MarkMessageUsed(message, true);
        return;
    }
    ShowGameInformation(kDeclinedTemplate, message, game);
}

// ---- The player's choices ----

void NotificationManager::AcceptAndPlayChallenge(ChallengePopup* popup, MessagePtr message,
                                                 std::shared_ptr<GameData> game) {
    DebugLog("AcceptAndPlayChallenge. Msg data: " + message->ToString() +
             ", game data: " + (game ? game->ToString() : "null"));
    // Each retry enters this function again and so shows the overlay again; the answer hides it
    // before anything else, so that neither a screen nor an error popup opens under it.
    BusyOverlay::Show("Starting the game...");
    engine::Ref<ChallengePopup> ref(popup);
    auto answered = [ref, message, game](InternalResponse answer) {
        BusyOverlay::Hide();
        if (answer.Result == Internal::Completed) {
            MessagePopup::Hide(PopupOf(ref.get()));
            Open<ChallengeScreen>();
            // False keeps the next message from popping up over the challenge screen just opened.
            // It stays in the pool until something else calls CheckMessages, such as a screen
            // change.
            MarkMessageUsed(message, false);
            return;
        }
        // The retry passes on the same popup, message and game. Going back hides the popup and
        // lets the next message come.
        ShowActionFailure(
            answer, [ref, message, game] { AcceptAndPlayChallenge(ref.get(), message, game); },
            [ref, message] {
                MessagePopup::Hide(PopupOf(ref.get()));
                MarkMessageUsed(message, true);
            });
    };
    GameManager::AcceptChallenge(game, true, answered);
}

void NotificationManager::DeclineChallenge(ChallengePopup* popup, MessagePtr message,
                                           std::shared_ptr<GameData> game) {
    BusyOverlay::Show("Processing...");
    engine::Ref<ChallengePopup> ref(popup);
    auto answered = [ref, message, game](InternalResponse answer) {
        BusyOverlay::Hide();
        // Shared by success and by the way back after an error, since the popup closes and the
        // message ends alike in both.
        auto finish = [ref, message] {
            MessagePopup::Hide(PopupOf(ref.get()));
            MarkMessageUsed(message, true);
        };
        if (answer.Result == Internal::Completed) {
            finish();
            // The declined game no longer waits for the player's turn: the
            // games badge must not go on counting it until home reloads.
            GameManager::GetAwaitingGames();
            return;
        }
        ShowActionFailure(
            answer, [ref, message, game] { DeclineChallenge(ref.get(), message, game); }, finish);
    };
    // A null game is sent as an empty id instead of being dereferenced.
    GameManager::CancelGame(game ? game->id : std::string(), answered);
}

void NotificationManager::FightNow(ChallengePopup* popup, MessagePtr message,
                                   std::shared_ptr<GameData> game) {
    BusyOverlay::Show("Processing...");
    engine::Ref<ChallengePopup> ref(popup);
    auto answered = [ref, message, game](InternalResponse answer) {
        BusyOverlay::Hide();
        // A Completed answer without a list of outcomes counts as a failure, because the fight
        // can't be shown without them.
        if (answer.Result == Internal::Completed && HoldsOutcomes(answer)) {
            // The current game and its outcomes are put in place before the screen opens, so
            // FightScreen doesn't start on an earlier game.
            GameManager::set_Game(game);
            game->Outcomes =
                std::any_cast<std::vector<std::shared_ptr<QuestionOutcome>>>(answer.Data);
            Open<FightScreen>();
            MarkMessageUsed(message, false);
            return;
        }
        ShowActionFailure(
            answer, [ref, message, game] { FightNow(ref.get(), message, game); },
            [message] { MarkMessageUsed(message, true); });
    };
    GameManager::GetGameOutcome(game->id, answered);
}

// The message may be older than the game's present state, so the game is fetched again and the
// fresh copy decides: a challenge still open is accepted, a game being guessed is resumed, and
// anything else just ends the message.
void NotificationManager::PlayChallenge(ChallengePopup* popup, MessagePtr message,
                                        std::shared_ptr<GameData> game) {
    DebugLog("ProcessNudgeMessage :: Play now");
    BusyOverlay::Show("Starting the game...");
    engine::Ref<ChallengePopup> ref(popup);
    auto answered = [ref, message, game](InternalResponse answer) {
        BusyOverlay::Hide();
        if (answer.Result != Internal::Completed) {
            ShowActionFailure(
                answer, [ref, message, game] { PlayChallenge(ref.get(), message, game); },
                [message] { MarkMessageUsed(message, true); });
            return;
        }
        // The pointer form of std::any_cast gives null on another type instead of throwing; played
        // is then null, both tests below are false and the last branch ends the message.
        auto* current = std::any_cast<std::shared_ptr<GameData>>(&answer.Data);
        std::shared_ptr<GameData> played = current ? *current : nullptr;
        const bool challenged = played && played->Status() == GameStatus::UserTurn &&
                                PlayerStateIs(*played, UserGameState::challenged);
        const bool guessing = played && PlayerStateIs(*played, UserGameState::guessing);
        if (challenged) {
            // The popup is null because the nudge popup hides on any button. The message is left
            // unmarked here, since AcceptAndPlayChallenge ends it after its own request.
            AcceptAndPlayChallenge(nullptr, message, played);
        } else if (guessing) {
            // A game in the guessing state needs no AcceptChallenge request; making it the current
            // one is enough before the screen opens.
            GameManager::set_Game(played);
            MarkMessageUsed(message, true);
            Open<ChallengeScreen>();
        } else {
            // No longer the player's turn: nothing to open.
            MarkMessageUsed(message, true);
        }
    };
    GameManager::GetGame(game->id, false, answered);
}
