/*
 * Lets the player edit username, email, name, password, country and picture, and delete the
 * account. A text field is checked when editing ends; a valid change goes to the server behind a
 * busy overlay, and the answer either updates the player data or puts the old text back.
 * _cachedValues holds the last accepted texts: it is filled on each show, compared on each edit,
 * used for every revert and cleared on hide. Server callbacks hold a checked reference to the
 * screen, because answers can arrive after it is gone. Timeouts offer a retry of the same step.
 */
#include "accounts/ProfileScreen.h"

#include <nlohmann/json.hpp>

#include "accounts/BusyOverlay.h"
#include "accounts/CountriesManager.h"
#include "accounts/CountryScreen.h"
#include "accounts/CountryUIItem.h"
#include "accounts/MessagePopup.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/Constants.h"
#include "core/Helper.h"
#include "core/SettingsManager.h"
#include "core/StringExtension.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/NativeDialogs.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/Debug.h"
#include "toolkit/InputField.h"
#include "toolkit/RawImage.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UserUIItem.h"

namespace {

using Result = ServerResponse::ServerResult;

constexpr const char* kPermissionTemplate = "TwoOptionsRedButtonPopup";
// Both bounds are inclusive: lengths 6 and 48 are accepted, 5 and 49 refused.
constexpr std::size_t kPasswordMin = 6;
constexpr std::size_t kPasswordMax = 48;

// Null when there is no player data, so every caller has to check the result.
std::shared_ptr<UserData> Player() {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player ? player->user : nullptr;
}

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

void ShowServerError(const ServerResponse& answer) {
    if (GlobalUIManager* screens = Screens())
        screens->ShowApiErrorNotification(answer.ResponseApiData, {});
}

// "Quit" ends the application, "Try again" runs the given callback. Without a UI manager neither
// is offered and the retry is dropped.
void ShowConnectionError(std::function<void()> retry) {
    if (GlobalUIManager* screens = Screens())
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, std::move(retry));
}

void LogRefusal(const char* what, const ServerResponse& answer) {
    engine::Debug::LogError(std::string(what) +
                            " API response data: " + answer.ResponseApiData.ToString() +
                            ", data: " + answer.Data.value_or(""));
}

// Each space-separated word in the culture's title case, joined again by
// single spaces (so runs of spaces are kept).
std::string TitleCased(const std::string& text) {
    std::string joined;
    std::size_t start = 0;
    while (true) {
        // For "anna  lee" with two spaces, the words found are "anna", an empty one and "lee".
        // Each space found is added back, which gives "Anna  Lee".
        const std::size_t end = text.find(' ', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        joined += StringExtension::ToTitleCase(std::string_view(text).substr(start, stop - start));
        if (end == std::string::npos)
            return joined;
        joined += ' ';
        start = end + 1;
    }
}

}  // namespace

// ---- Life cycle ----

std::string ProfileScreen::PopupAnalyticsName(const char* popupName) {
    // Joins the screen's analytics name and the popup's name, split by underscores, with a colon.
    // Callers append a further step such as ":change" or ":confirm".
    return GetAnalyticsName() + ":" + StringExtension::ToSplitByUnderscore(popupName);
}

void ProfileScreen::Start() {
    UIScreen::Start();
    for (const engine::Ref<toolkit::UIPopup>& popup : {_passwordPopup, _deleteUserPopup}) {
        if (!popup)
            continue;
        // The popup's object is activated before it is hidden at once, so it is active for later
        // Show calls even if the scene had it switched off.
        popup->gameObject()->SetActive(true);
        popup->Hide(true);
    }
    if (_passwordPopup)
        _passwordPopup->set_analyticsName(PopupAnalyticsName(CHANGE_PASSWORD_POPUP));
    if (_deleteUserPopup)
        _deleteUserPopup->set_analyticsName(PopupAnalyticsName(DELETE_USER_POPUP));
    SubscribeFields();
}

