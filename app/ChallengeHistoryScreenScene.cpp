/*
 * Builds the challenge history screen: the two players' names and characters, a scrolling list of
 * question and answer rows, and the Skip, Continue and Close buttons. The list holds templates
 * rather than rows, so the row builders run whenever a prefab is asked for a copy. The screen
 * object is inactive while its parts are created and stored in the fields of
 * ChallengeHistoryScreen and its adapter, and is activated last, so components wake with their
 * references set.
 */
#include "ChallengeHistoryScreenScene.h"

#include <memory>

#include "CharactersScene.h"
#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Texture.h"
#include "match/ChallengeHistoryAnswerUiItem.h"
#include "match/ChallengeHistoryCorrectAnswerUiItem.h"
#include "match/ChallengeHistoryCustomScrollAdapter.h"
#include "match/ChallengeHistoryQuestionUiItem.h"
#include "match/ChallengeHistoryReportUiItem.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/CharacterController.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/Image.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/UserUIItem.h"

namespace {

constexpr float kWidth = 680;
constexpr float kRowFade = 0.3f;
constexpr float kButtonFade = 0.25f;
constexpr engine::Color kBackground{0.09f, 0.11f, 0.2f, 1};
constexpr engine::Color kQuestionColour{0.2f, 0.24f, 0.4f, 1};
constexpr engine::Color kCorrectColour{0.32f, 0.78f, 0.38f, 1};
constexpr engine::Color kIncorrectColour{0.86f, 0.28f, 0.3f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.72f, 0.16f, 1};
// The names are centred at x = -200 and 200, so they span -350 to -50 and 50 to 350 and leave 100
// free in the middle.
constexpr float kNameWidth = 300;
// A button 90 high has its top at -540, exactly the lower edge of the list (centre -140, half
// height 400). Moving or resizing either one means checking the other.
constexpr float kBottomButtonY = -585;

// A row of the list's width and its kind's height whose look fades in as one view.
engine::GameObject* RowObject(const char* name, engine::GameObject* parent, float height,
                              ChallengeHistoryBaseUiItem*& item, auto addItem) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_sizeDelta({kWidth, height});
    engine::GameObject* go = rt->gameObject();
    // The layout group on the list's content controls its children's heights, so the height must
    // also be given as a preferred height; the size set above would not hold by itself.
    go->AddComponent<toolkit::LayoutElement>()->set_preferredHeight(height);
    // The visible parts go into a child, so fading affects only the look, while the row keeps its
    // place and height in the layout.
    engine::GameObject* look = Stretched("Look", go)->gameObject();
    // The item component sits on the row itself, not on the look. It is handed back through the
    // reference parameter, since the return value is the look that callers fill.
    item = addItem(go);
    item->uiViews.emplace_back(FadingView(look, "ChallengeHistoryRows", name, true, kRowFade));
    return look;
}

// Shared by the question, correct answer and report rows, which differ in size, colour and the
// item component that addItem attaches. Returns the row's root object, as a prefab builder must,
// not the look.
engine::GameObject* BuildTitledRow(engine::GameObject* parent, const char* name, float height,
                                   engine::Color colour, float fontSize, auto addItem) {
    ChallengeHistoryBaseUiItem* item = nullptr;
    engine::GameObject* look = RowObject(name, parent, height, item, addItem);
    // Taking 10 off the height leaves 5 free above and below, so neighbouring rows show a gap of
    // 10 without any spacing in the layout group.
    ColourBox("Background", look, {kWidth, height - 10}, {0, 0}, colour);
    item->mainLabel = Label("Title", look, {kWidth - 40, height - 20}, {0, 0}, "", fontSize);
    return item->gameObject();
}

