/*
 * Builds the question screen's parts from code: the question with its picture, the answers, the
 * clock and the progress bar. Each public builder makes one object under parent, adds its
 * controller, fills in the controller's references and returns it for the caller to drive. All of
 * them get a view from FadingView and so start hidden until that view is shown. Positions count
 * from the parent's middle, and the builders share no state beyond the constants, so they can be
 * called in any order.
 */
#include "QuestionWidgetsScene.h"

#include <string>

#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "match/AnswerButton.h"
#include "match/AnswersController.h"
#include "match/QuestionController.h"
#include "match/QuestionProgressController.h"
#include "match/TimerAnimator.h"
#include "toolkit/Canvas.h"
#include "toolkit/GraphicRaycaster.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"

namespace {

constexpr float kFade = 0.25f;
constexpr engine::Vector2 kAnswerSize{620, 96};
constexpr float kAnswerGap = 16;
constexpr int kAnswerCount = 4;
constexpr engine::Color kNormalColour = theme::colour::kSurfaceRaised;
constexpr engine::Color kCorrectColour = theme::colour::kCorrect;
constexpr engine::Color kIncorrectColour = theme::colour::kIncorrect;
// The question panel: the text on top, the picture (when there is one) under
// it. Without a picture the text moves down by half the picture's height,
// which puts it in the middle of the panel.
constexpr engine::Vector2 kQuestionLabelSize{600, 180};
constexpr engine::Vector2 kPictureSize{360, 230};

// Gives the object one fade for both showing and hiding, then puts it in the hidden state without
// telling listeners, so that building the screen does not look like a hide to them.
toolkit::UIView* FadingView(engine::GameObject* go, const std::string& name) {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kFade;
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Challenge");
    view->set_viewName(name);
    view->set_showAnimation(fade);
    view->set_hideAnimation(fade);
    view->SetHiddenWithoutNotify();
    return view;
}

toolkit::Text* Label(const char* name, engine::GameObject* parent, engine::Vector2 size,
                     engine::Vector2 position, float fontSize) {
    auto* text = Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Text>();
    text->set_fontSize(fontSize);
    text->set_alignment(toolkit::TextAnchor::MiddleCenter);
    // Labels lie over things that are tapped, such as the answers, and must not catch the tap
    // themselves.
    text->set_raycastTarget(false);
    return text;
}

AnswerButton* BuildAnswer(engine::GameObject* parent, int index) {
    const std::string name = "Answer" + std::to_string(index + 1);
    const float step = kAnswerSize.y + kAnswerGap;
    // Centres the column on its parent with the first answer on top: the step is 96 + 16 = 112, so
    // the four sit at 168, 56, -56 and -168.
    const float y = step * (kAnswerCount - 1) / 2.0f - static_cast<float>(index) * step;
    engine::GameObject* go = Centered(name.c_str(), parent, kAnswerSize, {0, y})->gameObject();
    auto* image = go->AddComponent<toolkit::Image>();
    image->set_type(toolkit::Image::Type::Sliced);
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    theme::SetButtonStates(button);
    auto* answer = go->AddComponent<AnswerButton>();
    answer->_image = image;
    // Picked: a gold frame round the answer until the next question; right
    // and wrong in green and red (an answer ruled out is also faded, as a
    // button that cannot be tapped).
    const float radius = theme::corner::kMedium;
    answer->_normalSprite = theme::ColouredRoundedSprite(kNormalColour, radius);
    answer->_selectedSprite =
        theme::ColouredRoundedSprite(kNormalColour, radius, theme::colour::kAccent, 6);
    answer->_correctSprite = theme::ColouredRoundedSprite(kCorrectColour, radius);
    answer->_incorrectSprite = theme::ColouredRoundedSprite(kIncorrectColour, radius);
    // The text is 32 narrower than the button, 16 on either side; what does not fit ends in an
    // ellipsis.
    answer->_labelText = Label("Text", go, {kAnswerSize.x - 32, kAnswerSize.y}, {0, 0}, 28);
    answer->_labelText->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    answer->_uiButton = button;
    button->OnClick += engine::Delegate<>::Bind(answer, &AnswerButton::Select);
    // Comes last, when the image, the sprites, the label and the button are all assigned, so the
    // answer starts out in its normal look.
    answer->SetState(AnswerButton::State::Normal);
    return answer;
}

}  // namespace

QuestionController* BuildQuestionPanel(engine::GameObject* parent) {
    // The panel is exactly text plus picture, 180 + 230 = 410. The picture's centre is at -205 +
    // 115 = -90 and the text's at 205 - 90 = 115, so they meet at 25. That 115 is also half the
    // picture's height, which is why moving down by it centres the text.
    const float height = kQuestionLabelSize.y + kPictureSize.y;
    engine::GameObject* go = Centered("Question", parent, {640, height}, {0, 240})->gameObject();
    auto* panel = go->AddComponent<QuestionController>();
    panel->_uiView = FadingView(go, "Question");
    toolkit::RectTransform* container =
        Centered("Picture", go, kPictureSize, {0, -height / 2 + kPictureSize.y / 2});
    // The image fills a container of fixed size, and the panel gets both: the container for the
    // picture's place, the image for its texture.
    auto* picture = Stretched("Image", container->gameObject())->gameObject()->AddComponent<toolkit::RawImage>();
    picture->set_raycastTarget(false);
    panel->_imageContainer = container;
    panel->_questionImage = picture;
    panel->_questionLabel =
        Label("Text", go, kQuestionLabelSize, {0, height / 2 - kQuestionLabelSize.y / 2}, 34);
    panel->_questionLabel->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    return panel;
}

