#include "SocialPopupsScene.h"

#include "engine/GameObject.h"
#include "social/FriendInvitePopup.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

// The template's popup with its script, wired to the two buttons.
engine::GameObject* FriendInvitePopupWithScript(const toolkit::PopupTemplates::Factory& build,
                                                engine::GameObject* parent) {
    engine::GameObject* go = build(parent);
    if (go == nullptr)
        return nullptr;
    auto* popup = go->GetComponent<toolkit::UIPopup>();
    auto* script = go->AddComponent<FriendInvitePopup>();
    if (popup == nullptr)
        return go;
    script->_uiPopup = popup;
    script->_facebookInviteButton = popup->GetButton("facebook");
    script->_generalInviteButton = popup->GetButton("invite");
    if (script->_facebookInviteButton)
        script->_facebookInviteButton->OnClick +=
            engine::Delegate<>::Bind(script, &FriendInvitePopup::ConnectToFacebook);
    if (script->_generalInviteButton)
        script->_generalInviteButton->OnClick +=
            engine::Delegate<>::Bind(script, &FriendInvitePopup::GeneralInvite);
    return go;
}

}  // namespace

void DecorateSocialPopups() {
    toolkit::PopupTemplates::Factory build =
        toolkit::PopupTemplates::Get(FriendInvitePopup::TEMPLATE_NAME);
    if (!build)
        return;
    toolkit::PopupTemplates::Register(
        FriendInvitePopup::TEMPLATE_NAME,
        [build](engine::GameObject* parent) { return FriendInvitePopupWithScript(build, parent); });
}
