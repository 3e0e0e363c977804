/*
 * Builds the settings, help and profile screens, each as one object with its screen component, its
 * widgets and the links between them. Taps travel from a widget through a bound call to a method
 * of the screen, and the screen reaches its widgets through the fields filled in here. The helpers
 * at the top make the switches, the player's item and the popups that these builders share. Each
 * builder activates its object last, after the fields and callbacks are set. Popup labels and
 * buttons are found by position, so the order of those lists matters.
 */
#include "SettingsScreensScene.h"

#include <functional>
#include <string>
#include <vector>

#include "AccountsLayout.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "StatisticsLayout.h"
#include "Theme.h"
#include "accounts/CountryUIItem.h"
#include "accounts/HelpScreen.h"
#include "accounts/ProfileScreen.h"
#include "accounts/SettingsScreen.h"
#include "engine/GameObject.h"
#include "toolkit/Button.h"
#include "toolkit/Canvas.h"
#include "toolkit/HorizontalLayoutGroup.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/PopupTemplate.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TextAnchor.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "ui/SlidingSwitch.h"
#include "ui/UserUIItem.h"

namespace {

// The off colour goes with side A of a SlidingSwitch and the on colour with side B, as do the two
// labels in Switch.
constexpr engine::Color kSwitchOff = theme::colour::kQuiet;
constexpr engine::Color kSwitchOn = theme::colour::kCorrect;
constexpr engine::Vector2 kSwitchSize{150, 56};
constexpr engine::Color kFieldBox{0.88f, 0.9f, 0.95f, 1};
constexpr engine::Color kKnob{0.86f, 0.88f, 0.93f, 1};
constexpr engine::Color kPopupInk{0.1f, 0.1f, 0.15f, 1};
constexpr engine::Color kQuietButton{0.85f, 0.86f, 0.88f, 1};
constexpr engine::Color kConfirmButton = theme::colour::kCorrect;
constexpr engine::Color kDangerButton = theme::colour::kIncorrect;
constexpr int kScenePopupSortingOrder = 100;

// Label with a default size and centred text. Mind the order of the arguments: here the text comes
// before the size and position, in Label after them.
toolkit::Text* Caption(const char* name, engine::GameObject* parent, const std::string& text,
                       engine::Vector2 size, engine::Vector2 position, float fontSize = 30) {
    return Label(name, parent, size, position, text, fontSize);
}

// A switch with its description on the left. A switch that flips itself
// takes the tap on its own button; the others leave the tap to the screen's
// operation (tapped), which moves the switch once the change is accepted.
SlidingSwitch* Switch(const char* name, engine::GameObject* parent, const char* description,
                      float y, std::function<void()> tapped = {}) {
    // Measured from the row's centre, the description spans -310 to 90 and the switch 155 to 305,
    // so both stay inside the row's half width of 320 with 65 between them.
    engine::GameObject* row = Centered(name, parent, {640, 70}, {0, y})->gameObject();
    Caption("Description", row, description, {400, 60}, {-110, 0}, theme::type::kBody + 2);
    engine::GameObject* go = Centered("Switch", row, kSwitchSize, {230, 0})->gameObject();
    // A pill with a round knob.
    theme::Round(go->AddComponent<toolkit::Image>(), kSwitchSize.y / 2);
    auto* knob = Centered("Knob", go, {50, 50}, {-40, 0});
    // With the pivot on the left edge, the knob's x tells where its left edge is, not its centre.
    knob->set_pivot({0, 0.5f});
    auto* knobImage = knob->gameObject()->AddComponent<toolkit::Image>();
    theme::MakeCircle(knobImage);
    knobImage->set_color(kKnob);
    knobImage->set_raycastTarget(false);
    auto* sliding = go->AddComponent<SlidingSwitch>();
    sliding->knob = knob;
    sliding->toggleContainerImage = go->GetComponent<toolkit::Image>();
    sliding->containerColorA = kSwitchOff;
    sliding->containerColorB = kSwitchOn;
    // Side A is off and side B is on. OFF stands 30 right of the middle and ON 30 left of it,
    // which leaves the opposite end of the pill to the knob.
    sliding->optionALabel = Caption("Off", go, "OFF", {70, 40}, {30, 0}, 22)->gameObject();
    sliding->optionBLabel = Caption("On", go, "ON", {70, 40}, {-30, 0}, 22)->gameObject();
    sliding->analyticsGroupName = "settings_screen";
    // The same name goes to the row, to analytics and, on a switch with a callback, to the button,
    // so renaming a switch changes what is reported as well.
    sliding->analyticsButtonName = name;
    // A std::function left at its default tests false, which marks a switch that flips itself.
    // Only that kind gets sliding->button; on the others it stays unset, so the tap runs the
    // callback and nothing else.
    if (tapped) {
        auto* button = go->AddComponent<toolkit::UIButton>();
        button->set_buttonName(name);
        button->OnClick += std::move(tapped);
    } else {
        sliding->button = go->AddComponent<toolkit::Button>();
    }
    return sliding;
}

// A row whose buttons stand side by side about its middle: a button left
// out on this device (the Facebook link where there is none) leaves the
// other centred, not beside a hole.
engine::GameObject* CentredRow(const char* name, engine::GameObject* parent, engine::Vector2 size,
                               engine::Vector2 position) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    auto* row = go->AddComponent<toolkit::HorizontalLayoutGroup>();
    // Two buttons 300 wide need 300 + 20 + 300 = 620, which is exactly the width the settings
    // screen gives its link row. Wider buttons need a wider row.
    row->set_spacing(20);
    row->set_childAlignment(toolkit::TextAnchor::MiddleCenter);
    // The layout leaves the buttons at their own size and only places them, so a button left alone
    // is not stretched over the row.
    row->set_childControlWidth(false);
    row->set_childControlHeight(false);
    row->set_childForceExpandWidth(false);
    row->set_childForceExpandHeight(false);
    return go;
}

