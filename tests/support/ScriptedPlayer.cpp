/*
 * Plays the app through its screen: it finds controls by the text on them, sends taps and keys to
 * the event system, and steps the world until what it waits for is there. The log and popup
 * handlers only collect faults; the next pass of WaitUntil or CheckHealthy raises them through
 * Stop, which fails the test and throws. WaitUntil is the loop under the waits for a condition,
 * and it also answers popups that have a standing order. Acting methods wait for a settled app,
 * act, run one frame and check for faults.
 */
#include "support/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "device/HttpClient.h"
#include "engine/Application.h"
#include "engine/World.h"
#include "localserver/AnswerGate.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/DrawOrder.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Graphic.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SceneSnapshot.h"
#include "toolkit/Selectable.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIScreen.h"

namespace testsupport {

namespace {

using LogHandler = engine::Delegate<const std::string&, const std::string&, engine::LogType>;
using PopupHandler = engine::Event<toolkit::UIPopup*, toolkit::UIPopup::Action>::Handler;

// A failing wait still gives other processes this much real time (or a third
// of its patience in seconds, when less), so that a slow machine does not fail
// a road that waits on a peer.
constexpr double kMinimumRealPatience = 30;
// Heavy conditions (raycasts over the whole scene) are checked every few frames.
constexpr int kFramesBetweenChecks = 3;
constexpr std::size_t kLogLinesKept = 40;

// As the popups report them (SetPopupAnalyticsName splits names by underscores).
const char* const kErrorPopupNames[] = {"connection_error_popup", "api_error_popup",
                                        "maintenance_popup", "internal_error_popup"};
// The way on from an error popup, best first: trying again, else going on.
const char* const kRetryChoices[] = {"Try again", "Retry", "Ok", "Go back"};

// The analytics name need only contain one of the known names, so a longer name built around it
// counts too.
bool IsErrorPopup(const toolkit::UIPopup* popup) {
    const std::string& name = popup->analyticsName();
    return std::any_of(std::begin(kErrorPopupNames), std::end(kErrorPopupNames),
                       [&name](const char* errorName) {
                           return name.find(errorName) != std::string::npos;
                       });
}

// Captions compare as a reader sees them: markup gone, white space folded,
// letter case ignored.
std::string Fold(std::string_view text) {
    std::string folded;
    // White space is only remembered here and written as one space when the next character comes.
    // "  Try  AGAIN " becomes "try again": nothing is written at the front because folded is still
    // empty, and nothing at the end because no character follows.
    bool space = false;
    for (const char c : text) {
        // The cast matters: a plain char may be negative for bytes above 127, which isspace and
        // tolower must not be given.
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !folded.empty();
            continue;
        }
        if (space)
            folded += ' ';
        space = false;
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

std::string Shown(const toolkit::Text* text) { return Fold(text->plainText()); }

// Some area has to overlap the screen; touching its edge is not enough. A box at x = -50 with
// width 50 ends at 0 and counts as off screen.
bool OnScreen(const engine::Rect& r) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    return r.x + r.width > 0 && r.y + r.height > 0 && r.x < width && r.y < height &&
           r.width > 0 && r.height > 0;
}

// Expects a box that OnScreen accepts, else a side may come out negative. On a screen 1000 wide, a
// box at x = -100 with width 300 is cut to 0..200, so its middle moves from 50 to 100.
engine::Rect VisiblePart(const engine::Rect& r) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float left = std::max(r.x, 0.0f), bottom = std::max(r.y, 0.0f);
    const float right = std::min(r.x + r.width, width), top = std::min(r.y + r.height, height);
    return {left, bottom, right - left, top - bottom};
}

// An object counts as under itself, and a null object is under nothing. The raycast checks rely on
// both: hitting the control itself or one of its children is a hit, hitting nothing is not.
bool IsUnder(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (const engine::GameObject* go = object; go != nullptr; go = go->parent())
        if (go == ancestor)
            return true;
    return false;
}

// Texts a person can read: drawn, not faded out, on screen.
bool IsReadable(toolkit::Text* text) {
    if (!text->IsDrawn() || text->EffectiveAlpha() < 0.05f || text->text().empty())
        return false;
    return OnScreen(toolkit::RectTransform::Of(text->gameObject())->worldRect());
}

// Depth first, a parent before its children. An inactive match does not end the search, which goes
// on below it and beside it.
engine::GameObject* FindByName(engine::GameObject* root, std::string_view name) {
    if (root->name() == name && root->activeInHierarchy())
        return root;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (engine::GameObject* found = FindByName(root->GetChild(i), name))
            return found;
    return nullptr;
}

engine::GameObject* FindActiveByName(std::string_view name) {
    engine::World& world = engine::World::Require();
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        if (engine::GameObject* found = FindByName(world.GetRoot(i), name))
            return found;
    return nullptr;
}

void FindAllByName(engine::GameObject* root, std::string_view name,
                   std::vector<engine::GameObject*>& found) {
    if (!root->activeInHierarchy())
        return;
    // The search goes on below a match, so nested objects of the same name are all returned, the
    // outer one first.
    if (root->name() == name)
        found.push_back(root);
    for (std::size_t i = 0; i < root->childCount(); ++i)
        FindAllByName(root->GetChild(i), name, found);
}

// Every active object of this name: screens built but hidden may hold
// objects of the same name as the one on screen.
std::vector<engine::GameObject*> FindAllActiveByName(std::string_view name) {
    engine::World& world = engine::World::Require();
    std::vector<engine::GameObject*> found;
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        FindAllByName(world.GetRoot(i), name, found);
    return found;
}

}  // namespace

