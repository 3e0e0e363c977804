/*
 * Maps a game record to and from JSON and ties it to a topic of the shared catalogue. The schema
 * lists the JSON keys with their members and names ResolveTopic as the step after reading, when
 * the embedded topic and the topic id are both in place. ToString uses the same record but leaves
 * out a fixed set of keys.
 */
#include "data/BaseGameData.h"

#include "data/JsonRecord.h"
#include "data/SimpleDiffConverter.h"
#include "engine/Debug.h"
#include "game/TopicsManager.h"

namespace {

// Every game points at the catalogue's topic: the one it embeds is filed
// there, otherwise the catalogue's record for its topic id is taken.
void ResolveTopic(BaseGameData& game, JsonNode, JsonReadContext&) {
    // An embedded topic wins even when topic_id is also set. A game with only topic_id "t7" takes
    // the catalogue's answer for "t7".
    if (game.Topic) {
        TopicsManager::RegisterTopicData(game.Topic);
    } else if (game.topic_id.empty()) {
        // Only a warning is logged: the game is kept with a null Topic, so code that uses the
        // topic must check for that.
        engine::Debug::LogWarning(
            "No topic data (object or topic_id) provided in this game json object!");
    } else {
        game.Topic = TopicsManager::GetGeneralTopic(game.topic_id);
    }
}

}  // namespace

const JsonSchema<BaseGameData>& BaseGameData::Schema() {
    // Built once, on the first call, and shared by later ones. A new field needs a Member entry
    // here to be part of the JSON.
    static const JsonSchema<BaseGameData> schema =
        JsonSchema<BaseGameData>()
            .Member("id", &BaseGameData::id)
            .Member("topic_id", &BaseGameData::topic_id)
            .Member("challenger_can_nudge", &BaseGameData::challenger_can_nudge)
            .Member("challenge_type", &BaseGameData::challenge_type)
            .Member("challenger", &BaseGameData::challenger)
            .Member("challenger_character", &BaseGameData::challenger_character)
            .Member("challenger_score", &BaseGameData::challenger_score)
            .Member("challenger_state", &BaseGameData::challenger_state)
            .Member("challenger_result", &BaseGameData::challenger_result)
            .Member("challengee", &BaseGameData::challengee)
            .Member("challengee_character", &BaseGameData::challengee_character)
            .Member("challengee_score", &BaseGameData::challengee_score)
            .Member("challengee_state", &BaseGameData::challengee_state)
            .Member("challengee_result", &BaseGameData::challengee_result)
            .Member("questions_hash", &BaseGameData::questions_hash)
            .Member("winner", &BaseGameData::winner)
            .Member("topic", &BaseGameData::Topic)
            .Member<SimpleDiffConverter>("forfeit_penalty", &BaseGameData::forfeit_penalty)
            .AfterRead(&ResolveTopic);
    return schema;
}

std::string BaseGameData::ToString() const {
    // These are JSON keys from the schema, not member names: "topic" stands for the member Topic.
    // A key renamed there must be renamed here too, or its field shows up in the text again. The
    // topic still appears through topic_id.
    static const std::vector<std::string_view> kLeftOut = {"challenger_result",
                                                           "challenger_score",
                                                           "challengee_result",
                                                           "challengee_score",
                                                           "winner",
                                                           "forfeit_penalty",
                                                           "challenger_can_nudge",
                                                           "topic"};
    return JsonRecord::ToIndentedText(*this, kLeftOut);
}
