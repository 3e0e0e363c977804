#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/BaseQuizGroupData.h"

// A topic. The topic registry holds one shared instance per id.
class TopicData : public BaseQuizGroupData {
public:
    // Declared, not left implicit: a topic read from an answer is built by
    // its members' own initial values, without being zeroed whole first.
    TopicData();

    // Picture URL of the topic's image handle.
    std::string image_square;
    std::string category_id;
    std::optional<std::int32_t> number_of_questions;
    std::optional<std::int32_t> completion_percentage;
    bool eligible = true;
    // The topic's details are being fetched; never read or stored.
    bool IsRequesting = false;

    // Does nothing while the details are being fetched.
    void InitializeImageData(std::shared_ptr<BaseImageData> imageData) override;
    Json ToJson() const override;
    static const JsonSchema<TopicData>& Schema();
};
