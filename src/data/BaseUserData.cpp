/*
 * Keeps a user record and its avatar in step and tells views about changes. New data comes in
 * through UpdateData, or is changed in place and then announced by CheckForDataUpdate; both
 * replace the avatar only when its URL differs. The avatar handle is made on first use, and its
 * texture event is passed on as OnTextureUpdate.
 */
#include "data/BaseUserData.h"

#include <functional>

#include "data/JsonRecord.h"
#include "engine/Debug.h"

// The handle is shared and may outlive the record, so the record unsubscribes to keep the event
// from calling a destroyed object.
BaseUserData::~BaseUserData() {
    if (avatar_)
        avatar_->OnTextureReady -=
            engine::Delegate<engine::TexturePtr>::Bind(this, &BaseUserData::OnAvatarReady);
}

const JsonSchema<BaseUserData>& BaseUserData::Schema() {
    static const JsonSchema<BaseUserData> schema =
        JsonSchema<BaseUserData>()
            .Member("id", &BaseUserData::id)
            .Member("name", &BaseUserData::name)
            .Member("username", &BaseUserData::username)
            .Member("profile_picture", &BaseUserData::profile_picture)
            .Member("character", &BaseUserData::character)
            .Member("number_of_friends", &BaseUserData::number_of_friends)
            .Member("number_of_fights", &BaseUserData::number_of_fights);
    return schema;
}

Json BaseUserData::ToJson() const {
    return JsonRecord::ToJson(*this);
}

// Comes from the object's address, not from the user's id, so it holds for the object's lifetime
// only. The mask clears the sign bit and keeps the number non-negative.
int BaseUserData::HashCode() const {
    return static_cast<int>(std::hash<const void*>{}(this) & 0x7fffffff);
}

const std::shared_ptr<AvatarImageData>& BaseUserData::ImageData() {
    if (!avatar_) {
        avatar_ = BaseImageData::Create<AvatarImageData>(profile_picture);
        // Subscribed before the first GetTexture call, so even an immediate answer reaches the
        // views.
        avatar_->OnTextureReady +=
            engine::Delegate<engine::TexturePtr>::Bind(this, &BaseUserData::OnAvatarReady);
    }
    return avatar_;
}

engine::TexturePtr BaseUserData::Texture() {
    return ImageData()->GetTexture(HashCode());
}

void BaseUserData::OnAvatarReady(engine::TexturePtr texture) {
    OnTextureUpdate.Invoke(texture);
}

void BaseUserData::ReplaceAvatar() {
    // A record that never showed its avatar makes its handle from the new URL
    // when it first does; there is nothing loaded to replace.
    if (!avatar_)
        return;
    // The order matters: UpdateUrl notes the old file name, SetTexture(nullptr) empties the handle
    // so that GetTexture will load again, and the cached picture goes before that load begins.
    avatar_->UpdateUrl(profile_picture);
    avatar_->SetTexture(nullptr);
    avatar_->ForgetCachedPicture();
    avatar_->GetTexture(HashCode());
}

void BaseUserData::UpdateData(const BaseUserData& newData) {
    // Equal data ends here without an event, so views do not redraw. The id is neither compared
    // nor copied.
    if (name == newData.name && username == newData.username &&
        profile_picture == newData.profile_picture && character == newData.character &&
        number_of_friends == newData.number_of_friends &&
        number_of_fights == newData.number_of_fights)
        return;
    // A record without a name yet is filled without a log line.
    if (!name.empty()) {
        engine::Debug::Log("UpdateData. Old data: " + ToString() +
                           ", new data: " + newData.ToString());
    }
    name = newData.name;
    username = newData.username;
    character = newData.character;
    number_of_friends = newData.number_of_friends;
    number_of_fights = newData.number_of_fights;
    if (profile_picture != newData.profile_picture) {
        // Assigned before the call because ReplaceAvatar reads the new URL from this member.
        profile_picture = newData.profile_picture;
        ReplaceAvatar();
    }
    // Comes last, so listeners see every copied member.
    OnDataUpdate.Invoke();
}

// For callers that have already written the new values: they pass the old ones for comparison. The
// friend and fight counts play no part.
void BaseUserData::CheckForDataUpdate(const std::string& oldName, const std::string& oldUsername,
                                      const std::string& oldCharacter,
                                      const std::string& oldProfilePic) {
    bool hasChanges = name != oldName || username != oldUsername || character != oldCharacter ||
                      profile_picture != oldProfilePic;
    engine::Debug::Log(std::string("UpdateData. Has changes: ") + (hasChanges ? "True" : "False"));
    if (!hasChanges)
        return;
    if (profile_picture != oldProfilePic)
        ReplaceAvatar();
    OnDataUpdate.Invoke();
}

void BaseUserData::ChangeCharacter(const std::string& slug) {
    character = slug;
    OnCharacterChange.Invoke(this);
}

std::string BaseUserData::ToString() const {
    Json object = Json::object();
    object["id"] = id;
    if (!username.empty())
        object["username"] = username;
    if (!name.empty())
        object["name"] = name;
    if (!character.empty())
        object["character"] = character;
    return JsonText::Compact(object);
}

void BaseUserData::Dispose() {
    if (!avatar_)
        return;
    // Unsubscribes before letting go of the handle; a later ImageData call makes a fresh one and
    // subscribes again.
    avatar_->OnTextureReady -=
        engine::Delegate<engine::TexturePtr>::Bind(this, &BaseUserData::OnAvatarReady);
    avatar_->Dispose();
    avatar_.reset();
}
