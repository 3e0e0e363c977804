#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CategoryData.h"
#include "data/TopicData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
}  // namespace toolkit
class TopicsScrollAdapter;

// A row of the categories list: the category's title over a horizontal strip
// of its topics, which it loads when bound. Until the topics are shown, the
// reload object stays visible; a failed load says so and a tap on the reload
// object tries again. The strip's scroll position outlives recycling in the
// category record.
class CategoryUIView : public engine::Component {
public:
    using CategoryPtr = std::shared_ptr<CategoryData>;
    using TopicPtr = std::shared_ptr<TopicData>;
    using TopicSelectedInScrollViewDelegate = std::function<void(CategoryPtr, TopicPtr)>;

    static constexpr const char* LOADING_TEXT = "Loading topics";
    static constexpr const char* ERROR_TEXT = "Error loading topics. Tap to try load again";

    // Scene values.
    engine::Ref<toolkit::Text> _titleLabel;
    engine::Ref<toolkit::Text> _loadingLabel;
    engine::Ref<engine::GameObject> _reloadButton;
    engine::Ref<TopicsScrollAdapter> _topicsScrollAdapter;

    TopicSelectedInScrollViewDelegate TopicSelectedDelegate;

    void SetData(CategoryPtr category, const std::string& opponentId);
    void TryLoadTopics();
    void TopicsLoaded(std::optional<std::vector<TopicPtr>> topics);
    void TopicItemSelected(TopicPtr topic);
    void UpdateView();
    void Dispose();

    const CategoryPtr& data() const { return _data; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StopWaitingForList();

    CategoryPtr _data;
    std::string _opponentId;
    bool waitingForList_ = false;
};
