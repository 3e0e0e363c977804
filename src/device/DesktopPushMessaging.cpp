#include "device/DesktopPushMessaging.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "device/FrameCall.h"
#include "device/HttpRequest.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "json/JsonText.h"

namespace device {

namespace {

constexpr double kFirstRetryPause = 1;
constexpr double kLongestRetryPause = 30;
constexpr size_t kTokenBytes = 32;

bool IsHexToken(const std::string& text) {
    return text.size() == kTokenBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

std::string NewToken() {
    if (sodium_init() < 0)
        return {};
    unsigned char raw[kTokenBytes];
    randombytes_buf(raw, sizeof raw);
    char hex[kTokenBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    return hex;
}

// The kept token, or a new one kept from now on (written through a
// temporary file and a rename, owner-only). A token that cannot be kept
// still serves this run.
std::string KeptToken(const std::string& path) {
    std::ifstream in(path);
    std::string kept;
    std::getline(in, kept);
    if (IsHexToken(kept))
        return kept;
    const std::string token = NewToken();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool written =
        fd >= 0 && ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size());
    if (fd >= 0)
        written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        engine::Debug::LogWarning("Push service :: the device token could not be kept in " + path);
    }
    return token;
}

// A data value as the handlers read it: texts as they are, anything else as
// the JSON it was (objects with their keys in order of name).
std::string DataText(JsonNode value) {
    if (value.is_string())
        return std::string(value.String());
    return nlohmann::json(value.ToTree()).dump();
}

}  // namespace

DesktopPushMessaging::DesktopPushMessaging(std::string channelUrl, std::string tokenFile)
    : channelUrl_(std::move(channelUrl)), tokenFile_(std::move(tokenFile)) {}

DesktopPushMessaging::~DesktopPushMessaging() {
    StopListening();
}

void DesktopPushMessaging::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    token_ = KeptToken(tokenFile_);
    // As on a phone, the token arrives after the call that asked for it.
    std::weak_ptr<DesktopPushMessaging> self = weak_from_this();
    FrameCall::Post([self] {
        if (auto service = self.lock())
            service->OnTokenReceived(service->token_);
    });
    StartListening();
}

void DesktopPushMessaging::StartListening() {
    engine::World* world = engine::World::Current();
    if (channelUrl_.empty() || token_.empty() || world == nullptr || world_ != nullptr)
        return;
    world_ = world;
    std::weak_ptr<DesktopPushMessaging> self = weak_from_this();
    frameTicker_ = world->AddTicker(engine::World::Phase::FrameStart, [self] {
        if (auto service = self.lock())
            service->Tick();
    });
    // A poll in flight ends with the app, before the transfers do.
    quitTicker_ = world->AddTicker(engine::World::Phase::Quit, [self] {
        if (auto service = self.lock())
            service->StopListening();
    });
}

void DesktopPushMessaging::StopListening() {
    poll_.reset();
    if (world_ != nullptr && engine::World::Current() == world_) {
        world_->RemoveTicker(frameTicker_);
        world_->RemoveTicker(quitTicker_);
    }
    world_ = nullptr;
}

void DesktopPushMessaging::Tick() {
    if (poll_ && poll_->isDone()) {
        const std::unique_ptr<HttpRequest> done = std::move(poll_);
        Finish(*done);
    }
    if (poll_ || engine::Time::realtimeSinceStartup() < retryAt_)
        return;
    poll_ = std::make_unique<HttpRequest>(HttpMethod::Get,
                                          channelUrl_ + "?after=" + std::to_string(lastSeen_));
    poll_->SetRequestHeader("Authorization", "Bearer " + token_);
    // The channel holds the request until a message comes; it has no
    // time-out of its own, so a virtual clock running ahead never cuts it.
    poll_->SetTimeout(0);
    poll_->Send();
}

void DesktopPushMessaging::Finish(const HttpRequest& poll) {
    if (poll.result() == HttpResult::Success) {
        retryPause_ = 0;
        if (reportedOutage_)
            engine::Debug::Log("Push service :: the push channel answers again");
        reportedOutage_ = false;
        Deliver(poll.text());
        return;
    }
    if (!reportedOutage_)
        engine::Debug::Log("Push service :: the push channel did not answer (" + poll.error() +
                           "); asking again later");
    reportedOutage_ = true;
    retryPause_ =
        retryPause_ == 0 ? kFirstRetryPause : std::min(kLongestRetryPause, retryPause_ * 2);
    retryAt_ = engine::Time::realtimeSinceStartup() + retryPause_;
}

void DesktopPushMessaging::Deliver(const std::string& body) {
    const std::optional<JsonDocument> answer = JsonText::TryParse(body);
    const JsonNode messages = answer ? answer->Root().Find("messages") : JsonNode();
    if (!messages.is_array()) {
        engine::Debug::LogWarning("Push service :: the push channel sent no message list");
        return;
    }
    for (JsonNode message : messages.Items()) {
        std::int64_t id = 0;
        const JsonNode idNode = message.Find("id");
        if (!idNode.is_number_integer() || !idNode.TryInt64(id))
            continue;
        if (id <= lastSeen_)
            continue;
        lastSeen_ = id;
        PushNotification notification;
        notification.appInForeground = true;
        for (const JsonMember& member : message.Find("data").Members())
            notification.data[std::string(member.key)] = DataText(member.value);
        OnRemoteNotificationOpened(std::move(notification));
        // A handler may have ended the app's world; nothing more is handed then.
        if (world_ == nullptr)
            return;
    }
}

}  // namespace device
