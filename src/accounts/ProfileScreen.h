#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/ServerResponse.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "ui/UIScreen.h"

class CountryData;
class CountryUIItem;
class UserUIItem;
namespace toolkit {
class InputField;
class RawImage;
class Text;
class UIPopup;
}  // namespace toolkit

// The player's account editor: user name, e-mail address and display name
// (each saved on its own when its edit ends), password, picture, country and
// the deletion of the account. The player's record changes only once the
// server has accepted a change.
class ProfileScreen : public UIScreen {
public:
    static constexpr const char* USERNAME_KEY = "username";
    static constexpr const char* EMAIL_KEY = "email";
    static constexpr const char* NAME_KEY = "name";
    static constexpr const char* CHANGE_PASSWORD_POPUP = "ChangePasswordPopup";
    static constexpr const char* DELETE_USER_POPUP = "DeleteUserPopup";

    // Field events.
    void OnUsernameEdit(const std::string& newValue);
    void OnUsernameEndEdit(const std::string& newValue);
    void OnEmailEndEdit(const std::string& newValue);
    void OnNameEndEdit(const std::string& newValue);

    // Bound to controls.
    void ChangeAvatar();
    void ChangeCountry();
    void ShowChangePasswordDialog();
    void CheckNewPassword();
    void ShowDeleteUserPopup();
    void ConfirmDeleteUser();
    void OpenSuggestion();

    // Event handlers.
    void CountryChanged(std::shared_ptr<CountryData> country);
    void TextureUpdated(engine::TexturePtr texture);

    // The values the server last accepted, while the screen shows.
    const std::map<std::string, std::string>& cachedValues() const { return _cachedValues; }

    // Scene values.
    engine::Ref<toolkit::InputField> _usernameInput;
    engine::Ref<toolkit::InputField> _emailInput;
    engine::Ref<toolkit::InputField> _nameInput;
    engine::Ref<toolkit::RawImage> _avatarRawImage;
    engine::Ref<engine::GameObject> _changeAvatarImage;
    engine::Ref<CountryUIItem> _countryUiItem;
    engine::Ref<toolkit::UIPopup> _passwordPopup;
    std::vector<engine::Ref<toolkit::InputField>> _newPasswordInputFields;
    engine::Ref<toolkit::Text> _passwordPopupMessageField;
    engine::Ref<toolkit::UIPopup> _deleteUserPopup;
    engine::Ref<UserUIItem> _deletePopupUserUiItem;

protected:
    void Start() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    enum class Field { Username, Email, Name };

    void SubscribeFields();
    void Unsubscribe();
    void SendFieldChange(Field field, std::string text);
    void FieldChangeAnswered(Field field, const std::string& text, const ServerResponse& answer);
    void RevertField(Field field);
    void PasswordChangeAnswered(const std::string& password, const ServerResponse& answer);
    void DeleteUserAnswered(const ServerResponse& answer);
    void SendDesignEvent(const std::string& name) const;
    std::string PopupAnalyticsName(const char* popupName);

    std::map<std::string, std::string> _cachedValues;
};
