/*
 * Binds a user record to a name label and an avatar. SetData first releases the previous record,
 * shows what the new one already holds, then subscribes for later changes. Dispose undoes this and
 * is also the path taken on destruction.
 */
#include "ui/BaseUserUIItem.h"

#include "toolkit/RawImage.h"
#include "toolkit/Text.h"

void BaseUserUIItem::SetData(std::shared_ptr<BaseUserData> data) {
    // Must come before Data is replaced, since Dispose takes the handlers off the record Data
    // still points to.
    Dispose();
    Data = std::move(data);
    // Nobody to show: the item stays empty.
    if (!Data)
        return;
    // A texture already loaded is shown now; otherwise the default avatar set by Dispose stays
    // until the event.
    if (engine::TexturePtr texture = Data->Texture())
        OnTextureReady(texture);
    if (!Data->username.empty())
        UpdateView();
    Data->OnTextureUpdate += engine::Delegate<engine::TexturePtr>::Bind(
        this, &BaseUserUIItem::OnTextureUpdated);
    Data->OnDataUpdate += engine::Delegate<>::Bind(this, &BaseUserUIItem::OnDataUpdated);
    subscribed_ = true;
}

void BaseUserUIItem::UpdateView() {
    if (nameLabel)
        // A name is other players' text: its markup shows as written.
        nameLabel->SetTextLiteral(Data ? Data->name : std::string());
}

void BaseUserUIItem::OnTextureReady(engine::TexturePtr texture) {
    if (avatarImage)
        avatarImage->set_texture(texture ? std::move(texture) : defaultAvatar);
}

void BaseUserUIItem::Dispose() {
    // The flag lets Dispose run again without removing handlers twice, as Data is kept afterwards.
    if (Data && subscribed_) {
        Data->OnTextureUpdate -= engine::Delegate<engine::TexturePtr>::Bind(
            this, &BaseUserUIItem::OnTextureUpdated);
        Data->OnDataUpdate -= engine::Delegate<>::Bind(this, &BaseUserUIItem::OnDataUpdated);
        subscribed_ = false;
    }
    if (nameLabel)
        nameLabel->set_text(std::string());
    if (avatarImage)
        avatarImage->set_texture(defaultAvatar);
}

void BaseUserUIItem::OnDestroy() {
    Dispose();
    engine::Component::OnDestroy();
}
