#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class TopicData;
class TopicStatsData;
class TopicUIItem;

namespace toolkit {
class UIView;
}

// A user's best topics, one tile per podium place; places beyond the topics
// are switched off. The tiles play their idle animation one after the other
// as the podium shows.
class TopicsPodium : public engine::Component {
public:
    static constexpr float kIdleStagger = 0.15f;

    void SetData(const std::vector<std::shared_ptr<TopicStatsData>>& datas);
    void SetData(const std::vector<std::shared_ptr<TopicData>>& datas);
    void Show();
    void Hide(bool instantAction);
    void Dispose();

    const std::vector<std::shared_ptr<TopicData>>& Topics() const { return _topics; }

    // Scene values.
    engine::Ref<toolkit::UIView> _uiView;
    std::vector<engine::Ref<TopicUIItem>> _topicUiItems;
    bool _animateOnShow = true;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ViewHidden() { Dispose(); }
    void Place(std::vector<std::shared_ptr<TopicData>> topics);

    std::vector<std::shared_ptr<TopicStatsData>> _topicStatsDatas;
    std::vector<std::shared_ptr<TopicData>> _topics;
    bool _hasTopics = false;
};
