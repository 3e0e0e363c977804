/*
 * Drives the fight screen widgets inside a simulated world and checks what a player would see:
 * label text, sprites, visibility, positions and playing sounds. Each test builds a small object
 * tree under a shared canvas, assigns the widget's fields by hand, then calls its methods. Effects
 * that take time are checked only after the world has been advanced with RunFrames or RunFor, so
 * the order of wiring, advancing and expecting matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/BaseUserData.h"
#include "engine/GameObject.h"
#include "match/FightAnswerUIItem.h"
#include "match/FightUserUIItem.h"
#include "match/PreFightAnimationController.h"
#include "match/PrefightUserUIItem.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"

namespace {

using toolkit::RectTransform;

// The id is fixed, so users built here differ only in name and username; an empty name is how a
// test asks for the fallback to the handle.
std::shared_ptr<BaseUserData> User(std::string name, std::string username) {
    auto user = std::make_shared<BaseUserData>();
    user->id = "7";
    user->name = std::move(name);
    user->username = std::move(username);
    return user;
}

class FightWidgetsTest : public testsupport::WorldTest {
protected:
    // GoogleTest builds a new fixture and calls this before each test body, so canvas is set by
    // the time a test parents objects to it.
    void SetUp() override {
        canvas = RectTransform::Create("Canvas")->gameObject();
        canvas->AddComponent<toolkit::Canvas>();
    }
    // Returns the Text component rather than its object, so the result can be assigned straight to
    // a widget's label field.
    toolkit::Text* Label(const char* name, engine::GameObject* parent) {
        return RectTransform::Create(name, parent)->gameObject()->AddComponent<toolkit::Text>();
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(FightWidgetsTest, TheHeaderCountsCorrectAnswersOfTheQuestions) {
    engine::GameObject* go = RectTransform::Create("Header", canvas)->gameObject();
    auto* header = go->AddComponent<FightUserUIItem>();
    auto* progressor = go->AddComponent<toolkit::UIProgressor>();
    toolkit::Text* count = Label("Count", go);
    // The same label is the progressor's target and the header's _progressorText, so the
    // expectations on count cover whatever either route writes.
    progressor->AddTarget(toolkit::UIProgressor::TextTarget{count});
    header->_progressor = progressor;
    header->_progressorText = count;
    header->nameLabel = Label("Name", go);

    // The total must be set first: it becomes the progressor's maximum and the "of 7" part that
    // SetProgress(3) later keeps.
    header->SetParams(7);
    EXPECT_EQ(count->text(), "Correct : 0 of 7");
    EXPECT_FLOAT_EQ(progressor->maxValue(), 7);
    header->SetProgress(3);
    EXPECT_EQ(count->text(), "Correct : 3 of 7");

    header->SetData(User("", "quizzer"));
    EXPECT_EQ(header->nameLabel->text(), "@quizzer");
    header->SetData(User("Ann", "quizzer"));
    EXPECT_EQ(header->nameLabel->text(), "Ann");
    // Other players' markup shows as written.
    header->SetData(User("<b>Ann</b>", "quizzer"));
    // plainText() is compared here instead of text() because the check is on the characters
    // displayed, with the tags still among them.
    EXPECT_EQ(header->nameLabel->plainText(), "<b>Ann</b>");
    header->SetData(User("", "<size=99>q"));
    EXPECT_EQ(header->nameLabel->plainText(), "@<size=99>q");

    header->Dispose();
    EXPECT_EQ(count->text(), "");
}

TEST_F(FightWidgetsTest, TheCardShowsTheUsernameAndDisposesItselfOnceHidden) {
    engine::GameObject* go = RectTransform::Create("Card", canvas)->gameObject();
    auto* view = go->AddComponent<toolkit::UIView>();
    auto* card = go->AddComponent<PrefightUserUIItem>();
    // One view fills both roles, so the visibility checks below follow a single object through
    // Show and Hide.
    card->_uiView = view;
    card->_hideStartUiView = view;
    card->nameLabel = Label("Name", go);
    card->_usernameText = Label("Username", go);
    world.RunFrames(1);

    card->SetData(User("", "quizzer"));
    EXPECT_EQ(card->nameLabel->text(), "@quizzer");  // no name: the handle stands in
    // With the handle already used as the name, the second label stays empty so that "@quizzer"
    // doesn't appear twice.
    EXPECT_EQ(card->_usernameText->text(), "");
    card->SetData(User("Ann", "quizzer"));
    EXPECT_EQ(card->nameLabel->text(), "Ann");
    EXPECT_EQ(card->_usernameText->text(), "@quizzer");
    // Other players' markup shows as written.
    card->SetData(User("", "<b>q</b>"));
    EXPECT_EQ(card->nameLabel->plainText(), "@<b>q</b>");
    card->SetData(User("<i>Ann</i>", "<b>q</b>"));
    EXPECT_EQ(card->nameLabel->plainText(), "<i>Ann</i>");
    EXPECT_EQ(card->_usernameText->plainText(), "@<b>q</b>");

    card->Show();
    world.RunFor(1.0);
    EXPECT_TRUE(view->IsVisible());
    card->Hide();
    world.RunFor(1.0);
    EXPECT_FALSE(view->IsVisible());
    // Nothing here calls Dispose; the labels are emptied as a result of Hide, once the world has
    // run on.
    EXPECT_EQ(card->nameLabel->text(), "");
    EXPECT_EQ(card->_usernameText->text(), "");
}

TEST_F(FightWidgetsTest, TheAnswerBubbleShowsTheAnswerItsTimeAndItsBackground) {
    engine::GameObject* go = RectTransform::Create("Bubble", canvas)->gameObject();
    auto* bubble = go->AddComponent<FightAnswerUIItem>();
    bubble->_answerText = Label("Answer", go);
    bubble->_timerText = Label("Timer", go);
    bubble->_bgImage = go->AddComponent<toolkit::Image>();
    // Two separate sprites are needed although their textures are the same size, since the
    // background checks tell them apart by identity.
    bubble->_correctSprite = toolkit::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
    bubble->_incorrectSprite = toolkit::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
    bubble->_uiView = go->AddComponent<toolkit::UIView>();

    // The time is in milliseconds: 83500 is 83.5 seconds, which gives 1 minute and 23 whole
    // seconds, the half second being dropped.
    bubble->Show("Paris", 83500, true);
    EXPECT_EQ(bubble->_answerText->text(), "Paris");
    EXPECT_EQ(bubble->_timerText->text(), "01:23");
    EXPECT_EQ(bubble->_bgImage->sprite(), bubble->_correctSprite);
    world.RunFor(1.0);
    EXPECT_TRUE(bubble->_uiView->IsVisible());

    // An empty answer means the time ran out: the text is replaced and the timer object is
    // deactivated, so the 20000 isn't displayed.
    bubble->Show("", 20000, false);
    EXPECT_EQ(bubble->_answerText->text(), "TIMED OUT!");
    EXPECT_FALSE(bubble->_timerText->gameObject()->activeSelf());
    EXPECT_EQ(bubble->_bgImage->sprite(), bubble->_incorrectSprite);

    // Reusing the bubble after a timeout checks that the timer object is switched on again, not
    // left inactive by the previous call.
    bubble->Show("Rome", 4000, false);
    EXPECT_TRUE(bubble->_timerText->gameObject()->activeSelf());
    bubble->Hide();
    world.RunFor(1.0);
    EXPECT_FALSE(bubble->_uiView->IsVisible());
}

TEST_F(FightWidgetsTest, TimesReadAsMinutesAndSeconds) {
    // The edges matter: 999 ms rounds down to zero seconds, and 3605000 ms is 60 minutes and 5
    // seconds, where the minutes wrap at 60 and no hour is shown.
    const std::pair<float, const char*> cases[] = {
        {0, "00:00"}, {999, "00:00"}, {83500, "01:23"}, {600000, "10:00"}, {3605000, "00:05"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(FightAnswerUIItem::FormatTime(ms), text) << ms;
}

TEST_F(FightWidgetsTest, TheGlovesRestartWithAPunchAndGoBackInPlace) {
    // This is an ASSERT because the punch checks further down can't succeed without the sound
    // database. CLIENT_ASSETS_DIR must be a string literal macro, as it is joined to the path at
    // compile time.
    ASSERT_TRUE(toolkit::SoundManager::LoadDatabases(CLIENT_ASSETS_DIR "/ui/sounds.json"));
    engine::GameObject* go = RectTransform::Create("Gloves", canvas)->gameObject();
    auto* controller = go->AddComponent<PreFightAnimationController>();
    controller->_punchSound = {"Effects", "GlovesPunch"};
    engine::GameObject* glove = RectTransform::Create("Left", go)->gameObject();
    glove->transform().set_localPosition({10, 20, 0});
    auto* move = glove->AddComponent<toolkit::TweenAnimation>();
    move->settings.kind = toolkit::TweenAnimationSettings::Kind::LocalMove;
    move->settings.endValue = {110, 20, 0};
    move->settings.duration = 0.5f;
    // With autoplay off, the glove stays at x = 10 until StartAnimations, so the position recorded
    // for the reset is the resting one.
    move->settings.autoPlay = false;
    controller->_animations = {move};
    // The starting positions are recorded by the end of this frame, so _animations has to be
    // filled before it.
    world.RunFrames(1);
    ASSERT_EQ(controller->_glovesInitialLocPos.size(), 1u);

    // Matches on the clip name, which differs from the "GlovesPunch" key given to the controller,
    // and also requires isPlaying() so that a listed but silent sound doesn't count.
    auto punching = [] {
        for (const auto& sound : toolkit::SoundManager::playing())
            if (sound->clipName() == "punch" && sound->isPlaying())
                return true;
        return false;
    };
    controller->StartAnimations();
    // The punch comes with a short delay: silent at 0.05 s, audible at 0.15 s. The next run brings
    // the total to 0.65 s, past the 0.5 s move, so the glove has reached x = 110.
    world.RunFor(0.05);
    EXPECT_FALSE(punching());
    world.RunFor(0.1);
    EXPECT_TRUE(punching());
    world.RunFor(0.5);
    EXPECT_FLOAT_EQ(glove->transform().localPosition().x, 110);

    controller->ResetAnimations();
    EXPECT_FLOAT_EQ(glove->transform().localPosition().x, 10);
    controller->StartAnimations();  // from the beginning again
    // Half of the 0.5 s move has elapsed, so x must lie strictly between 10 and 110; a tween that
    // hadn't restarted would sit at one of the ends.
    world.RunFor(0.25);
    EXPECT_LT(glove->transform().localPosition().x, 110);
    EXPECT_GT(glove->transform().localPosition().x, 10);
}

}  // namespace
