/*
 * Builds the preloader, tutorial and country screens as object trees under one parent, and loads
 * the country data. BuildAccountScreens reads the screen texts once and passes the same
 * ScreenTexts to the three builders here, with the sign-in and settings builders run in between,
 * because sibling order decides what draws on top. A builder makes the screen object, adds the
 * screen component and its contents, and stores pointers to the parts in that component's fields.
 * Tap handlers hold an engine::Ref to their target and test it first, so a tap does nothing once
 * the target is gone.
 */
#include "AccountScreensScene.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "FlagAtlas.h"
#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "SettingsScreensScene.h"
#include "SignInScreensScene.h"
#include "accounts/CountriesManager.h"
#include "accounts/CountriesScrollAdapter.h"
#include "accounts/CountryScreen.h"
#include "accounts/CountryUIItem.h"
#include "accounts/LoginScreen.h"
#include "accounts/PreloaderScreen.h"
#include "accounts/TutorialScreen.h"
#include "json/JsonText.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Image.h"
#include "toolkit/PointerClickTrigger.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SwipeGestureListener.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "ui/ArrowAnimator.h"
#include "ui/DotAnimator.h"
#include "ui/DotsController.h"
#include "ui/Slide.h"
#include "ui/SliderController.h"

namespace {

constexpr engine::Color kBackground{0.09f, 0.12f, 0.27f, 1};
constexpr engine::Color kBarTrack{1, 1, 1, 0.2f};
constexpr engine::Color kBarFill{1, 0.84f, 0.25f, 1};
constexpr engine::Color kDotColour{1, 1, 1, 0.35f};
constexpr engine::Color kArrowColour{1, 1, 1, 0.8f};
constexpr float kScreenFade = 0.25f;
constexpr float kBarWidth = 520;
constexpr float kBarHeight = 24;
constexpr float kDotSize = 24;
// Measured centre to centre: with dots 24 wide, 40 leaves a gap of 16 between neighbours.
constexpr float kDotSpacing = 40;

// The member initialisers are the fallback texts, used when the data file or one of its keys is
// missing. The loading text and the slides have no fallback and stay empty.
struct ScreenTexts {
    struct SlideText {
        std::string title;
        std::string text;
    };
    std::vector<SlideText> slides;
    std::string back = "Back";
    std::string loading;
    std::string countryTitle = "Country";
    std::string close = "Close";
    std::string confirm = "Confirm";
};

// Returns the whole file as one string. A file that cannot be opened is logged and gives an empty
// string, so callers cannot tell it from an empty file and must cope with both.
std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("Scene data file could not be read: " + file);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts from the defaults in ScreenTexts and overwrites them key by key, so a partly filled file
// still gives usable texts. The caller gets no failure signal; a problem with the whole file is
// only logged.
ScreenTexts ReadScreenTexts(const std::string& file) {
    ScreenTexts texts;
    std::string error;
    const auto document = JsonText::TryParse(ReadText(file), &error);
    // The lookups below go by key, so the root has to be an object; a document that is an array or
    // a bare value keeps the defaults just as a parse error does.
    if (!document || !document->Root().is_object()) {
        engine::Debug::LogError("Account screen texts: " + file + " " + error);
        return texts;
    }
    const JsonNode json = document->Root();
    // The fallback is used for a missing key and for a value of another type: "back": 5 keeps
    // "Back". An empty string counts as a string, so it does replace the default.
    auto text = [](JsonNode object, const char* key, const std::string& fallback) {
        JsonNode value = object.Find(key);
        return value.is_string() ? std::string(value.String()) : fallback;
    };
    // Entries that are not objects are dropped, and later numbering counts only those kept: an
    // array of one number and one object gives a single page, Slide0. A slide without a title or
    // text is kept with that part blank.
    for (JsonNode slide : json.Find("slides").Items())
        if (slide.is_object())
            texts.slides.push_back({text(slide, "title", ""), text(slide, "text", "")});
    // The current value goes in as the fallback, so each default is written down only in
    // ScreenTexts.
    texts.back = text(json, "back", texts.back);
    texts.loading = text(json, "loading", texts.loading);
    texts.countryTitle = text(json, "country_title", texts.countryTitle);
    texts.close = text(json, "close", texts.close);
    texts.confirm = text(json, "confirm", texts.confirm);
    return texts;
}

toolkit::ViewAnimation Fade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kScreenFade;
    return fade;
}