// One layout serves both players, mirrored by the sign of side: the player's picture is on the
// left with the answer to its right, and the opponent's the other way round.
engine::GameObject* BuildAnswerRow(engine::GameObject* parent, bool isPlayer) {
    ChallengeHistoryBaseUiItem* base = nullptr;
    engine::GameObject* look = RowObject(
        isPlayer ? "PlayerAnswer" : "OpponentAnswer", parent, 165, base,
        [](engine::GameObject* go) { return go->AddComponent<ChallengeHistoryAnswerUiItem>(); });
    // The cast holds because the lambda above adds exactly this type.
    auto* item = static_cast<ChallengeHistoryAnswerUiItem*>(base);
    const float side = isPlayer ? -1.f : 1.f;
    // For the player, side is -1: the box is 540 wide around x = 70 and spans -200 to 340, ending
    // at the row's edge. The user block, centred at -280, spans -340 to -220, which leaves 20
    // between them.
    item->bgImage =
        ColourBox("Background", look, {kWidth - 140, 150}, {-side * 70, 0}, engine::Color::white());
    item->iconImage =
        ColourBox("Icon", look, {50, 50}, {-side * (kWidth / 2 - 180), 0}, engine::Color::white());
    item->mainLabel = Label("Guess", look, {kWidth - 320, 90}, {-side * 60, 15}, "", 32);
    // The guess above covers y = -30 to 60 and the time -70 to -30, so they meet without
    // overlapping inside the 150 high box.
    item->timerLabel = Label("Time", look, {200, 40}, {-side * 60, -50}, "", 24);
    engine::GameObject* user =
        Centered("User", look, {120, 150}, {side * (kWidth / 2 - 60), 0})->gameObject();
    auto* userItem = user->AddComponent<UserUIItem>();
    AvatarPicture(userItem, user, {100, 100}, {0, 15});
    userItem->nameLabel = Label("Name", user, {120, 30}, {0, -55}, "", 20);
    userItem->nameLabel->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    item->userUiItem = userItem;
    // Both outcomes get their sprites here, because a template is built before any answer is
    // known. The images are white so that they do not tint the sprites.
    item->correctBgImage = SolidSprite(kCorrectColour, "correct-bg");
    item->incorrectBgImage = SolidSprite(kIncorrectColour, "incorrect-bg");
    item->correctIcon = SolidSprite(kCorrectColour, "correct-icon");
    item->incorrectIcon = SolidSprite(kIncorrectColour, "incorrect-icon");
    return item->gameObject();
}

engine::GameObject* BuildReportRow(engine::GameObject* parent) {
    engine::GameObject* go = BuildTitledRow(
        parent, "Report", 90, kQuestionColour, 26,
        [](engine::GameObject* row) { return row->AddComponent<ChallengeHistoryReportUiItem>(); });
    auto* item = go->GetComponent<ChallengeHistoryReportUiItem>();
    // The whole row catches the tap.
    go->AddComponent<toolkit::Image>()->set_color({0, 0, 0, 0});
    // The reference lives in the click handler, which tests it before reporting in case the item
    // has been destroyed.
    engine::Ref<ChallengeHistoryReportUiItem> target(item);
    go->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->Report();
    };
    return go;
}

