#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "toolkit/Button.h"
#include "toolkit/InputField.h"
#include "toolkit/UIView.h"

// The username search field of the opponent pickers: keeps the typed name in
// lower case, shows the search button while there is text, and refuses
// malformed names and the player's own before announcing a search.
class SearchController : public engine::Component {
public:
    static constexpr const char* kNoticeTemplate = "OneOptionNoSubtitleShortPopup";
    static constexpr const char* kNoticeTitle = "Notice";
    static constexpr const char* kNoticeButton = "Ok";
    static constexpr const char* kWrongUserNameNotice =
        "You did not input a correct username. You'll need to input a username of at least 6 "
        "characters. Do not include the @ in front of the username";
    static constexpr const char* kOwnUserNameNotice =
        "You can't challenge yourself! :)\nPlease input correct username\nand start a challenge!";

    // The searched username.
    engine::Event<const std::string&> OnSearchClick;

    void ControlSearchButton();
    void OnInputEdit(const std::string& str);
    void Search();
    void ResetInput();

    // Scene values.
    engine::Ref<engine::GameObject> prefix;
    engine::Ref<toolkit::UIView> searchButtonView;
    engine::Ref<toolkit::Button> searchButton;
    engine::Ref<toolkit::InputField> inputField;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static void ShowNotice(const std::string& message);
};
