/*
 * Handles a push message after it arrives: translates its kind to and from the wire name, parses
 * its payload on demand and reports status changes to listeners. The payload stays plain text
 * until Data() is first called, and the outcome of that one parse is kept.
 */
#include "data/MessageData.h"

#include <utility>

#include "json/JsonText.h"
#include "engine/Application.h"
#include "engine/Debug.h"

namespace {

// The one table both lookups below search, so a new kind needs a row here to be translated in
// either direction.
constexpr std::pair<MessageData::MessageType, std::string_view> kWireNames[] = {
    {MessageData::MessageType::Undefined, "undefined"},
    {MessageData::MessageType::Challenged, "challenged"},
    {MessageData::MessageType::Fighting, "fighting"},
    {MessageData::MessageType::Forfeited, "forfeited"},
    {MessageData::MessageType::Declined, "declined"},
    {MessageData::MessageType::ProfileChanged, "profile_changed"},
    {MessageData::MessageType::FriendSignup, "friend_signup"},
    {MessageData::MessageType::Rewarded, "rewarded"},
    {MessageData::MessageType::ChatMessageReceived, "chat_message_received"},
    {MessageData::MessageType::Nudged, "nudged"},
    {MessageData::MessageType::NewConnectionRewarded, "new_connection_rewarded"},
    {MessageData::MessageType::DailyChallengeCompleted, "daily_challenge_completed"},
    {MessageData::MessageType::TournamentRewarded, "tournament_rewarded"},
};

}  // namespace

const JsonSchema<MessageData>& MessageData::Schema() {
    static const JsonSchema<MessageData> schema =
        JsonSchema<MessageData>()
            .Member("PlayerId", &MessageData::PlayerId)
            .Member("Type", &MessageData::Type)
            .Member("JsonStringData", &MessageData::JsonStringData)
            .Member("Status", &MessageData::status_);
    return schema;
}

std::string_view MessageData::WireName(MessageType type) {
    for (const auto& [entry, name] : kWireNames) {
        // Matches whole values, not bits: a mask such as Challenged | Fighting (2 | 4 = 6) equals
        // no row and comes out as "undefined".
        if (entry == type)
            return name;
    }
    return "undefined";
}

std::optional<MessageData::MessageType> MessageData::FromWireName(std::string_view name) {
    for (const auto& [entry, wire] : kWireNames) {
        if (wire == name)
            return entry;
    }
    // An unknown name gives nothing, which callers can tell apart from the name "undefined", a row
    // of its own.
    return std::nullopt;
}

JsonNode MessageData::Data() {
    if (!dataRead_) {
        // Set before parsing, so that text that fails to parse is not tried again on each call.
        // Changing JsonStringData after this point has no effect on the result.
        dataRead_ = true;
        if (std::optional<JsonDocument> parsed = JsonText::TryParse(JsonStringData))
            data_ = std::make_shared<const JsonDocument>(std::move(*parsed));
    }
    return data_ ? data_->Root() : JsonNode();
}

void MessageData::ChangeStatus(MessageStatus newStatus) {
    if (engine::Application::isDebugBuild()) {
        engine::Debug::Log("Notification status changed from: " + EnumName(status_) +
                           " to: " + EnumName(newStatus) + " in message: " + EnumName(Type));
    }
    // Setting the same status again is logged in debug builds but raises no event.
    if (newStatus == status_)
        return;
    // Stored before the event, so listeners that ask for Status() already see the new value.
    status_ = newStatus;
    OnStatusChange.Invoke(this);
}

std::string MessageData::ToString() const {
    std::string text = "Message type: " + EnumName(Type) + ", status: " + EnumName(status_);
    // The raw payload is added in debug builds only.
    if (engine::Application::isDebugBuild())
        text += ", data: " + JsonStringData;
    return text;
}