// A control as it was at the moment of looking. The object is not owned and center is the screen
// point to tap, so look again after a frame has run instead of keeping one.
struct ScriptedPlayer::Control {
    engine::GameObject* object;
    std::vector<std::string> captions;  // folded
    engine::Vector2 center;
};

ScriptedPlayer::ScriptedPlayer(TestWorld& world) : world_(world) {
    engine::Debug::LogMessageReceived += LogHandler::Bind(this, &ScriptedPlayer::OnLog);
    toolkit::UIPopup::OnPopupAction.Add(PopupHandler::Bind(this, &ScriptedPlayer::OnPopup));
}

// Both events hold handlers bound to this object, so both have to be taken off before it goes.
ScriptedPlayer::~ScriptedPlayer() {
    engine::Debug::LogMessageReceived -= LogHandler::Bind(this, &ScriptedPlayer::OnLog);
    toolkit::UIPopup::OnPopupAction.Remove(PopupHandler::Bind(this, &ScriptedPlayer::OnPopup));
}

void ScriptedPlayer::WatchScene() {
    // A new world (the app's next start) begins with the engine's events
    // empty: the player listens again, once.
    engine::Debug::LogMessageReceived -= LogHandler::Bind(this, &ScriptedPlayer::OnLog);
    engine::Debug::LogMessageReceived += LogHandler::Bind(this, &ScriptedPlayer::OnLog);
    // Removing before adding keeps a repeated call in the same world from listening twice, which
    // would use up two expected error popups for one that is shown.
    toolkit::UIPopup::OnPopupAction.Remove(PopupHandler::Bind(this, &ScriptedPlayer::OnPopup));
    toolkit::UIPopup::OnPopupAction.Add(PopupHandler::Bind(this, &ScriptedPlayer::OnPopup));
    // The screen manager tells of a request for a screen it lacks only on its
    // Info lines; the player reads them.
    for (GlobalUIManager* manager : world_.world().FindObjectsOfType<GlobalUIManager>(true))
        manager->_debugLevel = GlobalUIManager::DebugLevel::Info;
}

// ---- watching -----------------------------------------------------------------

void ScriptedPlayer::OnLog(const std::string& text, const std::string&, engine::LogType type) {
    // Kept before the line is judged, so the report of Stop also shows errors that were let pass.
    recentLog_.push_back(std::string(engine::ToString(type)) + ": " + text);
    if (recentLog_.size() > kLogLinesKept)
        recentLog_.erase(recentLog_.begin());
    // The screen manager logs a missing screen as an error; it is named as such.
    if (text.find("No registered screen of type") != std::string::npos) {
        faults_.push_back("a screen the app does not have was asked for: " + text);
        return;
    }
    // A broken answer is the server's fault, and the app may say so in its
    // log; an exception that escaped a hook or a routine is the app's.
    const bool answerReported = takeRetryChoices_ && type == engine::LogType::Error &&
                                text.rfind("Exception in ", 0) != 0;
    // Only plain Error lines get through here, and only after TakeRetryChoices. A line that begins
    // with "Exception in " goes on to the faults, as do the types Exception and Assert.
    if (answerReported)
        return;
    if (type == engine::LogType::Error || type == engine::LogType::Exception ||
        type == engine::LogType::Assert)
        faults_.push_back(std::string("engine log ") + engine::ToString(type) + ": " + text);
}

