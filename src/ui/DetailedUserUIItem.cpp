/*
 * Adds the wallet counters and the change-avatar button to the user item. SetData binds the user
 * record first, then the player's currencies, whose event keeps the counters current. Dispose
 * releases both. Changing the avatar first makes sure of the storage permission, asking through a
 * popup if needed.
 */
#include "ui/DetailedUserUIItem.h"

#include "accounts/UserManager.h"
#include "core/SettingsManager.h"
#include "engine/Culture.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"

void DetailedUserUIItem::SetData(std::shared_ptr<UserFullData> data) {
    // Both data and its user must be non-null. The user is bound before player_ is set because
    // BaseUserUIItem::SetData calls the virtual Dispose, which resets player_ and would drop the
    // new player.
    UserUIItem::SetData(data->user);
    player_ = std::move(data);
    if (player_->Currencies())
        CurrenciesUpdated(player_->Currencies());
    else
        ShowCounters("0", "0", "0");
    // Wallet data may arrive after binding; this replaces the zeros then.
    player_->OnCurrenciesUpdate += engine::Delegate<std::shared_ptr<CurrenciesData>>::Bind(
        this, &DetailedUserUIItem::CurrenciesUpdated);
    // Set here as well, since binding a record without a texture does not call OnTextureReady.
    ShowChangeAvatarButton(player_->user->Texture() == nullptr);
}

void DetailedUserUIItem::CurrenciesUpdated(std::shared_ptr<CurrenciesData> data) {
    // A null update leaves the last counters standing.
    if (!data)
        return;
    ShowCounters(engine::Culture::FormatN0(data->coins),
                 engine::Culture::FormatN0(data->fifty_fifties),
                 engine::Culture::FormatN0(data->time_extensions));
}

void DetailedUserUIItem::OnTextureReady(engine::TexturePtr texture) {
    // Noted before the move, which leaves the pointer empty.
    const bool missing = texture == nullptr;
    UserUIItem::OnTextureReady(std::move(texture));
    ShowChangeAvatarButton(missing);
}

void DetailedUserUIItem::Dispose() {
    if (player_) {
        engine::Debug::Log("Remove OnCurrenciesUpdate listener");
        player_->OnCurrenciesUpdate -= engine::Delegate<std::shared_ptr<CurrenciesData>>::Bind(
            this, &DetailedUserUIItem::CurrenciesUpdated);
        // Letting go of the player makes a second Dispose skip the unsubscribing.
        player_.reset();
    }
    UserUIItem::Dispose();
    ShowCounters("", "", "");
}

void DetailedUserUIItem::ChangeAvatar() {
    if (SettingsManager::IsReadExternalStoragePermissionGranted()) {
        StartAvatarChange();
        return;
    }
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kPermissionPopupTemplate);
    if (popup == nullptr)
        return;
    popup->SetLabelsTexts(
        {"Require permission",
         "To add pictures from gallery we need your allowance to use Gallery."});
    popup->SetButtonsLabels({"Cancel", "Ok"});
    // Callbacks match the labels by position: Cancel does nothing, Ok asks for the permission.
    // They capture nothing and StartAvatarChange is static, so a late answer does not depend on
    // this item still existing.
    popup->SetButtonsCallbacks({[] {}, [] {
                                    SettingsManager::RequestReadExternalStoragePermission(
                                        [](bool granted) {
                                            if (granted)
                                                StartAvatarChange();
                                        });
                                }});
    popup->Show();
}

void DetailedUserUIItem::PopupCallback(int buttonIndex) {
    // Index 1 is the second button, the place Ok has in the permission popup.
    if (buttonIndex == 1)
        StartAvatarChange();
}

void DetailedUserUIItem::CoinsButtonHandler() {
    if (CoinsClickDelegate)
        CoinsClickDelegate(Data);
}

void DetailedUserUIItem::FiftyFiftiesButtonHandler() {
    if (FiftyFiftiesClickDelegate)
        FiftyFiftiesClickDelegate(Data);
}

void DetailedUserUIItem::TimeExpansionButtonHandler() {
    if (TimeExpansionClickDelegate)
        TimeExpansionClickDelegate(Data);
}

void DetailedUserUIItem::ShowCounters(const std::string& coins, const std::string& fiftyFifties,
                                      const std::string& timeExtensions) {
    if (coinsLabel)
        coinsLabel->set_text(coins);
    if (fiftyFiftiesLabel)
        fiftyFiftiesLabel->set_text(fiftyFifties);
    if (timeExtensionsLabel)
        timeExtensionsLabel->set_text(timeExtensions);
}

void DetailedUserUIItem::ShowChangeAvatarButton(bool show) {
    if (changeAvatarButton)
        changeAvatarButton->SetActive(show);
}

void DetailedUserUIItem::StartAvatarChange() {
    if (UserManager* users = UserManager::Instance())
        users->ChangeAvatarImage();
}
