/*
 * Builds the root of the user interface: one canvas for the screens, the navigation bar and the
 * curtain, and a second one, sorted higher, for the busy overlay. BuildUiRoot keeps the screens'
 * object inactive while the screens and then the manager are added, and activates it once the
 * manager's fields are set. BuildProgressOverlay follows the same pattern on its own object.
 * Within a canvas the order of creation is the order of drawing, so moving a call can change what
 * covers what.
 */
#include "UiRootScene.h"

#include <vector>

#include "EffectsScene.h"
#include "HomeScreenScene.h"
#include "NavigationBarScene.h"
#include "TopicScreensScene.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "ShopScreenScene.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "ui/GlobalUIManager.h"
#include "ui/NavigationMenu.h"
#include "ui/ProgressUIManager.h"

namespace {

// Above the popups (100), below the screenshot canvas (1000).
constexpr int kProgressSortingOrder = 500;
constexpr engine::Color kDimmed{0, 0, 0, 0.6f};
constexpr engine::Color kSpinnerColour{1, 0.84f, 0.25f, 1};
// Opaque: whatever the overlay stands over (a popup's labels) must not read
// through the spinner or its message.
constexpr engine::Color kPanelColour{0.11f, 0.16f, 0.33f, 1};
constexpr float kViewFade = 0.25f;
// A square of 160 reaches 113 from its centre when turned by 45 degrees, which stays inside the
// card's half height of 140.
constexpr float kMainSpinnerSize = 160;
constexpr float kSmallSpinnerSize = 56;
// The left part uses (-120, 40) and the right one (120, -40), so they face each other across the
// centre. Turned, a part of 56 reaches about 40 further, to 160 sideways, within the card's half
// width of 190.
constexpr engine::Vector2 kSmallSpinnerOffset{120, 40};
// Room for the whole sweep of the parts: the large one turning, the small
// ones swaying to their mirrored places and turning.
constexpr engine::Vector2 kSpinnerCardSize{380, 280};
constexpr engine::Vector2 kTextPanelSize{560, 120};
// Half the card, a gap of 20 and half the panel: -140 - 20 - 60 = -220. The message thus stays
// below the card when either size is changed.
constexpr float kTextPanelY = -kSpinnerCardSize.y / 2 - 20 - kTextPanelSize.y / 2;

// Enables only the fade of the animation; the same settings serve for showing and for hiding.
toolkit::ViewAnimation Fade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kViewFade;
    return fade;
}

// The view gets a category but no name here, as the overlay reaches it through the pointer it
// stores.
toolkit::UIView* FadingView(engine::GameObject* go) {
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Progress");
    view->set_showAnimation(Fade());
    view->set_hideAnimation(Fade());
    return view;
}

// No sprite is set, so the part is a plain coloured square, and it takes no taps.
toolkit::RectTransform* SpinnerPart(const char* name, engine::GameObject* parent, float size,
                                    engine::Vector2 position) {
    toolkit::RectTransform* part = Centered(name, parent, {size, size}, position);
    auto* image = part->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(kSpinnerColour);
    image->set_raycastTarget(false);
    return part;
}

}  // namespace

