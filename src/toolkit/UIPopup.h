#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "toolkit/Sprite.h"
#include "toolkit/UIView.h"

namespace toolkit {

class Image;
class RectTransform;
class Text;
class UIButton;

// A popup: a dimmed overlay and a container view with ordered labels and
// ordered buttons. Popups are made fresh from named templates (GetPopup), or
// placed in the scene by hand. A popup shows at once (Show) or through the
// popup queue (AddToQueue), which shows one queued popup at a time. A button
// that closes the popup closes it after its actions have run; a tap on the
// overlay closes only popups that allow it. A popup made from a template is
// destroyed at the end of the frame in which it has finished hiding, after
// its hide-finished listeners have run.
class UIPopup : public engine::Component {
public:
    enum class Action { Created, Queued, ShowStarted, Shown, HideStarted, Hidden };

    engine::Event<> OnShowStart;
    engine::Event<> OnShowFinished;
    engine::Event<> OnHideStart;
    engine::Event<> OnHideFinished;
    // Every popup's actions, for logs and tests.
    static engine::Event<UIPopup*, Action> OnPopupAction;

    // A fresh popup from the named template, hidden, under the popup canvas;
    // null (and an error line) when no template has that name.
    static UIPopup* GetPopup(const std::string& templateName);
    // The root that template popups are made under.
    static engine::GameObject* PopupCanvas();

    // The queue: whether the queued popup now on screen is visible (or
    // showing), which one it is, and how many wait behind it.
    static bool IsAnyQueuedPopupVisible();
    static UIPopup* VisibleQueuedPopup();
    static std::size_t QueuedPopupsCount();
    // Every popup that is visible or showing, the last shown last.
    static std::vector<UIPopup*> VisiblePopups();
    // The back button: hides the topmost visible popup that allows it.
    static bool HandleBackButton();

    // Wiring, done by the template builder or by hand for scene popups.
    void Setup(UIView* container, UIView* overlay, std::vector<engine::GameObject*> labels,
               std::vector<UIButton*> buttons, std::vector<bool> buttonCloses);

    const std::string& templateName() const { return templateName_; }
    void set_templateName(std::string name) { templateName_ = std::move(name); }
    const std::string& analyticsName() const { return analyticsName_; }
    void set_analyticsName(std::string name) { analyticsName_ = std::move(name); }

    bool hideOnClickOverlay() const { return hideOnClickOverlay_; }
    void set_hideOnClickOverlay(bool value) { hideOnClickOverlay_ = value; }
    bool hideOnClickContainer() const { return hideOnClickContainer_; }
    void set_hideOnClickContainer(bool value) { hideOnClickContainer_ = value; }
    bool hideOnClickAnywhere() const { return hideOnClickAnywhere_; }
    void set_hideOnClickAnywhere(bool value) { hideOnClickAnywhere_ = value; }
    bool hideOnAnyButton() const { return hideOnAnyButton_; }
    void set_hideOnAnyButton(bool value) { hideOnAnyButton_ = value; }
    bool hideOnBackButton() const { return hideOnBackButton_; }
    void set_hideOnBackButton(bool value) { hideOnBackButton_ = value; }
    bool destroyAfterHide() const { return destroyAfterHide_; }
    void set_destroyAfterHide(bool value) { destroyAfterHide_ = value; }

    // Labels in order (title first); a label object may hold an input field.
    std::size_t labelCount() const { return labels_.size(); }
    engine::GameObject* GetLabel(std::size_t index) const;
    Text* GetLabelText(std::size_t index) const;
    void SetLabelsTexts(const std::vector<std::string>& texts);
    std::vector<std::string> labelsTexts() const;

    // Buttons in order.
    std::size_t buttonCount() const { return buttons_.size(); }
    UIButton* GetButton(std::size_t index) const;
    UIButton* GetButton(const std::string& buttonName) const;
    const std::vector<UIButton*>& buttons() const { return buttons_; }
    void SetButtonsNames(const std::vector<std::string>& names);
    void SetButtonsLabels(const std::vector<std::string>& labels);
    // One action per button, added to its click; an empty action adds none.
    void SetButtonsCallbacks(const std::vector<std::function<void()>>& callbacks);
    bool ButtonCloses(std::size_t index) const;

    void SetImage(SpritePtr sprite, bool nativeSize = false);
    Image* image() const { return image_; }
    UIView* container() const { return container_; }
    UIView* overlay() const { return overlay_; }
    RectTransform* containerRect() const;

    VisibilityState visibility() const;
    bool IsVisible() const;
    bool isQueued() const { return queued_; }

    void Show(bool instant = false);
    void Hide(bool instant = false);
    void AddToQueue();
    // Queued ahead of the popups waiting, to show as soon as the one on
    // screen has gone: for a popup that answers the one on screen.
    void AddToQueueNext();

protected:
    void OnDestroy() override;

private:
    friend class PopupQueue;
    void ContainerShowStarted();
    void ContainerShowFinished();
    void ContainerHideStarted();
    void ContainerHideFinished();
    void OverlayClicked();
    void ContainerClicked();
    void ButtonHandled(UIButton* button);

    std::string templateName_;
    std::string analyticsName_;
    bool hideOnClickOverlay_ = false;
    bool hideOnClickContainer_ = false;
    bool hideOnClickAnywhere_ = false;
    bool hideOnAnyButton_ = false;
    bool hideOnBackButton_ = true;
    bool destroyAfterHide_ = false;
    bool queued_ = false;

    UIView* container_ = nullptr;
    UIView* overlay_ = nullptr;
    Image* image_ = nullptr;
    std::vector<engine::GameObject*> labels_;
    std::vector<UIButton*> buttons_;
    std::vector<bool> buttonCloses_;
};

}  // namespace toolkit
