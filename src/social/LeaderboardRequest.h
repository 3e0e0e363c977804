#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/ServerResponse.h"
#include "data/LeaderboardUserData.h"

class LeaderboardPage;

// What the general and the topic leaderboard screens do alike with a board's
// first page: the request of one tab under the busy overlay, and its answer
// read into a page or turned into the failure's popup.
struct LeaderboardRequest {
    using LeaderboardType = LeaderboardUserData::LeaderboardType;
    using PageHandler = std::function<void(std::shared_ptr<LeaderboardPage>)>;
    using Action = std::function<void()>;

    static constexpr const char* kProcessing = "Processing...";
    // The game analytics' dimension that names the board looked at.
    static constexpr int kBoardDimension = 2;

    // "global", "local" or "network".
    static std::string LowerName(LeaderboardType type);
    // Sets the board dimension, shows "Processing..." and asks for the first
    // page of the board (the general one when topicId is empty).
    static void Send(LeaderboardType type, const std::string& topicId,
                     std::function<void(ServerResponse)> callback);
    // Closes the overlay, then hands a read page on; a page that cannot be
    // read gets the internal-error popup with back, a time-out the connection
    // popup with retry, any other failure the server-error popup with back.
    static void Answered(const ServerResponse& answer, const PageHandler& onPage,
                         const Action& retry, const Action& back);
};