void ScriptedPlayer::OnPopup(toolkit::UIPopup* popup, toolkit::UIPopup::Action action) {
    // Judging only the start of a show counts a popup once, though it reports several actions in
    // its life.
    if (action != toolkit::UIPopup::Action::ShowStarted)
        return;
    const std::string& name = popup->analyticsName();
    // While retry choices are taken, an error popup is no fault and uses up no expectation;
    // AnswerStandingPopup taps it later.
    if (takeRetryChoices_ && IsErrorPopup(popup))
        return;
    for (const char* errorName : kErrorPopupNames) {
        if (name.find(errorName) == std::string::npos)
            continue;
        // Each expectation covers one popup: expecting the same name twice allows two, and a third
        // is a fault.
        auto expected = std::find(expectedErrorPopups_.begin(), expectedErrorPopups_.end(),
                                  std::string(errorName));
        if (expected != expectedErrorPopups_.end()) {
            expectedErrorPopups_.erase(expected);
            return;
        }
        std::string labels;
        for (const std::string& label : popup->labelsTexts())
            labels += " | " + label;
        faults_.push_back("an unexpected error popup " + name + labels);
        return;
    }
}

// The name has to be exactly one of kErrorPopupNames, because OnPopup compares it with that list's
// entry and not with the popup's full name.
void ScriptedPlayer::ExpectErrorPopup(std::string analyticsName) {
    expectedErrorPopups_.push_back(std::move(analyticsName));
}

// Changes three things at once: OnLog lets ordinary Error lines pass, OnPopup no longer records
// error popups as faults, and AnswerStandingPopup begins to tap their retry choices.
void ScriptedPlayer::TakeRetryChoices() { takeRetryChoices_ = true; }

// The popup is matched by FindPopup, so the text may be a template name, part of a label or a
// whole button caption. Orders are tried in the order they were given.
void ScriptedPlayer::Whenever(std::string popupTextOrTemplate, std::string choice,
                              std::function<void()> then) {
    standingOrders_.push_back({std::move(popupTextOrTemplate), std::move(choice), std::move(then)});
}

bool ScriptedPlayer::TapChoiceOn(toolkit::UIPopup* popup, std::string_view choice,
                                 std::string_view why) {
    // Looking only inside the popup keeps a button of the same caption on the screen behind from
    // being tapped. FindControl also wants the centre to be reachable, so a choice covered by
    // something else gives false and the caller tries the next one.
    auto controls = VisibleControls(popup->gameObject());
    Control* control = FindControl(controls, choice);
    if (control == nullptr)
        return false;
    if (std::getenv("SCRIPTED_TRACE") != nullptr)
        std::printf("---- taking '%s' on %s\n%s", std::string(choice).c_str(),
                    std::string(why).c_str(), Describe().c_str());
    toolkit::EventSystem::Tap(control->center);
    return true;
}

// Answers at most one popup per call, because a tap can change which popups are there; the caller
// runs a frame before asking again. Standing orders come before retry choices, and an order stays
// in force after use, so it answers the same popup each time it returns.
bool ScriptedPlayer::AnswerStandingPopup() {
    for (const StandingOrder& order : standingOrders_) {
        toolkit::UIPopup* popup = FindPopup(order.popup);
        if (popup == nullptr || popup->visibility() != toolkit::VisibilityState::Visible)
            continue;
        if (!TapChoiceOn(popup, order.choice, order.popup))
            continue;
        if (order.then)
            order.then();
        return true;
    }
    if (!takeRetryChoices_)
        return false;
    // A popup still moving is skipped and gets its turn in a later pass, once it is fully visible.
    for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups()) {
        if (!IsErrorPopup(popup) || popup->visibility() != toolkit::VisibilityState::Visible)
            continue;
        for (const char* choice : kRetryChoices)
            if (TapChoiceOn(popup, choice, popup->analyticsName())) {
                // Leaves a trace such as "api_error_popup: Retry", which tells which way on was
                // taken.
                retriesTaken_.push_back(popup->analyticsName() + ": " + choice);
                return true;
            }
    }
    return false;
}

void ScriptedPlayer::CheckHealthy() {
    if (!faults_.empty())
        Stop("the app went wrong");
}