// A full-screen screen object with its fading view; the caller adds the
// screen component and the contents.
engine::GameObject* ScreenObject(const char* name, engine::GameObject* parent, bool hiddenAtStart) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    // The object's name doubles as the view name, so renaming a screen object also changes the
    // name its view is known by.
    view->set_viewName(name);
    view->set_showAnimation(Fade());
    view->set_hideAnimation(Fade());
    // The preloader passes false and is left showing from the start; the other screens hide until
    // they are asked for.
    view->set_startBehavior(hiddenAtStart ? toolkit::UIView::StartBehavior::Hide
                                          : toolkit::UIView::StartBehavior::DoNothing);
    return go;
}

// Full-screen screens replace the current ones instead of opening over them.
template <typename Screen>
Screen* AddFullScreen(engine::GameObject* go) {
    auto* screen = go->AddComponent<Screen>();
    screen->IsConcurrentWithScreens = false;
    return screen;
}

toolkit::Text* Label(const char* name, engine::GameObject* parent, const std::string& text,
                     float fontSize, engine::Vector2 size, engine::Vector2 position) {
    auto* label =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    label->set_alignment(toolkit::TextAnchor::MiddleCenter);
    // Labels let touches through to what lies beneath. Otherwise a tap on a slide's text would not
    // reach the tutorial background, nor a tap on a caption its button.
    label->set_raycastTarget(false);
    return label;
}

void BuildPreloader(engine::GameObject* screens, const ScreenTexts& texts) {
    engine::GameObject* go = ScreenObject("PreloaderScreen", screens, false);
    auto* preloader = AddFullScreen<PreloaderScreen>(go);

    // The loader is a view of its own inside the screen, so it can fade in and out while the
    // background and the progress bar stay.
    engine::GameObject* loader = Centered("Loader", go, {560, 200}, {0, 80})->gameObject();
    auto* loaderView = loader->AddComponent<toolkit::UIView>();
    loaderView->set_viewCategory("Preloader");
    loaderView->set_showAnimation(Fade());
    loaderView->set_hideAnimation(Fade());
    Label("Text", loader, texts.loading, 40, {560, 80}, {0, 0});
    preloader->_loader = loaderView;

    engine::GameObject* bar =
        ColourBox("ProgressBar", go, {kBarWidth, kBarHeight}, {0, -200}, kBarTrack)->gameObject();
    toolkit::RectTransform* fill = toolkit::RectTransform::Create("Fill", bar);
    // Anchored to the bar's left edge over its full height, with the pivot on that same edge, so a
    // growing width extends the fill to the right only.
    fill->set_anchors({0, 0}, {0, 1});
    fill->set_pivot({0, 0.5f});
    // Width 0 is an empty bar. Height 0 is relative to the stretched anchors, so the fill is
    // exactly as tall as the bar.
    fill->set_sizeDelta({0, 0});
    auto* fillImage = fill->gameObject()->AddComponent<toolkit::Image>();
    fillImage->set_color(kBarFill);
    fillImage->set_raycastTarget(false);
    auto* progressor = bar->AddComponent<toolkit::UIProgressor>();
    progressor->SetMin(0);
    progressor->SetMax(1);
    // Progress runs from 0 to 1, so rounding to whole numbers would leave just an empty and a full
    // bar.
    progressor->set_wholeNumbers(false);
    // Ties the ends of the range to widths: 0 is no fill, 1 is the full kBarWidth of the track.
    progressor->AddTarget(toolkit::UIProgressor::WidthTarget{fill, 0, kBarWidth});
    preloader->_progressor = progressor;
}

