#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "data/TopicData.h"

// The topic catalogue's general registry: one shared TopicData per topic id,
// to which games, tournaments and statistics point.
class TopicsManager : public Singleton<TopicsManager> {
public:
    // The registry's record for the id, never none: a new record holding only
    // the id is filed when there is none.
    static std::shared_ptr<TopicData> GetGeneralTopic(const std::string& id);
    // Attaches the topic's shared image handle; files a record with the same
    // id, title and handle when the registry has none for the id.
    static void RegisterTopicData(const std::shared_ptr<TopicData>& topic);

    static const std::map<std::string, std::shared_ptr<TopicData>>& GeneralTopics();
};
