/*
 * Joins a list of shared topics to the paging members that come from Page.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Page.h"
#include "data/TopicData.h"

// A page of topics.
class TopicPage : public Page {
public:
    std::vector<std::shared_ptr<TopicData>> items;

    static const JsonSchema<TopicPage>& Schema();
};
