// The stored message pool (the save-game store's "messages/data"), as the
// next start finds it: whatever the text, loading neither crashes nor
// invents messages: a list that reads is the pool, message by message, and
// once its messages are taken up the store still holds the pool held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzWorld.h"
#include "PoolCheck.h"
#include "accounts/NotificationManager.h"
#include "engine/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // No session: loading only files the messages, so the pool is the list.
    fuzzsupport::FuzzWorld fuzz(/*sessionRunning=*/false);
    fuzz.saveGames->Save(NotificationManager::MESSAGES_POOL_SAVE_PATH, text);
    engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    fuzz.world->Step();

    std::size_t expected = 0;
    try {
        expected = JsonRecord::ParseArray<MessageData>(text).size();
    } catch (const JsonReadError&) {
        expected = 0;  // an unreadable list loads nothing and stays stored
    }
    if (NotificationManager::MessagePool().size() != expected) {
        std::fprintf(stderr, "loaded %zu messages of %zu\n", NotificationManager::MessagePool().size(),
                     expected);
        std::abort();
    }
    if (expected > 0)
        fuzzsupport::ExpectStoredPoolMatches(*fuzz.saveGames);

    fuzzsupport::TakeUpEveryMessage();
    if (expected > 0)
        fuzzsupport::ExpectStoredPoolMatches(*fuzz.saveGames);
    return 0;
}
