/*
 * Filters what is typed into a username field before passing it on as a search. Each edit goes
 * through OnInputEdit, which lowers the case and updates the prefix and the button; a click on the
 * button runs Search, which either shows a notice or raises OnSearchClick with the name.
 */
#include "ui/SearchController.h"

#include "accounts/UserManager.h"
#include "core/Helper.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "toolkit/UIPopup.h"

namespace {
// False while the player's data or user is not there, so the search is then not held back.
bool IsOwnUserName(const std::string& name) {
    const auto& player = UserManager::PlayerData();
    return player && player->user && player->user->username == name;
}
}  // namespace

void SearchController::Start() {
    if (inputField) {
        const auto edit =
            engine::Delegate<const std::string&>::Bind(this, &SearchController::OnInputEdit);
        inputField->onEndEdit += edit;
        inputField->onValueChanged += edit;
    }
    if (searchButton)
        searchButton->onClick += engine::Delegate<>::Bind(this, &SearchController::Search);
    // Hidden at once first; ControlSearchButton then brings the button back if the field already
    // holds text.
    if (searchButtonView)
        searchButtonView->Hide(true);
    ControlSearchButton();
}

void SearchController::OnDestroy() {
    if (inputField) {
        const auto edit =
            engine::Delegate<const std::string&>::Bind(this, &SearchController::OnInputEdit);
        inputField->onEndEdit -= edit;
        inputField->onValueChanged -= edit;
    }
    if (searchButton)
        searchButton->onClick -= engine::Delegate<>::Bind(this, &SearchController::Search);
}

void SearchController::OnEnable() {
    if (prefix)
        prefix->SetActive(false);
}

void SearchController::ControlSearchButton() {
    if (!searchButtonView || !inputField)
        return;
    if (inputField->text().empty())
        searchButtonView->Hide(false);
    else
        searchButtonView->Show(false);
}

void SearchController::OnInputEdit(const std::string& str) {
    // Written back without notifying, since this method itself listens to onValueChanged and would
    // otherwise be called again by its own change. "Anna" becomes "anna".
    if (!str.empty() && inputField)
        inputField->SetTextWithoutNotify(engine::Culture::ToLower(str));
    if (prefix)
        prefix->SetActive(!str.empty());
    ControlSearchButton();
}

void SearchController::Search() {
    if (!inputField || inputField->text().empty())
        return;
    const std::string name = inputField->text();
    // The format is checked before the own-name test, so a malformed name gets only the first
    // notice.
    if (!Helper::IsUserNameAllowed(name)) {
        ShowNotice(kWrongUserNameNotice);
        return;
    }
    if (IsOwnUserName(name)) {
        ShowNotice(kOwnUserNameNotice);
        return;
    }
    OnSearchClick.Invoke(name);
}

void SearchController::ResetInput() {
    if (inputField)
        inputField->set_text("");
    ControlSearchButton();
}

void SearchController::ShowNotice(const std::string& message) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNoticeTemplate);
    if (popup == nullptr)
        return;
    // Either a tap on the overlay or the single button closes the notice.
    popup->set_hideOnClickOverlay(true);
    popup->set_hideOnAnyButton(true);
    popup->SetLabelsTexts({kNoticeTitle, message});
    popup->SetButtonsLabels({kNoticeButton});
    popup->Show();
}
