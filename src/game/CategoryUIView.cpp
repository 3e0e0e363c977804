/*
 * Loads one category's topics into its strip. SetData shows the loading state and starts the load
 * at once, or when the strip raises Initialized if it is not ready yet. The answer reaches
 * TopicsLoaded, which fills the strip and restores its scroll position, and Dispose saves that
 * position before the row is bound to another category.
 */
#include "game/CategoryUIView.h"

#include "engine/Culture.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/TopicsManager.h"
#include "game/TopicsScrollAdapter.h"
#include "toolkit/Text.h"

void CategoryUIView::Start() {
    if (!_topicsScrollAdapter)
        return;
    const engine::Ref<CategoryUIView> self(this);
    _topicsScrollAdapter->ItemSelectDelegate = [self](TopicPtr topic) {
        if (self)
            self->TopicItemSelected(std::move(topic));
    };
}

void CategoryUIView::OnDestroy() {
    StopWaitingForList();
    engine::Component::OnDestroy();
}

void CategoryUIView::SetData(CategoryPtr category, const std::string& opponentId) {
    _data = std::move(category);
    _opponentId = opponentId;
    if (_reloadButton)
        _reloadButton->SetActive(true);
    if (_loadingLabel)
        _loadingLabel->set_text(LOADING_TEXT);
    UpdateView();
    if (!_topicsScrollAdapter)
        return;
    if (_topicsScrollAdapter->IsInitialized()) {
        TryLoadTopics();
    } else if (!waitingForList_) {
        // The flag keeps this to one subscription when the row is bound again before the strip is
        // ready. TryLoadTopics reads the category and opponent when it runs, so the latest binding
        // is the one loaded.
        _topicsScrollAdapter->Initialized +=
            engine::Delegate<>::Bind(this, &CategoryUIView::TryLoadTopics);
        waitingForList_ = true;
    }
}

void CategoryUIView::TryLoadTopics() {
    StopWaitingForList();
    if (!_data)
        return;
    // The row may be recycled or gone by the time the answer arrives.
    const engine::Ref<CategoryUIView> self(this);
    auto answered = [self](std::optional<std::vector<TopicPtr>> topics) {
        if (self)
            self->TopicsLoaded(std::move(topics));
    };
    if (_opponentId.empty())
        TopicsManager::GetTopicsInCategory(_data, answered);
    else
        TopicsManager::GetEligibleTopicsInCategoryWithOpponent(_opponentId, _data, answered);
}

void CategoryUIView::TopicsLoaded(std::optional<std::vector<TopicPtr>> topics) {
    // An empty list counts as a failure too. The reload object is still active from SetData, so a
    // tap can try again.
    if (!topics || topics->empty() || !_data) {
        if (_loadingLabel)
            _loadingLabel->set_text(ERROR_TEXT);
        return;
    }
    const TopicPtr& first = topics->front();
    const std::string firstCategory = first ? first->category_id : std::string();
    // "Recent" categories gather topics of every category.
    const bool acceptsAny = engine::Culture::ToLower(_data->title).find("recent") !=
                            std::string::npos;
    // The first topic stands for the whole answer. If a row now bound to category "9" gets a late
    // answer for "7", it is dropped, unless the row's title contains "recent" in any letter case.
    if (firstCategory != _data->id && !acceptsAny) {
        engine::Debug::Log("The topics received for category: " + firstCategory +
                           " but current category is: " + _data->id);
        return;
    }
    if (!_topicsScrollAdapter)
        return;
    _topicsScrollAdapter->SetItems(std::move(*topics));
    // Follows SetItems so that the saved position applies to the new topics.
    _topicsScrollAdapter->SetNormalizedPosition(_data->LastScrollValue);
    if (_reloadButton)
        _reloadButton->SetActive(false);
}

void CategoryUIView::TopicItemSelected(TopicPtr topic) {
    if (TopicSelectedDelegate)
        TopicSelectedDelegate(_data, std::move(topic));
}

void CategoryUIView::UpdateView() {
    if (_titleLabel && _data)
        _titleLabel->set_text(_data->title);
}

void CategoryUIView::Dispose() {
    StopWaitingForList();
    // The position is read before the strip is emptied. A second Dispose finds no record and so
    // cannot overwrite the saved value.
    if (_data && _topicsScrollAdapter && _topicsScrollAdapter->IsInitialized()) {
        _data->LastScrollValue = _topicsScrollAdapter->GetNormalizedPosition();
        _topicsScrollAdapter->Dispose();
    }
    _data.reset();
}

void CategoryUIView::StopWaitingForList() {
    if (waitingForList_ && _topicsScrollAdapter)
        _topicsScrollAdapter->Initialized -=
            engine::Delegate<>::Bind(this, &CategoryUIView::TryLoadTopics);
    waitingForList_ = false;
}
