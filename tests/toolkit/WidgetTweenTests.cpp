/*
 * Runs linear tweens on a UI panel and its widgets and compares the values they reach with exact
 * fractions of the way. Each test starts its tweens on the fixture's panel, moves the world on in
 * fixed steps and reads the properties back from the widgets.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/WidgetTweens.h"

namespace {

using engine::Vector2;
using toolkit::Ease;
using toolkit::RectTransform;
using toolkit::Tweens;
using toolkit::WidgetTweens;

// An eighth has an exact binary form, so the steps add up to 0.25, 0.5 and 1 without rounding
// error.
constexpr double kStep = 0.125;

class WidgetTweenTest : public testsupport::WorldTest {
protected:
    void Run(double seconds) { world.RunFor(seconds, kStep); }
    RectTransform* panel = RectTransform::Create("Panel");
};

TEST_F(WidgetTweenTest, MovesResizesAndFadesWidgets) {
    auto* group = panel->gameObject()->AddComponent<toolkit::CanvasGroup>();
    auto* image = panel->gameObject()->AddComponent<toolkit::Image>();
    WidgetTweens::AnchorPos(panel, {100, -50}, 1)->SetEase(Ease::Linear);
    WidgetTweens::SizeDelta(panel, {300, 100}, 1)->SetEase(Ease::Linear);
    WidgetTweens::Fade(group, 0, 1)->SetEase(Ease::Linear);
    WidgetTweens::Color(image, {1, 0, 0, 0.5f}, 1)->SetEase(Ease::Linear);
    Run(0.5);
    // Halfway between start and target: the width goes from 100 to 300 and stands at 200, the
    // image's alpha from 1 to 0.5 and stands at 0.75.
    EXPECT_EQ(panel->anchoredPosition(), (Vector2{50, -25}));
    EXPECT_EQ(panel->sizeDelta(), (Vector2{200, 100}));
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(image->color(), (engine::Color{1, 0.5f, 0.5f, 0.75f}));
}

TEST_F(WidgetTweenTest, KillingTheObjectStopsItsWidgetAndTransformTweens) {
    auto* group = panel->gameObject()->AddComponent<toolkit::CanvasGroup>();
    WidgetTweens::Fade(group, 0, 1)->SetEase(Ease::Linear);
    WidgetTweens::AnchorPosX(panel, 100, 1)->SetEase(Ease::Linear);
    Tweens::Scale(panel->gameObject(), 2, 1)->SetEase(Ease::Linear);
    Run(0.25);
    // The fade is counted under the group, so the object's own kill then finds two tweens left,
    // position and scale.
    EXPECT_EQ(Tweens::Kill(group), 1);
    EXPECT_EQ(Tweens::Kill(panel->gameObject()), 2);
    Run(1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 25);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.25f);
}

}  // namespace
