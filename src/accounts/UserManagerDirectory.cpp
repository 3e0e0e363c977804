// The user directory: one shared record per user, cached in memory for the
// run and in the save-game store across runs; connections, bots, blocking,
// the random-opponent placeholder and the avatar upload.
#include <algorithm>
#include <exception>
#include <random>
#include <utility>

#include "accounts/BusyOverlay.h"
#include "accounts/UserManager.h"
#include "accounts/UserManagerState.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/TextureExtension.h"
#include "data/BotData.h"
#include "data/ConnectionPage.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/PhotoGallery.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/StaticState.h"

using Result = ServerResponse::ServerResult;
using Internal = InternalResponse::InternalResult;
using UserList = std::vector<std::shared_ptr<BaseUserData>>;

engine::Event<InternalResponse> UserManager::OnConnectionsLoaded;
engine::Event<std::shared_ptr<BaseUserData>> UserManager::OnConnectionBlocked;
engine::Event<std::vector<std::shared_ptr<BotData>>> UserManager::OnBotsDataLoaded;
engine::Event<std::shared_ptr<BaseUserData>> UserManager::OnConnectionAdded;

namespace {

// These events are static and would otherwise keep their subscribers when the static state is
// reset, so handlers from the old world would still be called in the new one.
engine::StaticReset resetEvents{[] {
    UserManager::OnConnectionsLoaded.Clear();
    UserManager::OnConnectionBlocked.Clear();
    UserManager::OnBotsDataLoaded.Clear();
    UserManager::OnConnectionAdded.Clear();
}};

// Side in pixels of the square picture that is uploaded.
constexpr int kAvatarSize = 256;

struct BotIdentity {
    const char* name;
    const char* username;
    const char* character;
};
// The position in this list is also the index into the manager's _defaultBotAvatars, so reordering
// the rows here means reordering the avatars there too.
constexpr BotIdentity kFirstBots[] = {
    {"Slow Joe", "SlowJoe", "terrible-joe"},
    {"Average Joe", "AverageJoe", "average-joe"},
    {"Brainy Joe", "BrainyJoe", "amazing-joe"},
};

constexpr const char* kSampleFriendPicture = "https://www.example.com/sample_profile_picture.png";

UserManagerState& Directory() {
    return UserManagerState::Get();
}

device::SaveGameStore& Store() {
    return device::Services::Get<device::SaveGameStore>();
}

std::string EntryKey(const std::string& id) {
    return std::string(UserManager::USERS_KEY_PREFIX) + id;
}

// Returns null both when nothing is stored and when the entry can't be loaded or parsed. A damaged
// entry is therefore only logged, and GetUser goes on to ask the API as if the user had never been
// saved.
std::shared_ptr<BaseUserData> LoadSavedUser(const std::string& id) {
    const std::string key = EntryKey(id);
    if (!Store().Exists(key))
        return nullptr;
    try {
        std::optional<std::string> text = Store().Load(key);
        if (!text)
            throw JsonReadError(Store().lastError());
        return JsonRecord::Parse<BaseUserData>(*text);
    } catch (const std::exception& exception) {
        UserManager::DebugLog("Couldn't load user data by path: " + key +
                              ". Target: BaseUserData Msg: " + exception.what());
        return nullptr;
    }
}

// Only the members every user has: the entry is one BaseUserData, whatever
// record the directory holds.
void SaveUser(const BaseUserData& user) {
    if (!Store().Save(EntryKey(user.id), JsonText::Indented(JsonRecord::ToJson(user))))
        engine::Debug::LogError("User Manager :: Couldn't save user " + user.id + ": " +
                                Store().lastError());
}

// emplace does nothing when the id is already filed, so the record that got there first stays. It
// matters for an answer that arrives after the directory was reset: the record is no longer filed
// and is put back.
void FileWhenAbsent(const std::shared_ptr<BaseUserData>& user) {
    Directory().users.emplace(user->id, user);
}

void AddToConnectionCache(const std::shared_ptr<BaseUserData>& user) {
    UserList& cache = Directory().cachedConnections;
    // Compares pointers, not ids. This finds duplicates as long as the users come from the
    // directory, which hands out the same record for the same id.
    if (std::find(cache.begin(), cache.end(), user) == cache.end())
        cache.push_back(user);
}

// Ends a request started by GetUser. The flag is cleared first, whatever the answer, because
// GetUser sends no new request for this record while it is set.
void UserDataAnswered(const std::shared_ptr<BaseUserData>& user, const ServerResponse& answer) {
    user->IsDataRequesting = false;
    if (answer.Result == Result::Completed) {
        try {
            std::shared_ptr<BaseUserData> fresh =
                JsonRecord::Parse<BaseUserData>(answer.Data.value_or(""));
            // The new values are copied into the existing record instead of replacing it, since
            // callers of GetUser already hold that pointer. The parsed record is only a carrier
            // and is disposed of once its values are merged.
            user->UpdateData(*fresh);
            FileWhenAbsent(user);
            fresh->Dispose();
            SaveUser(*user);
            return;
        } catch (const std::exception& exception) {
            UserManager::DebugLog("Couldn't parse user data of " + user->id + ": " +
                                  exception.what());
        }
    } else if (answer.ResponseApiData.Code == 404) {
        // A 404 renames the record in memory and notifies its holders, but nothing is written to
        // the store. The code then goes on to the log line below, as other failures do.
        user->name = "Deleted user";
        user->CallDataUpdate();
        FileWhenAbsent(user);
    }
    UserManager::DebugLog("Couldn't fetch user data by id: " + user->id +
                          ". InternalError code: " + std::to_string(answer.ResponseApiData.Code));
}

// For player "a", a connection from "a" to "b" gives "b", and one from "c" to "a" gives "c". With
// nobody signed in the player id is empty, so the sender is returned unless it is empty as well.
std::string OtherParty(const ConnectionData& connection) {
    const auto& player = UserManager::PlayerData();
    const std::string playerId = player && player->user ? player->user->id : std::string();
    return connection.from == playerId ? connection.to : connection.from;
}

std::string NewGuid() {
    static std::random_device device;
    std::uniform_int_distribution<int> hex(0, 15);
    const char* digits = "0123456789abcdef";
    std::string guid;
    for (int i = 0; i < 32; ++i) {
        // The dashes go in before digits 8, 12, 16 and 20, which gives groups of 8, 4, 4, 4 and 12
        // digits, 36 characters in all. Every digit is random, so no version is encoded.
        if (i == 8 || i == 12 || i == 16 || i == 20)
            guid += '-';
        guid += digits[hex(device)];
    }
    return guid;
}

UserList SimulatedFriends() {
    UserList friends;
    for (int i = 0; i < 4; ++i) {
        auto user = std::make_shared<BaseUserData>();
        int number = engine::Random::Range(0, 100);
        user->name = "User " + std::to_string(number);
        user->username = "Username_" + std::to_string(number);
        // Two friends may draw the same number and so the same name; the id is what tells them
        // apart. These records are not filed in the directory.
        user->id = NewGuid();
        user->profile_picture = kSampleFriendPicture;
        friends.push_back(user);
    }
    return friends;
}

InternalResponse Answer(const ServerResponse& serverResponse) {
    InternalResponse response;
    response.ServerResponse = serverResponse;
    return response;
}

// Prepares the parsed bots and files them in the directory, so GetUser finds a bot by its id like
// any other user. The first three take a fixed name, username and character; from the fourth on,
// the bots keep what the API sent. The default picture is set on all of them.
void NameBots(std::vector<std::shared_ptr<BotData>>& bots) {
    UserManager* manager = UserManager::Instance();
    for (std::size_t i = 0; i < bots.size(); ++i) {
        BotData& bot = *bots[i];
        bot.profile_picture = UserManager::DEFAULT_BOT_PICTURE;
        if (i < std::size(kFirstBots)) {
            bot.name = kFirstBots[i].name;
            bot.username = kFirstBots[i].username;
            bot.character = kFirstBots[i].character;
            if (manager != nullptr && manager->_defaultBotAvatars[i])
                bot.ImageData()->SetTexture(manager->_defaultBotAvatars[i]);
        }
        bot.IsBot = true;
        // A bot must not replace a record that others may already hold. The exception is caught in
        // BotsAnswered, which turns it into an InternalError response.
        if (Directory().users.count(bot.id) != 0)
            throw JsonReadError("The directory already holds user " + bot.id);
        Directory().users[bot.id] = bots[i];
    }
}

// Listeners of OnBotsDataLoaded hear only of a successful load, while the callback is called after
// success and failure alike, with the result set accordingly.
void BotsAnswered(const UserManager::InternalCallback& callback, const ServerResponse& answer) {
    InternalResponse response = Answer(answer);
    if (answer.Result == Result::Completed) {
        try {
            Directory().bots = JsonRecord::ParseArray<BotData>(answer.Data.value_or(""));
            NameBots(*Directory().bots);
            response.Result = Internal::Completed;
            response.Data = *Directory().bots;
            UserManager::OnBotsDataLoaded(*Directory().bots);
        } catch (const std::exception& exception) {
            response.Result = Internal::InternalError;
            response.MessageInReadableFormat = "Couldn't parse and initialize bots data";
            UserManager::DebugLog(std::string("Couldn't parse bots data: ") + exception.what());
        }
    } else {
        response.Result = Internal::NetworkError;
        response.MessageInReadableFormat = "Couldn't load bot data from API";
        UserManager::DebugLog("Couldn't get bots data from API. Error code: " +
                              std::to_string(answer.ResponseApiData.Code));
    }
    if (callback)
        callback(response);
}

// The other party of every connection on the page, through the directory.
UserList ConnectedUsers(const ServerResponse& answer, bool eligibleFromItems) {
    // A page that can't be parsed throws here, before any user has been touched;
    // ReadConnectedUsers catches it.
    std::shared_ptr<ConnectionPage> page =
        JsonRecord::Parse<ConnectionPage>(answer.Data.value_or(""));
    UserList users;
    for (const auto& connection : page->items) {
        if (!connection)
            continue;
        // A user not seen before comes back as a blank record holding just the id, and GetUser
        // fills it in once its own request is answered. The returned list may therefore contain
        // users without a name for a while.
        std::shared_ptr<BaseUserData> user = UserManager::GetUser(OtherParty(*connection));
        // The plain connections list marks everyone eligible; only the answer for a topic carries
        // a meaningful flag per item. The flag sits on the shared record, so the latest of the two
        // requests decides it for all holders.
        user->IsEligible = eligibleFromItems ? connection->eligible : true;
        users.push_back(user);
        AddToConnectionCache(user);
    }
    return users;
}

// Fills the response from a Completed connections answer.
void ReadConnectedUsers(const ServerResponse& answer, bool eligibleFromItems,
                        InternalResponse& response) {
    try {
        response.Data = ConnectedUsers(answer, eligibleFromItems);
        response.Result = Internal::Completed;
    } catch (const std::exception& exception) {
        response.Result = Internal::InternalError;
        response.MessageInReadableFormat = "Couldn't parse connections data";
        UserManager::DebugLog(std::string("Couldn't parse connections data: ") + exception.what());
    }
}

void ConnectionsAnswered(const UserManager::InternalCallback& callback,
                         const ServerResponse& answer, bool simulateFriends) {
    // Cleared before the event and the callback run, so that a listener may call GetConnections
    // again from inside its handler without the call being dropped.
    Directory().requestingConnections = false;
    InternalResponse response = Answer(answer);
    if (answer.Result == Result::Completed) {
        ReadConnectedUsers(answer, false, response);
    } else if (simulateFriends) {
        response.Data = SimulatedFriends();
        response.Result = Internal::Completed;
    } else {
        response.Result = Internal::NetworkError;
        response.MessageInReadableFormat = answer.Data.value_or("");
    }
    UserManager::OnConnectionsLoaded(response);
    if (callback)
        callback(response);
}

}  // namespace

