/*
 * Completes a friend row after the base user item has drawn it, with either the fixed
 * random-opponent look or the friend's character. Both paths set the placeholder and the character
 * object, so a reused row does not keep the look of its previous user.
 */
#include "social/ConnectionUserUIItem.h"

#include "engine/GameObject.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "toolkit/RawImage.h"
#include "toolkit/Text.h"

void ConnectionUserUIItem::UpdateView() {
    UserUIItem::UpdateView();
    if (!Data)
        return;
    if (Data->IsRandomOpponent) {
        if (nameLabel)
            nameLabel->set_text(RANDOM_NAME);
        if (usernameLabel)
            usernameLabel->set_text(RANDOM_USERNAME);
        if (avatarImage)
            avatarImage->set_texture(_randomIconTexture);
        if (_unknownCharacter)
            _unknownCharacter->SetActive(true);
        if (_characterController)
            _characterController->gameObject()->SetActive(false);
        return;
    }
    if (_unknownCharacter)
        _unknownCharacter->SetActive(false);
    if (!_characterController)
        return;
    // The object may still be off from Dispose or from the random look, so it is activated before
    // the character is set up and starts its idle animation.
    _characterController->gameObject()->SetActive(true);
    _characterController->Init(CharacterAssetManager::GetCharacterAssetBySlug(Data->character));
    _characterController->PlayDefaultIdle();
}

void ConnectionUserUIItem::Dispose() {
    UserUIItem::Dispose();
    if (_characterController)
        _characterController->gameObject()->SetActive(false);
}
