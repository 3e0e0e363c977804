/*
 * Turns reward, friend and tournament messages into popups and reports the granted amounts as
 * analytics events. Each handler reads what it needs from the payload first and only then sends
 * events or takes a popup, so an exception from a malformed payload leaves nothing half shown or
 * half reported. A message ends in one of two ways: MarkMessageUsed for a plain close, or
 * PlayWithFriend when the player picks the friend as opponent. The button handlers hold the
 * message pointer by value, so it lives until one of them runs.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "accounts/MessagePopup.h"
#include "accounts/NewConnectionRewardedPopup.h"
#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "data/BaseUserData.h"
#include "data/CurrencyMap.h"
#include "data/JsonRecord.h"
#include "data/TopicData.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/CurrencyPicture.h"
#include "economy/CurrencyPopup.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/CompositeFormat.h"
#include "game/ChallengePopup.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "game/TopicsManager.h"
#include "social/TournamentRewardPopup.h"
#include "ui/GlobalUIManager.h"

// The popups of the messages that concern no single game. The wallet was
// credited when a reward arrived; these only show what was granted and
// report it to the game-analytics service.

namespace {

using MessagePtr = NotificationManager::MessagePtr;
using IAPType = VirtualGoodsManager::IAPType;

constexpr const char* kFriendSignupTemplate = "FriendSignedUpPopup";
constexpr const char* kCurrenciesTemplate = "CurrenciesUpdatePopup";
constexpr const char* kNewConnectionTemplate = "NewConnectionRewardedPopup";
constexpr const char* kDailyChallengeTemplate = "DailyChallengeCompletedPopup";
constexpr const char* kTournamentTemplate = "TournamentRewardPopup";
// CompositeFormat replaces {0}: 3 wins give "You have won 3 fights during", and a prize of 50
// gives "x50" from the text below.
constexpr const char* kDailyChallengeWinsText =
    "You have won {0} fights during\na single day so you win:";
constexpr const char* kDailyChallengePrizeText = "x{0}";

// The three wallet currencies of a "rewards" list; a currency it does not
// name counts 0.
struct Rewards {
    int coins = 0;
    int fiftyFifties = 0;
    int timeExtensions = 0;

    int Largest() const { return std::max({coins, fiftyFifties, timeExtensions}); }
    // The good of the largest amount; coins first, then fifty-fifties, on a tie.
    IAPType LargestType() const {
        // With coins 5, fiftyFifties 20 and timeExtensions 20, the largest is 20; coins don't
        // match, so fifty_fifties is returned. When all three are 0 the answer is coins.
        const int largest = Largest();
        if (coins == largest)
            return IAPType::coins;
        return fiftyFifties == largest ? IAPType::fifty_fifties : IAPType::time_extensions;
    }
};

Rewards ReadRewards(JsonNode payload) {
    Rewards rewards;
    JsonReadContext context;
    // The same list reader serves every message kind. A good that is missing from the map has no
    // amount, and value_or turns that into 0, so callers never have to deal with an absent
    // currency.
    CurrencyMap map = CurrencyMap::ReadDifferenceList(payload.Find("rewards"), context);
    rewards.coins = map.Amount(IAPType::coins).value_or(0);
    rewards.fiftyFifties = map.Amount(IAPType::fifty_fifties).value_or(0);
    rewards.timeExtensions = map.Amount(IAPType::time_extensions).value_or(0);
    return rewards;
}

void SendRewardEvent(const char* currency, int amount, IAPType type) {
    // Only real gains are reported. This lets SendRewardEvents pass all three currencies without
    // checks: a reward of 50 coins and nothing else sends one event, not three.
    if (amount <= 0)
        return;
    device::Services::Get<device::GameplayAnalytics>().SendResourceEvent(
        device::GameplayAnalytics::ResourceFlowType::Source, currency, static_cast<float>(amount),
        std::string(EnumName(VirtualGoodsManager::SourceType::Reward)),
        std::string(EnumName(type)));
}

// Separate from SendRewardEvents because the new-connection message shows and reports coins only.
void SendCoinsEvent(const Rewards& rewards) {
    SendRewardEvent("Coins", rewards.coins, IAPType::coins);
}

void SendRewardEvents(const Rewards& rewards) {
    SendCoinsEvent(rewards);
    SendRewardEvent("FiftyFifties", rewards.fiftyFifties, IAPType::fifty_fifties);
    SendRewardEvent("TimeExtensions", rewards.timeExtensions, IAPType::time_extensions);
}

std::string PayloadText(JsonNode payload, const char* key) {
    JsonNode value = payload.Find(key);
    // An optional text: a value that is not a string becomes empty text instead of an exception,
    // unlike PayloadCount below.
    return value.is_string() ? std::string(value.String()) : std::string();
}

// A count the payload must hold (a fraction is cut); anything else, and a
// number no count can hold, throws: the message is then finished unshown.
int PayloadCount(JsonNode payload, const char* key) {
    JsonNode value = payload.at(key);
    if (value.is_boolean())
        return value.Bool() ? 1 : 0;
    // The number is gathered in a double so that its range can be checked before it is narrowed to
    // int. Fractions are cut toward zero (2.9 gives 2, -2.9 gives -2), and big unsigned values are
    // read through Uint64 because Int64 could not hold them.
    double number = 0;
    if (value.is_number_float())
        number = std::trunc(value.Double());
    else if (value.is_number_big_unsigned())
        number = static_cast<double>(value.Uint64());
    else if (value.is_number_integer())
        number = static_cast<double>(value.Int64());
    else
        throw JsonReadError("The payload's " + std::string(key) + " is a " + value.type_name() +
                            ", not a number.");
    // Both int limits are exact in a double, so 2147483647 passes and 2147483648 throws. The check
    // must stay ahead of the cast, as converting an out-of-range double to int is undefined
    // behaviour.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw JsonReadError("The payload's " + std::string(key) + " " + JsonText::Excerpt(value) +
                            " is out of range.");
    return static_cast<int>(number);
}

}  // namespace

void NotificationManager::PlayWithFriend(const MessagePtr& message,
                                         std::shared_ptr<BaseUserData> friendUser) {
    // The opponent is set before the friend games screen is requested, so the screen can find it
    // when it opens. This path finishes the message itself instead of calling MarkMessageUsed: it
    // sets the status and clears _processingMessage, without which the manager would still count a
    // message as being processed.
    GameManager::set_Opponent(std::move(friendUser));
    if (GlobalUIManager* manager = GlobalUIManager::Instance())
        manager->TryShowObject<FriendGamesScreen>(false);
    message->ChangeStatus(MessageData::MessageStatus::Used);
    _processingMessage = false;
}

void NotificationManager::ProcessFriendSignupMessage(MessagePtr message) {
    const JsonNode payload = message->Data();
    std::shared_ptr<BaseUserData> user =
        UserManager::GetUser(PayloadText(payload, "user_id"), false);
    auto* popup = MessagePopup::Take<ChallengePopup>(kFriendSignupTemplate);
    popup->SetData(nullptr, user, nullptr, PayloadText(payload, "name"), "");
    toolkit::UIPopup* ui = popup->UIPopup();
    // Actions go by position: the first starts a game with the friend, the second only closes the
    // message. The same user pointer that filled the popup is handed on as the opponent.
    MessagePopup::SetActions(ui, {
                                     [message, user] { PlayWithFriend(message, user); },
                                     [message] { MarkMessageUsed(message, true); },
                                 });
    ui->AddToQueue();
}

void NotificationManager::ProcessRewardedMessage(MessagePtr message) {
    const Rewards rewards = ReadRewards(message->Data());
    auto* popup = MessagePopup::Take<CurrencyPopup>(kCurrenciesTemplate);
    // The argument order here is fifty-fifties, time extensions, coins, which differs from the
    // order in Rewards. All three are ints, so the compiler would not notice a swap.
    popup->SetData(rewards.fiftyFifties, rewards.timeExtensions, rewards.coins);
    toolkit::UIPopup* ui = popup->UIPopup();
    MessagePopup::SetActions(ui, {[message] { MarkMessageUsed(message, true); }});
    ui->AddToQueue();
    SendRewardEvents(rewards);
}

void NotificationManager::ProcessNewConnectionRewardedMessage(MessagePtr message) {
    const JsonNode payload = message->Data();
    const Rewards rewards = ReadRewards(payload);
    // Read before the event is sent and the popup is taken, so an exception from a missing or
    // unreadable user leaves neither behind.
    auto user = JsonRecord::Read<BaseUserData>(payload.at("user"));
    SendCoinsEvent(rewards);
    auto* popup = MessagePopup::Take<NewConnectionRewardedPopup>(kNewConnectionTemplate);
    std::shared_ptr<UserFullData> player = UserManager::PlayerData();
    // Without player data the popup gets a null player; the friend and the coins are still passed.
    popup->SetData(player ? player->user : nullptr, user, rewards.coins);
    toolkit::UIPopup* ui = popup->UIPopup();
    // The order is the reverse of the friend signup popup: here the first action closes the
    // message and the second starts a game.
    MessagePopup::SetActions(ui, {
                                     [message] { MarkMessageUsed(message, true); },
                                     [message, user] { PlayWithFriend(message, user); },
                                 });
    ui->AddToQueue();
}

// The popup has room for one prize, so it shows the largest amount, while the events cover all
// three currencies. For 50 coins and 2 fifty-fifties it shows "x50" with the coins picture and
// sends two events.
void NotificationManager::ProcessDailyChallengeCompletedMessage(MessagePtr message) {
    const JsonNode payload = message->Data();
    const Rewards rewards = ReadRewards(payload);
    const int wins = PayloadCount(payload, "wins");
    SendRewardEvents(rewards);
    toolkit::UIPopup* popup = MessagePopup::TakePopup(kDailyChallengeTemplate);
    popup->SetLabelsTexts(
        {engine::CompositeFormat(kDailyChallengeWinsText, {static_cast<long long>(wins)}),
         engine::CompositeFormat(kDailyChallengePrizeText,
                                 {static_cast<long long>(rewards.Largest())})});
    // The amount alone names no good: its picture shows which one it is.
    if (auto* picture = popup->gameObject()->GetComponentInChildren<CurrencyPicture>(true))
        picture->Show(rewards.LargestType());
    // The message stays in process until the popup has finished hiding. The handler is attached
    // before Show, so no hide can be missed.
    popup->OnHideFinished += [message] { MarkMessageUsed(message, true); };
    popup->Show();
}

// Parses rewards, rank and topic before anything visible happens, then registers the topic,
// reports the rewards and shows the popup.
void NotificationManager::ProcessTournamentCompletedMessage(MessagePtr message) {
    const JsonNode payload = message->Data();
    const Rewards rewards = ReadRewards(payload);
    const int rank = PayloadCount(payload, "rank");
    auto topic = JsonRecord::Read<TopicData>(payload.at("topic"));
    TopicsManager::RegisterTopicData(topic);
    SendRewardEvents(rewards);
    auto* popup = MessagePopup::Take<TournamentRewardPopup>(kTournamentTemplate);
    // Only the largest amount is passed, without its currency; rewards of 100 coins and 1 time
    // extension arrive here as 100.
    popup->SetData(topic, rewards.Largest(), rank);
    // The message is done before its popup shows, so the next one may come at once.
    MarkMessageUsed(message, true);
    popup->UIPopup()->Show();
}
