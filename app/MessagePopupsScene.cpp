#include "MessagePopupsScene.h"

#include <functional>
#include <string>

#include "GamePictures.h"
#include "SceneLayout.h"
#include "ShareCardsScene.h"
#include "accounts/NewConnectionRewardedPopup.h"
#include "economy/CurrencyPicture.h"
#include "economy/CurrencyPopup.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "game/ChallengePopup.h"
#include "game/TopicUIItem.h"
#include "toolkit/HorizontalLayoutGroup.h"
#include "toolkit/Image.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TextAnchor.h"
#include "toolkit/UIPopup.h"
#include "ui/UserUIItem.h"

namespace {

constexpr float kItemSize = 140;
constexpr float kItemsY = 90;
// The pictures' row of the popups about another player: its centre this far
// above the container's bottom, clear of the buttons' band and with room for
// the names under the pictures.
constexpr float kPlayersRowAboveBottom = 270;
constexpr float kLoneRowY = 20;
// The goods' row of a currency popup: its centre this far under the
// container's top, just below the title; the text, which tells that the
// goods were added, moves this far down to read under them.
constexpr float kGoodsRowBelowTop = 134;
constexpr float kMessageUnderGoods = 180;
constexpr engine::Color kPopupInk{0.1f, 0.1f, 0.15f, 1};
constexpr float kPrizePictureSize = 96;

toolkit::Text* Caption(const char* name, engine::GameObject* parent, engine::Vector2 position,
                       float fontSize) {
    auto* text =
        Centered(name, parent, {200, 40}, position)->gameObject()->AddComponent<toolkit::Text>();
    text->set_fontSize(fontSize);
    text->set_alignment(toolkit::TextAnchor::MiddleCenter);
    text->set_raycastTarget(false);
    return text;
}

// Behind a picture, so that its place shows while the picture is loading.
constexpr engine::Color kPictureBackdrop{0.84f, 0.86f, 0.92f, 1};
constexpr float kNameWidth = 190;
constexpr float kTopicTitleHeight = 60;

// A name under a picture, in the popup's ink, cut with an ellipsis when long.
toolkit::Text* NameUnder(engine::GameObject* item, float fontSize) {
    toolkit::Text* name = Caption("Name", item, {0, -kItemSize / 2 - 24}, fontSize);
    toolkit::RectTransform::Of(name->gameObject())->set_sizeDelta({kNameWidth, 40});
    name->set_color(kPopupInk);
    name->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    return name;
}

UserUIItem* UserItem(const char* name, engine::GameObject* parent, float x, float y = kItemsY) {
    engine::GameObject* go = Centered(name, parent, {kItemSize, kItemSize}, {x, y})->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    ColourBox("Backdrop", go, {kItemSize, kItemSize}, {0, 0}, kPictureBackdrop);
    AvatarPicture(item, go, {kItemSize, kItemSize}, {0, 0});
    item->nameLabel = NameUnder(go, 24);
    return item;
}

TopicUIItem* TopicTile(engine::GameObject* parent, float x, float y) {
    engine::GameObject* go =
        Centered("Topic", parent, {kItemSize, kItemSize}, {x, y})->gameObject();
    auto* item = go->AddComponent<TopicUIItem>();
    ColourBox("Backdrop", go, {kItemSize, kItemSize}, {0, 0}, kPictureBackdrop);
    item->_rawImage = Centered("Picture", go, {kItemSize, kItemSize}, {0, 0})
                          ->gameObject()
                          ->AddComponent<toolkit::RawImage>();
    item->_rawImage->set_raycastTarget(false);
    // Until the topic's picture arrives the tile shows its backdrop colour.
    item->_placeholderTexture = std::make_shared<engine::Texture>(4, 4, kPictureBackdrop);
    // A topic's title may take a second line, where a player's name keeps to
    // one: its first line stands level with the names beside it.
    toolkit::Text* title = NameUnder(go, 24);
    title->set_enableWordWrapping(true);
    title->set_alignment(toolkit::TextAnchor::UpperCenter);
    toolkit::RectTransform* titleBox = toolkit::RectTransform::Of(title->gameObject());
    titleBox->set_sizeDelta({kNameWidth, kTopicTitleHeight});
    titleBox->set_anchoredPosition({0, -kItemSize / 2 - 10 - kTopicTitleHeight / 2});
    item->_titleLabel = title;
    return item;
}

// The popup's container, where the script's parts are laid out.
engine::GameObject* Content(toolkit::UIPopup* popup) {
    return popup->container() != nullptr ? popup->container()->gameObject() : popup->gameObject();
}

toolkit::Text* MessageLabel(toolkit::UIPopup* popup) {
    return popup->labelCount() > 1 ? popup->GetLabelText(1) : popup->GetLabelText(0);
}

}  // namespace