AnswersController* BuildAnswers(engine::GameObject* parent) {
    // Four answers and three gaps: 384 + 48 = 432. Placed half of that below the middle, the block
    // starts at the parent's centre line, 35 under the question panel.
    const float height = kAnswerCount * kAnswerSize.y + (kAnswerCount - 1) * kAnswerGap;
    engine::GameObject* go = Centered("Answers", parent, {640, height}, {0, -height / 2})->gameObject();
    // The answers get a canvas of their own because a raycaster works on the canvas it sits with;
    // the controller thus holds one that covers just these buttons.
    go->AddComponent<toolkit::Canvas>();
    auto* raycaster = go->AddComponent<toolkit::GraphicRaycaster>();
    for (int i = 0; i < kAnswerCount; ++i)
        BuildAnswer(go, i);
    // Added once the answers are its children; it is not handed them one by one.
    auto* answers = go->AddComponent<AnswersController>();
    answers->_uiView = FadingView(go, "Answers");
    answers->_graphicRaycaster = raycaster;
    return answers;
}

TimerAnimator* BuildClock(engine::GameObject* parent) {
    // Top right: the face, the time left under it.
    engine::GameObject* go = Centered("Clock", parent, {160, 170}, {262, 540})->gameObject();
    auto* clock = go->AddComponent<TimerAnimator>();
    clock->_uiView = FadingView(go, "Clock");
    toolkit::RectTransform* body = Centered("Body", go, {104, 104}, {0, 28});
    auto* face = body->gameObject()->AddComponent<toolkit::Image>();
    face->set_raycastTarget(false);
    theme::MakeCircle(face);
    toolkit::Image* rim = ColourBox("Rim", body->gameObject(), {104, 104}, {0, 0}, theme::colour::kSecondary);
    // A radius of 52 is half the 104 side, which turns the rounded outline into a circle round the
    // face.
    rim->set_sprite(theme::RoundedOutlineSprite(52, 6));
    rim->set_type(toolkit::Image::Type::Sliced);
    clock->_clockTransform = body;
    const engine::Color hand = theme::colour::kTextOnAccent;
    toolkit::RectTransform* big = Centered("BigArrow", body->gameObject(), {6, 40}, {0, 0});
    // The pivot at the lower end puts that end on the face's centre, so the hand turns about it
    // and not about its own middle. The small hand does the same.
    big->set_pivot({0.5f, 0});
    big->gameObject()->AddComponent<toolkit::Image>()->set_color(hand);
    toolkit::RectTransform* small = Centered("SmallArrow", body->gameObject(), {8, 26}, {0, 0});
    small->set_pivot({0.5f, 0});
    small->gameObject()->AddComponent<toolkit::Image>()->set_color(hand);
    // Created after the hands so that it is drawn over the point where they meet.
    ColourBox("Pin", body->gameObject(), {12, 12}, {0, 0}, hand)->set_sprite(theme::CircleSprite());
    clock->_bigArrow = big;
    clock->_smallArrow = small;
    clock->_label = Label("Time", go, {160, 44}, {0, -56}, 30);
    clock->_notificationSound = "ButtonClick";
    clock->_timeElapsedSound = "PopupShow";
    return clock;
}

QuestionProgressController* BuildQuestionProgress(engine::GameObject* parent) {
    // Top middle, between the topic and the clock.
    constexpr engine::Vector2 size{300, 48};
    engine::GameObject* go = Centered("Progress", parent, size, {-20, 568})->gameObject();
    auto* track = go->AddComponent<toolkit::Image>();
    track->set_color(theme::colour::kHeader);
    // A radius of half the height gives the track fully round ends; the fill uses the same one to
    // match.
    theme::Round(track, size.y / 2);
    toolkit::RectTransform* fill = Centered("Fill", go, size, {0, 0});
    // Anchor and pivot at the left end hold that end still, so a change of width moves only the
    // right end.
    fill->set_anchors({0, 0.5f}, {0, 0.5f});
    fill->set_pivot({0, 0.5f});
    fill->set_anchoredPosition({0, 0});
    auto* fillImage = fill->gameObject()->AddComponent<toolkit::Image>();
    fillImage->set_color(kCorrectColour);
    theme::Round(fillImage, size.y / 2);
    // Created after the fill, so the number stays readable on top of it.
    toolkit::Text* text = Label("Text", go, size, {0, 0}, theme::type::kCaption);
    auto* progressor = go->AddComponent<toolkit::UIProgressor>();
    progressor->AddTarget(toolkit::UIProgressor::TextTarget{text, "", "{0}", "", true});
    auto* bar = go->AddComponent<QuestionProgressController>();
    bar->target = fill;
    bar->progressSource = progressor;
    bar->_progressorText = text;
    bar->_uiView = FadingView(go, "Progress");
    return bar;
}
