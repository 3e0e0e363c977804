/*
 * Drives a popup from its template to its removal by passing Show and Hide to a container view and
 * reacting to that view's events. Setup links the views and buttons and has to come first, since
 * without a container Show and Hide do nothing. The container handlers maintain the shared `shown`
 * list, announce each stage through the static OnPopupAction before the popup's own event, and
 * after hiding release the queue and destroy the popup if asked. Overlay, container, button and
 * back button clicks all close it through Hide.
 */
#include "toolkit/UIPopup.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "engine/World.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/PointerClickTrigger.h"
#include "toolkit/PopupQueue.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"

namespace toolkit {

engine::Event<UIPopup*, UIPopup::Action> UIPopup::OnPopupAction;

namespace {
constexpr const char* kPopupCanvasName = "PopupCanvas";
constexpr int kPopupSortingOrder = 100;

// Popups shown and not yet hidden, in the order they were shown.
std::vector<engine::Ref<UIPopup>> shown;
// The list and the event are static and would otherwise carry popups and listeners of one world
// into the next.
engine::StaticReset resetPopups{[] {
    shown.clear();
    UIPopup::OnPopupAction.Clear();
}};

// Removes the popup and, in the same pass, any reference whose popup no longer exists.
void ForgetShown(UIPopup* popup) {
    shown.erase(
        std::remove_if(shown.begin(), shown.end(),
                       [popup](const engine::Ref<UIPopup>& p) { return !p || p.get() == popup; }),
        shown.end());
}
}  // namespace

// The canvas is looked up by name on every call and made only when the lookup fails, so popups
// share one canvas, and no other object should take its name.
engine::GameObject* UIPopup::PopupCanvas() {
    engine::World& world = engine::World::Require();
    if (engine::GameObject* existing = world.Find(kPopupCanvasName))
        return existing;
    RectTransform* root = RectTransform::Create(kPopupCanvasName);
    root->gameObject()->AddComponent<Canvas>()->set_sortingOrder(kPopupSortingOrder);
    root->gameObject()->DontDestroyOnLoad();
    return root->gameObject();
}

UIPopup* UIPopup::GetPopup(const std::string& templateName) {
    if (!PopupTemplates::Has(templateName)) {
        engine::Debug::LogError("Popup template \"" + templateName + "\" not found");
        return nullptr;
    }
    engine::GameObject* root = PopupTemplates::Build(templateName, PopupCanvas());
    UIPopup* popup = root != nullptr ? root->GetComponent<UIPopup>() : nullptr;
    if (popup == nullptr) {
        engine::Debug::LogError("Popup template \"" + templateName + "\" made no popup");
        // What the template built already sits under the popup canvas, so it is removed when it
        // turns out to hold no popup.
        if (root != nullptr)
            engine::Object::Destroy(root);
        return nullptr;
    }
    popup->templateName_ = templateName;
    popup->destroyAfterHide_ = true;
    // A notification here would reach ContainerHideFinished, which, with destroyAfterHide_ just
    // set, would destroy the popup before the caller received it.
    if (popup->container_ != nullptr)
        popup->container_->SetHiddenWithoutNotify();
    if (popup->overlay_ != nullptr)
        popup->overlay_->SetHiddenWithoutNotify();
    OnPopupAction.Invoke(popup, Action::Created);
    return popup;
}

// Handlers are added and earlier ones are not removed, so a popup should pass through here once.
// Buttons and their closing flags belong together by index.
void UIPopup::Setup(UIView* container, UIView* overlay, std::vector<engine::GameObject*> labels,
                    std::vector<UIButton*> buttons, std::vector<bool> buttonCloses) {
    container_ = container;
    overlay_ = overlay;
    labels_ = std::move(labels);
    buttons_ = std::move(buttons);
    buttonCloses_ = std::move(buttonCloses);
    // Gives every button a flag: three buttons with only {true} passed end up as true, false,
    // false, and surplus flags are dropped.
    buttonCloses_.resize(buttons_.size(), false);
    if (container_ != nullptr) {
        container_->OnShowStart.Add(
            engine::Event<>::Handler::Bind(this, &UIPopup::ContainerShowStarted));
        container_->OnShowFinished.Add(
            engine::Event<>::Handler::Bind(this, &UIPopup::ContainerShowFinished));
        container_->OnHideStart.Add(
            engine::Event<>::Handler::Bind(this, &UIPopup::ContainerHideStarted));
        container_->OnHideFinished.Add(
            engine::Event<>::Handler::Bind(this, &UIPopup::ContainerHideFinished));
        if (auto* trigger = container_->GetComponent<PointerClickTrigger>())
            trigger->onClick.Add(engine::Event<>::Handler::Bind(this, &UIPopup::ContainerClicked));
        // An image set beforehand wins; otherwise the container is searched for an object named
        // "Image", and without one SetImage does nothing.
        if (image_ == nullptr)
            if (engine::GameObject* found = container_->gameObject()->Find("Image"))
                image_ = found->GetComponent<Image>();
    }
    if (overlay_ != nullptr)
        if (auto* trigger = overlay_->GetComponent<PointerClickTrigger>())
            trigger->onClick.Add(engine::Event<>::Handler::Bind(this, &UIPopup::OverlayClicked));
    // Listening to OnClickHandled rather than OnClick makes the popup start hiding only after the
    // button's own actions have run.
    for (UIButton* button : buttons_)
        button->OnClickHandled.Add(
            engine::Event<UIButton*>::Handler::Bind(this, &UIPopup::ButtonHandled));
}

engine::GameObject* UIPopup::GetLabel(std::size_t index) const {
    return index < labels_.size() ? labels_[index] : nullptr;
}

Text* UIPopup::GetLabelText(std::size_t index) const {
    engine::GameObject* label = GetLabel(index);
    return label != nullptr ? label->GetComponentInChildren<Text>(true) : nullptr;
}

// Pairs texts with labels by index up to the shorter list: surplus texts are ignored, and labels
// without a text keep what they show.
void UIPopup::SetLabelsTexts(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size() && i < labels_.size(); ++i)
        if (Text* text = GetLabelText(i))
            text->set_text(texts[i]);
}

