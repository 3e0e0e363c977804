/*
 * Maps a chat message and renders it as compact JSON text. The schema covers the server's members
 * only, while the text also shows the client flags.
 */
#include "data/ChatData.h"

#include "json/JsonText.h"

const JsonSchema<ChatData>& ChatData::Schema() {
    // PlayerIsSender and HasPendingSizeChange are not mapped, so they keep their defaults until
    // client code sets them.
    static const JsonSchema<ChatData> schema = JsonSchema<ChatData>()
                                                   .Member("id", &ChatData::id)
                                                   .Member("from", &ChatData::from)
                                                   .Member("to", &ChatData::to)
                                                   .Member("timestamp", &ChatData::timestamp)
                                                   .Member("read", &ChatData::read)
                                                   .Member("message", &ChatData::message);
    return schema;
}

// The timestamp is left out here, unlike in the conversation's text.
std::string ChatData::ToString() const {
    Json object = Json::object();
    object["id"] = id;
    object["from"] = from;
    object["to"] = to;
    object["read"] = read;
    object["message"] = message;
    object["PlayerIsSender"] = PlayerIsSender;
    object["HasPendingSizeChange"] = HasPendingSizeChange;
    return JsonText::Compact(object);
}