// Called once from Start, so these handlers stay for the life of the screen, unlike the picture
// and country events, which are attached on each show. Only the username also reacts to every
// keystroke.
void ProfileScreen::SubscribeFields() {
    using Handler = engine::Delegate<const std::string&>;
    if (_usernameInput) {
        _usernameInput->onValueChanged += Handler::Bind(this, &ProfileScreen::OnUsernameEdit);
        _usernameInput->onEndEdit += Handler::Bind(this, &ProfileScreen::OnUsernameEndEdit);
    }
    if (_emailInput)
        _emailInput->onEndEdit += Handler::Bind(this, &ProfileScreen::OnEmailEndEdit);
    if (_nameInput)
        _nameInput->onEndEdit += Handler::Bind(this, &ProfileScreen::OnNameEndEdit);
}

void ProfileScreen::ShowStarted() {
    UIScreen::ShowStarted();
    if (_countryUiItem)
        _countryUiItem->SetData(CountriesManager::ActiveCountryData());
    // The placeholder takes the picture's place until TextureUpdated swaps the two, so an old or
    // empty avatar is not shown meanwhile.
    if (_avatarRawImage)
        _avatarRawImage->gameObject()->SetActive(false);
    if (_changeAvatarImage)
        _changeAvatarImage->SetActive(true);
    std::shared_ptr<UserData> player = Player();
    // Without a player only the country and the placeholder are set; no fields are filled and no
    // events attached.
    if (!player)
        return;
    if (_deletePopupUserUiItem)
        _deletePopupUserUiItem->SetData(player);
    const std::pair<engine::Ref<toolkit::InputField>, std::pair<const char*, std::string>>
        fields[] = {{_usernameInput, {USERNAME_KEY, player->username}},
                    {_emailInput, {EMAIL_KEY, player->email}},
                    {_nameInput, {NAME_KEY, player->name}}};
    // Text is set without notifying, so filling the form does not trigger the edit handlers. The
    // cache is filled even for an input the scene lacks, which keeps all three keys present.
    for (const auto& [input, entry] : fields) {
        if (input)
            input->SetTextWithoutNotify(entry.second);
        _cachedValues[entry.first] = entry.second;
    }
    // Clears handlers left from an earlier show, so a second show without a hide in between does
    // not attach them twice.
    Unsubscribe();
    player->ImageData()->OnTextureReady +=
        engine::Delegate<engine::TexturePtr>::Bind(this, &ProfileScreen::TextureUpdated);
    // A picture still held from before this visit (for the settings screen
    // beneath, say) raises no new event when the deletion popup's item asks
    // for it above, so it is shown here rather than left as the placeholder.
    if (player->ImageData()->HasTexture())
        TextureUpdated(player->Texture());
    CountriesManager::OnCountryChange +=
        engine::Delegate<std::shared_ptr<CountryData>>::Bind(this, &ProfileScreen::CountryChanged);
}

void ProfileScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void ProfileScreen::HideStarted() {
    UIScreen::HideStarted();
    // The cache belongs to one visit; the next ShowStarted fills it from the player's current
    // data.
    _cachedValues.clear();
    Unsubscribe();
}

// Removes the handlers from whoever is the player now. It is harmless when nothing is attached,
// which is why ShowStarted can call it first.
void ProfileScreen::Unsubscribe() {
    if (std::shared_ptr<UserData> player = Player())
        player->ImageData()->OnTextureReady -=
            engine::Delegate<engine::TexturePtr>::Bind(this, &ProfileScreen::TextureUpdated);
    CountriesManager::OnCountryChange -=
        engine::Delegate<std::shared_ptr<CountryData>>::Bind(this, &ProfileScreen::CountryChanged);
}

// The user item, avatar and country are released here and not in HideStarted, so they stay visible
// while the screen animates out.
void ProfileScreen::HideCompleted() {
    UIScreen::HideCompleted();
    if (_deletePopupUserUiItem)
        _deletePopupUserUiItem->Dispose();
    if (_avatarRawImage)
        _avatarRawImage->set_texture(nullptr);
    if (_countryUiItem)
        _countryUiItem->Dispose();
}

// Shows the picture and hides the placeholder. It runs from the texture event, and directly from
// ShowStarted when the picture is already loaded.
void ProfileScreen::TextureUpdated(engine::TexturePtr texture) {
    if (_avatarRawImage) {
        _avatarRawImage->set_texture(std::move(texture));
        _avatarRawImage->gameObject()->SetActive(true);
    }
    if (_changeAvatarImage)
        _changeAvatarImage->SetActive(false);
}

