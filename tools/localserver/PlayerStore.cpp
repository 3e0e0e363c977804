/*
 * Keeps the accounts in memory, keyed by id, together with the access and refresh tokens that lead
 * to them. Each player is held through a unique_ptr, so pointers and references handed out stay
 * valid while others are added, until that player is removed or replaced. Token maps are indexed
 * by Credentials::TokenKey rather than by the token text. To carry state between runs, the record
 * methods export the tokens, and the Restore methods take players first and tokens second.
 */
#include "localserver/PlayerStore.h"

#include <algorithm>
#include <cctype>

#include "localserver/Credentials.h"
#include "localserver/TimeText.h"

namespace localserver {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char may hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

Player& PlayerStore::Create(const std::string& usernameBase) {
    auto player = std::make_unique<Player>();
    player->id = Credentials::RandomId();
    // The name is chosen before the player enters the map, so the search compares it with the
    // other accounts only.
    player->username = UniqueUsername(usernameBase);
    player->name = player->username;
    player->createdAt = player->updatedAt = TimeText::Now();
    // The reference is taken before the move. It stays good afterwards because only the pointer
    // moves, not the Player.
    Player& created = *player;
    players_[created.id] = std::move(player);
    return created;
}

// Also clears the id from the other players' connections, so their friend counts, taken from that
// set's size, drop accordingly. An unknown id removes nothing.
void PlayerStore::Remove(const std::string& id) {
    RevokeTokens(id);
    players_.erase(id);
    for (auto& [otherId, other] : players_)
        other->connections.erase(id);
}

Player* PlayerStore::Find(const std::string& id) {
    auto found = players_.find(id);
    return found != players_.end() ? found->second.get() : nullptr;
}

// Compares without regard to case by scanning all players, so the cost grows with their number.
// Accounts without an email are skipped; otherwise an empty search text would match the first of
// them.
Player* PlayerStore::FindByEmail(const std::string& email) {
    const std::string wanted = Lower(email);
    for (auto& [id, player] : players_)
        if (!player->email.empty() && Lower(player->email) == wanted)
            return player.get();
    return nullptr;
}

Player* PlayerStore::FindByUsername(const std::string& username) {
    const std::string wanted = Lower(username);
    for (auto& [id, player] : players_)
        if (Lower(player->username) == wanted)
            return player.get();
    return nullptr;
}

Player* PlayerStore::FindByFacebook(const std::string& facebookId) {
    // An empty id matches nobody. Without that test, it would find any account that has no
    // Facebook id.
    for (auto& [id, player] : players_)
        if (!facebookId.empty() && player->facebookId == facebookId)
            return player.get();
    return nullptr;
}

Player* PlayerStore::FindByApple(const std::string& appleId) {
    for (auto& [id, player] : players_)
        if (!appleId.empty() && player->appleId == appleId)
            return player.get();
    return nullptr;
}

std::vector<Player*> PlayerStore::All() {
    std::vector<Player*> all;
    for (auto& [id, player] : players_)
        all.push_back(player.get());
    return all;
}

// The plain tokens exist only in the returned value and cannot be read back from the store.
// Earlier tokens of the player stay valid, so several sign-ins can coexist.
Tokens PlayerStore::IssueTokens(const Player& player) {
    Tokens tokens{Credentials::RandomToken(), Credentials::RandomToken()};
    const std::string accessKey = Credentials::TokenKey(tokens.access);
    accessTokens_[accessKey] = player.id;
    // The refresh entry remembers its access key, so redeeming it can also end the access token
    // issued alongside.
    refreshTokens_[Credentials::TokenKey(tokens.refresh)] = {player.id, accessKey};
    return tokens;
}

Player* PlayerStore::Authenticate(const std::string& authorizationHeader) {
    static const std::string prefix = "Bearer ";
    // rfind with position 0 tests only the start of the header, so it acts as a case-sensitive
    // "starts with". "Bearer abc" leaves "abc" as the token.
    if (authorizationHeader.rfind(prefix, 0) != 0)
        return nullptr;
    const std::string token = authorizationHeader.substr(prefix.size());
    if (token.empty())
        return nullptr;
    auto found = accessTokens_.find(Credentials::TokenKey(token));
    return found != accessTokens_.end() ? Find(found->second) : nullptr;
}

// A refresh token works once: it and its paired access token are erased before the owner is
// returned. No new pair is made here; that takes a call to IssueTokens.
Player* PlayerStore::RedeemRefreshToken(const std::string& refreshToken) {
    if (refreshToken.empty())
        return nullptr;
    auto found = refreshTokens_.find(Credentials::TokenKey(refreshToken));
    if (found == refreshTokens_.end())
        return nullptr;
    Player* owner = Find(found->second.playerId);
    // The paired access key is read through the iterator, so this must come before the iterator's
    // entry is erased.
    accessTokens_.erase(found->second.accessKey);
    refreshTokens_.erase(found);
    return owner;
}

bool PlayerStore::IsValidUsername(const std::string& name) {
    // The length test comes first, so an empty name is rejected before front() is called on it.
    if (name.size() < kMinUsername || name.size() > kMaxUsername ||
        !std::islower(static_cast<unsigned char>(name.front())))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
    });
}

