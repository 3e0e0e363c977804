#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiRootScene.h"
#include "core/AppManager.h"
#include "core/UpdateManager.h"
#include "device/RecordingHaptics.h"
#include "device/Services.h"
#include "engine/Time.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"
#include "ui/ProgressUIManager.h"

namespace {

using toolkit::VisibilityState;

// The busy overlay as the scene lays it out, over a screen-sized button.
class ProgressOverlayTest : public testsupport::UiTest {
protected:
    ProgressOverlayTest() {
        Box("Screen", canvas->gameObject(), 0, 0, 720, 1280);
        overlay = BuildProgressOverlay(canvas->gameObject());
        world.RunFrames(1);
        designedColour = overlay->_bgImage->color();
    }

    bool BackgroundShown() const { return overlay->_backgroundUiView->IsVisible(); }
    bool TextShown() const { return overlay->_textUiView->IsVisible(); }
    bool SpinnerOn() const { return overlay->_spinnerCanvas->enabled(); }
    std::string Text() const { return overlay->_infoText->text(); }
    float MainSpinnerAngle() const { return overlay->_mainSpinner->transform().localRotation(); }
    bool ScreenTakesTaps() { return testsupport::TapPath("Canvas/Screen"); }

    ProgressUIManager* overlay = nullptr;
    engine::Color designedColour{};
};

TEST_F(ProgressOverlayTest, AShowWithoutMessageShowsSpinnerAndBackgroundOnly) {
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_FALSE(SpinnerOn());
    EXPECT_TRUE(ScreenTakesTaps());

    overlay->ShowInfinite("");
    world.RunFor(0.6);
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_TRUE(BackgroundShown());
    EXPECT_FALSE(TextShown());
    EXPECT_TRUE(SpinnerOn());
    EXPECT_FLOAT_EQ(overlay->_spinnerCanvasGroup->alpha(), 1.0f);
    EXPECT_NE(MainSpinnerAngle(), 0.0f);  // turning
    EXPECT_FALSE(ScreenTakesTaps());

    // A later message while up goes into the label, but the panel stays hidden.
    overlay->ShowInfinite("Starting the game...");
    world.RunFor(0.5);
    EXPECT_EQ(Text(), "Starting the game...");
    EXPECT_FALSE(TextShown());
}

TEST_F(ProgressOverlayTest, AnOrdinaryHideFadesOutAndAShowMeanwhileOnlyChangesTheText) {
    overlay->ShowInfinite("Changing username...");
    world.RunFor(0.6);
    EXPECT_TRUE(TextShown());
    EXPECT_EQ(Text(), "Changing username...");

    overlay->Hide();
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(overlay->IsActive());  // until the fade-out ends
    world.RunFor(0.2);
    overlay->ShowInfinite("Again...");
    EXPECT_EQ(Text(), "Again...");
    world.RunFor(0.4);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_FALSE(SpinnerOn());
    EXPECT_FALSE(BackgroundShown());
    EXPECT_FLOAT_EQ(MainSpinnerAngle(), 0.0f);  // rewound
    EXPECT_TRUE(ScreenTakesTaps());

    // A hide with nothing up changes nothing that can be seen.
    overlay->Hide();
    world.RunFor(0.6);
    EXPECT_FALSE(BackgroundShown());
    EXPECT_FALSE(SpinnerOn());
}

TEST_F(ProgressOverlayTest, AForcedHideThenAShowBringsTheOverlayBackWithTheFadeIn) {
    overlay->ShowInfinite("");
    world.RunFor(0.6);
    overlay->Hide();
    world.RunFor(0.1);
    overlay->Hide(true);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_EQ(overlay->_backgroundUiView->visibility(), VisibilityState::NotVisible);
    overlay->ShowInfinite("");
    world.RunFor(0.2);
    const float fadingIn = overlay->_spinnerCanvasGroup->alpha();
    EXPECT_GT(fadingIn, 0.0f);
    EXPECT_LT(fadingIn, 1.0f);
    world.RunFor(1.0);  // the earlier fade-out does not end this showing
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_TRUE(SpinnerOn());
    EXPECT_FLOAT_EQ(overlay->_spinnerCanvasGroup->alpha(), 1.0f);
}

TEST_F(ProgressOverlayTest, TheInputBlockSharesTheBackground) {
    ProgressUIManager::BlockInput(true);
    EXPECT_TRUE(BackgroundShown());
    EXPECT_FLOAT_EQ(overlay->_bgImage->color().a, 0.0f);
    EXPECT_FALSE(SpinnerOn());
    EXPECT_FALSE(ScreenTakesTaps());

    overlay->ShowInfinite("");  // restores the designed colour
    EXPECT_FLOAT_EQ(overlay->_bgImage->color().a, designedColour.a);
    world.RunFor(0.6);

    ProgressUIManager::UnblockInput();
    EXPECT_FALSE(BackgroundShown());
    EXPECT_TRUE(ScreenTakesTaps());
    const float angle = MainSpinnerAngle();
    world.RunFor(0.3);
    EXPECT_NE(MainSpinnerAngle(), angle);  // the spinner keeps turning
    EXPECT_TRUE(overlay->IsActive());
}

TEST_F(ProgressOverlayTest, TheCountdownCountsDownAndHides) {
    engine::GameObject::Create("Managers")->AddComponent<UpdateManager>();
    AppManager::IsVibrationEnabled = true;
    auto& haptics = device::Services::Use<device::Haptics, device::RecordingHaptics>();
    overlay->ShowWithTimer(2.5f, "", true);
    std::vector<std::pair<std::string, int>> shown;  // text, frames
    for (int frame = 0; frame < 200 && overlay->IsActive(); ++frame) {
        const std::string text = Text();
        if (shown.empty() || shown.back().first != text)
            shown.emplace_back(text, 0);
        ++shown.back().second;
        world.RunFrames(1);
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0].first, "3..");
    EXPECT_NEAR(shown[0].second, 30, 2);  // frames of 1/60 s
    EXPECT_EQ(shown[1].first, "2..");
    EXPECT_NEAR(shown[1].second, 60, 2);
    EXPECT_EQ(shown[2].first, "1!");
    EXPECT_NEAR(shown[2].second, 60, 2);
    EXPECT_EQ(shown[3].first, "");  // hidden: the label is cleared
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_FALSE(BackgroundShown());
    ASSERT_FALSE(haptics.pulses().empty());
}

