/*
 * Loads and shows the finished games against one opponent in two rounds of requests. ShowStarted
 * picks the opponent and GetHistory asks for the categories; HistoryAnswered shows the totals and
 * RequestCategories asks for each category's games. CategoryAnswered collects those answers in
 * _batch and, after the last one, GamesHistoryLoaded turns them into pooled blocks. Request
 * callbacks carry the _loadGeneration they were sent under, and ForgetLoad changes it so that late
 * answers are ignored. Dispose must unbind and return the old blocks before a new load builds its
 * own.
 */
#include "match/HistoryScreen.h"

#include <any>
#include <exception>
#include <string>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/ObjectPool.h"
#include "core/StringExtension.h"
#include "data/CategoryScorePage.h"
#include "data/GameScorePage.h"
#include "data/JsonRecord.h"
#include "data/QuestionOutcome.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/BlockStack.h"
#include "game/GameManager.h"
#include "game/ReplayModeChoice.h"
#include "game/TopicsManager.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "match/HistoryGamesScrollAdapter.h"
#include "match/HistoryPopup.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"
#include "ui/ResponseErrorPopup.h"
#include "ui/UserUIItem.h"

namespace {

using ServerResult = ServerResponse::ServerResult;
using Internal = InternalResponse::InternalResult;
using Block = GameHistoryBlock::BaseBlock;
using CategoryDelegate = engine::Delegate<std::shared_ptr<CategoryHistoryData>>;
using ReplayDelegate =
    engine::Delegate<std::shared_ptr<CategoryHistoryData>, std::shared_ptr<GameData>>;

constexpr const char* kParseWarning =
    "Couldn't parse history data with selected opponent!\nTarget: {0} Msg: {1}";
constexpr const char* kLoadWarning = "Couldn't get history data with selected opponent!";
constexpr const char* kCategoryWarning = "Couldn't load the finished games of category {0}: {1}";

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

// Looks the manager up when it runs, since it is also handed to error popups as a callback and may
// be called much later.
void ShowPreviousScreen() {
    if (GlobalUIManager* screens = Screens())
        screens->ShowPreviousScreen();
}

void BindCharacter(const engine::Ref<CharacterController>& view, const std::string& slug) {
    if (!view)
        return;
    view->Init(CharacterAssetManager::GetCharacterAssetBySlug(slug));
    view->PlayDefaultIdle();
}

std::string SlugOf(const std::shared_ptr<BaseUserData>& user) {
    return user ? user->character : std::string();
}

}  // namespace

// ---- Life cycle ----

void HistoryScreen::Start() {
    UIScreen::Start();
    if (_historyPopup)
        _historyPopup->OnReplayClick += ReplayDelegate::Bind(this, &HistoryScreen::ReplayClicked);
    _wired = true;
}

void HistoryScreen::OnDestroy() {
    // If Start has not run, there is no handler to take off.
    if (_wired && _historyPopup)
        _historyPopup->OnReplayClick -= ReplayDelegate::Bind(this, &HistoryScreen::ReplayClicked);
    UIScreen::OnDestroy();
}

void HistoryScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // Without a current opponent the one shown last stays, so the same history can be loaded
    // again.
    if (GameManager::Opponent())
        _opponentData = GameManager::Opponent();
    ShowPlayers();
    GetHistory();
    if (_historyPopup)
        _historyPopup->Hide();
}

void HistoryScreen::HideStarted() {
    UIScreen::HideStarted();
    // Ends the load as soon as the hide begins, so an answer arriving during the hide cannot add
    // blocks.
    ForgetLoad();
}

void HistoryScreen::HideCompleted() {
    UIScreen::HideCompleted();
    // The scroll reset and the clean-up wait for the end of the hide, so the blocks don't jump or
    // vanish while the screen is still leaving.
    if (_scrollRect)
        _scrollRect->set_verticalNormalizedPosition(1);
    Dispose();
}

void HistoryScreen::ShowPlayers() {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    const std::shared_ptr<BaseUserData> playerUser =
        player ? std::shared_ptr<BaseUserData>(player->user) : nullptr;
    BindCharacter(_playerCharacter, SlugOf(playerUser));
    BindCharacter(_opponentCharacter, SlugOf(_opponentData));
    if (_playerUiItem)
        _playerUiItem->SetData(playerUser);
    if (_opponentUiItem)
        _opponentUiItem->SetData(_opponentData);
}

void HistoryScreen::Back() {
    // Cleared before the screen changes: the next show then depends on GameManager for an
    // opponent, and a category retry still open finds none and does nothing.
    _opponentData.reset();
    ShowPreviousScreen();
}

