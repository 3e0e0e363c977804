#pragma once

#include <memory>

#include "data/TopicData.h"
#include "engine/Component.h"

// The topic tile. So far it keeps the bound topic; its drawing comes with the
// topics work.
class TopicUIItem : public engine::Component {
public:
    void SetData(std::shared_ptr<TopicData> topic) {
        Dispose();
        topic_ = std::move(topic);
    }
    void Dispose() { topic_.reset(); }
    const std::shared_ptr<TopicData>& topic() const { return topic_; }

private:
    std::shared_ptr<TopicData> topic_;
};