void ProfileScreen::CountryChanged(std::shared_ptr<CountryData> country) {
    if (_countryUiItem)
        _countryUiItem->SetData(std::move(country));
}

void ProfileScreen::ChangeCountry() {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<CountryScreen>(false);
}

// ---- Text fields ----

void ProfileScreen::OnUsernameEdit(const std::string& newValue) {
    // Lower-cases while the player types: "AnNa" becomes "anna". Setting the text without
    // notifying keeps this handler from calling itself again.
    if (!newValue.empty() && _usernameInput)
        _usernameInput->SetTextWithoutNotify(engine::Culture::ToLower(newValue));
}

void ProfileScreen::OnUsernameEndEdit(const std::string& newValue) {
    DebugLog("OnUsernameEndEdit! Old value: " + _cachedValues[USERNAME_KEY] +
             ", new value: " + newValue);
    // Leaving the field without a change sends nothing.
    if (newValue == _cachedValues[USERNAME_KEY])
        return;
    // A name that is not allowed is replaced by the last accepted one, with no request to the
    // server.
    if (!Helper::IsUserNameAllowed(newValue)) {
        RevertField(Field::Username);
        return;
    }
    SendFieldChange(Field::Username, newValue);
}

void ProfileScreen::OnEmailEndEdit(const std::string& newValue) {
    if (newValue == _cachedValues[EMAIL_KEY])
        return;
    // An empty or malformed address is dropped in favour of the cached one before any request is
    // made.
    if (newValue.empty() || !Helper::IsEmail(newValue)) {
        RevertField(Field::Email);
        return;
    }
    SendFieldChange(Field::Email, newValue);
}

void ProfileScreen::OnNameEndEdit(const std::string& endedText) {
    // A copy: the field's own text changes below when it shows the title case.
    const std::string newValue = endedText;
    if (newValue == _cachedValues[NAME_KEY])
        return;
    if (newValue.empty()) {
        RevertField(Field::Name);
        return;
    }
    // The field shows the title-cased name while the request carries the text as typed: "john
    // smith" is displayed as "John Smith" and sent as "john smith". FieldChangeAnswered applies
    // the same casing to the player data.
    const std::string titled = TitleCased(newValue);
    if (titled != newValue && _nameInput)
        _nameInput->SetTextWithoutNotify(titled);
    SendFieldChange(Field::Name, newValue);
}

namespace {
// The key serves twice: as the field's name in the server request and as its key in _cachedValues.
struct FieldFacts {
    const char* key;
    const char* busyText;
};
FieldFacts Facts(int field) {
    // Indexed by the numeric value of Field, so the order username, email, name must match that
    // enum and the inputs array in RevertField. The index is not range-checked.
    static const FieldFacts facts[] = {{ProfileScreen::USERNAME_KEY, "Changing username..."},
                                       {ProfileScreen::EMAIL_KEY, "Changing email..."},
                                       {ProfileScreen::NAME_KEY, "Changing name..."}};
    return facts[field];
}
}  // namespace

// Puts back the last accepted text, without notifying, so the revert is not taken for another
// edit.
void ProfileScreen::RevertField(Field field) {
    const engine::Ref<toolkit::InputField> inputs[] = {_usernameInput, _emailInput, _nameInput};
    const engine::Ref<toolkit::InputField>& input = inputs[static_cast<int>(field)];
    if (input)
        input->SetTextWithoutNotify(_cachedValues[Facts(static_cast<int>(field)).key]);
}

void ProfileScreen::SendFieldChange(Field field, std::string text) {
    const FieldFacts facts = Facts(static_cast<int>(field));
    BusyOverlay::Show(facts.busyText);
    engine::Ref<ProfileScreen> self(this);
    // The text is captured by value, so the answer is matched to what was sent and a retry sends
    // the same text, whatever the field shows by then.
    auto answered = [self, field, text](ServerResponse answer) {
        if (self)
            self->FieldChangeAnswered(field, text, answer);
    };
    ApiManager::RequestAccountModification({{facts.key, text}}, answered);
}