std::vector<std::string> UIPopup::labelsTexts() const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        Text* text = GetLabelText(i);
        // A label without a Text adds an empty string, so that indices here still agree with
        // GetLabel.
        texts.push_back(text != nullptr ? text->text() : std::string());
    }
    return texts;
}

UIButton* UIPopup::GetButton(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

// Compares the name set on the button, not its visible label. When names repeat, the first button
// in order is returned.
UIButton* UIPopup::GetButton(const std::string& buttonName) const {
    for (UIButton* button : buttons_)
        if (button->buttonName() == buttonName)
            return button;
    return nullptr;
}

void UIPopup::SetButtonsNames(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size() && i < buttons_.size(); ++i) {
        buttons_[i]->set_buttonName(names[i]);
        // The object goes by the button's name too, so that a path reaches it.
        buttons_[i]->gameObject()->set_name(names[i]);
    }
}

void UIPopup::SetButtonsLabels(const std::vector<std::string>& labels) {
    for (std::size_t i = 0; i < labels.size() && i < buttons_.size(); ++i)
        buttons_[i]->SetLabelText(labels[i]);
}

// Callbacks join the actions a button already has instead of replacing them, so calling this twice
// adds both sets. An empty entry skips its button.
void UIPopup::SetButtonsCallbacks(const std::vector<std::function<void()>>& callbacks) {
    for (std::size_t i = 0; i < callbacks.size() && i < buttons_.size(); ++i)
        if (callbacks[i])
            buttons_[i]->OnClick.Add(callbacks[i]);
}

bool UIPopup::ButtonCloses(std::size_t index) const {
    return index < buttonCloses_.size() && buttonCloses_[index];
}

void UIPopup::SetImage(SpritePtr sprite, bool nativeSize) {
    if (image_ == nullptr)
        return;
    image_->set_sprite(std::move(sprite));
    if (nativeSize)
        image_->SetNativeSize();
}

RectTransform* UIPopup::containerRect() const {
    return container_ != nullptr ? RectTransform::Of(container_->gameObject()) : nullptr;
}

VisibilityState UIPopup::visibility() const {
    return container_ != nullptr ? container_->visibility() : VisibilityState::NotVisible;
}

bool UIPopup::IsVisible() const {
    return container_ != nullptr && container_->IsVisible();
}

// Only starts the showing: the popup enters the `shown` list when the container reports
// OnShowStart.
void UIPopup::Show(bool instant) {
    if (container_ == nullptr)
        return;
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    if (overlay_ != nullptr)
        overlay_->Show(instant);
    container_->Show(instant);
}

void UIPopup::Hide(bool instant) {
    if (container_ == nullptr)
        return;
    // The overlay is not hidden here but in ContainerHideStarted, so it also follows when the
    // container is hidden directly.
    container_->Hide(instant);
}

