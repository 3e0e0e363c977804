#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ChatConversationData.h"
#include "data/Page.h"

// A page of the player's chat conversations.
class ChatConversationPage : public Page {
public:
    std::vector<std::shared_ptr<ChatConversationData>> items;

    static const JsonSchema<ChatConversationPage>& Schema();
};