// The avatar spans -300 to -180 and the two labels -140 to 260, so the texts start clear of the
// picture. Both labels are empty until the item is given a player.
UserUIItem* PlayerItem(engine::GameObject* parent) {
    engine::GameObject* go = Centered("UserItem", parent, {640, 140}, {0, 465})->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    item->avatarImage = Centered("Avatar", go, {120, 120}, {-240, 0})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    item->avatarImage->set_raycastTarget(false);
    item->avatarImage->set_texture(statistics_layout::DefaultAvatar());
    item->defaultAvatar = statistics_layout::DefaultAvatar();
    item->nameLabel = Caption("Name", go, "", {400, 50}, {60, 20}, theme::type::kHeading);
    item->usernameLabel = Caption("Username", go, "", {400, 40}, {60, -25}, 26);
    // Called once both labels are assigned, because it is handed only the item and has to find
    // them there.
    statistics_layout::EndInEllipsis(item);
    return item;
}

void BuildSettingsScreen(engine::GameObject* screens) {
    engine::GameObject* go = AccountScreenObject("SettingsScreen", screens);
    auto* screen = go->AddComponent<SettingsScreen>();
    screen->IsConcurrentWithScreens = false;
    screen->IsConcurrentWithNavigationMenu = true;
    screen->IsConcurrentWithNotificationsPopups = true;
    Caption("Title", go, "Settings", {400, 70}, {0, 590}, 44);
    screen->_userUiItem = PlayerItem(go);
    screen->_versionTMP = Caption("Version", go, "", {400, 34}, {0, -468}, theme::type::kCaption);
    screen->_versionTMP->set_color(theme::colour::kTextMuted);
    // The switches are 70 apart, from 360 down to 10, and their rows are 70 high, so they touch
    // without overlapping. The first three pass no callback and flip themselves; the next three
    // leave the change to the screen.
    screen->_sfxToggle = Switch("Sfx", go, "Sound effects", 360);
    screen->_musicToggle = Switch("Music", go, "Music", 290);
    screen->_vibrationToggle = Switch("Vibration", go, "Vibration", 220);
    screen->_pushNotificationToggle =
        Switch("PushNotifications", go, "Push notifications", 150,
               Call(screen, &SettingsScreen::TryChangePushNotificationSettings));
    screen->_emailNotificationToggle =
        Switch("EmailNotifications", go, "E-mail notifications", 80,
               Call(screen, &SettingsScreen::TryChangeEmailNotificationSettings));
    screen->_adsToggle = Switch("PersonalizedAds", go, "Personalized ads", 10,
                                Call(screen, &SettingsScreen::TryChangeAdsSettings));
    // Two columns centred on -160 and 160 span -310 to -10 and 10 to 310, leaving the same gap of
    // 20 as in the link row. Rows 80 apart leave 16 between buttons 64 high.
    constexpr engine::Vector2 kButton{300, 64};
    engine::GameObject* linkRow = CentredRow("LinkRow", go, {620, kButton.y}, {0, -70});
    // The row's layout decides where the button stands, so the position {0, 0} has no say. The
    // reward caption is the button's child: centred 48 below it and 30 high, it spans 33 to 63
    // below, just past the button's edge at 32. On the screen that ends at -133, above the next
    // row's top at -138.
    screen->_facebookConnectButton =
        TextButton("FacebookConnect", linkRow, "Connect Facebook", {0, 0},
                   Call(screen, &SettingsScreen::ConnectToFacebook), kButton);
    // The link's reward reads under its button and goes with it.
    screen->_facebookCoinsContainer =
        Caption("FacebookCoins", screen->_facebookConnectButton->gameObject(), "+500 coins",
                {200, 30}, {0, -48}, theme::type::kCaption)
            ->gameObject();
    TextButton("RemoveAds", linkRow, "Remove ads", {0, 0},
               Call(screen, &SettingsScreen::ShowAdRemovePopup), kButton);
    TextButton("Profile", go, "Profile", {-160, -170},
               Call(screen, &SettingsScreen::OpenProfileScreen), kButton);
    TextButton("Help", go, "Help", {160, -170}, Call(screen, &SettingsScreen::ShowHelp), kButton);
    TextButton("Support", go, "Support", {-160, -250}, Call(screen, &SettingsScreen::OpenSupport),
               kButton);
    TextButton("AppSettings", go, "App settings", {160, -250},
               Call(screen, &SettingsScreen::OpenAppSettings), kButton);
    TextButton("Terms", go, "Terms", {-160, -330},
               Call(screen, &SettingsScreen::ShowTermsAndConditions), kButton);
    TextButton("Privacy", go, "Privacy", {160, -330},
               Call(screen, &SettingsScreen::OpenPrivacyUrl), kButton);
    TextButton("SignOut", go, "Sign out", {0, -410}, Call(screen, &SettingsScreen::SignOut),
               kButton);
    BackButton(go);
    // Activation waits until the last field and callback are in place, so the screen does not wake
    // half built. Assign new fields above this line.
    go->SetActive(true);
}

