#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "toolkit/UIPopup.h"

// How the push-message handlers and the account screens open their popups:
// a fresh popup from the kind's template, its script, the analytics names of
// the popup and its buttons, the button actions in button order, and the
// one-button notices.
class MessagePopup {
public:
    using Action = std::function<void()>;

    // The template's popup script. A template without one (or a template that
    // is missing) is a fault of the scene: it throws, and the caller's error
    // guard drops the message.
    template <typename Script>
    static Script* Take(const std::string& templateName) {
        toolkit::UIPopup* popup = TakePopup(templateName);
        auto* script = popup->gameObject()->GetComponentInChildren<Script>(true);
        if (script == nullptr) {
            engine::Object::Destroy(popup->gameObject());
            throw std::runtime_error("The popup template \"" + templateName +
                                     "\" carries no popup script of its kind");
        }
        return script;
    }
    static toolkit::UIPopup* TakePopup(const std::string& templateName);

    // Names the popup after the current screen and the template, then its
    // buttons in order, so that every tap reports "<popup>:<button>".
    static void NameForAnalytics(toolkit::UIPopup* popup, const std::string& templateName,
                                 const std::vector<std::string>& buttonNames);
    // The buttons' actions, in order; only they close the popup, not the back key.
    static void SetActions(toolkit::UIPopup* popup, const std::vector<Action>& actions);
    // "OneOptionNoSubtitleShortPopup" with the title, the text and one "Ok"
    // without action, closed by its button or a tap on its overlay; shown at once.
    static void ShowNotice(const std::string& title, const std::string& text);
    // The same on a popup template of the caller's, with its one button so labelled.
    static void ShowNotice(const std::string& title, const std::string& text,
                           const std::string& templateName, const std::string& button);
    // Hides a popup that is still there, with its animation.
    static void Hide(const engine::Ref<toolkit::UIPopup>& popup);
};