const std::map<std::string, std::shared_ptr<BaseUserData>>& UserManager::UsersDictionary() {
    return Directory().users;
}

bool UserManager::IsRequestingConnections() {
    return Directory().requestingConnections;
}

const std::shared_ptr<BaseUserData>& UserManager::RandomOpponentUserData() {
    return Directory().randomOpponent;
}

// Looks in three places in turn: the signed-in player, the directory, then the store. If none has
// the user, a blank record is filed and returned at once, and the API answer fills that same
// object later. The result is never null, but its data may still be on the way.
std::shared_ptr<BaseUserData> UserManager::GetUser(const std::string& id, bool forceUpdate) {
    UserManagerState& state = Directory();
    // The player's own record is returned even with forceUpdate, so this method never fetches it
    // again.
    if (state.player && state.player->user && state.player->user->id == id)
        return state.player->user;

    std::shared_ptr<BaseUserData> user;
    if (auto known = state.users.find(id); known != state.users.end()) {
        user = known->second;
    } else if ((user = LoadSavedUser(id))) {
        user->IsEligible = true;
        state.users[id] = user;
    }
    // A record whose first request is still running also leaves here, so a caller can receive it
    // while it is blank.
    if (user && !forceUpdate)
        return user;
    if (!user) {
        user = std::make_shared<BaseUserData>();
        user->id = id;
        // Filed before the request is sent, so that a second call for the same id finds this
        // record instead of creating another one.
        state.users[id] = user;
    } else if (user->IsDataRequesting) {
        return user;
    }

    // Must be set before the request goes out: UserDataAnswered clears it, and an answer delivered
    // within the call would otherwise leave it set for good and block later updates.
    user->IsDataRequesting = true;
    // The lambda holds a shared pointer, which keeps the record alive until the answer comes even
    // if the directory is reset meanwhile.
    ApiManager::RequestUserData(id,
                                [user](ServerResponse answer) { UserDataAnswered(user, answer); });
    return user;
}

