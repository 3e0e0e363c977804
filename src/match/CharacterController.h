#pragma once

#include <memory>

#include "match/CharacterScriptableData.h"
#include "engine/Component.h"

// The animated view of one character. So far it keeps the asset it is bound
// to and whether its idle plays; the skeletal animation comes with the
// character work.
class CharacterController : public engine::Component {
public:
    void Init(std::shared_ptr<CharacterScriptableData> asset) { asset_ = std::move(asset); }
    void PlayDefaultIdle() { idlePlaying_ = true; }
    // Ready for reuse: no asset, nothing playing.
    void Dispose() {
        asset_.reset();
        idlePlaying_ = false;
    }

    const std::shared_ptr<CharacterScriptableData>& asset() const { return asset_; }
    bool idlePlaying() const { return idlePlaying_; }

private:
    std::shared_ptr<CharacterScriptableData> asset_;
    bool idlePlaying_ = false;
};
