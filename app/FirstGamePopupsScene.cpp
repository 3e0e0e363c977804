/*
 * Fills two popup templates with the parts their scripts need: character buttons, topic tile and
 * question label for the first game, a staged character and the player's name for the screen after
 * it. The wiring functions are registered against the template names and run when they are handed
 * a popup. Each adds the script to the popup's object, builds the parts inside the popup's
 * container, stores them in the script and binds the template's button to it.
 */
#include "FirstGamePopupsScene.h"

#include <memory>
#include <string>

#include "CharactersScene.h"
#include "MessagePopupsScene.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "TopicScreensScene.h"
#include "engine/GameObject.h"
#include "game/FirstGamePopup.h"
#include "game/FirstPostGamePopup.h"
#include "game/TopicUIItem.h"
#include "match/CharacterButton.h"
#include "match/CharacterController.h"
#include "toolkit/Image.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/UserUIItem.h"

namespace {

// The row takes 4 * 146 + 3 * 10 = 614 of its 680; a fifth button would need 770 and no longer
// fit.
constexpr int kCharacterButtons = 4;
constexpr engine::Vector2 kCharacterButtonSize{146, 190};
constexpr float kCharacterButtonGap = 10;
constexpr float kCharactersY = 200;
// The message's box, from the top of the card's labels (the title above it).
constexpr engine::Vector2 kMessageSize{632, 44};
constexpr float kMessageFontSize = 26;
constexpr float kMessageBelowLabelsTop = -120;
constexpr engine::Color kButtonColour{0.16f, 0.24f, 0.48f, 1};
constexpr engine::Color kHighlight{1, 0.84f, 0.25f, 1};
constexpr engine::Color kNameColour{1, 1, 1, 1};
constexpr engine::Color kPickedNameColour{0.07f, 0.1f, 0.22f, 1};
// Texts on the popups' light container.
constexpr engine::Color kPopupText{0.1f, 0.12f, 0.22f, 1};
constexpr engine::Color kStageColour{0.16f, 0.24f, 0.48f, 1};
constexpr engine::Vector2 kStageSize{300, 400};
constexpr float kStageY = -20;

engine::GameObject* Container(toolkit::UIPopup* popup) {
    // A popup without a container of its own gets the parts directly on its object.
    return popup->containerRect() != nullptr ? popup->containerRect()->gameObject()
                                             : popup->gameObject();
}

// A switchable box with the character's portrait and name; its highlight
// lies behind both and lights up while the button is on or glows.
CharacterButton* BuildCharacterButton(engine::GameObject* row, int index, toolkit::ToggleGroup* group) {
    const float step = kCharacterButtonSize.x + kCharacterButtonGap;
    // Centres the row around 0: with a step of 156 the four buttons stand at -234, -78, 78 and
    // 234.
    const float x = (static_cast<float>(index) - (kCharacterButtons - 1) / 2.0f) * step;
    const std::string name = "Character" + std::to_string(index + 1);
    engine::GameObject* go = Centered(name.c_str(), row, kCharacterButtonSize, {x, 0})->gameObject();
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_color(kButtonColour);
    theme::Round(background, theme::corner::kMedium);
    auto* highlight = Stretched("Highlight", go)->gameObject()->AddComponent<toolkit::Image>();
    // The button tints it white (on) or clear (off): the sprite gives the hue.
    highlight->set_sprite(theme::ColouredRoundedSprite(kHighlight, theme::corner::kMedium));
    highlight->set_type(toolkit::Image::Type::Sliced);
    // Starts clear, matching a button that is not picked.
    highlight->set_color({1, 1, 1, 0});
    highlight->set_raycastTarget(false);
    auto* portrait = Centered("Portrait", go, {112, 112}, {0, 30})
                         ->gameObject()
                         ->AddComponent<toolkit::RawImage>();
    portrait->set_raycastTarget(false);
    auto* toggle = go->AddComponent<toolkit::Toggle>();
    // The shared group links the four toggles, so that picking one character releases the one
    // picked before.
    toggle->set_group(group);
    auto* button = go->AddComponent<CharacterButton>();
    button->_toggle = toggle;
    button->_selectedImage = highlight;
    button->_portraitImage = portrait;
    button->_label = Label("Name", go, {kCharacterButtonSize.x - 8, 64}, {0, -56}, "", 22);
    // Equal to the size the label is created with, so a button does not change its look before it
    // is first picked.
    button->_normalFontSize = 22;
    button->_selectedFontSize = 24;
    button->_normalColor = kNameColour;
    button->_selectedColor = kPickedNameColour;
    return button;
}

// The template stacks its message in the middle of the card, where the
// character buttons stand; it belongs between the title and them.
void PlaceMessageUnderTheTitle(toolkit::UIPopup* popup) {
    // The message is found by its index among the popup's labels, so reordering them would move
    // the wrong one. Without such a label the popup stays as it is.
    engine::GameObject* message = popup->GetLabel(1);
    if (message == nullptr)
        return;
    auto* element = message->GetComponent<toolkit::LayoutElement>();
    if (element == nullptr)
        element = message->AddComponent<toolkit::LayoutElement>();
    // Without this the layout would put the message back in the stack and override the position
    // set below.
    element->set_ignoreLayout(true);
    toolkit::RectTransform* box = toolkit::RectTransform::Of(message);
    // Measured from the top centre of its parent, so the message keeps its distance to the title
    // whatever the height. The box is centred 120 below the top and 44 high, covering 98 to 142.
    box->set_anchors({0.5f, 1}, {0.5f, 1});
    box->set_pivot({0.5f, 0.5f});
    box->set_sizeDelta(kMessageSize);
    box->set_anchoredPosition({0, kMessageBelowLabelsTop});
    if (auto* text = message->GetComponent<toolkit::Text>())
        text->set_fontSize(kMessageFontSize);
}

// Also switches the borrowed topic tile to display use, with its button disabled and its title
// recoloured for the light container.
void WireFirstGamePopup(toolkit::UIPopup* popup) {
    engine::GameObject* container = Container(popup);
    auto* script = popup->gameObject()->AddComponent<FirstGamePopup>();
    script->_uiPopup = popup;

    engine::GameObject* row =
        Centered("Characters", container, {680, kCharacterButtonSize.y}, {0, kCharactersY})->gameObject();
    auto* group = row->AddComponent<toolkit::ToggleGroup>();
    // Nobody is picked until the player picks: Play then keeps the current character.
    group->set_allowSwitchOff(true);
    // The index sets both the place in the row and the position in the script's list, so the two
    // orders agree.
    for (int i = 0; i < kCharacterButtons; ++i)
        script->_characterButtons.emplace_back(BuildCharacterButton(row, i, group));

    PlaceMessageUnderTheTitle(popup);

    script->_topicLabel = Label("TopicLabel", container, {600, 40}, {0, 40}, "Your topic", 30);
    script->_topicLabel->set_color(kPopupText);
    engine::GameObject* tile = BuildTopicTile(container);
    // Placed after building, since BuildTopicTile takes just a parent.
    toolkit::RectTransform::Of(tile)->set_anchoredPosition({0, -140});
    // Used without a null check: the tile has to carry this component, while its button and title
    // may be absent.
    auto* topic = tile->GetComponent<TopicUIItem>();
    // The tile only shows the topic here.
    if (topic->_button)
        topic->_button->set_interactable(false);
    if (topic->_titleLabel)
        topic->_titleLabel->set_color(kPopupText);
    script->_topicUIItem = topic;
    script->_questionLabel = Label("Questions", container, {600, 50}, {0, -310}, "", 34);
    script->_questionLabel->set_color(kPopupText);

    // A template without a "play" button is accepted; the script is then just not bound to a
    // click.
    if (toolkit::UIButton* play = popup->GetButton("play"))
        play->OnClick += engine::Delegate<>::Bind(script, &FirstGamePopup::Play);
}

void WireFirstPostGamePopup(toolkit::UIPopup* popup, const std::string& assetsFolder) {
    engine::GameObject* container = Container(popup);
    auto* script = popup->gameObject()->AddComponent<FirstPostGamePopup>();
    script->_uiPopup = popup;

    engine::GameObject* stage =
        Centered("Stage", container, kStageSize, {0, kStageY})->gameObject();
    auto* floor = stage->AddComponent<toolkit::Image>();
    floor->set_color(kStageColour);
    floor->set_raycastTarget(false);
    CharacterController* character = BuildCharacterView(stage, CharacterSkeleton(assetsFolder));
    // Standing on the stage's floor.
    toolkit::RectTransform::Of(character->gameObject())->set_anchoredPosition({0, -kStageSize.y / 2});
    script->_characterController = character;

    engine::GameObject* item =
        Centered("Player", container, {400, 60}, {0, kStageY - kStageSize.y / 2 - 40})->gameObject();
    auto* player = item->AddComponent<UserUIItem>();
    // The item gets a name label and no avatar, as the character above already stands for the
    // player.
    player->nameLabel = Label("Name", item, {400, 60}, {0, 0}, "", 32);
    player->nameLabel->set_color(kPopupText);
    script->_playerUIItem = player;

    if (toolkit::UIButton* button = popup->GetButton("continue"))
        button->OnClick += engine::Delegate<>::Bind(script, &FirstPostGamePopup::Continue);
}

}  // namespace

void AttachFirstGamePopupScripts(const std::string& assetsFolder) {
    AttachPopupScript(FirstGamePopup::TEMPLATE_NAME, WireFirstGamePopup);
    // The folder is captured by value, so the callback has its own copy and does not depend on the
    // caller's string still existing when a popup is wired.
    AttachPopupScript(FirstPostGamePopup::TEMPLATE_NAME, [assetsFolder](toolkit::UIPopup* popup) {
        WireFirstPostGamePopup(popup, assetsFolder);
    });
}