// ---- Loading ----

void HistoryScreen::GetHistory() {
    // A show that interrupted a hide finds the last visit's blocks still there.
    Dispose();
    // Dispose clears the batch but not the generation; without this step, answers to the previous
    // load would be counted in the new one.
    ForgetLoad();
    _playerScore = _opponentScore = 0;
    for (const engine::Ref<toolkit::Text>& label : {_playerTotalScoreText, _opponentTotalScoreText})
        if (label)
            label->set_text("0");
    if (!_opponentData) {
        engine::Debug::LogWarning("HistoryScreen :: no opponent to show the history with");
        // Finishes the load with no blocks. The no-games note stays hidden, because the server has
        // not said that there are none.
        GamesHistoryLoaded({});
        return;
    }
    ProgressUIManager::ShowBusy(LOADING_HISTORY);
    const engine::Ref<HistoryScreen> self(this);
    // Read after ForgetLoad, so it names this load. An answer sent under 4, for example, is
    // ignored once a hide has moved the counter to 5.
    const unsigned load = _loadGeneration;
    ApiManager::RequestPlayedCategoriesWithOpponent(
        _opponentData->id, [self, load](ServerResponse response) {
            // Comes before the check on purpose: a dropped answer must still take the busy
            // indicator down.
            ProgressUIManager::HideBusy();
            if (self && self->_loadGeneration == load)
                self->HistoryAnswered(response);
        });
}

void HistoryScreen::HistoryAnswered(const ServerResponse& response) {
    if (response.Result == ServerResult::TimedOut) {
        const engine::Ref<HistoryScreen> self(this);
        Screens()->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); },
            [self] {
                // The popup can outlast the visit, so a retry starts only while the screen is
                // visible. It repeats the whole load, categories included.
                if (self && self->IsVisible())
                    self->GetHistory();
            });
        return;
    }
    if (response.Result != ServerResult::Completed) {
        engine::Debug::LogWarning(kLoadWarning);
        Screens()->ShowApiErrorNotification(response.ResponseApiData, &ShowPreviousScreen);
        return;
    }
    // The page is parsed before any score is touched, so an unreadable answer leaves both totals
    // at 0.
    std::shared_ptr<CategoryScorePage> page;
    try {
        page = JsonRecord::Parse<CategoryScorePage>(response.Data.value_or(""));
    } catch (const std::exception& failure) {
        engine::Debug::LogWarning(engine::CompositeFormat(
            kParseWarning, {std::string("HistoryAnswered"), std::string(failure.what())}));
        Screens()->ShowInternalErrorNotification(&ShowPreviousScreen);
        return;
    }
    _playerScore = page->score_me;
    _opponentScore = page->score_opponent;
    if (_playerTotalScoreText)
        _playerTotalScoreText->set_text(std::to_string(_playerScore));
    if (_opponentTotalScoreText)
        _opponentTotalScoreText->set_text(std::to_string(_opponentScore));
    // Null entries go first: the size of this list becomes the number of answers to wait for, and
    // the id of each entry is read.
    std::vector<std::shared_ptr<CategoryData>> categories;
    for (const std::shared_ptr<CategoryData>& category : page->items)
        if (category)
            categories.push_back(category);
    if (categories.empty()) {
        GamesHistoryLoaded({});
        ShowNoGamesNote(true);
        return;
    }
    // The totals are already on screen at this point; the blocks follow when the last category has
    // answered.
    RequestCategories(categories);
}

void HistoryScreen::RequestCategories(
    const std::vector<std::shared_ptr<CategoryData>>& categories) {
    _batch = {};
    // Set before the first request goes out: with an expected count of 0, an answer delivered
    // straight away would pass for the last one.
    _batch.expected = categories.size();
    const engine::Ref<HistoryScreen> self(this);
    const unsigned load = _loadGeneration;
    for (const std::shared_ptr<CategoryData>& category : categories) {
        ApiManager::RequestFinishedGamesWithOpponentByCategory(
            _opponentData->id, category->id, [self, load, category](ServerResponse response) {
                if (self && self->_loadGeneration == load)
                    self->CategoryAnswered(category, response);
            });
    }
}

