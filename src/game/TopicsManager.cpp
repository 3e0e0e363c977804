#include "game/TopicsManager.h"

#include "data/ImageDataManager.h"
#include "engine/StaticState.h"

namespace {
std::map<std::string, std::shared_ptr<TopicData>> generalTopics;
engine::StaticReset resetTopics{[] { generalTopics.clear(); }};
}  // namespace

const std::map<std::string, std::shared_ptr<TopicData>>& TopicsManager::GeneralTopics() {
    return generalTopics;
}

std::shared_ptr<TopicData> TopicsManager::GetGeneralTopic(const std::string& id) {
    auto found = generalTopics.find(id);
    if (found != generalTopics.end())
        return found->second;
    auto topic = std::make_shared<TopicData>();
    topic->id = id;
    generalTopics[id] = topic;
    return topic;
}

void TopicsManager::RegisterTopicData(const std::shared_ptr<TopicData>& topic) {
    if (!topic)
        return;
    ImageDataManager::RegisterData(*topic);
    if (generalTopics.contains(topic->id))
        return;
    auto filed = std::make_shared<TopicData>();
    filed->id = topic->id;
    filed->title = topic->title;
    filed->InitializeImageData(topic->ImageData());
    generalTopics[topic->id] = filed;
}