// Does not return: it ends by throwing RoadStopped, and callers count on that by having no code
// for the failed case. The report is built first, while the scene is still as it was when things
// went wrong.
void ScriptedPlayer::Stop(const std::string& why) {
    std::ostringstream report;
    report << "The road stopped: " << why << "\n";
    for (const std::string& fault : faults_)
        report << "  fault: " << fault << "\n";
    report << Describe();
    report << "last log lines:\n";
    for (const std::string& line : recentLog_)
        report << "  " << line << "\n";
    ADD_FAILURE() << report.str();
    // Cleared before the throw, so that a test which catches RoadStopped and plays on does not
    // stop again for the same faults.
    faults_.clear();
    throw RoadStopped(why);
}

// ---- frames and waits -----------------------------------------------------------

void ScriptedPlayer::Frame() {
    // While a transfer is on the wire each frame also lets a millisecond of
    // real time pass, as TestWorld::RunUntil does, so that the server keeps
    // up with the virtual clock.
    if (device::HttpClient::activeTransfers() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!ClockWaitsForTheServer())
        world_.clock().Advance(TestWorld::kFrame);
    // The world steps even when the clock stands still, so that an answer that has arrived can be
    // taken in and end the standstill.
    world_.world().Step();
}

bool ScriptedPlayer::ClockWaitsForTheServer() {
    // A request the client could time out is out and no server holds it on
    // purpose: the clock stands still, so that a server slow in real time
    // (password hashing on a loaded machine) costs no client time-out. A
    // server that never answers lets the clock go on after a while.
    const bool serverWorking = device::HttpClient::activeTransfersWithTimeOut() >
                               localserver::AnswerGate::HeldEverywhere();
    const auto now = std::chrono::steady_clock::now();
    // Two timed requests out and one held leave one the server is working on, so the clock stands.
    // With one out and that one held, the clock runs, which lets a test bring about a time-out on
    // purpose.
    if (!serverWorking) {
        // Forgetting the start gives the next stretch of server work its full allowance.
        clockStoodSince_.reset();
        return false;
    }
    if (!clockStoodSince_)
        clockStoodSince_ = now;
    // The start is kept while the server goes on working, so once the allowance is spent the clock
    // runs for the rest of that stretch and does not stop again.
    return now - *clockStoodSince_ < std::chrono::seconds(kMaxRealSecondsClockStands);
}

void ScriptedPlayer::WaitUntil(std::string_view what, const std::function<bool()>& condition,
                               double patience) {
    const double virtualEnd = world_.clock().Now() + patience;
    const auto realStart = std::chrono::steady_clock::now();
    for (int frame = 0;; ++frame) {
        // Asked before the condition, so a fault stops the road even when the awaited thing has
        // come as well.
        if (!faults_.empty())
            Stop("while waiting for " + std::string(what));
        if (frame % kFramesBetweenChecks == 0) {
            // Popups are dealt with before the condition is tested, as one of them may cover what
            // is waited for. After an answer the pass ends early, and the condition is tested
            // again at a later check.
            if (AnswerStandingPopup()) {
                ++popupsAnswered_;
                Frame();
                continue;
            }
            // Returns without another frame, so that what the condition found, such as a popup or
            // a point to tap, still holds for the caller.
            if (condition())
                return;
        }
        const double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
        // Both clocks have to run out. A patience of 60 needs 60 virtual seconds and min(30, 60 /
        // 3) = 20 real ones; a patience of 120 needs 30 real ones. Virtual time alone can race
        // ahead of a peer process.
        if (world_.clock().Now() >= virtualEnd &&
            real >= std::min(kMinimumRealPatience, patience / 3))
            Stop("gave up waiting for " + std::string(what));
        Frame();
    }
}

bool ScriptedPlayer::BusyOverlayUp() const {
    for (ProgressUIManager* progress : world_.world().FindObjectsOfType<ProgressUIManager>(true))
        if (progress->IsActive())
            return true;
    return false;
}

bool ScriptedPlayer::IsSettled() const {
    if (BusyOverlayUp() || !toolkit::EventSystem::interactionEnabled() ||
        GlobalUIManager::IsInScreenTransition() || GlobalUIManager::IsShowingTransitionScreen())
        return false;
    // One view in motion anywhere is enough to say no: a control in it could have left the point
    // measured for the tap.
    for (toolkit::UIView* view : world_.world().FindObjectsOfType<toolkit::UIView>())
        if (view->IsShowing() || view->IsHiding())
            return false;
    return true;
}