// Shown over a popup, the busy sign must not draw its shapes across the
// popup's texts: the spinner turns and sways within an opaque card of its
// own, the message stands on an opaque panel below it, and neither covers
// the other, through a whole sway of the small parts.
TEST_F(ProgressOverlayTest, TheSpinnerAndItsMessageStandOnOpaquePanelsOfTheirOwn) {
    overlay->ShowInfinite("Looking for\nmatch...");
    world.RunFor(0.6);
    ASSERT_TRUE(TextShown());
    engine::GameObject* spinner = overlay->_mainSpinner->gameObject()->parent();
    ASSERT_NE(spinner, nullptr);
    engine::GameObject* cardObject = spinner->Find("Card");
    ASSERT_NE(cardObject, nullptr) << "no card behind the spinner";
    auto* card = cardObject->GetComponent<toolkit::Image>();
    auto* panel = overlay->_textUiView->gameObject()->GetComponent<toolkit::Image>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(card->color().a, 1.0f);
    EXPECT_FLOAT_EQ(panel->color().a, 1.0f);
    // Behind the parts, in the group that fades them.
    EXPECT_EQ(cardObject->siblingIndex(), 0u);

    const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
               inner.yMax() <= outer.yMax();
    };
    const engine::Rect cardBox = card->rectTransform()->worldRect();
    const engine::Rect panelBox = panel->rectTransform()->worldRect();
    EXPECT_TRUE(cardBox.yMax() <= panelBox.y || panelBox.yMax() <= cardBox.y)
        << "the message panel lies over the card";
    // One whole sway (1.1 s there, 1.1 s back), looked at every few frames.
    for (int step = 0; step < 45; ++step) {
        for (toolkit::RectTransform* part :
             {overlay->_mainSpinner.get(), overlay->_leftSmallSpinner.get(),
              overlay->_rightSmallSpinner.get()}) {
            SCOPED_TRACE(part->gameObject()->name() + " at step " + std::to_string(step));
            EXPECT_TRUE(inside(part->worldRect(), cardBox));
            const engine::Rect box = part->worldRect();
            EXPECT_FALSE(box.x < panelBox.xMax() && panelBox.x < box.xMax() &&
                         box.y < panelBox.yMax() && panelBox.y < box.yMax());
        }
        world.RunFor(0.05);
    }
}

// While an ad loads or shows the game clock stands still; the busy sign
// shown meanwhile still fades in and turns, and still fades out.
TEST_F(ProgressOverlayTest, TheSpinnerTurnsWhileTheGameClockStandsStill) {
    struct ClockStopped {
        ClockStopped() { engine::Time::set_timeScale(0); }
        ~ClockStopped() { engine::Time::set_timeScale(1); }
    } stopped;
    overlay->ShowInfinite("Loading ad...");
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(overlay->_spinnerCanvasGroup->alpha(), 1.0f);
    const float angle = MainSpinnerAngle();
    world.RunFor(0.3);
    EXPECT_NE(MainSpinnerAngle(), angle);
    overlay->Hide();
    world.RunFor(0.6);
    EXPECT_FALSE(overlay->IsActive());
}

}  // namespace
