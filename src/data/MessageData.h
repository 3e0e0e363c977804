#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/Json.h"
#include "data/JsonSchema.h"
#include "engine/Event.h"

// A pooled push message: the player it is for, its kind, its payload as JSON
// text and how far it has been handled.
class MessageData {
public:
    // One bit per kind, so that masks of kinds select messages.
    enum class MessageType : std::int32_t {
        Undefined = 1,
        Challenged = 2,
        Fighting = 4,
        Forfeited = 8,
        Declined = 16,
        ProfileChanged = 32,
        FriendSignup = 64,
        Rewarded = 128,
        ChatMessageReceived = 256,
        Nudged = 512,
        NewConnectionRewarded = 1024,
        DailyChallengeCompleted = 2048,
        TournamentRewarded = 4096,
    };
    enum class MessageStatus : std::int32_t { Received = 0, Pending = 1, Used = 2 };

    std::string PlayerId;
    MessageType Type = MessageType::Undefined;
    std::string JsonStringData;

    MessageStatus Status() const { return status_; }
    // The payload, parsed on first use and kept (null when it does not parse).
    // The node lives as long as the message.
    JsonNode Data();
    engine::Event<MessageData*> OnStatusChange;

    void ChangeStatus(MessageStatus newStatus);
    void SetUsedWithoutNotify() { status_ = MessageStatus::Used; }
    std::string ToString() const;

    // The kind's name in push payloads ("chat_message_received").
    static std::string_view WireName(MessageType type);
    static std::optional<MessageType> FromWireName(std::string_view name);

    static const JsonSchema<MessageData>& Schema();

private:
    MessageStatus status_ = MessageStatus::Received;
    std::shared_ptr<const JsonDocument> data_;
    bool dataRead_ = false;
};

template <>
struct EnumNames<MessageData::MessageType> {
    using E = MessageData::MessageType;
    static constexpr bool kFlags = true;
    static constexpr std::pair<E, std::string_view> kEntries[] = {
        {E::Undefined, "Undefined"},
        {E::Challenged, "Challenged"},
        {E::Fighting, "Fighting"},
        {E::Forfeited, "Forfeited"},
        {E::Declined, "Declined"},
        {E::ProfileChanged, "ProfileChanged"},
        {E::FriendSignup, "FriendSignup"},
        {E::Rewarded, "Rewarded"},
        {E::ChatMessageReceived, "ChatMessageReceived"},
        {E::Nudged, "Nudged"},
        {E::NewConnectionRewarded, "NewConnectionRewarded"},
        {E::DailyChallengeCompleted, "DailyChallengeCompleted"},
        {E::TournamentRewarded, "TournamentRewarded"},
    };
};

template <>
struct EnumNames<MessageData::MessageStatus> {
    using E = MessageData::MessageStatus;
    static constexpr bool kFlags = false;
    static constexpr std::pair<E, std::string_view> kEntries[] = {
        {E::Received, "Received"}, {E::Pending, "Pending"}, {E::Used, "Used"}};
};