std::string PlayerStore::UniqueUsername(const std::string& base) const {
    // Names the client's search accepts: a lower-case letter, then letters
    // and digits, 3 to 21 in all.
    std::string clean;
    // Characters other than letters and digits are dropped and the rest lowered: "Jo_Ann 7"
    // becomes "joann7".
    for (char c : base)
        if (std::isalnum(static_cast<unsigned char>(c)))
            clean += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Supplies the leading letter: "42" becomes "player42" and an empty base becomes "player".
    if (clean.empty() || !std::islower(static_cast<unsigned char>(clean.front())))
        clean = "player" + clean;
    // Lengthens a short name: "jo" becomes "joplayer".
    if (clean.size() < kMinUsername)
        clean += "player";
    std::string candidate = clean.substr(0, kMaxUsername);
    // Numbering starts at 2, so a taken "anna" is followed by "anna2", then "anna3". The loop ends
    // because the players are finite in number.
    for (int n = 2;; ++n) {
        const bool taken = std::any_of(players_.begin(), players_.end(), [&](const auto& entry) {
            return Lower(entry.second->username) == candidate;
        });
        if (!taken)
            return candidate;
        const std::string suffix = std::to_string(n);
        // The base is shortened to make room for the suffix. With a limit of 21, a 21-letter base
        // keeps 19 letters before "10".
        candidate = clean.substr(0, kMaxUsername - suffix.size()) + suffix;
    }
}

// Ends every session of the player by scanning both maps, since they are keyed by token and not by
// player.
void PlayerStore::RevokeTokens(const std::string& playerId) {
    std::erase_if(accessTokens_, [&](const auto& entry) { return entry.second == playerId; });
    std::erase_if(refreshTokens_,
                  [&](const auto& entry) { return entry.second.playerId == playerId; });
}

// Puts a loaded player back under its own id, replacing any player already there, which
// invalidates pointers to the old one. Id and username are kept as stored, not generated anew.
Player& PlayerStore::Restore(Player player) {
    auto kept = std::make_unique<Player>(std::move(player));
    Player& restored = *kept;
    players_[restored.id] = std::move(kept);
    return restored;
}

// The records contain token keys, not tokens. The third field stays empty because only refresh
// tokens refer to a partner.
std::vector<TokenRecord> PlayerStore::AccessTokenRecords() const {
    std::vector<TokenRecord> records;
    for (const auto& [key, playerId] : accessTokens_)
        records.push_back({key, playerId, std::string()});
    return records;
}

std::vector<TokenRecord> PlayerStore::RefreshTokenRecords() const {
    std::vector<TokenRecord> records;
    for (const auto& [key, entry] : refreshTokens_)
        records.push_back({key, entry.playerId, entry.accessKey});
    return records;
}

// Players must be restored first: a token whose player is not in the store is dropped silently.
void PlayerStore::RestoreAccessToken(const TokenRecord& record) {
    if (players_.count(record.playerId) > 0)
        accessTokens_[record.key] = record.playerId;
}

void PlayerStore::RestoreRefreshToken(const TokenRecord& record) {
    if (players_.count(record.playerId) > 0)
        refreshTokens_[record.key] = {record.playerId, record.accessKey};
}

}  // namespace localserver
