/*
 * Drives the question screen's widgets one at a time: the answer buttons, the question panel, the
 * clock and the progress label. A test builds its widget under the canvas root, feeds it data and
 * lets the world run frames or seconds, because taps, picture loading and timers only advance with
 * the world. It then reads texts, sprites, positions and states back from the widget's own fields.
 * Taps go through TapObject on the button's object instead of calling the controller's callback,
 * so the buttons' own blocking is part of what is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuestionWidgetsScene.h"
#include "data/OptionData.h"
#include "data/QuestionData.h"
#include "data/QuestionImageData.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "match/AnswerButton.h"
#include "match/AnswersController.h"
#include "match/QuestionController.h"
#include "match/QuestionProgressController.h"
#include "match/TimerAnimator.h"
#include "support/ImageFiles.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"

namespace {

// Ids count from o1 in the order given, while Buttons() counts from 0: the second text gets the id
// o2 and lands on Buttons()[1].
std::vector<std::shared_ptr<OptionData>> Options(std::initializer_list<const char*> texts) {
    std::vector<std::shared_ptr<OptionData>> options;
    int id = 1;
    for (const char* text : texts) {
        auto option = std::make_shared<OptionData>();
        option->id = "o" + std::to_string(id++);
        option->option = text;
        options.push_back(option);
    }
    return options;
}

class QuestionWidgetsTest : public testsupport::UiTest {
protected:
    // The widgets do not exist yet in this frame, so a test that needs its widget to have lived
    // through a frame runs another one after building it.
    void SetUp() override { world.RunFrames(1); }
    engine::GameObject* root() { return canvas->gameObject(); }
};

TEST_F(QuestionWidgetsTest, OnlyTheFirstOfTwoQuickTapsReachesTheScreen) {
    AnswersController* answers = BuildAnswers(root());
    std::vector<int> tapped;
    answers->AnswerButtonClicked = [&](AnswerButton* button) { tapped.push_back(button->Index); };
    // Five options meet four buttons. The surplus one is dropped: the size stays 4 and the last
    // button shows the fourth text.
    answers->SetData(Options({"Paris", "Rome", "Oslo", "Bern", "Extra"}));
    answers->Show(true);
    world.RunFrames(2);

    ASSERT_EQ(answers->Buttons().size(), 4u);
    EXPECT_EQ(answers->Buttons()[3]->text(), "Bern");
    EXPECT_TRUE(testsupport::TapObject(answers->Buttons()[1]->gameObject()));
    // The return value is left unchecked, since what counts is the outcome: the callback saw only
    // index 1, and button 2 is still Normal.
    testsupport::TapObject(answers->Buttons()[2]->gameObject());
    world.RunFrames(2);

    EXPECT_EQ(tapped, std::vector<int>{1});
    EXPECT_EQ(answers->Buttons()[1]->ButtonState, AnswerButton::State::Selected);
    EXPECT_EQ(answers->Buttons()[2]->ButtonState, AnswerButton::State::Normal);

    // The next question accepts a tap again.
    answers->SetData(Options({"A", "B", "C", "D"}));
    world.RunFrames(1);
    testsupport::TapObject(answers->Buttons()[0]->gameObject());
    // The list is not cleared between questions, so {1, 0} reads as one tap from the first
    // question followed by one from the second.
    EXPECT_EQ(tapped, (std::vector<int>{1, 0}));
}

TEST_F(QuestionWidgetsTest, AnIncorrectAnswerCannotBeTappedUntilTheNextAnswerIsSet) {
    AnswersController* answers = BuildAnswers(root());
    int taps = 0;
    answers->AnswerButtonClicked = [&](AnswerButton*) { ++taps; };
    answers->SetData(Options({"A", "B", "C", "D"}));
    answers->Show(true);
    // Indexes count from 0, so this marks the third button. The marks must follow SetData, because
    // setting new answers puts the buttons back to a tappable state.
    answers->ShowWrong(2);
    answers->ShowWrong(9);  // outside the buttons: nothing
    answers->ShowCorrect(0);
    world.RunFrames(2);

    AnswerButton* wrong = answers->Buttons()[2];
    EXPECT_EQ(wrong->ButtonState, AnswerButton::State::Incorrect);
    EXPECT_EQ(wrong->_image->sprite(), wrong->_incorrectSprite);
    EXPECT_FALSE(wrong->interactable());
    EXPECT_EQ(answers->Buttons()[0]->_image->sprite(), answers->Buttons()[0]->_correctSprite);
    testsupport::TapObject(wrong->gameObject());
    EXPECT_EQ(taps, 0);

    // Setting the text on the button itself, without going through the controller, is enough to
    // clear the Incorrect state and its sprite. The tap that follows is counted, so the refused
    // one before it did not use up the single tap a question accepts.
    wrong->SetAnswer("C again");
    EXPECT_TRUE(wrong->interactable());
    EXPECT_EQ(wrong->_image->sprite(), wrong->_normalSprite);
    testsupport::TapObject(wrong->gameObject());
    EXPECT_EQ(taps, 1);

    answers->Dispose();
    for (AnswerButton* button : answers->Buttons()) {
        EXPECT_EQ(button->text(), "");
        EXPECT_EQ(button->ButtonState, AnswerButton::State::Normal);
    }
}

TEST_F(QuestionWidgetsTest, AQuestionWithoutPictureMovesTheTextDownAndAPictureBringsItBack) {
    QuestionController* panel = BuildQuestionPanel(root());
    world.RunFrames(1);
    toolkit::RectTransform* label = panel->_questionLabel->rectTransform();
    // A copy taken before any SetData call. SetData moves the label, so both later position checks
    // need this untouched value as their reference.
    const engine::Vector2 designed = label->anchoredPosition();
    // The label drops by half the picture's height when there is no picture. With a container 80
    // high, y would go from 100 to 60.
    const float halfPicture = panel->_imageContainer->rect().height / 2;

    auto plain = std::make_shared<QuestionData>();
    plain->question = "Which planet is red?";
    panel->SetData(plain);
    EXPECT_EQ(panel->_questionLabel->text(), "Which planet is red?");
    EXPECT_FALSE(panel->_imageContainer->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(label->anchoredPosition().y, designed.y - halfPicture);

    // A picture kept in the data folder is decoded from its file.
    engine::Texture picture(30, 20, engine::Color{1, 0, 0, 1});
    // The file is named like the last segment of the picture's URL and has to be on disk before
    // SetData asks for the picture.
    testsupport::WriteFileBytes(world.dataPath() + "/mars.png", picture.EncodeToPNG());
    auto pictured = std::make_shared<QuestionData>();
    pictured->question = "And this one?";
    pictured->ImageData = BaseImageData::Create<QuestionImageData>("https://cdn.example/q/mars.png");
    panel->SetData(pictured);
    // The texture may arrive some frames after SetData, hence the wait. It is an ASSERT because
    // the checks below dereference the texture.
    ASSERT_TRUE(world.RunUntil([&] { return panel->_questionImage->texture() != nullptr; }, 5));

    EXPECT_TRUE(panel->_imageContainer->gameObject()->activeSelf());
    EXPECT_EQ(panel->_questionImage->texture()->width(), 30);
    EXPECT_FLOAT_EQ(label->anchoredPosition().y, designed.y);
    // The picture is 30 by 20, and 30 / 20 = 1.5, so the container takes on the picture's
    // proportions.
    EXPECT_FLOAT_EQ(panel->_imageContainer->rect().width, panel->_imageContainer->rect().height * 1.5f);

    // The fight replay's bare text hides the picture again; disposing drops the handle.
    panel->SetQuestion("Bare text");
    EXPECT_FALSE(panel->_imageContainer->gameObject()->activeSelf());
    panel->Dispose();
    EXPECT_EQ(panel->_questionImage->texture(), nullptr);
    // The test still holds this record, so the check shows the handle is dropped on the shared
    // QuestionData itself, not merely forgotten by the panel.
    EXPECT_EQ(pictured->ImageData, nullptr);
    EXPECT_EQ(panel->data(), nullptr);
}

TEST_F(QuestionWidgetsTest, TheClockCountsDownInMinutesAndSecondsAndStopsAtZero) {
    TimerAnimator* clock = BuildClock(root());
    world.RunFrames(1);
    // 75 seconds are 1 minute and 15 seconds. The label is written at once, before Show starts the
    // countdown.
    clock->SetTime(75);
    EXPECT_EQ(clock->_label->text(), "01:15");
    clock->Show();
    // 75 - 10 = 65, shown as 01:05. The extra 0.05 keeps the check clear of the exact moment the
    // second changes.
    world.RunFor(10.05);
    EXPECT_EQ(clock->_label->text(), "01:05");
    EXPECT_TRUE(clock->handsTurning());

    clock->SetPaused(true);
    world.RunFor(5);
    EXPECT_EQ(clock->_label->text(), "01:05");
    EXPECT_FALSE(clock->handsTurning());
    clock->SetPaused(false);

    // 65 seconds on the label plus 15.7 reads 01:20: the fraction does not push the label up to
    // 01:21.
    clock->AddExtraTime(15.7f);
    EXPECT_EQ(clock->_label->text(), "01:20");
    // Longer than the time left, so a clock that went on past zero would show something other than
    // 00:00.
    world.RunFor(81);
    EXPECT_EQ(clock->_label->text(), "00:00");

    clock->Hide();
    EXPECT_FALSE(clock->handsTurning());
    EXPECT_EQ(TimerAnimator::FormatSeconds(600), "10:00");
}

TEST_F(QuestionWidgetsTest, TheHandsRestartFromTheirDesignedRotationAndStopWithTheTimer) {
    TimerAnimator* clock = BuildClock(root());
    // Set before the first frame, so that 30 counts as the designed rotation which a later Show
    // returns to.
    clock->_bigArrow->set_localRotation(30);
    world.RunFrames(1);
    clock->SetTime(20);
    clock->Show();
    world.RunFor(0.2);
    EXPECT_NE(clock->_bigArrow->localRotation(), 30);
    clock->StopTimer();
    EXPECT_FALSE(clock->handsTurning());
    clock->Show();
    // No frame runs between Show and this check, so the hand is read at its starting rotation
    // before it turns again.
    EXPECT_FLOAT_EQ(clock->_bigArrow->localRotation(), 30);

    clock->NotifyEndTurn();
    EXPECT_FALSE(clock->handsTurning());
    const std::string shown = clock->_label->text();
    world.RunFor(3);
    EXPECT_EQ(clock->_label->text(), shown);  // the label's timer is gone
}

TEST_F(QuestionWidgetsTest, TheProgressLabelReadsQuestionNOfMOrKeepsTheDesignedPrefixAndSuffix) {
    struct Case {
        const char* prefix;
        const char* suffix;
        const char* expected;
    };
    // The first case keeps the bar as the scene builder makes it. In the second, the {0} in the
    // suffix stands for the maximum: "Q. " + "3" + " of 7".
    for (const Case& c : {Case{"", "", "Question 3/7"}, Case{"Q. ", " of {0}", "Q. 3 of 7"}}) {
        SCOPED_TRACE(c.expected);
        QuestionProgressController* bar = BuildQuestionProgress(root());
        if (*c.prefix != '\0') {
            // Designed before the component wakes, as the scene would.
            engine::GameObject* go = toolkit::RectTransform::Create("Designed", root())->gameObject();
            // Components added to an inactive object do not wake until SetActive(true) below. By
            // then the progressor has its target and the controller its source and text.
            go->SetActive(false);
            auto* text = toolkit::RectTransform::Create("Text", go)->gameObject()->AddComponent<toolkit::Text>();
            auto* progressor = go->AddComponent<toolkit::UIProgressor>();
            progressor->AddTarget(toolkit::UIProgressor::TextTarget{text, c.prefix, "{0}", c.suffix, true});
            bar = go->AddComponent<QuestionProgressController>();
            bar->progressSource = progressor;
            bar->_progressorText = text;
            go->SetActive(true);
        }
        // The maximum feeds both the total in the label and the progressor's maxValue, which is
        // why both are checked.
        bar->SetMaxQuestions(7);
        bar->Progressor()->SetValueAt(3);
        EXPECT_EQ(bar->_progressorText->text(), c.expected);
        EXPECT_FLOAT_EQ(bar->Progressor()->maxValue(), 7);
    }
}

}  // namespace
