/*
 * Builds the world the account tests run in and records what the account manager reports. SetUp
 * points the API client at the loopback server, installs the simulators, creates the managers and
 * scripts the answers needed after a sign-in. Two event handlers then append to attempts and
 * broadcasts, and the tests wait on those lists rather than on the manager. The remaining helpers
 * script logins, read the analytics recorders and create simple screens.
 */
#include "accounts/AccountsFixture.h"

#include "accounts/AppleAuthenticationManager.h"
#include "data/UserFullData.h"
#include "device/Services.h"
#include "engine/Time.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"

void AccountsFixture::SetUp() {
    // The client must trust the server and know its address before a manager can send a request.
    server.TrustInClient();
    ApiManager::SetApiUrl(server.baseUrl());
    engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    recorders = device::AnalyticsServices::InstallRecorders();
    AnalyticsManager::IsDataCollectionAllowed = true;
    facebook = &device::Services::Use<device::FacebookClient, device::SimulatedFacebookClient>();
    apple = &device::Services::Use<device::AppleSignIn, device::SimulatedAppleSignIn>();
    apple->set_supported(true);
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    manager = managers->AddComponent<UserManager>();
    managers->AddComponent<AppleAuthenticationManager>();
    ScriptLoading();
    UserManager::OnAuthenticationAttemptComplete +=
        [this](LoginType type, InternalResponse response) {
            // The frame number is kept so that a test can compare when answers and broadcasts
            // arrived.
            attempts.push_back({type, std::move(response), engine::Time::frameCount()});
        };
    UserManager::OnUserAuthChange += [this](std::shared_ptr<UserFullData> player, bool signedIn) {
        // A broadcast without a player or user is stored with an empty id. broadcasts and
        // broadcastFrames grow together, so the same index means the same event.
        broadcasts.emplace_back(player && player->user ? player->user->id : "", signedIn);
        broadcastFrames.push_back(engine::Time::frameCount());
    };
    // Gives the new components frames to start in before the test body acts.
    world.RunFrames(2);
}

void AccountsFixture::TearDown() {
    // Work still in flight gets time to end while the server and the lists are alive; the members
    // are destroyed after TearDown.
    Settle(0.2);
}

// The arguments are pasted into the JSON without escaping, so they must not contain quotes or
// backslashes.
std::string AccountsFixture::PlayerAnswer(const std::string& id, const std::string& email,
                                          const std::string& access, const std::string& refresh) {
    return R"({"user": {"id": ")" + id + R"(", "name": "Ann", "username": "ann", "email": ")" +
           email + R"(", "user_type": "email"}, "access_token": ")" + access +
           R"(", "refresh_token": ")" + refresh + R"("})";
}

void AccountsFixture::ScriptLoading() {
    server.Script("GET", "/users/{id}/state",
                  ServerAnswer::Json(200, R"({"coins": 120, "fifty_fifties": 2,
                      "time_extensions": 3, "league_points": 40})"));
    server.Script(
        "GET", "/score",
        ServerAnswer::Json(200, R"({"games_finished": 5, "wins": 3, "losses": 1, "ties": 1})"));
    server.Script("GET", "/bots",
                  ServerAnswer::Json(200, R"([{"user_id": "b1", "difficulty": "easy"},
                      {"user_id": "b2"}, {"user_id": "b3"}, {"user_id": "b4"}])"));
}

// An empty body means the player "me-1" whatever the status: ScriptEmailLogin(401) still sends
// that player's JSON, with status 401. Pass "{}" for an answer without a player.
void AccountsFixture::ScriptEmailLogin(int status, std::string body) {
    server.Script("POST", "/users/email/login",
                  ServerAnswer::Json(status, body.empty() ? PlayerAnswer("me-1") : body));
}

// The count is the length of the whole list, not the number of new answers: after one attempt,
// wait for 2 or clear the list first.
bool AccountsFixture::RunUntilAttempts(std::size_t count, double maxSeconds) {
    return world.RunUntil([&] { return attempts.size() >= count; }, maxSeconds);
}

void AccountsFixture::Settle(double seconds) {
    world.Settle(seconds);
}

void AccountsFixture::SignInByEmail(const std::string& id) {
    ScriptEmailLogin(200, PlayerAnswer(id));
    // Taken before the login so that earlier attempts don't satisfy the wait: with 2 recorded, it
    // waits for 3. A failed ASSERT here leaves only this helper, and the calling test goes on.
    std::size_t before = attempts.size();
    manager->LoginWithEmail("ann@mail.test", "s3cret-pw");
    ASSERT_TRUE(RunUntilAttempts(before + 1));
    ASSERT_EQ(attempts.back().response.Result, Internal::Completed);
}

std::vector<std::string> AccountsFixture::DesignEvents() const {
    std::vector<std::string> names;
    for (const auto& call : recorders.gameplayAnalytics->Named("design"))
        names.push_back(call.at("event").get<std::string>());
    return names;
}

std::vector<std::string> AccountsFixture::Progressions() const {
    std::vector<std::string> names;
    // Each entry is the status, a space and the progression, in the order the calls were recorded.
    for (const auto& call : recorders.gameplayAnalytics->Named("progression"))
        names.push_back(call.at("status").get<std::string>() + " " +
                        call.at("progression").get<std::string>());
    return names;
}

// The name serves both the object and its view. The caller adds the screen component to the
// returned object, as AddPlainScreen does.
engine::GameObject* AccountsFixture::PlainScreenObject(engine::GameObject* screens,
                                                       const char* name) {
    engine::GameObject* go = toolkit::RectTransform::Create(name, screens)->gameObject();
    go->AddComponent<toolkit::Image>();
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName(name);
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    return go;
}