ProgressUIManager* BuildProgressOverlay(engine::GameObject* parent) {
    toolkit::RectTransform* root = Stretched("ProgressOverlay", parent);
    engine::GameObject* go = root->gameObject();
    // Inactive until every field below is set, so that the manager does not wake with parts of
    // itself absent.
    go->SetActive(false);
    auto* overlay = go->AddComponent<ProgressUIManager>();

    // Made first, so it lies behind the spinner and the message. Unlike theirs, its raycast
    // setting is left as it comes.
    toolkit::RectTransform* background = Stretched("Background", go);
    auto* backgroundImage = background->gameObject()->AddComponent<toolkit::Image>();
    backgroundImage->set_color(kDimmed);
    overlay->_bgImage = backgroundImage;
    overlay->_backgroundUiView = FadingView(background->gameObject());

    // Its own canvas and canvas group let the spinner be switched and faded as one, apart from the
    // background and the message.
    toolkit::RectTransform* spinner = Stretched("Spinner", go);
    overlay->_spinnerCanvas = spinner->gameObject()->AddComponent<toolkit::Canvas>();
    overlay->_spinnerCanvasGroup = spinner->gameObject()->AddComponent<toolkit::CanvasGroup>();
    // The spinner turns on a card of its own, so that it reads as the busy
    // sign over any screen or popup rather than shapes over its texts.
    theme::Panel("Card", spinner->gameObject(), kSpinnerCardSize, {0, 0}, kPanelColour);
    overlay->_mainSpinner = SpinnerPart("Main", spinner->gameObject(), kMainSpinnerSize, {0, 0});
    overlay->_leftSmallSpinner = SpinnerPart("LeftSmall", spinner->gameObject(), kSmallSpinnerSize,
                                             {-kSmallSpinnerOffset.x, kSmallSpinnerOffset.y});
    overlay->_rightSmallSpinner =
        SpinnerPart("RightSmall", spinner->gameObject(), kSmallSpinnerSize,
                    {kSmallSpinnerOffset.x, -kSmallSpinnerOffset.y});

    toolkit::Image* panelImage =
        theme::Panel("TextPanel", go, kTextPanelSize, {0, kTextPanelY}, kPanelColour);
    toolkit::RectTransform* panel = panelImage->rectTransform();
    // A separate view from the background's, so the overlay can run with or without a message.
    overlay->_textUiView = FadingView(panel->gameObject());
    auto* info =
        Stretched("Info", panel->gameObject())->gameObject()->AddComponent<toolkit::Text>();
    info->set_fontSize(36);
    info->set_alignment(toolkit::TextAnchor::MiddleCenter);
    info->set_raycastTarget(false);
    overlay->_infoText = info;

    go->SetActive(true);
    return overlay;
}

// The order of the steps matters: screens first, then the manager, then the bar and the curtain,
// and only then the waking of it all.
void BuildUiRoot(engine::World& world,
                 const std::function<void(engine::GameObject* screens)>& placeScreens) {
    BuildEffects(world, CLIENT_ASSETS_DIR);

    toolkit::RectTransform* canvas = toolkit::RectTransform::Create("UICanvas");
    canvas->gameObject()->AddComponent<toolkit::Canvas>();
    engine::GameObject* screens = Stretched("Screens", canvas->gameObject())->gameObject();
    screens->SetActive(false);
    // Screens are placed under "Screens" before it wakes: the manager
    // registers the screens it finds there when it is created.
    std::vector<engine::Ref<engine::GameObject>> developerObjects;
    // Also collects the home screen's developer objects, which are handed to the manager below
    // once it exists.
    BuildHomeScreen(screens, &developerObjects);
    BuildShopScreen(screens);
    BuildOffersScreen(screens);
    BuildTopicScreens(screens);
    // The argument is optional, and calling an empty function would throw.
    if (placeScreens)
        placeScreens(screens);
    // Added while the object is inactive, so its waking waits for SetActive below and finds the
    // fields already filled.
    auto* manager = screens->AddComponent<GlobalUIManager>();
    manager->_testObjects = std::move(developerObjects);
    // Above the screens, below the curtain.
    manager->_navigationMenu = BuildNavigationBar(canvas->gameObject(), screens);
    // The last child of the canvas, so it covers both the screens and the bar.
    toolkit::RectTransform* curtain = Stretched("TransitionOverlay", canvas->gameObject());
    manager->_overlayRawImage = curtain->gameObject()->AddComponent<toolkit::RawImage>();
    screens->SetActive(true);

    // Made after the screens have woken, so their waking code can't count on this overlay being
    // there.
    toolkit::RectTransform* progressCanvas = toolkit::RectTransform::Create("ProgressCanvas");
    progressCanvas->gameObject()->AddComponent<toolkit::Canvas>()->set_sortingOrder(
        kProgressSortingOrder);
    BuildProgressOverlay(progressCanvas->gameObject());
}
