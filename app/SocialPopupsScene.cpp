/*
 * Builds the rows of the friends lists and attaches the invitation popup's script to its template.
 * Both kinds of row come from FriendRowOf, which is given the script type through an out pointer;
 * the toggle row then adds its selection border and mark. The popup part replaces a registered
 * template factory with one that calls the old factory and wires up the result, so it needs the
 * template to be registered first.
 */
#include "SocialPopupsScene.h"

#include "CharactersScene.h"
#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "match/CharacterController.h"
#include "social/ConnectionToggleUserUIItem.h"
#include "social/FriendInvitePopup.h"
#include "toolkit/Image.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"

namespace {

// The tallest pieces, the character spot and the unknown figure, are 110 high, which leaves 5
// units above and below.
constexpr float kFriendRowHeight = 120;
constexpr float kMarkFade = 0.2f;
// The character's stage view shrunk to stand in the row's right-hand spot.
constexpr engine::Vector2 kCharacterSpot{90, 110};
constexpr float kCharacterScale = 0.6f;
constexpr engine::Color kRowColour{0.14f, 0.2f, 0.4f, 1};
constexpr engine::Color kSelectionColour{1, 0.84f, 0.25f, 1};

// Text for the middle of a row, ignored by taps so that they reach the row behind it. At a width
// of 360 it spans -180 to 180, between the avatar, which ends at -216, and the character spot,
// which starts at 205.
toolkit::Text* RowLabel(const char* name, engine::GameObject* row, engine::Vector2 size,
                        engine::Vector2 position, float fontSize) {
    auto* text = Centered(name, row, size, position)->gameObject()->AddComponent<toolkit::Text>();
    text->set_fontSize(fontSize);
    text->set_alignment(toolkit::TextAnchor::MiddleLeft);
    text->set_raycastTarget(false);
    return OneLine(text);
}

// The friend's character, idling in the row: the stage view with the shared
// skeleton, standing on the spot's floor.
CharacterController* CharacterPreview(engine::GameObject* row, toolkit::SkeletonDataPtr skeleton) {
    engine::GameObject* spot = Centered("CharacterSpot", row, kCharacterSpot, {250, 0})->gameObject();
    CharacterController* character = BuildCharacterView(spot, std::move(skeleton));
    toolkit::RectTransform* view = toolkit::RectTransform::Of(character->gameObject());
    // Both anchors at the bottom middle and a zero offset put the view's pivot on the spot's
    // floor. Scaling works about the pivot, so the shrinking below doesn't move that point.
    view->set_anchors({0.5f, 0}, {0.5f, 0});
    view->set_anchoredPosition({0, 0});
    view->set_localScale({kCharacterScale, kCharacterScale, 1});
    return character;
}

// Makes everything the two kinds of row share. Item is deduced from the type of the out pointer,
// and the script comes back through it so the caller can fill fields that only its own type has;
// the pointer must not be null.
template <typename Item>
engine::GameObject* FriendRowOf(const char* name, engine::GameObject* parent,
                                toolkit::SkeletonDataPtr skeleton, Item** made) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_sizeDelta({0, kFriendRowHeight});
    engine::GameObject* row = rt->gameObject();
    auto* background = row->AddComponent<toolkit::Image>();
    background->set_color(kRowColour);
    theme::Round(background, theme::corner::kMedium);
    auto* item = row->AddComponent<Item>();
    item->avatarImage = Centered("Avatar", row, {88, 88}, {-260, 0})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    item->avatarImage->set_texture(pictures::DefaultAvatar());
    item->defaultAvatar = pictures::DefaultAvatar();
    item->_randomIconTexture = pictures::RandomPlayer();
    item->nameLabel = RowLabel("Name", row, {360, 44}, {0, 20}, 30);
    item->usernameLabel = RowLabel("Username", row, {360, 36}, {0, -24}, 24);
    // Takes the same place and size as the character preview made below. The item gets both and
    // can show one or the other.
    engine::GameObject* unknown =
        Centered("UnknownCharacter", row, {90, 110}, {250, 0})->gameObject();
    // Whoever it will be: a figure without a face.
    auto* figure = unknown->AddComponent<toolkit::Image>();
    pictures::Show(figure, pictures::WhiteIcon(pictures::Icon::Characters));
    figure->set_color({1, 1, 1, 0.3f});
    figure->set_raycastTarget(false);
    item->_unknownCharacter = unknown;
    // The last use of the skeleton here, so it is moved on; the parameter must not be read after
    // this line.
    item->_characterController = CharacterPreview(row, std::move(skeleton));
    item->CanAnimate = false;
    const engine::Ref<Item> target(item);
    // The button sits on the row object itself, which makes the whole row one target. The Ref
    // keeps a late click from reaching an item that no longer exists.
    row->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->UserSelected();
    };
    *made = item;
    return row;
}