// Sorts the answer into three cases: a timeout offers a retry and leaves the typed text in place,
// success stores the new value, and anything else reverts the field and may explain why.
void ProfileScreen::FieldChangeAnswered(Field field, const std::string& text,
                                        const ServerResponse& answer) {
    BusyOverlay::Hide();
    const FieldFacts facts = Facts(static_cast<int>(field));
    if (answer.Result == Result::TimedOut) {
        engine::Ref<ProfileScreen> self(this);
        ShowConnectionError([self, field, text] {
            if (self)
                self->SendFieldChange(field, text);
        });
        return;
    }
    std::shared_ptr<UserData> player = Player();
    if (answer.Result == Result::Completed) {
        // The accepted text becomes the new baseline, so ending another edit with the same text
        // sends no second request.
        _cachedValues[facts.key] = text;
        if (player) {
            switch (field) {
                case Field::Username:
                    player->username = text;
                    break;
                case Field::Email:
                    player->email = text;
                    break;
                case Field::Name:
                    player->name = TitleCased(text);
                    break;
            }
            // Called after the new value is stored, so whoever reacts to the update reads the new
            // data.
            player->CallDataUpdate();
        }
        return;
    }
    RevertField(field);
    // For username and email, code 409 means the value is already taken and gets its own notice;
    // other codes end with the revert alone. Name refusals skip this block and are logged and
    // shown as server errors below.
    if (field != Field::Name && answer.Result == Result::NetworkError) {
        if (answer.ResponseApiData.Code == 409) {
            if (field == Field::Username)
                MessagePopup::ShowNotice("Wrong username!",
                                         "Either there is already a user with this username.");
            else
                MessagePopup::ShowNotice("Wrong email!",
                                         "Either there is already a user with this email.");
        }
        return;
    }
    LogRefusal("Couldn't modify user data.", answer);
    ShowServerError(answer);
}

// ---- Password ----

void ProfileScreen::ShowChangePasswordDialog() {
    // Holds back game popups while the dialog is in use; PasswordChangeAnswered allows them again
    // after a successful change.
    CanShowGamePopups = false;
    if (_passwordPopup)
        _passwordPopup->Show();
    // Emptied on each opening, so a password typed earlier does not reappear.
    for (const engine::Ref<toolkit::InputField>& field : _newPasswordInputFields)
        if (field)
            field->SetTextWithoutNotify("");
    SendDesignEvent(PopupAnalyticsName(CHANGE_PASSWORD_POPUP));
}

void ProfileScreen::CheckNewPassword() {
    // A missing input reads as empty text, so an incomplete scene ends in the "need to match"
    // message instead of a crash.
    auto entry = [this](std::size_t index) {
        return index < _newPasswordInputFields.size() && _newPasswordInputFields[index]
                   ? _newPasswordInputFields[index]->text()
                   : std::string();
    };
    const std::string password = entry(0);
    const std::string repeated = entry(1);
    auto refuse = [this](const char* text) {
        if (_passwordPopupMessageField)
            _passwordPopupMessageField->set_text(text);
    };
    // Matching is checked before length: "abc" and "abd" are told to match, while "abc" entered
    // twice is told it is too short.
    if (password.empty() || repeated.empty() || password != repeated)
        return refuse("Passwords need to match");
    if (password.size() < kPasswordMin)
        return refuse("Passwords must be at least 6 characters length");
    if (password.size() > kPasswordMax)
        return refuse("Passwords is too long. Please use up to 48 characters");
    BusyOverlay::Show("Changing password...");
    engine::Ref<ProfileScreen> self(this);
    // Keeps a copy of the password that was sent, because the stored credentials must get that one
    // even if the fields have changed since.
    auto answered = [self, password](ServerResponse answer) {
        if (self)
            self->PasswordChangeAnswered(password, answer);
    };
    ApiManager::RequestAccountModification({{"password", password}}, answered);
}

