#include "QuestionWidgetsScene.h"

#include <string>

#include "SceneLayout.h"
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
constexpr engine::Vector2 kAnswerSize{600, 110};
constexpr int kAnswerCount = 4;
constexpr engine::Color kNormalColour{0.2f, 0.3f, 0.6f, 1};
constexpr engine::Color kSelectedColour{0.98f, 0.7f, 0.16f, 1};
constexpr engine::Color kCorrectColour{0.32f, 0.78f, 0.38f, 1};
constexpr engine::Color kIncorrectColour{0.85f, 0.2f, 0.2f, 1};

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
    text->set_raycastTarget(false);
    return text;
}

toolkit::SpritePtr Swatch(engine::Color colour, const char* name) {
    return toolkit::Sprite::Create(std::make_shared<engine::Texture>(4, 4, colour), name);
}

AnswerButton* BuildAnswer(engine::GameObject* parent, int index) {
    const std::string name = "Answer" + std::to_string(index + 1);
    const float y = 180 - index * (kAnswerSize.y + 20);
    engine::GameObject* go = Centered(name.c_str(), parent, kAnswerSize, {0, y})->gameObject();
    auto* image = go->AddComponent<toolkit::Image>();
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    auto* answer = go->AddComponent<AnswerButton>();
    answer->_image = image;
    answer->_normalSprite = Swatch(kNormalColour, "answer_normal");
    answer->_selectedSprite = Swatch(kSelectedColour, "answer_selected");
    answer->_correctSprite = Swatch(kCorrectColour, "answer_correct");
    answer->_incorrectSprite = Swatch(kIncorrectColour, "answer_incorrect");
    answer->_labelText = Label("Text", go, kAnswerSize, {0, 0}, 30);
    answer->_uiButton = button;
    button->OnClick += engine::Delegate<>::Bind(answer, &AnswerButton::Select);
    answer->SetState(AnswerButton::State::Normal);
    return answer;
}

}  // namespace

QuestionController* BuildQuestionPanel(engine::GameObject* parent) {
    engine::GameObject* go = Centered("Question", parent, {640, 420}, {0, 250})->gameObject();
    auto* panel = go->AddComponent<QuestionController>();
    panel->_uiView = FadingView(go, "Question");
    toolkit::RectTransform* container = Centered("Picture", go, {360, 240}, {0, 80});
    auto* picture = Stretched("Image", container->gameObject())->gameObject()->AddComponent<toolkit::RawImage>();
    picture->set_raycastTarget(false);
    panel->_imageContainer = container;
    panel->_questionImage = picture;
    panel->_questionLabel = Label("Text", go, {600, 140}, {0, -120}, 34);
    return panel;
}

AnswersController* BuildAnswers(engine::GameObject* parent) {
    engine::GameObject* go = Centered("Answers", parent, {640, 560}, {0, -260})->gameObject();
    go->AddComponent<toolkit::Canvas>();
    auto* raycaster = go->AddComponent<toolkit::GraphicRaycaster>();
    for (int i = 0; i < kAnswerCount; ++i)
        BuildAnswer(go, i);
    auto* answers = go->AddComponent<AnswersController>();
    answers->_uiView = FadingView(go, "Answers");
    answers->_graphicRaycaster = raycaster;
    return answers;
}

TimerAnimator* BuildClock(engine::GameObject* parent) {
    engine::GameObject* go = Centered("Clock", parent, {160, 200}, {250, 520})->gameObject();
    auto* clock = go->AddComponent<TimerAnimator>();
    clock->_uiView = FadingView(go, "Clock");
    toolkit::RectTransform* body = Centered("Body", go, {120, 120}, {0, 30});
    body->gameObject()->AddComponent<toolkit::Image>()->set_raycastTarget(false);
    clock->_clockTransform = body;
    toolkit::RectTransform* big = Centered("BigArrow", body->gameObject(), {6, 50}, {0, 0});
    big->set_pivot({0.5f, 0});
    big->gameObject()->AddComponent<toolkit::Image>()->set_color({0.1f, 0.1f, 0.1f, 1});
    toolkit::RectTransform* small = Centered("SmallArrow", body->gameObject(), {8, 32}, {0, 0});
    small->set_pivot({0.5f, 0});
    small->gameObject()->AddComponent<toolkit::Image>()->set_color({0.1f, 0.1f, 0.1f, 1});
    clock->_bigArrow = big;
    clock->_smallArrow = small;
    clock->_label = Label("Time", go, {160, 50}, {0, -70}, 32);
    clock->_notificationSound = "ButtonClick";
    clock->_timeElapsedSound = "PopupShow";
    return clock;
}

QuestionProgressController* BuildQuestionProgress(engine::GameObject* parent) {
    engine::GameObject* go = Centered("Progress", parent, {600, 60}, {0, 600})->gameObject();
    go->AddComponent<toolkit::Image>()->set_color({0.1f, 0.14f, 0.3f, 1});
    toolkit::RectTransform* fill = Centered("Fill", go, {600, 60}, {0, 0});
    fill->set_anchors({0, 0.5f}, {0, 0.5f});
    fill->set_pivot({0, 0.5f});
    fill->set_anchoredPosition({0, 0});
    fill->gameObject()->AddComponent<toolkit::Image>()->set_color(kCorrectColour);
    toolkit::Text* text = Label("Text", go, {600, 60}, {0, 0}, 30);
    auto* progressor = go->AddComponent<toolkit::UIProgressor>();
    progressor->AddTarget(toolkit::UIProgressor::TextTarget{text, "", "{0}", "", true});
    auto* bar = go->AddComponent<QuestionProgressController>();
    bar->target = fill;
    bar->progressSource = progressor;
    bar->_progressorText = text;
    bar->_uiView = FadingView(go, "Progress");
    return bar;
}
