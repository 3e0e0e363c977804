#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "localserver/Player.h"

namespace localserver {

struct Tokens {
    std::string access;
    std::string refresh;
};

// One line of the token tables as kept between runs: hashes, never tokens.
struct TokenRecord {
    std::string key;  // the token's hash
    std::string playerId;
    std::string accessKey;  // refresh tokens: the hash of their pair's access token
};

// The accounts and their tokens. Tokens are filed by their hash. Each
// sign-in adds a pair (a player may use several devices); redeeming a
// refresh token ends its pair. Not thread-safe: the game server serialises
// access.
class PlayerStore {
public:
    // A new account with a unique id and a username made from base.
    Player& Create(const std::string& usernameBase);
    void Remove(const std::string& id);

    Player* Find(const std::string& id);
    Player* FindByEmail(const std::string& email);
    Player* FindByUsername(const std::string& username);
    Player* FindByFacebook(const std::string& facebookId);
    Player* FindByApple(const std::string& appleId);
    std::vector<Player*> All();

    Tokens IssueTokens(const Player& player);
    // The player an "Authorization: Bearer <token>" header value belongs to.
    Player* Authenticate(const std::string& authorizationHeader);
    // The owner of a refresh token, whose pair stops working; none when unknown.
    Player* RedeemRefreshToken(const std::string& refreshToken);

    // What the client accepts as a username: a lower-case letter, then
    // lower-case letters and digits, kMinUsername to kMaxUsername in all.
    static bool IsValidUsername(const std::string& name);

    // Keeping the accounts between runs.
    Player& Restore(Player player);
    std::vector<TokenRecord> AccessTokenRecords() const;
    std::vector<TokenRecord> RefreshTokenRecords() const;
    void RestoreAccessToken(const TokenRecord& record);
    void RestoreRefreshToken(const TokenRecord& record);

private:
    std::string UniqueUsername(const std::string& base) const;
    static constexpr std::size_t kMinUsername = 3;
    static constexpr std::size_t kMaxUsername = 21;
    void RevokeTokens(const std::string& playerId);

    std::map<std::string, std::unique_ptr<Player>> players_;
    std::map<std::string, std::string> accessTokens_;  // token hash -> player id
    struct RefreshEntry {
        std::string playerId;
        std::string accessKey;
    };
    std::map<std::string, RefreshEntry> refreshTokens_;  // token hash -> owner and pair
};

}  // namespace localserver
