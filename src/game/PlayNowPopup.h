#pragma once

#include <memory>
#include <string>

#include "data/BaseUserData.h"
#include "data/CategoryData.h"
#include "data/TopicData.h"
#include "engine/Event.h"
#include "toolkit/UIPopup.h"
#include "ui/BasePopup.h"

// The one-popup game start: a topic and an opponent, then Play. So far only
// what its openers set before showing it; the popup's own flow comes with
// the match set-up work.
class PlayNowPopup : public BasePopup {
public:
    // The popup's analytics events, for the screen that opened it.
    engine::Event<std::string> AnalyticsEvent;

    // The preselection and the two switches for the coming show.
    void SetData(std::shared_ptr<BaseUserData> predefinedUserData,
                 std::shared_ptr<CategoryData> predefinedCategoryData,
                 std::shared_ptr<TopicData> predefinedTopicData, bool requestTopicsInCategory,
                 bool showAllTopicsButton) {
        _predefinedUserData = std::move(predefinedUserData);
        _predefinedCategoryData = std::move(predefinedCategoryData);
        _predefinedTopicData = std::move(predefinedTopicData);
        _requestTopicsInCategory = requestTopicsInCategory;
        _showAllTopicsButton = showAllTopicsButton;
    }
    void Show(bool force) {
        if (UIPopup() != nullptr)
            UIPopup()->Show(force);
    }
    void Hide(bool force) {
        if (UIPopup() != nullptr)
            UIPopup()->Hide(force);
    }

    std::shared_ptr<BaseUserData> _predefinedUserData;
    std::shared_ptr<CategoryData> _predefinedCategoryData;
    std::shared_ptr<TopicData> _predefinedTopicData;
    bool _requestTopicsInCategory = true;
    bool _showAllTopicsButton = true;
};
