#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "support/TestWorld.h"
#include "toolkit/UIPopup.h"

class UIScreen;

namespace testsupport {

// Thrown when a road cannot go on; the failure itself is already reported.
class RoadStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Plays the assembled app as a person would: it finds controls by the caption
// they show or by their object name, taps them through the event system's
// raycast and types into fields, and waits on conditions (never on a time).
//
// Meanwhile it watches for what a player must never meet and fails the road
// on it: an error or exception line in the engine log, a screen asked for that
// the app does not have, an error popup the road did not announce, and a busy
// overlay that stays up when the road wants to go on. With SCRIPTED_TRACE set
// it prints what it sees before every tap; SCRIPTED_SHOTS keeps snapshots.
class ScriptedPlayer {
public:
    // Virtual seconds a step may wait for what it needs.
    static constexpr double kPatience = 90;

    explicit ScriptedPlayer(TestWorld& world);
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Call once the scene is built (again after a restart of the world): the
    // screen manager then reports requests for screens the app lacks, which
    // the player counts as faults.
    void WatchScene();

    // ---- acting -------------------------------------------------------------
    // Waits until the app is settled and a visible, interactable control with
    // this caption or object name is there, then taps it.
    void Tap(std::string_view captionOrName, double patience = kPatience);
    // The same, among the controls under the object of this name only.
    void TapIn(std::string_view scopeName, std::string_view captionOrName,
               double patience = kPatience);
    // Taps the input field of this object name or placeholder, replaces its
    // text and ends the edit (Done on a phone's keyboard).
    void Type(std::string_view fieldNameOrPlaceholder, std::string_view text,
              double patience = kPatience);
    // As Tap and Type, but a player whose app has moved on (giveUp holds)
    // before the control is there lets it be: false then.
    bool TapUnless(std::string_view captionOrName, const std::function<bool()>& giveUp);
    bool TypeUnless(std::string_view fieldNameOrPlaceholder, std::string_view text,
                    const std::function<bool()>& giveUp);
    // Drags from the centre of the screen by (dx, dy) pixels, as a swipe.
    void Swipe(float dx, float dy);
    // The phone's back key (Escape in the window), once the app has settled.
    void PressBack();

    // ---- waiting ------------------------------------------------------------
    // Steps frames until the condition holds; fails the road after patience.
    void WaitUntil(std::string_view what, const std::function<bool()>& condition,
                   double patience = kPatience);
    // Until the screen manager's current screen is of this type and has shown.
    template <typename Screen>
    Screen* WaitForScreen(double patience = kPatience) {
        return static_cast<Screen*>(WaitForScreen(typeid(Screen), patience));
    }
    UIScreen* WaitForScreen(const std::type_info& type, double patience = kPatience);
    // Until a popup whose labels or buttons read this text (or of this
    // template) is shown and settled.
    toolkit::UIPopup* WaitForPopup(std::string_view textOrTemplate, double patience = kPatience);
    // Until a visible label reads this text (whole, or containing it).
    void WaitForCaption(std::string_view text, double patience = kPatience);
    // Until nothing moves: no busy overlay, no screen change, no popup showing
    // or hiding, input allowed.
    void Settle(double patience = kPatience);
    // Frames for this long (virtual seconds), still watching.
    void Idle(double seconds);

    // ---- looking ------------------------------------------------------------
    bool Sees(std::string_view captionOrName);
    bool SeesCaption(std::string_view text);
    // What the control of this caption or name reads (folded: lower case,
    // white space single); empty when no such control is in reach.
    std::vector<std::string> CaptionsOf(std::string_view captionOrName);
    // Folded as the player compares captions.
    static std::string Folded(std::string_view text);
    bool SeesPopup(std::string_view textOrTemplate);
    // What the readable label of this object name under the object scopeName
    // shows (its plain text), or "" when none is readable. A scope "A/B" is an
    // object B under an object A.
    std::string ReadLabel(std::string_view scopeName, std::string_view labelName);
    UIScreen* CurrentScreen() const;
    // What is on screen, for failure messages.
    std::string Describe();
    // With SCRIPTED_SHOTS naming a folder, draws the screen to <folder>/<name>.png.
    void Snapshot(std::string_view name);

    // ---- expectations -------------------------------------------------------
    // The next error popup of this analytics name ("internal_error_popup",
    // "api_error_popup", "connection_error_popup", "maintenance_popup") is part
    // of the road.
    void ExpectErrorPopup(std::string analyticsName);
    // Against a server that fails now and then: every error popup is part of
    // the road, and whenever one is up the player takes its way on ("Try
    // again" where it offers one, else its "Ok" or "Go back"), then goes on
    // with what it was waiting for. The error lines the app logs about
    // failed or unreadable answers are no faults either; exceptions that
    // escaped a hook or a routine still are.
    void TakeRetryChoices();
    // A standing order, as a player who knows the app: whenever a popup that
    // reads this text (or is of this template) is up while the player waits,
    // tap this choice on it, then run then (when given).
    void Whenever(std::string popupTextOrTemplate, std::string choice,
                  std::function<void()> then = {});
    // The error popups met and answered so far, by analytics name and choice.
    const std::vector<std::string>& retriesTaken() const { return retriesTaken_; }
    // Popups answered while waiting, by standing order or as error popups.
    int popupsAnswered() const { return popupsAnswered_; }
    // Reports the faults seen so far and stops the road when there are any.
    void CheckHealthy();
    const std::vector<std::string>& faults() const { return faults_; }

    // One frame of the road.
    void Frame();
    // Fails the road with what is on screen.
    [[noreturn]] void Stop(const std::string& why);

private:
    struct Control;
    std::vector<Control> VisibleControls(engine::GameObject* scope = nullptr);
    Control* FindControl(std::vector<Control>& controls, std::string_view captionOrName);
    // False, without a tap, once giveUp (when given) holds before the control is there.
    bool TapControl(std::string_view scopeName, std::string_view captionOrName, double patience,
                    const std::function<bool()>& giveUp = {});
    bool IsSettled() const;
    bool ClockWaitsForTheServer();
    void TypeIntoFocusedField(std::string_view fieldNameOrPlaceholder, std::string_view text);
    bool BusyOverlayUp() const;
    toolkit::UIPopup* FindPopup(std::string_view textOrTemplate) const;
    // Answers a popup that is up by a standing order, or an error popup when
    // retry choices are taken; true when it tapped a choice.
    bool AnswerStandingPopup();
    bool TapChoiceOn(toolkit::UIPopup* popup, std::string_view choice, std::string_view why);

    void OnLog(const std::string& text, const std::string& stack, engine::LogType type);
    void OnPopup(toolkit::UIPopup* popup, toolkit::UIPopup::Action action);

    TestWorld& world_;
    std::vector<std::string> faults_;
    std::vector<std::string> expectedErrorPopups_;
    std::vector<std::string> recentLog_;
    bool takeRetryChoices_ = false;
    std::vector<std::string> retriesTaken_;
    struct StandingOrder {
        std::string popup;
        std::string choice;
        std::function<void()> then;
    };
    std::vector<StandingOrder> standingOrders_;
    int popupsAnswered_ = 0;
    // Since when the clock has stood waiting for the server's answers.
    std::optional<std::chrono::steady_clock::time_point> clockStoodSince_;
    static constexpr int kMaxRealSecondsClockStands = 30;
};

}  // namespace testsupport
