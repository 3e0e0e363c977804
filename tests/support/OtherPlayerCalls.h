#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "device/HttpRequest.h"

namespace localserver {
class GameServer;
}

namespace testsupport {

// What another player does on their own phone, spoken straight to the game
// server. The caller's wait steps its world until the condition holds (or
// gives up), since answers arrive through the frame loop.
using WaitFor = std::function<void(const std::string& what, const std::function<bool()>&)>;

// One request of theirs (the token empty for an open route); the answer
// must succeed. Its body read as JSON (discarded when it does not read).
nlohmann::json CallAsOtherPlayer(const std::string& baseUrl, const std::string& token,
                                 device::HttpMethod method, const std::string& path,
                                 const nlohmann::json& body, const WaitFor& wait);

// A whole turn of one side through the server, always the first option.
using ServerCall = std::function<nlohmann::json(device::HttpMethod, const std::string& path,
                                                const nlohmann::json& body)>;
void PlayTurnWithFirstOptions(const ServerCall& call, const std::string& gameId);

// What the server pushed to a player, handed to the device's simulated push
// service as the phone would receive it; the server's queue for them empties.
void DeliverServerPushes(localserver::GameServer& server, const std::string& userId);

}  // namespace testsupport
