#pragma once

#include "engine/Component.h"
#include "match/CharacterScriptableData.h"

// The view of one character. So far it binds an asset and stands idle; the
// skeletal animation comes with the character work.
class CharacterController : public engine::Component {
public:
    void Init(CharacterAsset characterAssetData) {
        _characterAssetData = std::move(characterAssetData);
    }
    void PlayDefaultIdle() { idling_ = true; }
    virtual void Dispose() {
        _characterAssetData.reset();
        idling_ = false;
    }

    CharacterAsset CharacterAssetData() const { return _characterAssetData; }
    bool idling() const { return idling_; }

private:
    CharacterAsset _characterAssetData;
    bool idling_ = false;
};