void ProfileScreen::PasswordChangeAnswered(const std::string& password,
                                           const ServerResponse& answer) {
    BusyOverlay::Hide();
    if (answer.Result == Result::TimedOut) {
        engine::Ref<ProfileScreen> self(this);
        // The retry goes back through CheckNewPassword, so it reads and validates the fields again
        // and sends what they hold at that moment.
        ShowConnectionError([self] {
            if (self)
                self->CheckNewPassword();
        });
        return;
    }
    if (answer.Result == Result::Completed) {
        DebugLog("Password successfully changed");
        device::Services::Get<device::NativeDialogs>().ShowToast("Password has been changed");
        // The saved sign-in data has to follow the new password; with the old one a later sign-in
        // from it would be refused.
        UserManager::UpdateEmailCredentials(password);
        if (_passwordPopup)
            _passwordPopup->Hide();
        CanShowGamePopups = true;
        SendDesignEvent(PopupAnalyticsName(CHANGE_PASSWORD_POPUP) + ":change");
        return;
    }
    // A refusal leaves the popup open, so the player can correct the password and submit again.
    if (answer.Result == Result::NetworkError) {
        LogRefusal("Couldn't change user password.", answer);
        ShowServerError(answer);
    }
}

// ---- Account deletion ----

void ProfileScreen::ShowDeleteUserPopup() {
    CanShowGamePopups = false;
    if (_deleteUserPopup)
        _deleteUserPopup->Show();
    SendDesignEvent(PopupAnalyticsName(DELETE_USER_POPUP));
}

void ProfileScreen::ConfirmDeleteUser() {
    UserManager* users = UserManager::Instance();
    // Returns before the overlay is shown, since no answer would come to hide it.
    if (users == nullptr)
        return;
    BusyOverlay::Show("Deleting...");
    engine::Ref<ProfileScreen> self(this);
    users->DeleteUser([self](ServerResponse answer) {
        if (self)
            self->DeleteUserAnswered(answer);
    });
}

void ProfileScreen::DeleteUserAnswered(const ServerResponse& answer) {
    BusyOverlay::Hide();
    // The popup closes whatever the answer is. A retry after a timeout calls ConfirmDeleteUser
    // directly and does not ask for confirmation again.
    if (_deleteUserPopup)
        _deleteUserPopup->Hide(true);
    if (answer.Result == Result::TimedOut) {
        engine::Ref<ProfileScreen> self(this);
        ShowConnectionError([self] {
            if (self)
                self->ConfirmDeleteUser();
        });
        return;
    }
    if (answer.Result == Result::Completed) {
        // The ":confirm" event is sent only once the server has completed the deletion, not when
        // the button is pressed.
        SendDesignEvent(PopupAnalyticsName(DELETE_USER_POPUP) + ":confirm");
        return;
    }
    // Every result other than a timeout or success is logged and shown, without the distinction by
    // code that the field changes make.
    LogRefusal("Couldn't delete user.", answer);
    ShowServerError(answer);
}

// ---- Picture and feedback ----

void ProfileScreen::ChangeAvatar() {
    // With gallery access the picker starts at once; without it a popup explains the need before
    // the system permission is requested.
    if (SettingsManager::IsReadExternalStoragePermissionGranted()) {
        if (UserManager* users = UserManager::Instance())
            users->ChangeAvatarImage();
        return;
    }
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kPermissionTemplate);
    if (popup == nullptr)
        return;
    popup->SetLabelsTexts({"Require permission",
                           "To add pictures from gallery we need your allowance to use Gallery."});
    popup->SetButtonsLabels({"Cancel", "Ok"});
    // The callbacks follow the button labels: the empty first one leaves "Cancel" without an
    // action, the second requests the permission for "Ok".
    UIPopupExtensions::SetButtonsCallbacks(
        popup, {{}, [] {
                    // The answer comes through a callback. A refusal ends quietly, and the user
                    // manager is looked up again at that time because it may have gone since the
                    // popup was shown.
                    SettingsManager::RequestReadExternalStoragePermission([](bool granted) {
                        if (!granted)
                            return;
                        if (UserManager* users = UserManager::Instance())
                            users->ChangeAvatarImage();
                    });
                }});
    popup->Show();
}

void ProfileScreen::OpenSuggestion() {
    device::Services::Get<device::UrlOpener>().OpenURL(Constants::SUGGESTION_URL());
}

void ProfileScreen::SendDesignEvent(const std::string& name) const {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(name);
}