void BuildHelpScreen(engine::GameObject* screens) {
    engine::GameObject* go = AccountScreenObject("HelpScreen", screens);
    auto* screen = go->AddComponent<HelpScreen>();
    screen->IsConcurrentWithScreens = false;
    screen->IsConcurrentWithNavigationMenu = true;
    screen->IsConcurrentWithNotificationsPopups = true;
    Caption("Title", go, "Help", {400, 70}, {0, 590}, 44);
    BackButton(go);
    screen->ruleBook = {
        "Rule book",
        "Two players answer the same questions of a topic, turn by turn. Each right answer "
        "scores, a quicker one scores more. After both turns the higher score wins the game "
        "and its league points; a tie shares them."};
    screen->howToPlay = {
        "How to play",
        "Tap Play, pick a topic and an opponent. Read the question and tap the answer before "
        "the clock runs out. A 50/50 takes two wrong answers away, extra time adds seconds."};
    screen->about = {"About",
                     "Zembrio-{0}\n\nA quiz duel for two players, turn by turn."};
    // The game has no sister games to list, so that entry is left out.
    const std::pair<const char*, void (HelpScreen::*)()> entries[] = {
        {"Rule book", &HelpScreen::OpenRuleBook},
        {"How to play", &HelpScreen::OpenHowToPlay},
        {"Shop and extras", &HelpScreen::OpenShopAndExtras},
        {"Support", &HelpScreen::OpenSupport},
        {"Terms of use", &HelpScreen::OpenTermsOfUse},
        {"Privacy policy", &HelpScreen::OpenPrivacyPolicy},
        {"About", &HelpScreen::OpenAbout},
    };
    // The seven entries stand at 420, 310, 200 and so on down to -240. Each is 80 high, so steps
    // of 110 leave 30 between them; an eighth would land at -350.
    float y = 420;
    for (const auto& [caption, operation] : entries) {
        // The caption serves as the object's name and as its text, so two entries with the same
        // caption would also share a name.
        TextButton(caption, go, caption, {0, y}, Call(screen, operation), {480, 80});
        y -= 110;
    }
    go->SetActive(true);
}

