/*
 * Supplies the common pieces from which account screens are put together: the screen object,
 * captioned buttons, a back button and text fields. Each function creates its object under the
 * given parent and returns a pointer for further wiring. BackButton is built on TextButton, so
 * both attach their action in the same way. A screen object comes back inactive, and the caller
 * has to activate it after adding and wiring its contents.
 */
#include "AccountsLayout.h"

#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TextAnchor.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"

namespace {
constexpr float kFadeSeconds = 0.25f;
constexpr float kFieldFontSize = 30;
constexpr float kFieldPadding = 14;
}  // namespace

engine::GameObject* AccountScreenObject(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(theme::colour::kBackground);
    toolkit::UIView* view = FadingView(go, "Screens", name, false, kFadeSeconds);
    // Once the caller activates the object, the view still begins hidden, so waking a screen does
    // not show it.
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    return go;
}

toolkit::UIButton* TextButton(const char* name, engine::GameObject* parent,
                              const std::string& caption, engine::Vector2 position,
                              std::function<void()> action, engine::Vector2 size) {
    toolkit::UIButton* button = theme::ThemedButton(name, parent, size, position, caption,
                                                    theme::ButtonStyle::Secondary, 26);
    button->OnClick += std::move(action);
    return button;
}

toolkit::UIButton* BackButton(engine::GameObject* screen) {
    toolkit::UIButton* back = TextButton("Back", screen, "Back", {-270, 590},
                                         [] {
                                             // The manager is looked up at the moment of the tap,
                                             // so the button may be built before it exists;
                                             // without a manager the tap does nothing.
                                             if (GlobalUIManager* screens = GlobalUIManager::Instance())
                                                 screens->ShowPreviousScreen();
                                         },
                                         {150, 70});
    // TextButton has already applied the Secondary style; this replaces it.
    theme::StyleButton(back, theme::ButtonStyle::Quiet);
    return back;
}

toolkit::InputField* TextField(const char* name, engine::GameObject* parent,
                               const std::string& placeholder, float y, bool password) {
    engine::GameObject* go = Centered(name, parent, {560, 70}, {0, y})->gameObject();
    // A white box with rounded corners: plainly a place to type.
    theme::Round(go->AddComponent<toolkit::Image>(), theme::corner::kSmall);
    auto* field = go->AddComponent<toolkit::InputField>();
    // Text and placeholder sit inside the box, centred on its height.
    auto inset = [go](const char* part) {
        toolkit::RectTransform* rt = Stretched(part, go);
        // Padding applies at both ends: a box 560 wide leaves 532 for the text.
        rt->set_offsetMin({kFieldPadding, 0});
        rt->set_offsetMax({-kFieldPadding, 0});
        auto* text = rt->gameObject()->AddComponent<toolkit::Text>();
        text->set_fontSize(kFieldFontSize);
        text->set_alignment(toolkit::TextAnchor::MiddleLeft);
        // Touches pass through to the box, so tapping on the text still reaches the field.
        text->set_raycastTarget(false);
        // One line: a text longer than the box ends in an ellipsis.
        text->set_enableWordWrapping(false);
        text->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
        return text;
    };
    auto* shown = inset("Text");
    shown->set_color({0, 0, 0, 1});
    auto* hint = inset("Placeholder");
    hint->set_text(placeholder);
    hint->set_color({0.5f, 0.5f, 0.5f, 1});
    // The field has to be told which of the two texts shows the input and which the hint; both are
    // plain Text objects.
    field->set_textComponent(shown);
    field->set_placeholder(hint);
    if (password)
        field->set_contentType(toolkit::InputField::ContentType::Password);
    return field;
}
