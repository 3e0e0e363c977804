#pragma once
// What a pool target asserts besides "no crash": the pool the save-game store
// keeps reads back as the pool the manager holds, message by message.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/NotificationManager.h"
#include "data/JsonRecord.h"
#include "data/MessageData.h"
#include "device/SaveGameStore.h"
#include "game/GameManager.h"

namespace fuzzsupport {

[[noreturn]] inline void PoolMismatch(const char* what, const std::string& stored) {
    std::fprintf(stderr, "stored pool differs from the pool held (%s): %s\n", what, stored.c_str());
    std::abort();
}

inline void ExpectStoredPoolMatches(const device::SaveGameStore& store) {
    const std::vector<std::shared_ptr<MessageData>>& pool = NotificationManager::MessagePool();
    const std::optional<std::string> stored =
        store.Load(NotificationManager::MESSAGES_POOL_SAVE_PATH);
    if (!stored) {
        if (!pool.empty())
            PoolMismatch("nothing stored", "");
        return;
    }
    std::vector<std::shared_ptr<MessageData>> read;
    try {
        read = JsonRecord::ParseArray<MessageData>(*stored);
    } catch (const JsonReadError&) {
        PoolMismatch("unreadable", *stored);
    }
    if (read.size() != pool.size())
        PoolMismatch("count", *stored);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        // A message being taken up (Pending) is stored as it arrived, so that
        // the next start takes it up again: the status is not compared.
        if (read[i]->Type != pool[i]->Type || read[i]->JsonStringData != pool[i]->JsonStringData ||
            read[i]->PlayerId != pool[i]->PlayerId)
            PoolMismatch("message", *stored);
    }
}

// Every pooled message taken up by its kind's handler, as the pool does when
// a screen accepts it (game messages are first checked against the registry).
inline void TakeUpEveryMessage() {
    const std::vector<std::shared_ptr<MessageData>> pool = NotificationManager::MessagePool();
    for (const std::shared_ptr<MessageData>& message : pool) {
        if (message->Status() == MessageData::MessageStatus::Used)
            continue;
        if (NotificationManager::MaskContains(NotificationManager::GameMessagesToVerify,
                                              message->Type)) {
            try {
                (void)GameManager::IsPushMessageGameDataActual(message->Data());
            } catch (const std::exception&) {
                // an unreadable game: the pool drops the message
            }
        }
        NotificationManager::PreProcessMessage(message);
    }
}

}  // namespace fuzzsupport