void UIPopup::AddToQueue() {
    // Set before Enqueue, so that the flag is in place should the queue show the popup during that
    // call.
    queued_ = true;
    OnPopupAction.Invoke(this, Action::Queued);
    PopupQueue::Instance().Enqueue(this);
}

void UIPopup::AddToQueueNext() {
    queued_ = true;
    OnPopupAction.Invoke(this, Action::Queued);
    PopupQueue::Instance().EnqueueNext(this);
}

void UIPopup::ContainerShowStarted() {
    // Forgetting before adding keeps one entry per popup and moves a popup shown again to the end,
    // where HandleBackButton looks first.
    ForgetShown(this);
    shown.push_back(this);
    OnPopupAction.Invoke(this, Action::ShowStarted);
    OnShowStart.Invoke();
}

void UIPopup::ContainerShowFinished() {
    OnPopupAction.Invoke(this, Action::Shown);
    OnShowFinished.Invoke();
}

void UIPopup::ContainerHideStarted() {
    if (overlay_ != nullptr)
        overlay_->Hide();
    OnPopupAction.Invoke(this, Action::HideStarted);
    OnHideStart.Invoke();
}

// Finishes the hiding in a fixed order: overlay, list, listeners, queue, destruction. Listeners
// and the queue thus still receive a popup that has not been destroyed by this method.
void UIPopup::ContainerHideFinished() {
    engine::Ref<UIPopup> self(this);
    // The overlay's hiding may still be running since ContainerHideStarted; this ends it at once.
    if (overlay_ != nullptr)
        overlay_->Hide(true);
    ForgetShown(this);
    OnPopupAction.Invoke(this, Action::Hidden);
    OnHideFinished.Invoke();
    // A listener may have destroyed the popup, so its members are used below only if the reference
    // still holds.
    if (!self)
        return;
    if (queued_) {
        // Cleared before the queue is told, so that a popup queued again during Finished keeps its
        // new flag.
        queued_ = false;
        PopupQueue::Instance().Finished(this);
    }
    if (destroyAfterHide_)
        engine::Object::Destroy(gameObject());
}

void UIPopup::OverlayClicked() {
    if (hideOnClickOverlay_ || hideOnClickAnywhere_)
        Hide();
}

void UIPopup::ContainerClicked() {
    if (hideOnClickContainer_ || hideOnClickAnywhere_)
        Hide();
}

// Finds the button's position and reads the closing flag at that index: with flags false, true the
// second button closes and the first does not. The two general switches close the popup whichever
// button was pressed.
void UIPopup::ButtonHandled(UIButton* button) {
    const auto it = std::find(buttons_.begin(), buttons_.end(), button);
    const bool closes =
        it != buttons_.end() && ButtonCloses(static_cast<std::size_t>(it - buttons_.begin()));
    if (closes || hideOnAnyButton_ || hideOnClickAnywhere_)
        Hide();
}

void UIPopup::OnDestroy() {
    // A queued popup destroyed before it hid: the queue notices on its next
    // frame and moves on (nothing is shown from inside a destruction).
    ForgetShown(this);
}

bool UIPopup::IsAnyQueuedPopupVisible() {
    UIPopup* current = PopupQueue::Instance().current();
    return current != nullptr && current->IsVisible();
}

UIPopup* UIPopup::VisibleQueuedPopup() {
    UIPopup* current = PopupQueue::Instance().current();
    return current != nullptr && current->IsVisible() ? current : nullptr;
}

std::size_t UIPopup::QueuedPopupsCount() {
    return PopupQueue::Instance().waiting();
}

// Returns a separate list of plain pointers in showing order, oldest first, leaving out popups
// that are gone or not visible. The pointers are meant for immediate use, as they do not follow a
// later destruction.
std::vector<UIPopup*> UIPopup::VisiblePopups() {
    std::vector<UIPopup*> visible;
    for (const auto& popup : shown)
        if (popup && popup->IsVisible())
            visible.push_back(popup.get());
    return visible;
}

// Lets one popup at most answer the press, starting from the newest. Those that ignore the back
// button are passed over: with three visible and the newest ignoring it, the second newest hides.
// False tells the caller that none took the press.
bool UIPopup::HandleBackButton() {
    // Walking this copy matters because Hide can lead to ForgetShown, which erases from `shown`.
    auto visible = VisiblePopups();
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        if ((*it)->hideOnBackButton_) {
            (*it)->Hide();
            return true;
        }
    }
    return false;
}

}  // namespace toolkit
