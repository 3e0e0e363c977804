/*
 * Puts a list of topics on the podium's tiles by index and gives them up again when the podium
 * goes away. Both SetData overloads end in Place, which fills the tiles and shows the view.
 * Dispose undoes this, either at once from an instant Hide or when the view reports that its
 * hiding has finished.
 */
#include "social/TopicsPodium.h"

#include <utility>

#include "data/TopicData.h"
#include "data/TopicStatsData.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "game/TopicsManager.h"
#include "toolkit/UIView.h"

void TopicsPodium::Awake() {
    if (_uiView)
        _uiView->OnHideFinished += engine::Delegate<>::Bind(this, &TopicsPodium::ViewHidden);
}

void TopicsPodium::OnDestroy() {
    if (_uiView)
        _uiView->OnHideFinished -= engine::Delegate<>::Bind(this, &TopicsPodium::ViewHidden);
}

void TopicsPodium::SetData(const std::vector<std::shared_ptr<TopicStatsData>>& datas) {
    _topicStatsDatas = datas;
    std::vector<std::shared_ptr<TopicData>> topics;
    // A null record still adds a null topic, so the topics after it keep their places.
    for (const std::shared_ptr<TopicStatsData>& stats : datas)
        topics.push_back(stats ? TopicsManager::GetGeneralTopic(stats->topic_id) : nullptr);
    Place(std::move(topics));
}

void TopicsPodium::SetData(const std::vector<std::shared_ptr<TopicData>>& datas) {
    Place(datas);
}

void TopicsPodium::Place(std::vector<std::shared_ptr<TopicData>> topics) {
    _topics = std::move(topics);
    _hasTopics = true;
    for (std::size_t i = 0; i < _topicUiItems.size(); ++i) {
        TopicUIItem* tile = _topicUiItems[i].get();
        if (tile == nullptr)
            continue;
        // With two topics and three tiles, the tile at index 2 is switched off, and Show then
        // passes it over.
        const bool placed = i < _topics.size();
        if (placed)
            tile->SetData(_topics[i]);
        tile->gameObject()->SetActive(placed);
    }
    Show();
}

void TopicsPodium::Show() {
    if (_uiView)
        _uiView->Show();
    if (!_animateOnShow)
        return;
    for (std::size_t i = 0; i < _topicUiItems.size(); ++i) {
        TopicUIItem* tile = _topicUiItems[i].get();
        // The tile at index 2 is given 2 * 0.15 = 0.3.
        if (tile != nullptr && tile->gameObject()->activeSelf())
            tile->PlayIdleAnimation(static_cast<float>(i) * kIdleStagger);
    }
}

void TopicsPodium::Hide(bool instantAction) {
    if (_uiView)
        _uiView->Hide(instantAction);
    // An animated hide keeps the tiles filled until ViewHidden runs.
    if (instantAction)
        Dispose();
}

// The records' image handles are let go, so that the catalogue loads them
// again the next time the topic is asked for.
void TopicsPodium::Dispose() {
    // An instant hide may still be followed by the view's own event, so a second call must find
    // nothing to do.
    if (!_hasTopics)
        return;
    for (const engine::Ref<TopicUIItem>& tile : _topicUiItems) {
        if (!tile)
            continue;
        tile->Dispose();
        tile->StopIdleAnimations();
    }
    for (const std::shared_ptr<TopicData>& topic : _topics) {
        if (topic)
            topic->Dispose();
    }
    _topicStatsDatas.clear();
    _topics.clear();
    _hasTopics = false;
}