void ScriptedPlayer::Settle(double patience) {
    WaitUntil("the app to settle (no busy overlay, no screen or popup moving)",
              [this] { return IsSettled(); }, patience);
}

// Counts virtual seconds, so it takes longer in real time while the clock stands. Unlike WaitUntil
// it does not answer popups, so standing orders have to wait.
void ScriptedPlayer::Idle(double seconds) {
    const double end = world_.clock().Now() + seconds;
    while (world_.clock().Now() < end) {
        CheckHealthy();
        Frame();
    }
    // Catches a fault raised by the last frame, which the check inside the loop comes too early
    // for.
    CheckHealthy();
}

UIScreen* ScriptedPlayer::CurrentScreen() const { return GlobalUIManager::CurrentScreen(); }

UIScreen* ScriptedPlayer::WaitForScreen(const std::type_info& type, double patience) {
    UIScreen* shown = nullptr;
    WaitUntil("the screen " + engine::DemangledName(type), [&] {
        UIScreen* current = CurrentScreen();
        // Both the screen and its view have to be visible, since a screen can be current while its
        // view is still coming in. The type has to match exactly; a derived screen does not count.
        if (current == nullptr || typeid(*current) != type || !current->IsVisible())
            return false;
        toolkit::UIView* view = current->UIElement();
        if (view == nullptr || view->visibility() != toolkit::VisibilityState::Visible)
            return false;
        shown = current;
        return true;
    }, patience);
    // Settling starts a patience of its own, so the whole call may take longer than the one given.
    Settle(patience);
    return shown;
}

// ---- looking ----------------------------------------------------------------------

std::vector<ScriptedPlayer::Control> ScriptedPlayer::VisibleControls(engine::GameObject* scope) {
    // Brings the layout up to date first, because the rectangles read below decide what is on
    // screen and where a tap goes.
    toolkit::Canvas::ForceUpdateCanvases();
    std::vector<Control> controls;
    std::vector<engine::GameObject*> seen;
    for (engine::Component* component : world_.world().FindObjectsOfType<engine::Component>()) {
        // Goes by what a component handles and not by its class, so anything that takes a click or
        // a press is a control, not just a UIButton.
        const bool clickable = dynamic_cast<toolkit::IPointerClickHandler*>(component) != nullptr ||
                               dynamic_cast<toolkit::IPointerDownHandler*>(component) != nullptr;
        if (!clickable || !component->isActiveAndEnabled())
            continue;
        if (auto* selectable = dynamic_cast<toolkit::Selectable*>(component);
            selectable != nullptr && !selectable->IsInteractable())
            continue;
        engine::GameObject* object = component->gameObject();
        if (scope != nullptr && !IsUnder(object, scope))
            continue;
        // An object with two clickable components is listed once. It is marked as seen only after
        // passing all tests, so a component that was turned away does not shut out another on the
        // same object.
        if (std::find(seen.begin(), seen.end(), object) != seen.end())
            continue;
        toolkit::RectTransform* rect = toolkit::RectTransform::Of(object);
        if (rect == nullptr || !OnScreen(rect->worldRect()) ||
            !toolkit::CanvasGroup::AllowsInteraction(object))
            continue;
        seen.push_back(object);
        // A finger lands on the part that is on screen.
        const engine::Rect r = VisiblePart(rect->worldRect());
        Control control{object, {}, {r.x + r.width / 2, r.y + r.height / 2}};
        for (toolkit::Text* text : object->GetComponentsInChildren<toolkit::Text>())
            if (IsReadable(text))
                control.captions.push_back(Shown(text));
        // The placeholder is added without asking whether it can be read, so a field that already
        // holds text is still found by its placeholder.
        if (auto* field = object->GetComponent<toolkit::InputField>())
            if (auto* placeholder = dynamic_cast<toolkit::Text*>(field->placeholder()))
                control.captions.push_back(Shown(placeholder));
        controls.push_back(std::move(control));
    }
    // A control without a caption of its own (a picture) goes by the labels
    // beside it, when nothing else there can be tapped.
    for (Control& control : controls) {
        engine::GameObject* parent = control.object->parent();
        if (!control.captions.empty() || parent == nullptr)
            continue;
        // A picture button beside the label "Play" goes by "play". With two picture buttons under
        // the same parent neither takes the label, as it could belong to either.
        const bool alone = std::none_of(controls.begin(), controls.end(), [&](const Control& c) {
            return &c != &control && IsUnder(c.object, parent);
        });
        if (!alone)
            continue;
        for (toolkit::Text* text : parent->GetComponentsInChildren<toolkit::Text>())
            if (IsReadable(text))
                control.captions.push_back(Shown(text));
    }
    return controls;
}

