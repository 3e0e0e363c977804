#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "api/ServerResponse.h"
#include "data/BaseUserData.h"
#include "data/CategoryData.h"
#include "data/CategoryHistoryData.h"
#include "data/GameData.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "match/GameHistoryBlock.h"
#include "ui/UIScreen.h"

class CharacterController;
class HistoryPopup;
class UserUIItem;
namespace toolkit {
class ScrollRect;
class Text;
class VerticalLayoutGroup;
}  // namespace toolkit

// The player's finished games against one opponent (GameManager's opponent
// when the screen shows, else the one shown last): both players with their
// characters and their totals against each other, then one block per
// category in the order the categories' answers arrive, each with its score
// and its latest games, and a view-all panel with all of a category's games.
// A replay loads the game's outcomes and offers the fight or the classic
// replay, which come back here.
//
// Every show loads everything again: the categories, then every category's
// games at once. Answers belong to the load that asked for them; one that
// arrives after the screen began hiding, or for an opponent no longer shown,
// is dropped.
class HistoryScreen : public UIScreen {
public:
    using CategoryPtr = std::shared_ptr<CategoryHistoryData>;
    using GamePtr = std::shared_ptr<GameData>;

    static constexpr const char* LOADING_HISTORY = "Loading history...";
    static constexpr const char* PROCESSING = "Processing...";

    // Scene values.
    engine::Ref<HistoryPopup> _historyPopup;
    std::shared_ptr<engine::Prefab> _blockTemplate;
    engine::Ref<toolkit::ScrollRect> _scrollRect;
    // Holds the designed padding and spacing; the screen places the blocks itself.
    engine::Ref<toolkit::VerticalLayoutGroup> _contentLayoutGroup;
    engine::Ref<UserUIItem> _playerUiItem;
    engine::Ref<UserUIItem> _opponentUiItem;
    engine::Ref<toolkit::Text> _playerTotalScoreText;
    engine::Ref<toolkit::Text> _opponentTotalScoreText;
    engine::Ref<CharacterController> _playerCharacter;
    engine::Ref<CharacterController> _opponentCharacter;
    // Tells the player they have no finished game with this opponent yet;
    // shown only once the server has answered that there is none.
    engine::Ref<engine::GameObject> _noGamesNote;

    // The back button.
    void Back();
    // From a block or the view-all panel.
    void ReplayClicked(CategoryPtr category, GamePtr game);
    void ShowMoreClicked(CategoryPtr category);
    void BlockContentUpdated(GameHistoryBlock::BaseBlock* block);

    // For inspection.
    const std::shared_ptr<BaseUserData>& opponentData() const { return _opponentData; }
    int playerScore() const { return _playerScore; }
    int opponentScore() const { return _opponentScore; }
    const std::vector<CategoryPtr>& categoryHistoryDatas() const { return _categoryHistoryDatas; }
    const std::vector<engine::Ref<GameHistoryBlock>>& blocks() const { return _turnBlocks; }

protected:
    void Start() override;
    void OnDestroy() override;
    void ShowStarted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    // The categories asked for together and what their answers brought.
    struct CategoryBatch {
        std::size_t expected = 0;
        std::size_t answered = 0;
        std::vector<CategoryPtr> arrived;
        std::vector<std::shared_ptr<CategoryData>> failed;
        std::optional<ServerResponse> firstFailure;
    };

    void ShowPlayers();
    void GetHistory();
    void HistoryAnswered(const ServerResponse& response);
    void RequestCategories(const std::vector<std::shared_ptr<CategoryData>>& categories);
    void CategoryAnswered(const std::shared_ptr<CategoryData>& category,
                          const ServerResponse& response);
    CategoryPtr ReadCategory(const std::shared_ptr<CategoryData>& category,
                             const ServerResponse& response) const;
    void ShowCategoryFailure(const ServerResponse& failure,
                             std::vector<std::shared_ptr<CategoryData>> failed);
    void GamesHistoryLoaded(const std::vector<CategoryPtr>& datas);
    void OutcomeAnswered(const CategoryPtr& category, const GamePtr& game,
                         InternalResponse response);
    void ShowReplayModes(const GameData& game);
    void UpdateView();
    void ShowNoGamesNote(bool shown);
    void Dispose();
    // Ends the current load: its answers still on the way are dropped.
    void ForgetLoad() { ++_loadGeneration; }

    std::shared_ptr<BaseUserData> _opponentData;
    int _playerScore = 0;
    int _opponentScore = 0;
    std::vector<CategoryPtr> _categoryHistoryDatas;
    std::vector<engine::Ref<GameHistoryBlock>> _turnBlocks;
    CategoryBatch _batch;
    unsigned _loadGeneration = 0;
    bool _wired = false;
};
