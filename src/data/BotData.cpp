/*
 * Reads a bot as a user with three more members, then settles its identity in a step that runs
 * after reading.
 */
#include "data/BotData.h"

#include "data/JsonRecord.h"

const JsonSchema<BotData>& BotData::Schema() {
    static const JsonSchema<BotData> schema =
        JsonSchema<BotData>()
            .Inherit<BaseUserData>()
            .Member("coin_reward", &BotData::coin_reward)
            .Member("difficulty", &BotData::difficulty)
            .Member("user_id", &BotData::user_id)
            .AfterRead([](BotData& bot, JsonNode, JsonReadContext&) {
                // Overwrites any id that came with the inherited members, so code handling plain
                // users finds the bot's user id there.
                bot.id = bot.user_id;
                // The user directory names the first bots itself.
                bot.name = "Joe";
                bot.username = "Joe";
            });
    return schema;
}

Json BotData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
