#include "SocialPopupsScene.h"

#include "engine/GameObject.h"
#include "social/FriendInvitePopup.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

void DecorateSocialPopups() {
    toolkit::PopupTemplates::Decorate(FriendInvitePopup::TEMPLATE_NAME, [](engine::GameObject* go) {
        auto* popup = go->GetComponent<toolkit::UIPopup>();
        auto* script = go->AddComponent<FriendInvitePopup>();
        if (popup == nullptr)
            return;
        script->_uiPopup = popup;
        script->_facebookInviteButton = popup->GetButton("facebook");
        script->_generalInviteButton = popup->GetButton("invite");
        if (script->_facebookInviteButton)
            script->_facebookInviteButton->OnClick +=
                engine::Delegate<>::Bind(script, &FriendInvitePopup::ConnectToFacebook);
        if (script->_generalInviteButton)
            script->_generalInviteButton->OnClick +=
                engine::Delegate<>::Bind(script, &FriendInvitePopup::GeneralInvite);
    });
}