// A caption has to match as a whole after folding, an object name letter for letter. The result
// points into the caller's vector and is good only as long as that vector lives unchanged.
ScriptedPlayer::Control* ScriptedPlayer::FindControl(std::vector<Control>& controls,
                                                     std::string_view captionOrName) {
    const std::string wanted = Fold(captionOrName);
    std::vector<Control*> byCaption, byName;
    for (Control& control : controls) {
        if (std::find(control.captions.begin(), control.captions.end(), wanted) !=
            control.captions.end())
            byCaption.push_back(&control);
        else if (control.object->name() == captionOrName)
            byName.push_back(&control);
    }
    // Only what a finger really reaches counts: nothing covers its centre.
    // A panel that holds the matching button is not the button.
    auto reachable = [](std::vector<Control*>& found) {
        // The comparison needs the full list, and erase_if moves the elements of found while it
        // runs.
        const std::vector<Control*> all = found;
        // A clickable panel also carries the captions of the button inside it, so both match and
        // the panel is dropped. This comes before the raycast: when the button is covered, the
        // answer is null and not the panel around it.
        std::erase_if(found, [&all](Control* control) {
            return std::any_of(all.begin(), all.end(), [control](Control* other) {
                return other != control && IsUnder(other->object, control->object);
            });
        });
        std::erase_if(found, [](Control* control) {
            return !IsUnder(toolkit::EventSystem::RaycastTop(control->center), control->object);
        });
        // The topmost on screen first, as a reader scans.
        std::stable_sort(found.begin(), found.end(), [](Control* a, Control* b) {
            // Screen y grows upwards, so a centre at y = 800 comes before one at 300; at equal
            // height the left one comes first.
            return a->center.y != b->center.y ? a->center.y > b->center.y
                                              : a->center.x < b->center.x;
        });
        return found.empty() ? nullptr : found.front();
    };
    // Object names count only when no control with that caption can be reached.
    if (Control* control = reachable(byCaption))
        return control;
    return reachable(byName);
}

bool ScriptedPlayer::Sees(std::string_view captionOrName) {
    auto controls = VisibleControls();
    return FindControl(controls, captionOrName) != nullptr;
}

// An empty list can mean that no such control is reachable, or that it was found by name and has
// no captions.
std::vector<std::string> ScriptedPlayer::CaptionsOf(std::string_view captionOrName) {
    auto controls = VisibleControls();
    const Control* control = FindControl(controls, captionOrName);
    return control != nullptr ? control->captions : std::vector<std::string>{};
}

std::string ScriptedPlayer::Folded(std::string_view text) { return Fold(text); }

// Finds plain labels too, where Sees wants something that can be tapped. Part of a label is
// enough: "level" is found in "Level 12".
bool ScriptedPlayer::SeesCaption(std::string_view text) {
    const std::string wanted = Fold(text);
    toolkit::Canvas::ForceUpdateCanvases();
    for (const toolkit::DrawOrder::Entry& entry : toolkit::DrawOrder::Collect()) {
        auto* label = dynamic_cast<toolkit::Text*>(entry.graphic);
        if (label != nullptr && IsReadable(label) &&
            Shown(label).find(wanted) != std::string::npos)
            return true;
    }
    return false;
}

// Returns the text as it is written, markup removed but not folded. A missing scope, a missing
// label and a label that cannot be read all give an empty string.
std::string ScriptedPlayer::ReadLabel(std::string_view scopeName, std::string_view labelName) {
    toolkit::Canvas::ForceUpdateCanvases();
    // "A/B" is an object B somewhere under an object A.
    engine::GameObject* scope = nullptr;
    for (std::string_view rest = scopeName; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        // For "TopBar/Coins" the first round searches the whole world for TopBar, the second only
        // below it. Each round keeps the first match and does not go back to try another object of
        // that name.
        scope = scope == nullptr ? FindActiveByName(name) : FindByName(scope, name);
        if (scope == nullptr)
            return {};
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (scope == nullptr)
        return {};
    for (toolkit::Text* text : scope->GetComponentsInChildren<toolkit::Text>())
        if (text->gameObject()->name() == labelName && IsReadable(text))
            return text->plainText();
    return {};
}

// The first popup that matches in any of the three ways wins, so a label in an earlier popup beats
// the template name of a later one. It may still be moving; callers that need it fully shown check
// its visibility.
toolkit::UIPopup* ScriptedPlayer::FindPopup(std::string_view textOrTemplate) const {
    const std::string wanted = Fold(textOrTemplate);
    for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups()) {
        if (popup->templateName() == textOrTemplate)
            return popup;
        for (const std::string& label : popup->labelsTexts())
            if (Fold(label).find(wanted) != std::string::npos)
                return popup;
        for (const toolkit::UIButton* button : popup->buttons())
            if (Fold(button->labelText()) == wanted)
                return popup;
    }
    return nullptr;
}

