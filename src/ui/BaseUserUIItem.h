#pragma once

#include <memory>

#include "data/BaseUserData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "ui/IDisposable.h"

namespace toolkit {
class RawImage;
class Text;
}  // namespace toolkit

// Base of every item that shows a user: binds one shared user record and keeps
// the avatar and the name in step with the record's texture and data events.
class BaseUserUIItem : public engine::Component, public IDisposable {
public:
    // Binds a record (never null). Rebinding passes through Dispose, so the
    // item holds at most one subscription to each of the record's events.
    virtual void SetData(std::shared_ptr<BaseUserData> data);
    virtual void UpdateView();
    // A null texture shows the default avatar.
    virtual void OnTextureReady(engine::TexturePtr texture);
    // Detaches from the record, clears the name and shows the default avatar;
    // Data keeps pointing at the last record.
    void Dispose() override;

    // The bound user; null until the first SetData.
    std::shared_ptr<BaseUserData> Data;

    // Scene values.
    engine::TexturePtr defaultAvatar;
    engine::Ref<toolkit::RawImage> avatarImage;
    engine::Ref<toolkit::Text> nameLabel;

protected:
    // A destroyed item must leave no handler behind on a record that outlives it.
    void OnDestroy() override;

private:
    void OnDataUpdated() { UpdateView(); }
    void OnTextureUpdated(engine::TexturePtr texture) { OnTextureReady(std::move(texture)); }

    bool subscribed_ = false;
};
