// Accounts, users, connections, bots and push registrations.
#include <algorithm>

#include "localserver/Credentials.h"
#include "localserver/GameServer.h"
#include "localserver/JsonAnswer.h"
#include "localserver/TimeText.h"

namespace localserver {

namespace {

// Compared with std::string::size(), which counts bytes, so a letter that takes two bytes in UTF-8
// counts twice. The error texts of sign-up and of PATCH /users/{id} spell the number out and have
// to change with it.
constexpr size_t kMinimumPasswordLength = 6;

bool LooksLikeEmail(const std::string& email) {
    const size_t at = email.find('@');
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
           email.back() != '.';
}

// A stable stand-in id for a token of a sign-in provider we cannot ask.
std::string ProviderId(const std::string& prefix, const std::string& token) {
    // The same token always leads to the same id, so signing in with it again finds the same
    // account, and a different token leads to a different one. The prefix keeps the ids of the two
    // providers apart.
    return prefix + Credentials::TokenKey(token).substr(0, 16);
}

}  // namespace

// Creates the player and gives it the seed's starting wallet and characters. The caller fills in
// what identifies the account (e-mail and hash, or a provider id) while still holding the lock, so
// no request sees a half-made account. Checks that can refuse a sign-up belong before this call,
// as nothing here undoes it.
Player& GameServer::NewAccount(const std::string& usernameBase, const std::string& userType) {
    Player& player = players_.Create(usernameBase);
    const GameRules& rules = seed_.rules;
    player.userType = userType;
    player.character = rules.defaultCharacter;
    // Filled by position, so the values have to follow the order of Wallet's fields.
    player.wallet = {rules.coins, rules.fiftyFifties, rules.timeExtensions, 0, false};
    // Characters that cost nothing are open from the start. The default one is added separately
    // below, so that a player can always select the character they begin with, even if the seed
    // puts a price on it.
    for (const SeedCharacter& character : seed_.characters)
        if (character.priceCoins == 0)
            player.unlockedCharacters.insert(character.slug);
    player.unlockedCharacters.insert(rules.defaultCharacter);
    return player;
}

// The common end of sign-up, sign-in and token refresh: it issues a new token pair and returns it
// with the player's own record. Callers pass 201 when the account was just made and 200 when it
// existed.
ServerAnswer GameServer::SignedIn(Player& player, int status) {
    const Tokens tokens = players_.IssueTokens(player);
    return JsonAnswer::Ok({{"user", player.UserJson()},
                           {"access_token", tokens.access},
                           {"refresh_token", tokens.refresh}},
                          status);
}

// Registers the ways to get an account or a token, and those to link or delete one. Routes used
// before the client has a token go through Open(); connecting Facebook and deleting the account
// act on the signed-in player and go through Signed().
void GameServer::AddAccountRoutes() {
    Open("POST", "/users/email", [this](const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const std::string email = JsonAnswer::Text(*body, "email");
        const std::string password = JsonAnswer::Text(*body, "password");
        // Every check, and the hashing, comes before NewAccount(), so a refused sign-up leaves no
        // account behind. The cheap checks on form come first, then the lookup for a taken
        // address.
        if (!LooksLikeEmail(email))
            return JsonAnswer::Error(400, "invalid_email", "The e-mail address is not valid.");
        if (password.size() < kMinimumPasswordLength)
            return JsonAnswer::Error(400, "invalid_password",
                                     "The password needs at least 6 characters.");
        if (players_.FindByEmail(email) != nullptr)
            return JsonAnswer::Error(409, "email_taken", "This e-mail address is registered.");
        const std::string hash = Credentials::HashPassword(password);
        // An empty hash signals that hashing failed. Stopping here avoids an account that has no
        // usable password.
        if (hash.empty())
            return JsonAnswer::Error(500, "internal_error", "The password could not be stored.");
        Player& player = NewAccount(email.substr(0, email.find('@')), "email");
        player.email = email;
        player.passwordHash = hash;
        return SignedIn(player, 201);
    });
    Open("POST", "/users/email/login", [this](const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        Player* player = players_.FindByEmail(JsonAnswer::Text(*body, "email"));
        // An unknown address and a wrong password get the same answer. The null test has to come
        // first, because the second half reads the player's hash.
        if (player == nullptr ||
            !Credentials::VerifyPassword(player->passwordHash, JsonAnswer::Text(*body, "password")))
            return JsonAnswer::Error(401, "invalid_credentials", "Wrong e-mail or password.");
        return SignedIn(*player, 200);
    });
    // No bearer here, and never a 401: an unknown address is "Not Found".
    Open("POST", "/users/recover", [this](const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        if (players_.FindByEmail(JsonAnswer::Text(*body, "email")) == nullptr)
            return JsonAnswer::NotFound("The e-mail address");
        return JsonAnswer::Ok(Json::object());
    });
    Open("POST", "/users/facebook", [this](const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const std::string token = JsonAnswer::Text(*body, "facebook_access_token");
        if (token.empty())
            return JsonAnswer::Error(401, "invalid_token", "The Facebook token is not valid.");
        const std::string facebookId = ProviderId("fb-", token);
        // The first sign-in with a token makes the account and answers 201; later ones find it by
        // the derived id and answer 200. The new account has to be given that id, or the next
        // sign-in would make another.
        if (Player* player = players_.FindByFacebook(facebookId))
            return SignedIn(*player, 200);
        Player& player = NewAccount("player", "facebook");
        player.facebookId = facebookId;
        return SignedIn(player, 201);
    });
    Open("POST", "/users/appleid/authorize", [this](const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const std::string code = JsonAnswer::Text(*body, "authorization_code");
        if (code.empty())
            return JsonAnswer::Error(401, "invalid_token", "The authorization code is not valid.");
        const std::string appleId = ProviderId("apple-", code);
        if (Player* player = players_.FindByApple(appleId))
            return SignedIn(*player, 200);
        // The name is used only when the account is made: as the base of the username and, if not
        // empty, as the display name. A later sign-in returns above and leaves the stored name
        // alone.
        const std::string name = JsonAnswer::Text(*body, "name");
        Player& player = NewAccount(name.empty() ? "player" : name, "apple");
        player.appleId = appleId;
        if (!name.empty())
            player.name = name;
        return SignedIn(player, 201);
    });
    // Trades a refresh token for a new pair; the old pair stops working.
    Open("POST", "/users/appleid/refresh", [this](const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        // Only a token the store accepts yields a player; SignedIn() then issues the pair that
        // replaces it.
        Player* player = players_.RedeemRefreshToken(JsonAnswer::Text(*body, "refresh_token"));
        if (player == nullptr)
            return JsonAnswer::Error(401, "invalid_token", "The refresh token is not valid.");
        return SignedIn(*player, 200);
    });
    Signed(
        "POST", "/users/facebook/connect", [this](Player& player, const ReceivedRequest& request) {
            const auto body = JsonAnswer::Body(request);
            if (!body)
                return JsonAnswer::BadBody();
            const std::string token = JsonAnswer::Text(*body, "facebook_access_token");
            // An empty token is a 400 here, not the 401 of the sign-in route: the caller's bearer
            // was accepted and only the body is wrong.
            if (token.empty())
                return JsonAnswer::Error(400, "invalid_token", "The Facebook token is not valid.");
            const std::string facebookId = ProviderId("fb-", token);
            const Player* owner = players_.FindByFacebook(facebookId);
            // Connecting the same Facebook account again is allowed, since the owner is then the
            // player; only another player's claim is a conflict. This keeps each Facebook id on
            // one account, which the lookup at sign-in relies on.
            if (owner != nullptr && owner->id != player.id)
                return JsonAnswer::Error(409, "facebook_taken",
                                         "Another account uses this Facebook.");
            player.facebookId = facebookId;
            return JsonAnswer::Ok(player.UserJson());
        });
    Signed("DELETE", "/users", [this](Player& player, const ReceivedRequest&) {
        // Copied, because players_.Remove() ends the player that the reference points to, and the
        // id is still needed as an argument while that happens.
        const std::string id = player.id;
        games_.RemoveUser(id);
        chat_.RemoveUser(id);
        pushes_.erase(id);
        // Has to run before the player is removed, because it reads the player's push tokens to
        // find the messages waiting for their devices.
        std::erase_if(devicePushes_, [&player](const DevicePush& push) {
            return player.pushTokens.count(push.tokenKey) > 0;
        });
        // Last on purpose: after this the player reference must not be used. Signed() only commits
        // and returns the answer once the handler is done.
        players_.Remove(id);
        return JsonAnswer::Ok(Json::object());
    });
}

// Registers profile lookups and changes, the list of bots, connections, blocking and push
// registration. These routes all need a bearer token, and the handlers that change something act
// on the signed-in player, with two exceptions: blocking also edits the other player's
// connections, and registering a device can take its token from someone else.
void GameServer::AddUserRoutes() {
    Signed("GET", "/users/{id}", [this](Player&, const ReceivedRequest& request) {
        // Finds players and bots alike, since a bot can be an opponent whose profile the client
        // opens.
        Json user = UserJson(request.params.at("id"));
        return user.is_null() ? JsonAnswer::NotFound("The user") : JsonAnswer::Ok(user);
    });
    Signed("GET", "/users/by_username/{name}", [this](Player&, const ReceivedRequest& request) {
        // Searches the players only, so a bot's username is answered with 404.
        const Player* found = players_.FindByUsername(request.params.at("name"));
        return found == nullptr ? JsonAnswer::NotFound("The user")
                                : JsonAnswer::Ok(found->BaseUserJson());
    });
    Signed("GET", "/score", [](Player& player, const ReceivedRequest&) {
        return JsonAnswer::Ok(player.ScoreJson());
    });
    Signed("PATCH", "/users/{id}", [this](Player& player, const ReceivedRequest& request) {
        if (request.params.at("id") != player.id)
            return JsonAnswer::Error(403, "forbidden", "Only your own account can be changed.");
        const auto body = JsonAnswer::Body(request);
        // The loop below goes by key, so the body has to be an object; an array or a bare value is
        // refused as a bad body.
        if (!body || !body->is_object())
            return JsonAnswer::BadBody();
        // Remembers what others see of the player, to find out after the loop whether it changed.
        // The line break keeps the two parts apart: without it, the name "ab" with username "c"
        // would look the same as "a" with "bc".
        const std::string shownBefore = player.name + '\n' + player.username;
        for (const auto& [key, value] : body->items()) {
            // A known key with a value of the wrong type matches no branch and is ignored, just as
            // an unknown key is: {"username": 5} changes nothing and is not an error.
            const bool text = value.is_string();
            if (key == "username" && text) {
                const Player* owner = players_.FindByUsername(value.get<std::string>());
                // The form is judged before ownership, so a malformed name gets a 400 whoever
                // holds it. Sending one's own current username passes, since the owner is then the
                // player.
                if (!PlayerStore::IsValidUsername(value.get<std::string>()))
                    return JsonAnswer::Error(
                        400, "invalid_username",
                        "A username starts with a lower-case letter, then 2 to 20 lower-case "
                        "letters or digits.");
                if (owner != nullptr && owner->id != player.id)
                    return JsonAnswer::Error(409, "username_taken", "This username is taken.");
                player.username = value.get<std::string>();
            } else if (key == "email" && text) {
                const Player* owner = players_.FindByEmail(value.get<std::string>());
                // The same rules as at sign-up, except that the player's own present address is
                // accepted.
                if (!LooksLikeEmail(value.get<std::string>()))
                    return JsonAnswer::Error(400, "invalid_email",
                                             "The e-mail address is not valid.");
                if (owner != nullptr && owner->id != player.id)
                    return JsonAnswer::Error(409, "email_taken",
                                             "This e-mail address is registered.");
                player.email = value.get<std::string>();
            } else if (key == "password" && text) {
                if (value.get<std::string>().size() < kMinimumPasswordLength)
                    return JsonAnswer::Error(400, "invalid_password",
                                             "The password needs at least 6 characters.");
                player.passwordHash = Credentials::HashPassword(value.get<std::string>());
            } else if (key == "name" && text) {
                player.name = value.get<std::string>();
            } else if (key == "country" && text) {
                player.country = value.get<std::string>();
            } else if (key == "email_consent" && value.is_boolean()) {
                player.emailConsent = value.get<bool>();
            } else if (key == "personalized_ads" && value.is_boolean()) {
                player.personalizedAds = value.get<bool>();
            }
        }
        player.updatedAt = TimeText::Now();
        // Compared once after the loop, so changing name and username in one request sends one
        // round of pushes, and sending the values already stored sends none. Changes to the e-mail
        // address, country or consents are not announced.
        if (player.name + '\n' + player.username != shownBefore)
            PushProfileChanged(player);
        return JsonAnswer::Ok(player.UserJson());
    });
    Signed("GET", "/bots", [this](Player&, const ReceivedRequest&) {
        Json bots = Json::array();
        // Sent whole and in seed order, without paging.
        for (const SeedBot& bot : seed_.bots)
            bots.push_back(BotJson(bot));
        return JsonAnswer::Ok(bots);
    });
    // Shared by the three connection routes below. It is captured by value in their handlers,
    // because this local is gone once the function returns, while the routes stay.
    auto connections = [this](Player& player, const std::string& topicId) {
        Json all = Json::array();
        const std::string now = TimeText::Now();
        for (const std::string& other : player.connections)
            all.push_back(
                {{"from", player.id},
                 {"to", other},
                 {"created_at", now},
                 {"updated_at", now},
                 {"eligible", topicId.empty() || !HasOpenGame(player.id, other, topicId)}});
        return all;
    };
    Signed("GET", "/connections", [connections](Player& player, const ReceivedRequest& request) {
        return JsonAnswer::Ok(
            JsonAnswer::Page(connections(player, ""), JsonAnswer::PageNumber(request)));
    });
    for (const char* pattern : {"/topics/{id}/connections", "/topics/{id}/eligible_connections"}) {
        // Worked out from the pattern's own text: "/topics/{id}/connections" gives false,
        // "/topics/{id}/eligible_connections" gives true. Renaming a pattern can therefore change
        // what its route returns.
        const bool onlyEligible = std::string(pattern).find("eligible") != std::string::npos;
        Signed("GET", pattern,
               [connections, onlyEligible](Player& player, const ReceivedRequest& request) {
                   // Both routes start from the full list with its eligible flags; the second then
                   // keeps only the entries whose flag is true.
                   Json all = connections(player, request.params.at("id"));
                   if (onlyEligible) {
                       // Filtered before paging, so that pages are cut from the eligible entries
                       // alone. Doing it afterwards would leave pages with gaps or with nothing in
                       // them.
                       Json eligible = Json::array();
                       for (const Json& item : all)
                           if (item["eligible"].get<bool>())
                               eligible.push_back(item);
                       all = eligible;
                   }
                   return JsonAnswer::Ok(JsonAnswer::Page(all, JsonAnswer::PageNumber(request)));
               });
    }
    Signed("PUT", "/users/{id}/block", [this](Player& player, const ReceivedRequest& request) {
        const std::string& other = request.params.at("id");
        // Players cannot block themselves, and an unknown id is answered the same way. Bots pass
        // this test, because Exists() covers them too.
        if (other == player.id || !Exists(other))
            return JsonAnswer::NotFound("The user");
        // The connection is cut on both sides, so neither lists the other any more, while the
        // block itself is recorded only for the player who asked. A bot has no Player record, so
        // for a bot the second half is skipped.
        player.connections.erase(other);
        player.blocked.insert(other);
        if (Player* blocked = players_.Find(other))
            blocked->connections.erase(player.id);
        // Their conversation goes, and no new one can start (see POST /chat).
        chat_.RemoveBetween(player.id, other);
        return JsonAnswer::Ok(Json::object());
    });
    // A device belongs to whoever signed in on it last: registering its
    // token takes it from any other player, so nobody reads another's pushes.
    Signed(
        "POST", "/notifications/register", [this](Player& player, const ReceivedRequest& request) {
            const auto body = JsonAnswer::Body(request);
            if (!body)
                return JsonAnswer::BadBody();
            const std::string token = JsonAnswer::Text(*body, "registration_token");
            if (token.empty())
                return JsonAnswer::Error(400, "invalid_token", "The registration token is empty.");
            // Only the hashed key is stored and compared; the queued messages carry the same key,
            // which is how they are matched to a device.
            const std::string tokenKey = Credentials::TokenKey(token);
            for (Player* other : players_.All())
                if (other->id != player.id && other->pushTokens.erase(tokenKey) > 0)
                    std::erase_if(devicePushes_, [&](const DevicePush& push) {
                        return push.tokenKey == tokenKey;
                    });
            // Keys are added, not replaced, so a player can have several devices, each reached by
            // its own token.
            player.pushTokens.insert(tokenKey);
            return JsonAnswer::Ok(Json::object());
        });
    Signed("POST", "/notifications/unregister", [](Player& player, const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        // Removing a token the player does not hold changes nothing and still answers with
        // success, so the client can repeat the call.
        player.pushTokens.erase(
            Credentials::TokenKey(JsonAnswer::Text(*body, "registration_token")));
        return JsonAnswer::Ok(Json::object());
    });
}

}  // namespace localserver