// Callers must go on with the returned record, not with the one they passed. If the user is
// already known in memory or in the store, the new data is merged into that record and the
// argument is disposed of; only an unknown user is filed as the object passed in. The result is
// saved in all three cases.
std::shared_ptr<BaseUserData> UserManager::AddUser(std::shared_ptr<BaseUserData> userData) {
    if (!userData)
        return nullptr;
    UserManagerState& state = Directory();
    std::shared_ptr<BaseUserData> result;
    if (auto known = state.users.find(userData->id); known != state.users.end()) {
        result = known->second;
        result->UpdateData(*userData);
        userData->Dispose();
    } else if (std::shared_ptr<BaseUserData> saved = LoadSavedUser(userData->id)) {
        saved->UpdateData(*userData);
        state.users[saved->id] = saved;
        saved->IsEligible = true;
        userData->Dispose();
        result = saved;
    } else {
        state.users[userData->id] = userData;
        result = userData;
    }
    SaveUser(*result);
    return result;
}

// With the bots already loaded, the callback runs before this method returns and the list is
// returned as well. Otherwise the result is null and the list arrives later through the callback.
const std::vector<std::shared_ptr<BotData>>* UserManager::GetBots(InternalCallback callback) {
    UserManagerState& state = Directory();
    if (state.bots) {
        InternalResponse response;
        response.Result = Internal::Completed;
        response.Data = *state.bots;
        if (callback)
            callback(response);
        // Points into the shared state, so it is valid only until that list is replaced or the
        // state is reset. Don't store it.
        return &*state.bots;
    }
    ApiManager::RequestBots([callback](ServerResponse answer) { BotsAnswered(callback, answer); });
    return nullptr;
}