// A popup placed on the screen by hand, built from the framework's template data.
toolkit::UIPopup* ScenePopup(const char* name, engine::GameObject* parent, engine::Vector2 size,
                             std::vector<toolkit::PopupTemplate::Label> labels,
                             std::vector<toolkit::PopupTemplate::ButtonData> buttons) {
    toolkit::PopupTemplate data;
    data.name = name;
    data.size = size;
    // The order of both lists is kept as the popup's numbering: callers fetch labels by index and
    // give the callbacks in the order of the buttons.
    data.labels = std::move(labels);
    data.buttons = std::move(buttons);
    // A tap outside the card closes the popup, besides its own buttons.
    data.hideOnClickOverlay = true;
    engine::GameObject* root = data.Build(parent);
    // Over the navigation bar too, as the popups of the popup queue are.
    auto* canvas = root->GetComponent<toolkit::Canvas>();
    // A canvas inside another one follows its parent's order unless it overrides sorting, so
    // without this line the order set next would have no effect.
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(kScenePopupSortingOrder);
    return root->GetComponent<toolkit::UIPopup>();
}

// For an input the given text becomes the hint and the field itself starts empty: "New password"
// with input set gives an empty text, that placeholder and size 32. Without input the text is
// shown as it is, at size 36.
toolkit::PopupTemplate::Label PopupLabel(const char* name, const char* text, bool input = false) {
    toolkit::PopupTemplate::Label label;
    label.name = name;
    label.text = input ? "" : text;
    label.placeholder = input ? text : "";
    label.inputField = input;
    label.fontSize = input ? 32 : 36;
    return label;
}

// With closes set, the button shuts the popup by itself. The buttons that start an operation pass
// false, so the popup stays up while the screen decides what happens.
toolkit::PopupTemplate::ButtonData PopupButton(const char* name, const char* label, bool closes,
                                               engine::Color colour) {
    toolkit::PopupTemplate::ButtonData button;
    button.name = name;
    button.label = label;
    button.closes = closes;
    button.color = colour;
    return button;
}