// Makes one page and one dot per slide text in the same order, so page i and dot i belong
// together. The pages all fill the same area, one over another; the slider gets the dots through
// its field.
void BuildSlides(engine::GameObject* tutorial, const ScreenTexts& texts, TutorialScreen* screen) {
    engine::GameObject* pager = Stretched("Slides", tutorial)->gameObject();
    engine::GameObject* dotsRow =
        Centered("Dots", tutorial, {600, kDotSize}, {0, -480})->gameObject();
    auto* dots = dotsRow->AddComponent<DotsController>();
    // Centres the row of dots on x = 0: three slides give -40, 0 and 40, four give -60, -20, 20
    // and 60. The value is read only inside the loop, so it plays no part when there are no
    // slides.
    const float firstDot = -kDotSpacing * static_cast<float>(texts.slides.size() - 1) / 2;
    for (std::size_t i = 0; i < texts.slides.size(); ++i) {
        const std::string name = "Slide" + std::to_string(i);
        engine::GameObject* page = Stretched(name.c_str(), pager)->gameObject();
        page->AddComponent<toolkit::Canvas>();
        page->AddComponent<toolkit::CanvasGroup>();
        page->AddComponent<Slide>();
        Label("Title", page, texts.slides[i].title, 52, {640, 120}, {0, 200});
        Label("Text", page, texts.slides[i].text, 34, {600, 300}, {0, -20});

        const std::string dotName = "Dot" + std::to_string(i);
        const engine::Vector2 at{firstDot + kDotSpacing * static_cast<float>(i), 0};
        toolkit::Image* dotImage =
            ColourBox(dotName.c_str(), dotsRow, {kDotSize, kDotSize}, at, kDotColour);
        theme::MakeCircle(dotImage);
        engine::GameObject* dot = dotImage->gameObject();
        auto* animator = dot->AddComponent<DotAnimator>();
        // The bright image is a child of the same size, so when shown it covers the faint dot
        // completely.
        animator->activeImage = ColourBox("Filled", dot, {kDotSize, kDotSize}, {0, 0}, kBarFill);
        theme::MakeCircle(animator->activeImage.get());
    }
    // Added after the loop, when the pager already holds its pages and the row its dots.
    auto* slider = pager->AddComponent<SliderController>();
    slider->dots = dots;
    screen->_sliderController = slider;
}

// The hint is a separate view that starts hidden. The animator gets both that view and the arrows,
// and the tutorial screen reaches them through the animator.
void BuildArrows(engine::GameObject* tutorial, TutorialScreen* screen) {
    engine::GameObject* hint = Centered("SwipeHint", tutorial, {300, 60}, {0, -380})->gameObject();
    auto* view = hint->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Tutorial");
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* arrows = hint->AddComponent<ArrowAnimator>();
    arrows->view = view;
    // The centres fall at x = -60, 0 and 60; arrows 52 wide leave gaps of 8 and fit the 300 wide
    // hint.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Arrow" + std::to_string(i);
        toolkit::Image* arrow = ColourBox(name.c_str(), hint, {52, 52},
                                          {-60.0f + 60.0f * static_cast<float>(i), 0},
                                          kArrowColour);
        // Chevrons pointing onwards: swipe to the next page.
        pictures::Show(arrow, pictures::WhiteIcon(pictures::Icon::Next), true);
        arrows->arrows.emplace_back(arrow);
    }
    screen->_arrowAnimator = arrows;
}

void BuildTutorial(engine::GameObject* screens, const ScreenTexts& texts) {
    engine::GameObject* go = ScreenObject("TutorialScreen", screens, true);
    auto* tutorial = AddFullScreen<TutorialScreen>(go);
    // The handlers below capture this reference rather than the raw pointer, so they can notice
    // that the screen has been destroyed.
    const engine::Ref<TutorialScreen> screen(tutorial);
    // A tap anywhere on the background pages forward.
    auto* background = go->AddComponent<toolkit::PointerClickTrigger>();
    // Swipes belong to the two listeners below; without this, one swipe could also count as a tap
    // and page forward.
    background->ignoreSwipes = true;
    background->onClick += [screen] {
        if (screen)
            screen->OnBackgroundTap();
    };
    BuildSlides(go, texts, tutorial);
    BuildArrows(go, tutorial);

    // Two components of the same type sit on this object and differ only in direction, so the
    // screen is given each one by pointer; a lookup by type could not tell them apart.
    auto* left = go->AddComponent<toolkit::SwipeGestureListener>();
    left->direction = toolkit::SwipeDirection::Left;
    auto* right = go->AddComponent<toolkit::SwipeGestureListener>();
    right->direction = toolkit::SwipeDirection::Right;
    tutorial->_leftSwipeGestureListener = left;
    tutorial->_rightSwipeGestureListener = right;

    toolkit::Image* back = ColourBox("BackButton", go, {160, 72}, {-240, -560}, kBarTrack);
    theme::Round(back, theme::corner::kMedium);
    // The image has to catch the tap itself, or the touch would fall through to the background and
    // page forward instead of back.
    back->set_raycastTarget(true);
    auto* button = back->gameObject()->AddComponent<toolkit::UIButton>();
    button->set_buttonName("back");
    button->OnClick += [screen] {
        if (screen)
            screen->TryShowPreviousSlide();
    };
    Label("Label", back->gameObject(), texts.back, 30, {160, 72}, {0, 0});
}