void HistoryScreen::CategoryAnswered(const std::shared_ptr<CategoryData>& category,
                                     const ServerResponse& response) {
    // Failures count as answers too, otherwise one failed category would hold back the blocks of
    // the rest. With three categories of which one fails, the third answer brings answered to 3,
    // two blocks are built and a retry is offered for the missing one.
    ++_batch.answered;
    CategoryPtr data = ReadCategory(category, response);
    if (data) {
        _categoryHistoryDatas.push_back(data);
        _batch.arrived.push_back(std::move(data));
    } else {
        _batch.failed.push_back(category);
        // One popup speaks for the batch: it reports the first failure, while its retry covers the
        // whole failed list.
        if (!_batch.firstFailure)
            _batch.firstFailure = response;
    }
    if (_batch.answered < _batch.expected)
        return;
    // Taken out and reset before anything is shown, so a retry starts from an empty batch and
    // cannot mix with the one being finished.
    CategoryBatch done = std::move(_batch);
    _batch = {};
    GamesHistoryLoaded(done.arrived);
    if (done.firstFailure)
        ShowCategoryFailure(*done.firstFailure, std::move(done.failed));
}

// Returns null for a failed or unreadable answer, which is how CategoryAnswered recognises a
// failure. A category whose page has no games still gives valid data.
HistoryScreen::CategoryPtr HistoryScreen::ReadCategory(
    const std::shared_ptr<CategoryData>& category, const ServerResponse& response) const {
    if (response.Result != ServerResult::Completed) {
        engine::Debug::LogWarning(engine::CompositeFormat(
            kCategoryWarning, {category->title, std::string(::ToString(response.Result))}));
        return nullptr;
    }
    std::shared_ptr<GameScorePage> page;
    try {
        page = JsonRecord::Parse<GameScorePage>(response.Data.value_or(""));
    } catch (const std::exception& failure) {
        engine::Debug::LogWarning(
            engine::CompositeFormat(kCategoryWarning, {category->title, std::string(failure.what())}));
        return nullptr;
    }
    auto data = std::make_shared<CategoryHistoryData>(category);
    data->SetScore(page->score_me, page->score_opponent);
    // Counts only the games that are kept, so the positions have no gaps: a game, a null and
    // another game get 0 and 1.
    std::int32_t index = 0;
    for (const std::shared_ptr<GameData>& game : page->items) {
        if (!game)
            continue;
        // The history's games stay out of the registry: they are shown, not played.
        game->Initialize(false);
        game->set_Status(GameStatus::History);
        data->Games.emplace_back(TopicsManager::GetGeneralTopic(game->topic_id), game, index++);
    }
    return data;
}

void HistoryScreen::ShowCategoryFailure(const ServerResponse& failure,
                                        std::vector<std::shared_ptr<CategoryData>> failed) {
    // The blocks that arrived stay; the player may ask for the missing ones again.
    InternalResponse response;
    // A Completed answer gets here only when its body could not be parsed, hence the internal
    // error. Results other than these two keep the value InternalResponse starts with.
    response.ServerResponse = failure;
    if (failure.Result == ServerResult::TimedOut)
        response.Result = Internal::NetworkError;
    else if (failure.Result == ServerResult::Completed)
        response.Result = Internal::InternalError;
    const engine::Ref<HistoryScreen> self(this);
    const unsigned load = _loadGeneration;
    auto retry = [self, load, failed] {
        // Tied to the same load, because the blocks already on screen belong to it. The opponent
        // is checked as well, since Back clears it without changing the generation.
        if (self && self->_loadGeneration == load && self->_opponentData)
            self->RequestCategories(failed);
    };
    ResponseErrorPopup::Show(response, "Cancel", nullptr, retry, nullptr, nullptr);
}

// ---- Blocks ----

void HistoryScreen::GamesHistoryLoaded(const std::vector<CategoryPtr>& datas) {
    // Adds to the blocks already there, so a retry brings in only what was missing. An empty list
    // is allowed and just refreshes the layout.
    CanShowGamePopups = true;
    toolkit::RectTransform* content = _scrollRect ? _scrollRect->content() : nullptr;
    std::vector<engine::Ref<GameHistoryBlock>> added;
    for (const CategoryPtr& data : datas) {
        if (!_blockTemplate || content == nullptr)
            break;
        engine::GameObject* go =
            ObjectPool::Instantiate(*_blockTemplate, {0, 0, 0}, 0, content->gameObject());
        if (go == nullptr)
            continue;
        // A reused object or its new parent may have left it with another scale.
        go->transform().set_localScale({1, 1, 1});
        auto* block = go->GetComponent<GameHistoryBlock>();
        if (block == nullptr) {
            // Returned here because Dispose gives back only the blocks recorded in _turnBlocks.
            ObjectPool::Destroy(go);
            continue;
        }
        block->SetData(data);
        block->OnReplayClick += ReplayDelegate::Bind(this, &HistoryScreen::ReplayClicked);
        block->OnShowMoreClick += CategoryDelegate::Bind(this, &HistoryScreen::ShowMoreClicked);
        _turnBlocks.emplace_back(block);
        added.emplace_back(block);
    }
    // The new blocks are stacked in one pass and listened to only afterwards, so changes they
    // raise while being filled don't restack a half-built list.
    UpdateView();
    for (const engine::Ref<GameHistoryBlock>& block : added)
        if (block)
            block->OnContentUpdate +=
                engine::Delegate<Block*>::Bind(this, &HistoryScreen::BlockContentUpdated);
}

