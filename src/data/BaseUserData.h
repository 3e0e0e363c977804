#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/AvatarImageData.h"
#include "data/JsonSchema.h"
#include "engine/Event.h"

// A user as the server sends it. One shared record per user: every view of the
// user binds to it and redraws on its events.
class BaseUserData {
public:
    BaseUserData() = default;
    virtual ~BaseUserData();
    BaseUserData(const BaseUserData&) = delete;
    BaseUserData& operator=(const BaseUserData&) = delete;

    std::string id;
    std::string name;
    std::string username;
    std::string profile_picture;
    std::string character;
    std::int32_t number_of_friends = 0;
    std::int32_t number_of_fights = 0;

    // Kept by the client, never read or stored.
    bool IsEligible = true;
    bool IsDataRequesting = false;
    bool IsRandomOpponent = false;
    bool IsBot = false;
    bool IsPlayer = false;
    bool IsRealOpponent() const { return !IsRandomOpponent && !IsBot; }

    engine::Event<> OnDataUpdate;
    engine::Event<BaseUserData*> OnCharacterChange;
    engine::Event<engine::TexturePtr> OnTextureUpdate;

    // The avatar handle, made on first use from profile_picture.
    const std::shared_ptr<AvatarImageData>& ImageData();
    // The avatar texture; starts the load when none is held (it then arrives
    // through OnTextureUpdate).
    engine::TexturePtr Texture();
    // The requester id under which the record asks for its own avatar.
    int HashCode() const;

    void CallDataUpdate() { OnDataUpdate.Invoke(); }
    void UpdateData(const BaseUserData& newData);
    void CheckForDataUpdate(const std::string& oldName, const std::string& oldUsername,
                            const std::string& oldCharacter, const std::string& oldProfilePic);
    void ChangeCharacter(const std::string& slug);

    // {"id", then "username", "name", "character" when not empty}, compact.
    virtual std::string ToString() const;
    // Disposes the avatar handle (its texture leaves memory).
    virtual void Dispose();
    virtual Json ToJson() const;

    static const JsonSchema<BaseUserData>& Schema();

private:
    void ReplaceAvatar();
    void OnAvatarReady(engine::TexturePtr texture);

    std::shared_ptr<AvatarImageData> avatar_;
};
