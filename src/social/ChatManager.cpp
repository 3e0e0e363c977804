#include "social/ChatManager.h"

#include "engine/StaticState.h"

engine::Event<int> ChatManager::OnCachedMessagesCountChange;

namespace {

engine::StaticReset reset{[] { ChatManager::OnCachedMessagesCountChange.Clear(); }};

}  // namespace
