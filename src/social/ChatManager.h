#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"

// The chat manager. So far the unread-count event that badges listen to; the
// chat itself comes with the social work.
class ChatManager : public Singleton<ChatManager> {
public:
    // The stored count of unread chat messages, raised whenever it changes.
    static engine::Event<int> OnCachedMessagesCountChange;
};