void HistoryScreen::BlockContentUpdated(Block* /*block*/) {
    UpdateView();
}

void HistoryScreen::UpdateView() {
    StackBlocks(_turnBlocks, _contentLayoutGroup.get(), _scrollRect.get());
}

void HistoryScreen::ShowNoGamesNote(bool shown) {
    if (_noGamesNote)
        _noGamesNote->SetActive(shown);
}

void HistoryScreen::ShowMoreClicked(CategoryPtr category) {
    if (!_historyPopup || !category)
        return;
    // The data goes in before the panel opens, so the previous category is not shown first when
    // the list is ready.
    _historyPopup->SetData(std::move(category));
    _historyPopup->Show();
}

void HistoryScreen::Dispose() {
    for (const engine::Ref<GameHistoryBlock>& block : _turnBlocks) {
        if (!block)
            continue;
        // The handlers come off before the object returns to the pool; a reused block would
        // otherwise get a second set and could report one click twice.
        block->OnReplayClick -= ReplayDelegate::Bind(this, &HistoryScreen::ReplayClicked);
        block->OnShowMoreClick -= CategoryDelegate::Bind(this, &HistoryScreen::ShowMoreClicked);
        block->OnContentUpdate -=
            engine::Delegate<Block*>::Bind(this, &HistoryScreen::BlockContentUpdated);
        block->Dispose();
        ObjectPool::Destroy(block->gameObject());
    }
    _turnBlocks.clear();
    _categoryHistoryDatas.clear();
    _batch = {};
    ShowNoGamesNote(false);
    UpdateView();
}

// ---- Replay ----

void HistoryScreen::ReplayClicked(CategoryPtr category, GamePtr game) {
    if (!game)
        return;
    ProgressUIManager::ShowBusy(PROCESSING);
    const engine::Ref<HistoryScreen> self(this);
    // Ties the answer to the current visit: if a hide begins meanwhile, the replay choice does not
    // open over the next screen.
    const unsigned load = _loadGeneration;
    GameManager::GetGameOutcome(game->id, [self, load, category, game](InternalResponse response) {
        ProgressUIManager::HideBusy();
        if (self && self->_loadGeneration == load)
            self->OutcomeAnswered(category, game, std::move(response));
    });
}

void HistoryScreen::OutcomeAnswered(const CategoryPtr& category, const GamePtr& game,
                                    InternalResponse response) {
    // The pointer form of any_cast gives null instead of throwing when the data holds another
    // type, so a wrong payload ends in the error branch below.
    const auto* outcomes =
        std::any_cast<std::vector<std::shared_ptr<QuestionOutcome>>>(&response.Data);
    if (response.Result == Internal::Completed && outcomes != nullptr) {
        // The game is made current and given its outcomes before the choice opens, so both are in
        // place when the player picks a mode.
        GameManager::set_Game(game);
        game->Outcomes = *outcomes;
        ShowReplayModes(*game);
        return;
    }
    // An answer without outcomes cannot be replayed: the server got it wrong.
    if (response.Result == Internal::Completed) {
        response.Result = Internal::InternalError;
        response.MessageInReadableFormat = "The game outcome holds no questions.";
    }
    const engine::Ref<HistoryScreen> self(this);
    // Checks visibility, not the generation, because ReplayClicked reads the current generation
    // for itself.
    auto again = [self, category, game] {
        if (self && self->IsVisible())
            self->ReplayClicked(category, game);
    };
    ResponseErrorPopup::Show(response, again, nullptr, nullptr);
}

void HistoryScreen::ShowReplayModes(const GameData& game) {
    const GameData::GameUser* player = game.PlayerGameUser();
    const std::string title = game.Topic ? game.Topic->title : std::string();
    // The second argument extends the screen's analytics name with the replay constant, the
    // topic's title as an analytics word and the player's score, joined by colons. A game without
    // a player entry reports a score of 0.
    ReplayModeChoice::Show(GetAnalyticsName(),
                           GetAnalyticsName() + ":" +
                               std::string(AnalyticsManager::REPLAY_RECENT_FIGHT) + ":" +
                               StringExtension::ToAnalyticsWord(title) + ":" +
                               std::to_string(player ? player->Score : 0));
}
