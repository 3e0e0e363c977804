/*
 * Keeps the client's games in one registry and sorts them into lists by a status derived from the
 * players' states. A record is filed by id, DefineGameStatus works out its status, and the game's
 * own change event leads to GameStatusChanged, which moves it between the lists. The same registry
 * holds the current topic, opponent, game and question, whose setters raise static events for
 * listeners. Lists and id map must agree, so games should enter through
 * RegisterNewOrUpdateExistingGame and leave through RemoveGame.
 */
#include "game/GameManager.h"

#include <algorithm>

#include "accounts/NotificationManager.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "toolkit/Tweens.h"

engine::Event<std::shared_ptr<TopicData>> GameManager::OnTopicSelected;
engine::Event<std::shared_ptr<BaseUserData>> GameManager::OnOpponentSelected;
engine::Event<std::shared_ptr<GameData>> GameManager::OnGameLoaded;
engine::Event<std::shared_ptr<GameData>> GameManager::OnGameCanceled;
engine::Event<std::shared_ptr<GameData>> GameManager::OnNewGameAdded;
engine::Event<InternalResponse> GameManager::OnGamesOverviewLoaded;
engine::Event<std::shared_ptr<QuestionData>> GameManager::OnQuestionLoaded;
engine::Event<std::shared_ptr<GameData>, GameStatus, GameStatus> GameManager::OnGameStatusChange;
std::shared_ptr<OverviewData> GameManager::GamesOverviewData;