ChallengeHistoryCustomScrollAdapter* BuildList(engine::GameObject* parent) {
    // Between the players' header and the Skip/Continue button; rows scrolled
    // out are cut at its edges, so none is drawn over the header.
    engine::GameObject* go = Centered("Questions", parent, {kWidth, 800}, {0, -140})->gameObject();
    // Invisible, but still there for touches, so a drag that begins between two rows can scroll
    // the list too.
    go->AddComponent<toolkit::Image>()->set_color({0, 0, 0, 0});
    go->AddComponent<toolkit::RectMask2D>();
    auto* scroll = go->AddComponent<toolkit::ScrollRect>();
    scroll->set_horizontal(false);
    // Clamped stops the content dead at its ends instead of letting it spring past them.
    scroll->set_movementType(toolkit::ScrollRect::MovementType::Clamped);
    toolkit::RectTransform* content = toolkit::RectTransform::Create("Content", go);
    // Stretched across the top edge with the pivot at the top, so the content grows downwards and
    // added rows do not shift the ones above.
    content->set_anchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 800});
    scroll->set_content(content);
    auto* layout = content->gameObject()->AddComponent<toolkit::VerticalLayoutGroup>();
    // Rows get their preferred heights from their LayoutElement. With forced expansion off, a
    // short list keeps those heights instead of spreading over the free space.
    layout->set_childControlHeight(true);
    layout->set_childForceExpandHeight(false);
    // Makes the content as tall as its rows together, which gives the scroll view its range; the
    // 800 set above is only a starting size.
    content->gameObject()->AddComponent<toolkit::ContentSizeFitter>()->set_verticalFit(
        toolkit::ContentSizeFitter::FitMode::PreferredSize);

    auto* list = go->AddComponent<ChallengeHistoryCustomScrollAdapter>();
    list->scrollRect = scroll;
    // Each pair holds the address of an adapter field and an object name, so one loop body builds
    // both panels and stores them through the pointer.
    for (auto [panel, name] :
         {std::pair{&list->topPanel, "Header"}, std::pair{&list->bottomPanel, "Footer"}}) {
        toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, go);
        rt->set_sizeDelta({kWidth, 40});
        rt->gameObject()->AddComponent<toolkit::LayoutElement>()->set_preferredHeight(40);
        *panel = rt->gameObject();
    }
    auto titled = [](const char* name, float height, engine::Color colour, float fontSize,
                     auto add) {
        // Captures by copy, because the prefab can run the builder after this function has
        // returned. The name is copied only as a pointer, so it has to be a string literal or
        // otherwise outlive the prefab.
        return engine::Prefab::Create(name, [=](engine::GameObject* parent) {
            return BuildTitledRow(parent, name, height, colour, fontSize, add);
        });
    };
    list->questionTemplate =
        titled("Question", 240, kQuestionColour, 34, [](engine::GameObject* row) {
            return row->AddComponent<ChallengeHistoryQuestionUiItem>();
        });
    list->correctAnswerTemplate =
        titled("CorrectAnswer", 285, kCorrectColour, 32, [](engine::GameObject* row) {
            return row->AddComponent<ChallengeHistoryCorrectAnswerUiItem>();
        });
    // The two prefabs differ only in the flag passed on, which picks the side and the object name.
    list->playerTemplate = engine::Prefab::Create(
        "PlayerAnswer", [](engine::GameObject* parent) { return BuildAnswerRow(parent, true); });
    list->opponentTemplate = engine::Prefab::Create(
        "OpponentAnswer", [](engine::GameObject* parent) { return BuildAnswerRow(parent, false); });
    list->reportTemplate = engine::Prefab::Create("Report", &BuildReportRow);
    return list;
}

// A player's name over their character, on one line within their half of
// the screen.
UserUIItem* BuildUserItem(const char* name, engine::GameObject* parent, engine::Vector2 position) {
    // Only the name is set up here; the answer rows also give their UserUIItem a picture.
    engine::GameObject* go = Centered(name, parent, {kNameWidth, 50}, position)->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    item->nameLabel = Label("Name", go, {kNameWidth, 40}, {0, 0}, "", 28);
    item->nameLabel->set_enableWordWrapping(false);
    item->nameLabel->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    return item;
}

// The close control at the top right, a drawn cross on a quiet button.
void BuildCloseButton(engine::GameObject* parent, ChallengeHistoryScreen* screen) {
    // The caption is left empty because the cross is added as a separate image on top of the
    // button.
    toolkit::UIButton* close =
        CaptionButton("Close", parent, {80, 80}, {300, 585}, "", theme::colour::kQuiet);
    theme::StyleButton(close, theme::ButtonStyle::Quiet);
    toolkit::Image* cross = ColourBox("Icon", close->gameObject(), {44, 44}, {0, 0},
                                      engine::Color::white());
    pictures::Show(cross, pictures::WhiteIcon(pictures::Icon::Close));
    close->OnClick += engine::Delegate<>::Bind(screen, &ChallengeHistoryScreen::Close);
}

