/*
 * Holds one page of messages as shared records, which a conversation can keep after the page is
 * gone.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ChatData.h"
#include "data/Page.h"

// A page of chat messages.
class ChatPage : public Page {
public:
    std::vector<std::shared_ptr<ChatData>> items;

    static const JsonSchema<ChatPage>& Schema();
};