namespace {

using GameList = std::vector<std::shared_ptr<GameData>>;

struct Registry {
    std::shared_ptr<TopicData> topic;
    std::shared_ptr<BaseUserData> opponent;
    std::shared_ptr<GameData> game;
    std::shared_ptr<QuestionData> question;
    // Owns the single instance per game id; the lists below share these pointers, so an update in
    // place shows up in both.
    std::map<std::string, std::shared_ptr<GameData>> games;
    std::map<GameStatus, GameList> sortedGames{
        {GameStatus::UserTurn, {}},     {GameStatus::AwaitingMatch, {}},
        {GameStatus::PendingMatch, {}}, {GameStatus::OpponentTurn, {}},
        {GameStatus::History, {}},      {GameStatus::Undefined, {}},
    };
};

Registry registry;

engine::StaticReset resetRegistry{[] {
    // A fresh Registry brings back the empty status lists as well as dropping the games and the
    // current match context. The events are cleared too, so handlers from before the reset are not
    // called afterwards.
    registry = Registry();
    GameManager::GamesOverviewData.reset();
    GameManager::OnTopicSelected.Clear();
    GameManager::OnOpponentSelected.Clear();
    GameManager::OnGameLoaded.Clear();
    GameManager::OnGameCanceled.Clear();
    GameManager::OnNewGameAdded.Clear();
    GameManager::OnGamesOverviewLoaded.Clear();
    GameManager::OnQuestionLoaded.Clear();
    GameManager::OnGameStatusChange.Clear();
}};

device::PreferenceStore& Preferences() {
    return device::Services::Get<device::PreferenceStore>();
}

// One delegate for every filed game, so that it can be detached again.
const GameData::GameStatusChangeDelegate& StatusHandler() {
    static const GameData::GameStatusChangeDelegate handler(&GameManager::GameStatusChanged);
    return handler;
}

// Every flag of the state is in the mask (so a state of 0 fits every mask).
bool Fits(UserGameState state, std::int32_t mask) {
    // With the mask 197 (128+64+4+1), state 5 leaves no bit outside and fits, while state 8 does
    // not; 8 does fit 205. State 260 (256+4) fits neither 197 nor 256.
    return (static_cast<std::int32_t>(state) & ~mask) == 0;
}

// The whole value, not a bit: forfeited or cancelled together with another
// flag does not end a game.
bool EndsGame(UserGameState state) {
    return state == UserGameState::forfeited || state == UserGameState::cancelled;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

const JsonSchema<GameManager::GamePrize>& GameManager::GamePrize::Schema() {
    static const JsonSchema<GamePrize> schema =
        JsonSchema<GamePrize>()
            .Member("coins_reward", &GamePrize::coins_reward)
            .Member("coins_after", &GamePrize::coins_after)
            .Member("coins_before", &GamePrize::coins_before)
            .Member("league_points_reward", &GamePrize::league_points_reward)
            .Member("league_points_after", &GamePrize::league_points_after)
            .Member("league_points_before", &GamePrize::league_points_before);
    return schema;
}

void GameManager::Start() {
    toolkit::Tweens::SetTweensCapacity(400, 100);
}

void GameManager::DebugLog(const std::string& text) {
    engine::Debug::Log("Game Manager :: " + text);
}

std::shared_ptr<GameData> GameManager::RegisterNewOrUpdateExistingGame(JsonNode node) {
    return RegisterNewOrUpdateExistingGame(GameData::ParseFromGameJson(node));
}

// Returns the filed instance for a known id, so callers should go on with the result and not with
// the record they passed in. The record must not be null.
std::shared_ptr<GameData> GameManager::RegisterNewOrUpdateExistingGame(
    std::shared_ptr<GameData> game) {
    auto known = registry.games.find(game->id);
    if (known != registry.games.end()) {
        // An owning copy, so the game outlives its removal from the map and can still be returned.
        std::shared_ptr<GameData> filed = known->second;
        filed->UpdateData(*game);
        // Tested on the incoming record and before the status is derived again, so RemoveGame
        // looks in the list of the status the game already has.
        if (EndsGame(game->challenger_state) || EndsGame(game->challengee_state)) {
            RemoveGame(filed);
            return filed;
        }
        DefineGameStatus(*filed);
        return filed;
    }
    game->Initialize(false);
    // A game that is already over is handed back initialized but never filed, and OnNewGameAdded
    // is not raised for it.
    if (EndsGame(game->challenger_state) || EndsGame(game->challengee_state))
        return game;
    // Attached before DefineGameStatus, since the change it causes is what puts the game into its
    // first list. Listeners of OnNewGameAdded therefore find the game both in the map and under
    // its status.
    game->OnGameStatusChange += StatusHandler();
    registry.games[game->id] = game;
    DefineGameStatus(*game);
    OnNewGameAdded.Invoke(game);
    return game;
}

// Sets the status from the states as seen by this user. For a game that was never filed no handler
// of the registry is attached, so the lists stay untouched.
void GameManager::DefineGameStatus(GameData& game) {
    if (!game.IsInitialized)
        game.Initialize(false);
    std::optional<GameStatus> derived;
    const std::optional<GameData::GameUser>& challenger = game.Challenger;
    const std::optional<GameData::GameUser>& challengee = game.Challengee;
    if (game.UserIsGameOwner()) {
        // The order of the tests decides. An owner with state 256 and no challengee gets
        // PendingMatch, because that test comes before History; with a challengee the same state
        // gives History. If both players are at 8, the owner's state fits neither 197 nor 256, but
        // the challengee's fits 205, which gives OpponentTurn.
        if (Fits(challenger->State, ChallengerTurn)) {
            derived = GameStatus::UserTurn;
        } else if (!challengee) {
            derived = GameStatus::PendingMatch;
        } else if (Fits(challenger->State, HistoryType)) {
            derived = GameStatus::History;
        } else if (Fits(challengee->State, ChallengeeTurn)) {
            derived = GameStatus::OpponentTurn;
        }
    } else if (challengee) {
        // For a user who is not the owner only the challengee's state counts; the challenger's is
        // not looked at.
        if (Fits(challengee->State, ChallengeeTurn)) {
            derived = GameStatus::UserTurn;
        } else if (Fits(challengee->State, HistoryType)) {
            derived = GameStatus::History;
        }
    }
    // When no rule matched, the game keeps its former status and its place in the lists.
    if (derived)
        game.set_Status(*derived);
}

void GameManager::GameStatusChanged(std::shared_ptr<GameData> sender, GameStatus from,
                                    GameStatus to) {
    GameList& target = registry.sortedGames[to];
    if (from != GameStatus::Undefined && from != to) {
        DebugLog("GameStatusChanged. Sender id: " + (sender ? sender->id : std::string()) +
                 ", from: " + EnumName(from) + ", to: " + EnumName(to) +
                 ". Length of target group: " + std::to_string(target.size()));
    }
    // The newest change goes to the front. A first filing comes from Undefined, where the game is
    // not listed, so nothing is erased below. If from and to were equal, the search would meet the
    // entry just inserted and leave the list as it was.
    target.insert(target.begin(), sender);
    auto previous = registry.sortedGames.find(from);
    if (previous != registry.sortedGames.end()) {
        GameList& list = previous->second;
        auto found = std::find(list.begin(), list.end(), sender);
        if (found != list.end())
            list.erase(found);
    }
    // Raised last, so listeners see the lists already updated.
    OnGameStatusChange.Invoke(sender, from, to);
}

void GameManager::RemoveGame(const std::shared_ptr<GameData>& game) {
    // The list is chosen by the game's present status, so the status must not be changed by hand
    // before removal.
    GameList& list = registry.sortedGames[game->Status()];
    auto inList = std::find(list.begin(), list.end(), game);
    bool filed = registry.games.contains(game->id);
    DebugLog(std::string("SortedGames contains game with status <") + EnumName(game->Status()) +
             ">? " + BoolText(inList != list.end()) +
             "\n_gamesDictionary contains game with same id? " + BoolText(filed));
    if (inList != list.end())
        list.erase(inList);
    if (filed)
        registry.games.erase(game->id);
    // Compared by id, not by pointer, so another instance of the same game also ends the current
    // match.
    if (registry.game && registry.game->id == game->id)
        set_Game(nullptr);
}

const std::shared_ptr<TopicData>& GameManager::Topic() {
    return registry.topic;
}

void GameManager::set_Topic(std::shared_ptr<TopicData> topic) {
    registry.topic = std::move(topic);
    OnTopicSelected.Invoke(registry.topic);
}

const std::shared_ptr<BaseUserData>& GameManager::Opponent() {
    return registry.opponent;
}

void GameManager::set_Opponent(std::shared_ptr<BaseUserData> opponent) {
    DebugLog(opponent ? "Opponent set: " + opponent->ToString() : "Opponent set to null");
    registry.opponent = std::move(opponent);
    OnOpponentSelected.Invoke(registry.opponent);
}

const std::shared_ptr<GameData>& GameManager::Game() {
    return registry.game;
}

// Makes a game current together with its topic and opponent, or with null ends the current match.
// The stored id follows along, so that TryGetOngoingGame can name the game later.
void GameManager::set_Game(std::shared_ptr<GameData> game) {
    if (game) {
        registry.game = game;
        DebugLog("Set game to: " + game->ToString() + ", and trying to remove game notification");
        NotificationManager::TryRemoveGameNotification(game);
        // Topic and opponent are set before OnGameLoaded, whose listeners can then read the
        // matching context. A game without opponent data leaves the previous opponent in place.
        set_Topic(game->Topic);
        if (game->OpponentUserData)
            set_Opponent(game->OpponentUserData);
        Preferences().SetString(ONGOING_GAME_KEY, game->id);
        OnGameLoaded.Invoke(game);
        return;
    }
    std::shared_ptr<GameData> previous = registry.game;
    DebugLog("Set Game to null. Last game id: " + (previous ? previous->id : std::string()));
    Preferences().DeleteKey(ONGOING_GAME_KEY);
    // Raised while game and opponent are still set, so listeners can read both; with no current
    // game it is raised with null.
    OnGameCanceled.Invoke(previous);
    registry.game.reset();
    // Cleared directly, so OnOpponentSelected is not raised. The topic and the question stay as
    // they were.
    registry.opponent.reset();
}

const std::shared_ptr<QuestionData>& GameManager::Question() {
    return registry.question;
}

void GameManager::set_Question(std::shared_ptr<QuestionData> question) {
    registry.question = std::move(question);
    OnQuestionLoaded.Invoke(registry.question);
}

std::optional<std::string> GameManager::TryGetOngoingGame() {
    device::PreferenceStore& store = Preferences();
    // Asking for the key first tells an absent entry from a stored value.
    if (!store.HasKey(ONGOING_GAME_KEY))
        return std::nullopt;
    return store.GetString(ONGOING_GAME_KEY);
}

bool GameManager::IsPushMessageGameDataActual(JsonNode payload) {
    std::shared_ptr<GameData> game = GameData::ParseFromPushJson(payload);
    // The parsed game is not filed, so deriving its status moves nothing in the lists.
    DefineGameStatus(*game);
    if (registry.game && registry.game->id == game->id)
        return false;
    return game->Status() != GameStatus::History;
}

// Both statuses are derived afresh first, so comparing a filed game can move it to another list.
bool GameManager::CompareGamesStatus(GameData& a, GameData& b) {
    DefineGameStatus(a);
    DefineGameStatus(b);
    DebugLog("Game #1 status: " + EnumName(a.Status()) +
             ", Game #2 status: " + EnumName(b.Status()));
    return a.Status() == b.Status();
}

std::shared_ptr<GameData> GameManager::FindGame(const std::string& id) {
    auto found = registry.games.find(id);
    return found == registry.games.end() ? nullptr : found->second;
}

const std::vector<std::shared_ptr<GameData>>& GameManager::GamesWithStatus(GameStatus status) {
    // This is the live list, not a copy: a status change or removal alters it, so copy it before
    // doing either while walking it.
    return registry.sortedGames[status];
}

void GameManager::DisposeCollections() {
    for (GameStatus status : {GameStatus::Undefined, GameStatus::UserTurn, GameStatus::PendingMatch,
                              GameStatus::OpponentTurn, GameStatus::History}) {
        GameList& list = registry.sortedGames[status];
        for (const std::shared_ptr<GameData>& game : list) {
            // Detached first, so that a status change during Dispose cannot reach
            // GameStatusChanged and alter the list being walked.
            game->OnGameStatusChange -= StatusHandler();
            game->Dispose();
        }
        list.clear();
    }
    registry.games.clear();
}

void GameManager::RemoveAnyGame() {
    for (GameStatus status : {GameStatus::UserTurn, GameStatus::PendingMatch,
                              GameStatus::OpponentTurn, GameStatus::History}) {
        GameList& list = registry.sortedGames[status];
        if (!list.empty()) {
            RemoveGame(list.front());
            return;
        }
    }
}

std::shared_ptr<GameData> GameManager::GenerateRandomHistoryData() {
    return std::make_shared<GameData>();
}

std::vector<std::shared_ptr<GameData>> GameManager::GenerateRandomHistoryDatas(int count) {
    std::vector<std::shared_ptr<GameData>> games;
    // A count of zero or less gives an empty vector; the games made here are not filed.
    for (int i = 0; i < count; ++i)
        games.push_back(GenerateRandomHistoryData());
    return games;
}