// Returns the view that fades the button when hidden is true, and nullptr otherwise, as a button
// that is not hidden gets no view. Callers that store the result must expect that.
toolkit::UIView* ScreenButton(const char* name, engine::GameObject* parent, engine::Vector2 size,
                              engine::Vector2 position, const std::string& text, bool hidden,
                              ChallengeHistoryScreen* screen,
                              void (ChallengeHistoryScreen::*handler)()) {
    toolkit::Image* face = ColourBox(name, parent, size, position, kButtonColour);
    theme::Round(face, theme::corner::kMedium);
    face->set_raycastTarget(true);
    // The caption's colour is worked out from the face colour, so changing kButtonColour carries
    // the text along.
    Label("Label", face->gameObject(), size, {0, 0}, text, 34)
        ->set_color(theme::TextColourOn(kButtonColour));
    auto* button = face->gameObject()->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    button->OnClick += engine::Delegate<>::Bind(screen, handler);
    return hidden ? FadingView(face->gameObject(), "ChallengeHistory", name, true, kButtonFade)
                  : nullptr;
}

}  // namespace

ChallengeHistoryScreen* BuildChallengeHistoryScreen(engine::GameObject* screensParent,
                                                    const std::string& assetsFolder) {
    engine::GameObject* go = Stretched("ChallengeHistoryScreen", screensParent)->gameObject();
    // References are set before anything wakes, as the editor would.
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName("ChallengeHistoryScreen");
    view->set_showAnimation(FadeAnimation(0.3f));
    view->set_hideAnimation(FadeAnimation(0.3f));
    // Activating the object at the end wakes the components but does not show the screen; it waits
    // for its view to be shown.
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* screen = go->AddComponent<ChallengeHistoryScreen>();
    screen->IsConcurrentWithScreens = false;

    screen->playerUiItem = BuildUserItem("Player", go, {-200, 500});
    screen->opponentUiItem = BuildUserItem("Opponent", go, {200, 500});
    // Loaded once and shared by both character views.
    const toolkit::SkeletonDataPtr skeleton = CharacterSkeleton(assetsFolder);
    // The sign of x decides the stand's name and side: -200 makes the player's stand on the left,
    // 200 the opponent's on the right, each under its name label.
    for (auto [field, x] : {std::pair{&screen->playerCharacter, -200.f},
                            std::pair{&screen->opponentCharacter, 200.f}}) {
        engine::GameObject* stand =
            Centered(x < 0 ? "PlayerStand" : "OpponentStand", go, {300, 300}, {x, 290})
                ->gameObject();
        *field = BuildCharacterView(stand, skeleton);
    }
    toolkit::Image* versus = ColourBox("Versus", go, {110, 110}, {0, 360}, kButtonColour);
    theme::Round(versus, theme::corner::kMedium);
    Label("Label", versus->gameObject(), {110, 110}, {0, 0}, "VS", 44)
        ->set_color(theme::TextColourOn(kButtonColour));
    screen->vsIconUiView =
        FadingView(versus->gameObject(), "ChallengeHistory", "Versus", true, kButtonFade);

    screen->questionsCustomScrollAdapter = BuildList(go);
    // Under the list, clear of the screen's bottom edge.
    screen->skipButtonUIView = ScreenButton("Skip", go, {300, 90}, {0, kBottomButtonY}, "Skip",
                                            true, screen, &ChallengeHistoryScreen::Skip);
    // Continue takes the same place and size as Skip, so the two would cover each other if both
    // were shown; each has a view of its own to be shown separately.
    screen->continueButtonUiView =
        ScreenButton("Continue", go, {300, 90}, {0, kBottomButtonY}, "Continue", true, screen,
                     &ChallengeHistoryScreen::Continue);
    BuildCloseButton(go, screen);
    // Must come after the last field is assigned, since activation wakes the components added
    // above.
    go->SetActive(true);
    return screen;
}
