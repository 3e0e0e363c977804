#pragma once

#include <memory>
#include <string>

#include "api/InternalResponse.h"
#include "data/CategoryData.h"
#include "data/TopicData.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

class CategoriesScrollAdapter;
class UserUIItem;
namespace engine {
class GameObject;
}
namespace toolkit {
class UIView;
}

// Starts a game against the opponent the game manager holds (a connection,
// a found user or the random placeholder): the opponent's item, the topic
// catalogue by category (for a real opponent only the topics still playable
// with them), a tap on a topic starts the game; the history with the
// opponent and blocking them are a button away.
class FriendGamesScreen : public UIScreen {
public:
    using CategoryPtr = std::shared_ptr<CategoryData>;
    using TopicPtr = std::shared_ptr<TopicData>;

    // A topic was tapped in a category row: starts the game.
    void TopicSelectedInCategory(CategoryPtr categoryData, TopicPtr topicData);
    void CategoriesLoaded(InternalResponse response);
    void GameStartResponse(InternalResponse response);

    // Bound to the screen's buttons.
    void ShowHistory();
    void TryBlockUser();
    void BlockUser();
    void Back();

    // Scene values.
    engine::Ref<CategoriesScrollAdapter> _categoriesScrollAdapter;
    engine::Ref<UserUIItem> _userUiItem;
    engine::Ref<toolkit::UIView> _blockUserButton;
    engine::Ref<engine::GameObject> _historyButton;

protected:
    void Start() override;
    void OnDestroy() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideCompleted() override;

private:
    void RequestCategories();
    void BlockAnswered(InternalResponse response);
    void SubscribeCategories(bool subscribe);
    void SendDesignEvent(const std::string& part);

    CategoryPtr _selectedCategoryData;
};
