/*
 * Sends the request for a board and sorts its answer into a page for the caller or one of three
 * popups. Send raises the busy overlay, and both Answered and DropAnswer lower it, so an answer
 * has to reach one of them or the overlay stays up. The other helpers build the player's row from
 * a page and make a tab fire again. No state is kept here; the requested type and the page stay
 * with the caller.
 */
#include "social/LeaderboardRequest.h"

#include <exception>
#include <stdexcept>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "data/JsonRecord.h"
#include "data/LeaderboardPage.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {

using Result = ServerResponse::ServerResult;

}  // namespace

std::string LeaderboardRequest::LowerName(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::Local:
            return "local";
        case LeaderboardType::Network:
            return "network";
        // Global shares the last return with any value the cases don't name, so a type cast from
        // an unexpected tab index still gives "global".
        case LeaderboardType::Global:
            break;
    }
    return "global";
}

void LeaderboardRequest::Send(LeaderboardType type, const std::string& topicId,
                              std::function<void(ServerResponse)> callback) {
    device::Services::Get<device::GameplayAnalytics>().SetCustomDimension(kBoardDimension,
                                                                          LowerName(type));
    ProgressUIManager::ShowBusy(kProcessing);
    switch (type) {
        case LeaderboardType::Local:
            ApiManager::RequestLocalLeaderboard(topicId, std::move(callback));
            return;
        case LeaderboardType::Network:
            ApiManager::RequestNetworkLeaderboard(topicId, std::move(callback));
            return;
        case LeaderboardType::Global:
            break;
    }
    ApiManager::RequestGlobalLeaderboard(topicId, std::move(callback));
}

void LeaderboardRequest::Answered(const ServerResponse& answer, const PageHandler& onPage,
                                  const Action& retry, const Action& back) {
    // Done before any branch, because the function returns from several points and each needs the
    // overlay closed.
    ProgressUIManager::HideBusy();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (answer.Result == Result::Completed) {
        std::shared_ptr<LeaderboardPage> page;
        try {
            // A missing body is parsed as an empty string, and a null page is turned into an
            // exception, so every unreadable answer ends in the one handler below.
            page = JsonRecord::Parse<LeaderboardPage>(answer.Data.value_or(""));
            if (!page)
                throw std::runtime_error("the answer is not a leaderboard page");
        } catch (const std::exception& exception) {
            engine::Debug::LogWarning(engine::CompositeFormat(
                "Couldn't parse leaderboard data from: {0}\nTarget: {1} Msg: {2}",
                {answer.Data.value_or(""), std::string("LeaderboardDataReceived"),
                 std::string(exception.what())}));
            if (screens != nullptr)
                screens->ShowInternalErrorNotification(back);
            return;
        }
        // Called outside the try block, so an exception from the caller's handler isn't taken for
        // a parse failure. The page is never null here.
        onPage(std::move(page));
        return;
    }
    // Of the failures, a time-out alone offers the retry. Without a GlobalUIManager no popup
    // appears, and neither retry nor back is called.
    if (answer.Result == Result::TimedOut) {
        if (screens != nullptr)
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); }, retry);
        return;
    }
    engine::Debug::Log("Couldn't get leaderboard");
    if (screens != nullptr)
        screens->ShowApiErrorNotification(answer.ResponseApiData, back);
}

void LeaderboardRequest::DropAnswer() {
    ProgressUIManager::HideBusy();
}

std::shared_ptr<LeaderboardUserData> LeaderboardRequest::PlayerRow(const LeaderboardPage& page,
                                                                   bool pagePoints) {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    // With no player data an empty row stands in, so the page's rank can still be shown.
    std::shared_ptr<LeaderboardUserData> row =
        player ? player->ToLeaderboardUserData() : std::make_shared<LeaderboardUserData>();
    row->rank = page.player_rank;
    if (pagePoints)
        row->league_points = page.player_league_points;
    return row;
}

void LeaderboardRequest::SwitchOnAgain(toolkit::ToggleGroup* group, toolkit::Toggle* tab) {
    // A group that insists on one tab being on could refuse the switch-off below, so all tabs are
    // allowed off first.
    if (group != nullptr)
        group->set_allowSwitchOff(true);
    if (tab != nullptr) {
        tab->set_isOn(false);
        tab->set_isOn(true);
    }
    // The flag ends as false whatever it was before the call.
    if (group != nullptr)
        group->set_allowSwitchOff(false);
}