// A dropped call never gets its callback. Code that needs the outcome regardless should listen to
// OnConnectionsLoaded, which is raised for each answered request.
void UserManager::GetConnections(InternalCallback callback) {
    UserManagerState& state = Directory();
    // One connections request at a time; a call meanwhile is dropped.
    if (state.requestingConnections)
        return;
    state.requestingConnections = true;
    UserManager* manager = Instance();
    // Read now and captured by value, so the answer doesn't depend on the manager still existing
    // when it arrives.
    bool simulateFriends = manager != nullptr && manager->_simulateFriends;
    ApiManager::RequestConnections([callback, simulateFriends](ServerResponse answer) {
        ConnectionsAnswered(callback, answer, simulateFriends);
    });
}

// Compares pointers, so a copy of a connected user is not found. The cache is filled only by
// connection answers; before the first one this is false for everybody.
bool UserManager::IsUserInConnections(const std::shared_ptr<BaseUserData>& user) {
    const UserList& cache = Directory().cachedConnections;
    return std::find(cache.begin(), cache.end(), user) != cache.end();
}

// Works apart from GetConnections: it neither checks nor sets the requesting flag and doesn't
// raise OnConnectionsLoaded. The users it finds still go into the connection cache.
void UserManager::GetEligibleConnections(const std::string& topicId, bool fullList,
                                         InternalCallback callback) {
    ApiManager::RequestEligibleConnections(topicId, fullList, [callback](ServerResponse answer) {
        InternalResponse response = Answer(answer);
        if (answer.Result == Result::Completed) {
            ReadConnectedUsers(answer, true, response);
        } else {
            response.Result = Internal::NetworkError;
            response.MessageInReadableFormat = "Couldn't get connections data from API";
        }
        if (callback)
            callback(response);
    });
}