bool ScriptedPlayer::SeesPopup(std::string_view textOrTemplate) {
    return FindPopup(textOrTemplate) != nullptr;
}

toolkit::UIPopup* ScriptedPlayer::WaitForPopup(std::string_view textOrTemplate, double patience) {
    toolkit::UIPopup* found = nullptr;
    // WaitUntil serves standing orders first, so a popup that has one may be answered before this
    // condition sees it shown.
    WaitUntil("a popup '" + std::string(textOrTemplate) + "'", [&] {
        found = FindPopup(textOrTemplate);
        return found != nullptr && found->visibility() == toolkit::VisibilityState::Visible;
    }, patience);
    Settle(patience);
    return found;
}

void ScriptedPlayer::WaitForCaption(std::string_view text, double patience) {
    WaitUntil("the caption '" + std::string(text) + "'", [&] { return SeesCaption(text); },
              patience);
}

std::string ScriptedPlayer::Describe() {
    std::ostringstream out;
    UIScreen* screen = CurrentScreen();
    out << "current screen: " << (screen != nullptr ? screen->ToString() : std::string("none"))
        << (BusyOverlayUp() ? ", busy overlay UP" : "")
        << (toolkit::EventSystem::interactionEnabled() ? "" : ", input switched off")
        << (GlobalUIManager::IsInScreenTransition() ? ", in a screen change" : "") << "\n";
    for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups()) {
        out << "popup " << popup->templateName() << " (" << popup->analyticsName() << ")";
        for (const std::string& label : popup->labelsTexts())
            out << " | " << Fold(label);
        out << "\n";
    }
    out << "controls a finger reaches:\n";
    for (Control& control : VisibleControls()) {
        // Leaves out controls that something covers, so the list shows what FindControl could
        // return.
        if (!IsUnder(toolkit::EventSystem::RaycastTop(control.center), control.object))
            continue;
        out << "  " << control.object->path() << " [";
        for (std::size_t i = 0; i < control.captions.size(); ++i)
            out << (i ? " / " : "") << control.captions[i];
        out << "]\n";
    }
    out << "readable labels:";
    int shown = 0;
    for (const toolkit::DrawOrder::Entry& entry : toolkit::DrawOrder::Collect()) {
        auto* label = dynamic_cast<toolkit::Text*>(entry.graphic);
        // The counter comes last in the test, so only readable labels count towards the 60 that
        // are written.
        if (label != nullptr && IsReadable(label) && shown++ < 60)
            out << " \"" << Shown(label) << "\"";
    }
    out << "\n";
    return out.str();
}

// Does nothing unless SCRIPTED_SHOTS names a folder, so calls can stay in a test.
void ScriptedPlayer::Snapshot(std::string_view name) {
    const char* folder = std::getenv("SCRIPTED_SHOTS");
    if (folder == nullptr)
        return;
    toolkit::SceneSnapshot::SavePng(std::string(folder) + "/" + std::string(name) + ".png");
}

// ---- acting -------------------------------------------------------------------------