void AttachPopupScript(const std::string& templateName,
                       std::function<void(toolkit::UIPopup*)> wire) {
    toolkit::PopupTemplates::Factory build = toolkit::PopupTemplates::Get(templateName);
    if (!build)
        return;
    toolkit::PopupTemplates::Register(
        templateName, [build, wire](engine::GameObject* parent) -> engine::GameObject* {
            engine::GameObject* root = build(parent);
            auto* popup = root != nullptr ? root->GetComponent<toolkit::UIPopup>() : nullptr;
            if (popup == nullptr)
                return root;
            const bool active = root->activeSelf();
            root->SetActive(false);
            wire(popup);
            root->SetActive(active);
            return root;
        });
}

namespace {

// The message reads from under the title down; the pictures stand below it,
// above the buttons, so that a message made long by long names never runs
// under them. Which of the who-plays-whom parts a template lays out: a
// message that names only the other player and the topic (a nudge, a
// forfeit) or only a player (one found, one who joined) shows those, centred,
// and leaves no empty frame where the rest would be.
struct ChallengeParts {
    bool player;
    bool topic;
};

void WireChallengePopup(toolkit::UIPopup* popup, ChallengeParts parts) {
    auto* script = popup->gameObject()->AddComponent<ChallengePopup>();
    engine::GameObject* content = Content(popup);
    toolkit::Text* message = MessageLabel(popup);
    message->set_alignment(toolkit::TextAnchor::UpperCenter);
    script->_messageTMP = message;
    // Without a message of its own the row stands in the middle, names and all.
    const float height = toolkit::RectTransform::Of(content)->sizeDelta().y;
    const float rowY =
        message->text().empty() ? kLoneRowY : -height / 2 + kPlayersRowAboveBottom;
    const int shown = 1 + (parts.player ? 1 : 0) + (parts.topic ? 1 : 0);
    const float step = shown == 3 ? 200 : 240;
    float x = -step * static_cast<float>(shown - 1) / 2;
    if (parts.player) {
        script->_playerUiItem = UserItem("Player", content, x, rowY);
        x += step;
    }
    if (parts.topic) {
        script->_topicUiItem = TopicTile(content, x, rowY);
        x += step;
    }
    script->_opponentUiItem = UserItem("Opponent", content, x, rowY);
}

// The day's prize: the good's picture stands between the sentence and the
// amount, which alone would not say what was won.
void WireDailyPrizePopup(toolkit::UIPopup* popup) {
    toolkit::Text* amount = popup->labelCount() > 1 ? popup->GetLabelText(1) : nullptr;
    if (amount == nullptr || amount->gameObject()->parent() == nullptr)
        return;
    engine::GameObject* labels = amount->gameObject()->parent();
    engine::GameObject* room = toolkit::RectTransform::Create("Prize", labels)->gameObject();
    room->AddComponent<toolkit::LayoutElement>()->set_preferredHeight(kPrizePictureSize);
    room->SetSiblingIndex(amount->gameObject()->siblingIndex());
    auto* image = Centered("Picture", room, {kPrizePictureSize, kPrizePictureSize}, {0, 0})
                      ->gameObject()
                      ->AddComponent<toolkit::Image>();
    image->set_preserveAspect(true);
    image->set_raycastTarget(false);
    auto* picture = room->AddComponent<CurrencyPicture>();
    picture->image = image;
    picture->coinsSprite = pictures::CoinPile();
    picture->fiftyFiftiesSprite = pictures::FiftyFifty();
    picture->timeExtensionsSprite = pictures::TimeExtension();
}

void WireCurrencyPopup(toolkit::UIPopup* popup) {
    auto* script = popup->gameObject()->AddComponent<CurrencyPopup>();
    engine::GameObject* content = Content(popup);
    script->_messageTMP = MessageLabel(popup);
    // The popup stacks its labels: room before the text puts it under the
    // goods' row.
    if (toolkit::Text* message = MessageLabel(popup); message && message->gameObject()->parent()) {
        engine::GameObject* labels = message->gameObject()->parent();
        engine::GameObject* room = toolkit::RectTransform::Create("GoodsRoom", labels)->gameObject();
        room->AddComponent<toolkit::LayoutElement>()->set_preferredHeight(kMessageUnderGoods);
        room->SetSiblingIndex(message->gameObject()->siblingIndex());
    }
    // The goods granted stand side by side in the middle, however few of
    // them there are: the row leaves out the blocks of goods not granted.
    const float top = toolkit::RectTransform::Of(content)->sizeDelta().y / 2;
    engine::GameObject* row =
        Centered("Goods", content, {600, 80}, {0, top - kGoodsRowBelowTop})->gameObject();
    auto* layout = row->AddComponent<toolkit::HorizontalLayoutGroup>();
    layout->set_spacing(20);
    layout->set_childAlignment(toolkit::TextAnchor::MiddleCenter);
    layout->set_childControlWidth(false);
    layout->set_childControlHeight(false);
    layout->set_childForceExpandWidth(false);
    layout->set_childForceExpandHeight(false);
    // Each block says which good its amount is, in the popup's dark ink,
    // and shows the good's picture under it.
    auto block = [row](const char* name, const char* good, const toolkit::SpritePtr& picture,
                       engine::Ref<engine::GameObject>& object, engine::Ref<toolkit::Text>& label) {
        engine::GameObject* go = Centered(name, row, {180, 80}, {0, 0})->gameObject();
        object = go;
        label = Caption("Amount", go, {0, 12}, 36);
        label->set_color(kPopupInk);
        toolkit::Text* goodLabel = Caption("Good", go, {0, -28}, 24);
        goodLabel->set_text(good);
        goodLabel->set_color(kPopupInk);
        pictures::Show(ColourBox("Picture", go, {72, 72}, {0, -100}, engine::Color::white()),
                       picture);
    };
    block("FiftyFifties", "50/50", pictures::FiftyFifty(), script->fiftyFiftiesPopupContent,
          script->fiftyFiftiesPopupText);
    block("TimeExtensions", "Extra time", pictures::TimeExtension(),
          script->timeExtensionsPopupContent, script->timeExtensionsPopupText);
    block("Coins", "Coins", pictures::Coin(), script->coinsPopupContent, script->coinsPopupText);
}

void WireNewConnectionPopup(toolkit::UIPopup* popup) {
    auto* script = popup->gameObject()->AddComponent<NewConnectionRewardedPopup>();
    engine::GameObject* content = Content(popup);
    script->_messageTMP = MessageLabel(popup);
    script->_rewardedText = MessageLabel(popup);
    // Under the two lines of the message, names and all, above the buttons.
    const float rowY = -toolkit::RectTransform::Of(content)->sizeDelta().y / 2 + kPlayersRowAboveBottom;
    script->_playerUiItem = UserItem("Player", content, -120, rowY);
    script->_opponentUiItem = UserItem("Opponent", content, 120, rowY);
}


}  // namespace

void AttachMessagePopupScripts() {
    const auto challenge = [](ChallengeParts parts) {
        return [parts](toolkit::UIPopup* popup) { WireChallengePopup(popup, parts); };
    };
    for (const char* name : {"ChallengedPopup", "FightingPopup"})
        AttachPopupScript(name, challenge({true, true}));
    for (const char* name : {"NudgedPopup", "OpponentForfeitedPopup", "OpponentDeclinedPopup"})
        AttachPopupScript(name, challenge({false, true}));
    for (const char* name : {"FriendSignedUpPopup", "UserFoundNotificationPopup"})
        AttachPopupScript(name, challenge({false, false}));
    AttachPopupScript("CurrenciesUpdatePopup", WireCurrencyPopup);
    AttachPopupScript("NewConnectionRewardedPopup", WireNewConnectionPopup);
    AttachPopupScript("TournamentRewardPopup", WireTournamentRewardCard);
    AttachPopupScript("DailyChallengeCompletedPopup", WireDailyPrizePopup);
}