void BuildProfileScreen(engine::GameObject* screens) {
    engine::GameObject* go = AccountScreenObject("ProfileScreen", screens);
    auto* screen = go->AddComponent<ProfileScreen>();
    screen->IsConcurrentWithScreens = false;
    screen->IsConcurrentWithNavigationMenu = true;
    screen->IsConcurrentWithNotificationsPopups = true;
    Caption("Title", go, "Profile", {400, 70}, {0, 590}, 44);

    engine::GameObject* picture = Centered("Picture", go, {160, 160}, {0, 460})->gameObject();
    // The avatar fills the 160 by 160 square, and the "+" created after it is a later sibling, so
    // it draws over the picture.
    screen->_avatarRawImage =
        Stretched("Avatar", picture)->gameObject()->AddComponent<toolkit::RawImage>();
    screen->_changeAvatarImage =
        Caption("ChangeAvatar", picture, "+", {160, 160}, {0, 0}, 80)->gameObject();
    // The box sits on the parent, so it draws behind the avatar and the "+" although it is added
    // after them. It also gives the button an area to be tapped.
    auto* pictureBox = picture->AddComponent<toolkit::Image>();
    pictureBox->set_color({1, 1, 1, 0.1f});
    theme::Round(pictureBox, theme::corner::kMedium);
    picture->AddComponent<toolkit::UIButton>()->OnClick +=
        Call(screen, &ProfileScreen::ChangeAvatar);

    // Each field says what it holds above it.
    struct FieldCaption {
        const char* name;
        const char* text;
        float y;
    };
    // Each caption lies 57 above the centre of its field below: 352 over 295, 242 over 185 and 132
    // over 75. Move a field and its caption together.
    const FieldCaption captions[] = {{"UsernameCaption", "User name", 352},
                                     {"EmailCaption", "E-mail address", 242},
                                     {"NameCaption", "Name", 132}};
    for (const FieldCaption& caption : captions)
        Label(caption.name, go, {560, 30}, {0, caption.y}, caption.text, 22,
              toolkit::TextAnchor::MiddleLeft);
    screen->_usernameInput = TextField("Username", go, "User name", 295);
    screen->_emailInput = TextField("Email", go, "E-mail address", 185);
    screen->_nameInput = TextField("Name", go, "Name", 75);

    engine::GameObject* country = Centered("Country", go, {560, 80}, {0, -35})->gameObject();
    auto* item = country->AddComponent<CountryUIItem>();
    // One image serves as the row's background and as the item's selection background. It also
    // takes the touches, so a tap anywhere on the 560 by 80 row asks to change the country.
    item->_selectedBg = country->AddComponent<toolkit::Image>();
    theme::Round(item->_selectedBg.get(), theme::corner::kSmall);
    // The flag spans -260 to -200 and the name -160 to 260, both within the row's half width of
    // 280.
    item->_iconImage = Centered("Flag", country, {60, 40}, {-230, 0})
                           ->gameObject()
                           ->AddComponent<toolkit::Image>();
    item->_countryLabel = Caption("CountryName", country, "", {420, 70}, {50, 0}, 32);
    country->AddComponent<toolkit::UIButton>()->OnClick +=
        Call(screen, &ProfileScreen::ChangeCountry);
    screen->_countryUiItem = item;

    TextButton("ChangePassword", go, "Change password", {-160, -150},
               Call(screen, &ProfileScreen::ShowChangePasswordDialog));
    TextButton("DeleteAccount", go, "Delete account", {160, -150},
               Call(screen, &ProfileScreen::ShowDeleteUserPopup));
    TextButton("Suggestion", go, "Suggest a feature", {0, -250},
               Call(screen, &ProfileScreen::OpenSuggestion));
    BackButton(go);

    // The labels are numbered from zero in this order: title 0, new password 1, repeated password
    // 2, message 3. The lines below depend on these numbers, so a label inserted in between shifts
    // them.
    toolkit::UIPopup* password = ScenePopup(
        ProfileScreen::CHANGE_PASSWORD_POPUP, go, {640, 500},
        {PopupLabel("Title", "Change password"), PopupLabel("NewPassword", "New password", true),
         PopupLabel("RepeatPassword", "Repeat password", true), PopupLabel("Message", "")},
        {PopupButton("cancel", "Cancel", true, kQuietButton),
         PopupButton("change", "Change", false, kConfirmButton)});
    // Only labels 1 and 2 were made as inputs and carry an InputField. The loop adds them in
    // order, so the screen's list holds the new password first and the repeated one second.
    for (std::size_t index : {1u, 2u}) {
        engine::GameObject* field = password->GetLabel(index);
        // On the popup's white card a white box would not show where to type.
        field->GetComponent<toolkit::Image>()->set_color(kFieldBox);
        field->GetComponent<toolkit::InputField>()->set_contentType(
            toolkit::InputField::ContentType::Password);
        screen->_newPasswordInputFields.emplace_back(field->GetComponent<toolkit::InputField>());
    }
    // The message starts empty and takes no input; the screen keeps its text so that it can write
    // there while the popup stays open.
    screen->_passwordPopupMessageField = password->GetLabelText(3);
    // Callbacks pair with the buttons by position. Cancel gets an empty one because it only closes
    // the popup; "change" runs the check.
    password->SetButtonsCallbacks({{}, Call(screen, &ProfileScreen::CheckNewPassword)});
    screen->_passwordPopup = password;

    toolkit::UIPopup* deletion = ScenePopup(
        ProfileScreen::DELETE_USER_POPUP, go, {640, 560},
        {PopupLabel("Title", "Delete account"),
         PopupLabel("Message", "Your account and all your games will be deleted.")},
        {PopupButton("cancel", "Cancel", true, kQuietButton),
         PopupButton("confirm", "Delete", false, kDangerButton)});
    // The same pairing as in the password popup: nothing for Cancel, the deletion for "confirm",
    // which does not close the popup by itself.
    deletion->SetButtonsCallbacks({{}, Call(screen, &ProfileScreen::ConfirmDeleteUser)});
    // The item is placed inside the popup's container, not on the screen, so it shows and hides
    // with the popup and appears on its card.
    engine::GameObject* user =
        Centered("UserItem", deletion->container()->gameObject(), {300, 140}, {0, 60})
            ->gameObject();
    auto* userItem = user->AddComponent<UserUIItem>();
    // The picture spans -140 to -40 and the name -30 to 150, which just fits the item's half width
    // of 150. The call also sets the item's default avatar.
    AvatarPicture(userItem, user, {100, 100}, {-90, 0});
    userItem->nameLabel = Caption("Name", user, "", {180, 50}, {60, 0}, 30);
    // The popup's card is white, so the name needs dark ink to be readable.
    userItem->nameLabel->set_color(kPopupInk);
    statistics_layout::EndInEllipsis(userItem);
    screen->_deletePopupUserUiItem = userItem;
    screen->_deleteUserPopup = deletion;
    // The popups are built and linked by now, so the screen wakes with both of them in its fields.
    go->SetActive(true);
}

}  // namespace

// The three screens become siblings under the same parent, in this order; none of the builders
// uses what another has made.
void BuildSettingsScreens(engine::GameObject* screens) {
    BuildSettingsScreen(screens);
    BuildHelpScreen(screens);
    BuildProfileScreen(screens);
}