void UserManager::BlockUser(std::shared_ptr<BaseUserData> user, InternalCallback callback) {
    if (!user)
        return;
    ApiManager::RequestBlockUser(user->id, [user, callback](ServerResponse answer) {
        InternalResponse response = Answer(answer);
        if (answer.Result == Result::Completed) {
            response.Result = Internal::Completed;
            // Raised before the callback, and only once the server has confirmed the block.
            OnConnectionBlocked(user);
        } else {
            response.Result = Internal::NetworkError;
            response.MessageInReadableFormat = "Couldn't connect to API to block user";
        }
        if (callback)
            callback(response);
    });
}

// ---- Avatar picture

namespace {

// Crops the picture to a square, scales it, and uploads it as PNG. This function takes over the
// picture and destroys it; the caller must not use it afterwards. The scaled avatar lives until
// the answer, which either destroys it or hands it to the player's image data.
void UploadAvatar(const engine::TexturePtr& picture) {
    engine::TexturePtr square = TextureExtension::CropSquareTexture(*picture);
    engine::TexturePtr avatar = TextureExtension::ResizeBilinear(*square, kAvatarSize, kAvatarSize);
    picture->Destroy();
    square->Destroy();
    std::vector<std::uint8_t> png = avatar->EncodeToPNG();
    BusyOverlay::Show("Uploading...");
    ApiManager::UploadImage(std::move(png), [avatar](ServerResponse answer) {
        BusyOverlay::Hide();
        if (answer.Result != Result::Completed) {
            avatar->Destroy();
            engine::Debug::LogError("InternalError on image upload: " + answer.Data.value_or(""));
            return;
        }
        const std::string url = answer.Data.value_or("");
        // A presigned address grants access to whoever holds it, so the log gets the
        // AddressForLogs form and not the raw text.
        UserManager::DebugLog("Uploaded image presigned url: " + ApiManager::AddressForLogs(url));
        const auto& player = UserManager::PlayerData();
        // The player may have signed out during the upload. Nobody would then own the avatar, so
        // it is destroyed here.
        if (!player || !player->user) {
            avatar->Destroy();
            return;
        }
        const std::shared_ptr<AvatarImageData>& handle = player->user->ImageData();
        handle->UpdateUrl(url);
        handle->UpdateTexture(avatar);
    });
}

}  // namespace

void UserManager::ChangeAvatarImage() {
    device::Services::Get<device::GameplayAnalytics>().SendProgressionEvent(
        device::GameplayAnalytics::ProgressionStatus::Start,
        std::string(AnalyticsManager::PROFILE_IMAGE_PICK));
    device::Services::Get<device::PhotoGallery>().PickImages(
        [](const std::string& error, std::vector<device::PhotoGallery::Item> items) {
            if (!error.empty()) {
                DebugLog("Couldn't pick image: " + error);
                return;
            }
            // Each picked item is loaded and uploaded on its own. With several items, the upload
            // answered last decides the avatar; with none, nothing happens.
            for (const auto& item : items) {
                device::Services::Get<device::PhotoGallery>().LoadImage(
                    item, true, [](const std::string& loadError, engine::TexturePtr picture) {
                        if (!loadError.empty() || !picture) {
                            engine::Debug::LogError("InternalError on image load: " + loadError);
                            return;
                        }
                        UploadAvatar(picture);
                    });
            }
        });
}