constexpr float kCountryRowHeight = 88;

// One row of the country list: background, flag and name, tapped as a whole.
engine::GameObject* CountryRow(engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("CountryRow", parent);
    rt->set_sizeDelta({0, kCountryRowHeight});
    engine::GameObject* row = rt->gameObject();
    auto* item = row->AddComponent<CountryUIItem>();
    auto* background = row->AddComponent<toolkit::Image>();
    item->_selectedBg = background;
    // Twice the painted tile, so that its stripes keep one height each.
    item->_iconImage = ColourBox("Flag", row, {60, 42}, {-260, 0}, engine::Color::white());
    // Measured from the row's centre, the flag spans -290 to -230 and the name -170 to 290. In the
    // 640 wide list this leaves 30 free at either side.
    item->_countryLabel = Label("Name", row, "", 34, {460, kCountryRowHeight}, {60, 0});
    item->_countryLabel->set_alignment(toolkit::TextAnchor::MiddleLeft);
    const engine::Ref<CountryUIItem> target(item);
    row->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->Select();
    };
    return row;
}

// Leaves OnClick for the caller to fill. The TextButton declared in AccountsLayout.h is a
// different function that takes its action as a parameter.
toolkit::UIButton* TextButton(const char* name, engine::GameObject* parent, const std::string& text,
                              engine::Vector2 position, theme::ButtonStyle style) {
    return theme::ThemedButton(name, parent, {240, 80}, position, text, style, 32);
}

void BuildCountryScreen(engine::GameObject* screens, const ScreenTexts& texts) {
    engine::GameObject* go = ScreenObject("CountryScreen", screens, true);
    // Added directly and not through AddFullScreen, so IsConcurrentWithScreens keeps the
    // component's own default; this screen opens over others.
    auto* screen = go->AddComponent<CountryScreen>();
    Label("Title", go, texts.countryTitle, 48, {640, 100}, {0, 560});
    // The list spans y = -450 to 450. The title's lower edge is at 510 and the buttons' upper edge
    // at -500, so neither overlaps it.
    toolkit::RectTransform* viewport = Centered("List", go, {640, 900}, {0, 0});
    // Rows scrolled past the list's edges are cut there, clear of the title and buttons.
    viewport->gameObject()->AddComponent<toolkit::RectMask2D>();
    auto* list = viewport->gameObject()->AddComponent<CountriesScrollAdapter>();
    // Has to equal the height CountryRow gives its rows, hence the shared constant; a mismatch
    // would leave gaps or overlaps.
    list->params.defaultItemSize = kCountryRowHeight;
    // This is the building function itself, not a finished row; the adapter calls it with the
    // parent for a new row.
    list->_rowTemplate = CountryRow;
    screen->_countriesScrollAdapter = list;

    const engine::Ref<CountryScreen> target(screen);
    TextButton("CloseButton", go, texts.close, {-160, -540}, theme::ButtonStyle::Quiet)->OnClick +=
        [target] {
        if (target)
            target->Close();
    };
    TextButton("ConfirmButton", go, texts.confirm, {160, -540}, theme::ButtonStyle::Primary)
        ->OnClick += [target] {
        if (target)
            target->Confirm();
    };
}

}  // namespace

void BuildAccountScreens(engine::GameObject* screens, const std::string& assetsFolder) {
    const ScreenTexts texts = ReadScreenTexts(assetsFolder + "/data/account_screens.json");
    BuildPreloader(screens, texts);
    BuildTutorial(screens, texts);
    BuildSignInScreens(screens);
    BuildSettingsScreens(screens);
    // Later siblings draw on top: the country list opens over the profile
    // and the sign-in screens without hiding them.
    BuildCountryScreen(screens, texts);
}

// The JSON text must be stored first, since the flag atlas is built from the codes found in it. A
// country added to the data file therefore gets its flag requested without a change here. An
// unreadable file leaves the text empty.
void SetUpCountries(CountriesManager* manager, const std::string& assetsFolder) {
    manager->_countriesJsonAsset = ReadText(assetsFolder + "/data/countries.json");
    manager->_spriteAtlas = BuildFlagAtlas(CountryCodesOf(manager->_countriesJsonAsset));
}
