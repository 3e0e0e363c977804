#pragma once

#include <memory>
#include <string>

#include "api/InternalResponse.h"
#include "data/CategoryData.h"
#include "data/TopicData.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

namespace toolkit {
class UIView;
}  // namespace toolkit
class CategoriesScrollAdapter;
class PlayNowPopup;

// The catalogue browser: a list of categories, each a strip of topic tiles.
// A topic the player can still play opens the play-now popup preset with it;
// a finished one says so. Playing from here never has a preset opponent.
class TopicsScreen : public UIScreen {
public:
    static constexpr const char* LOADING_MESSAGE = "Loading topics...";
    static constexpr const char* PLAY_NOW_POPUP = "PlayNowPopup";

    // Scene values.
    engine::Ref<CategoriesScrollAdapter> _categoriesScrollAdapter;
    engine::Ref<toolkit::UIView> _suggestionView;

    void RequestCategories();
    void CategoriesLoaded(InternalResponse response);
    void TopicSelectedInCategory(std::shared_ptr<CategoryData> category,
                                 std::shared_ptr<TopicData> topic);
    void ShowPlayNowPopup();
    // The information and suggestion buttons.
    void ShowInfoPopup();
    void OpenSuggestion();
    void OpponentSelectionPopupAnalyticsEventCall(std::string eventText);
    void Dispose();

    PlayNowPopup* playNowPopup() const;

protected:
    void Start() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;
    void OnDestroy() override;

private:
    void StopListeningToCategories();
    void SendDesignEvent(const std::string& eventText);

    std::shared_ptr<CategoryData> _selectedCategoryData;
    std::shared_ptr<TopicData> _selectedTopicData;
    engine::Ref<PlayNowPopup> _playNowPopup;
};
