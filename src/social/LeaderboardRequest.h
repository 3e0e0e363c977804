#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/ServerResponse.h"
#include "data/LeaderboardUserData.h"
#include "engine/Object.h"

class LeaderboardPage;
namespace toolkit {
class Toggle;
class ToggleGroup;
}  // namespace toolkit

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

    // The answer of a board screen's tab (LeaderboardScreen, TopicStatsScreen):
    // dropped, but for the overlay, once the screen has begun to hide; a read
    // page goes to the screen, a retry asks for the same tab again and the way
    // back is the screen's Back.
    template <typename Screen>
    static void AnsweredTo(Screen* screen, const ServerResponse& answer, LeaderboardType type,
                           bool hiding) {
        if (hiding || !screen->IsVisible()) {
            DropAnswer();
            return;
        }
        const engine::Ref<Screen> self(screen);
        Answered(
            answer,
            [self](std::shared_ptr<LeaderboardPage> page) {
                if (self)
                    self->LeaderboardDataReceived(std::move(page));
            },
            [self, type] {
                if (self)
                    self->ShowTab(type);
            },
            [self] {
                if (self)
                    self->Back();
            });
    }
    static void DropAnswer();

    // The player as a row of the page: rank, and the page's points when asked
    // for (else the wallet's).
    static std::shared_ptr<LeaderboardUserData> PlayerRow(const LeaderboardPage& page,
                                                          bool pagePoints);
    // Switches the tab off and on again, so that its switching-on runs even
    // when it was on; the group lets all tabs be off only meanwhile.
    static void SwitchOnAgain(toolkit::ToggleGroup* group, toolkit::Toggle* tab);
};