// The template's popup with its script, wired to the two buttons.
engine::GameObject* FriendInvitePopupWithScript(const toolkit::PopupTemplates::Factory& build,
                                                engine::GameObject* parent) {
    // A factory that makes nothing passes its null on to the caller. An object without a UIPopup
    // is still returned with the script on it, but no field or button is connected.
    engine::GameObject* go = build(parent);
    if (go == nullptr)
        return nullptr;
    auto* popup = go->GetComponent<toolkit::UIPopup>();
    auto* script = go->AddComponent<FriendInvitePopup>();
    if (popup == nullptr)
        return go;
    script->_uiPopup = popup;
    // Buttons are found by the names the template gives them. Each is tested on its own, so a
    // template with just one of the two still gets that one wired.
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

// Wraps the factory under the same name, so code that asks for the template gets the script
// without knowing of it. Call it once: a second call would wrap the wrapper and add a second
// script to each popup.
void DecorateSocialPopups() {
    toolkit::PopupTemplates::Factory build =
        toolkit::PopupTemplates::Get(FriendInvitePopup::TEMPLATE_NAME);
    if (!build)
        return;
    // The old factory is captured by value. Looking it up by name inside the lambda would find
    // this wrapper and recurse.
    toolkit::PopupTemplates::Register(
        FriendInvitePopup::TEMPLATE_NAME,
        [build](engine::GameObject* parent) { return FriendInvitePopupWithScript(build, parent); });
}

// The pointer to the skeleton sits inside a shared pointer, so copies of the returned function all
// see the skeleton that one of them has read. Each call of this function starts a cache of its
// own.
toolkit::RowTemplate FriendToggleRowTemplate() {
    // One skeleton for every row of the list, read when the first row is made.
    auto skeleton = std::make_shared<toolkit::SkeletonDataPtr>();
    return [skeleton](engine::GameObject* parent) {
        // An empty result isn't remembered as done: the next row tries to read the skeleton again.
        if (!*skeleton)
            *skeleton = CharacterSkeleton(CLIENT_ASSETS_DIR);
        return BuildFriendToggleRow(parent, *skeleton);
    };
}

// The item pointer only selects the script type here; a plain row has nothing more to fill in.
engine::GameObject* BuildFriendRow(engine::GameObject* parent, toolkit::SkeletonDataPtr skeleton) {
    ConnectionUserUIItem* item = nullptr;
    return FriendRowOf("FriendRow", parent, std::move(skeleton), &item);
}

engine::GameObject* BuildFriendToggleRow(engine::GameObject* parent,
                                         toolkit::SkeletonDataPtr skeleton) {
    ConnectionToggleUserUIItem* item = nullptr;
    engine::GameObject* row = FriendRowOf("FriendToggleRow", parent, std::move(skeleton), &item);
    // Stretched over the whole row with the same corner radius as the background, so the ring
    // follows its edge. It takes no taps, being on top of everything made before it, and starts
    // disabled because a new row is unselected.
    auto* border = Stretched("SelectionBorder", row)->gameObject()->AddComponent<toolkit::Image>();
    border->set_sprite(theme::RoundedOutlineSprite(theme::corner::kMedium, 5));
    border->set_type(toolkit::Image::Type::Sliced);
    border->set_color(kSelectionColour);
    border->set_raycastTarget(false);
    border->set_enabled(false);
    item->_selectionBorderImage = border;
    // Covers 14 to 54 vertically, so its top is 6 units under the row's upper edge at 60.
    engine::GameObject* mark = Centered("SelectionMark", row, {40, 40}, {300, 34})->gameObject();
    pictures::Show(mark->AddComponent<toolkit::Image>(), pictures::CheckMark());
    item->_selectionFlagUIView = FadingView(mark, "Friends", "SelectionMark", true, kMarkFade);
    return row;
}