bool ScriptedPlayer::TapControl(std::string_view scopeName, std::string_view captionOrName,
                                double patience, const std::function<bool()>& giveUp) {
    const std::string what = "a control '" + std::string(captionOrName) + "'" +
                             (scopeName.empty() ? "" : " in " + std::string(scopeName));
    engine::Vector2 center{};
    bool gaveUp = false;
    WaitUntil(what, [&] {
        // Asked before the app has settled, so that a way out is noticed even while an overlay or
        // a moving view holds up the tap. The flag tells this end of the wait from a control that
        // was found.
        if (giveUp && giveUp())
            return gaveUp = true;
        if (!IsSettled())
            return false;
        // A single null stands for the whole scene. A named scope that does not exist yet gives an
        // empty list, and the wait simply goes on.
        std::vector<engine::GameObject*> scopes{nullptr};
        if (!scopeName.empty())
            scopes = FindAllActiveByName(scopeName);
        for (engine::GameObject* scope : scopes) {
            auto controls = VisibleControls(scope);
            if (Control* control = FindControl(controls, captionOrName)) {
                // Only the point is carried out, because the list the control lives in ends with
                // this pass.
                center = control->center;
                return true;
            }
        }
        return false;
    }, patience);
    if (gaveUp)
        return false;
    if (std::getenv("SCRIPTED_TRACE") != nullptr)
        std::printf("---- tapping %s\n%s", what.c_str(), Describe().c_str());
    toolkit::EventSystem::Tap(center);
    // One frame lets the app respond, so that a fault it causes is reported at this tap and not at
    // some later step.
    Frame();
    CheckHealthy();
    return true;
}

// The result can be ignored: without a giveUp the control is either tapped or Stop throws.
void ScriptedPlayer::Tap(std::string_view captionOrName, double patience) {
    TapControl({}, captionOrName, patience);
}

void ScriptedPlayer::TapIn(std::string_view scopeName, std::string_view captionOrName,
                           double patience) {
    TapControl(scopeName, captionOrName, patience);
}

bool ScriptedPlayer::TapUnless(std::string_view captionOrName,
                               const std::function<bool()>& giveUp) {
    return TapControl({}, captionOrName, kPatience, giveUp);
}

void ScriptedPlayer::Type(std::string_view fieldNameOrPlaceholder, std::string_view text,
                          double patience) {
    Tap(fieldNameOrPlaceholder, patience);
    TypeIntoFocusedField(fieldNameOrPlaceholder, text);
}

// False means that giveUp ended the wait and nothing was tapped or typed.
bool ScriptedPlayer::TypeUnless(std::string_view fieldNameOrPlaceholder, std::string_view text,
                                const std::function<bool()>& giveUp) {
    if (!TapControl({}, fieldNameOrPlaceholder, kPatience, giveUp))
        return false;
    TypeIntoFocusedField(fieldNameOrPlaceholder, text);
    return true;
}

void ScriptedPlayer::TypeIntoFocusedField(std::string_view fieldNameOrPlaceholder,
                                          std::string_view text) {
    auto* field = dynamic_cast<toolkit::InputField*>(
        toolkit::EventSystem::currentSelectedGameObject() != nullptr
            ? toolkit::EventSystem::currentSelectedGameObject()->GetComponent<toolkit::InputField>()
            : nullptr);
    // The tap before this call should have given the field the focus. If it did not, the keys
    // would go elsewhere, so the road stops here.
    if (field == nullptr || !field->isFocused())
        Stop("'" + std::string(fieldNameOrPlaceholder) + "' took no typing");
    // Backspace deletes to the left, so the caret has to stand at the end for the old text to go
    // completely. The number of presses is fixed before the first one shortens the text.
    toolkit::EventSystem::PressKey(toolkit::Key::End);
    for (std::size_t left = field->text().size(); left > 0; --left)
        toolkit::EventSystem::PressKey(toolkit::Key::Backspace);
    toolkit::EventSystem::TypeText(text);
    // Compared exactly, so a field that shortens or reformats what is typed stops the road. This
    // comes before Return, which may make the app change the field.
    if (field->text() != text)
        Stop("'" + std::string(fieldNameOrPlaceholder) + "' reads '" + field->text() +
             "' after typing '" + std::string(text) + "'");
    // Done on the keyboard ends the edit, as on a phone, before anything else is tapped.
    if (field->lineType() == toolkit::InputField::LineType::SingleLine)
        toolkit::EventSystem::PressKey(toolkit::Key::Return);
    Frame();
    CheckHealthy();
}

// The finger starts at the middle of the screen and positive dy moves up: on a 1080 x 1920 screen,
// (0, 300) drags from (540, 960) to (540, 1260).
void ScriptedPlayer::Swipe(float dx, float dy) {
    Settle();
    const engine::Vector2 from{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    toolkit::EventSystem::Drag(from, {from.x + dx, from.y + dy}, 8);
    Frame();
    CheckHealthy();
}

void ScriptedPlayer::PressBack() {
    // Waits first, so that the key meets a screen at rest and not one that is just being replaced.
    Settle();
    toolkit::EventSystem::PressBack();
    Frame();
    CheckHealthy();
}

}  // namespace testsupport
