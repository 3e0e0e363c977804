/*
 * Checks that a shown loader enables its image and turns its spinner with world time, and that
 * hiding it switches both off and freezes the angle.
 */
#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIView.h"
#include "ui/UiItemLoader.h"

namespace {

using UiItemLoaderTest = testsupport::UiTest;

TEST_F(UiItemLoaderTest, TheSpinnerTurnsWhileShownAndStandsStillWhenHidden) {
    engine::GameObject* item = Box("Avatar", canvas->gameObject(), 0, 0, 100, 100)->gameObject();
    toolkit::RectTransform* spinner = Box("Spinner", item, 25, 25, 50, 50);
    auto* loader = item->AddComponent<UiItemLoader>();
    loader->_image = item->GetComponent<toolkit::Image>();
    loader->_spinner = spinner;
    EXPECT_NE(item->GetComponent<toolkit::UIView>(), nullptr);

    loader->Show(false);
    world.RunFor(0.25);
    EXPECT_TRUE(loader->_image->enabled());
    EXPECT_TRUE(spinner->gameObject()->activeSelf());
    const float turned = spinner->transform().localRotation();
    // A quarter second at 360 degrees a second gives 90; the 3 degrees of slack are about 8 ms of
    // turning.
    EXPECT_NEAR(turned, -90.0f, 3.0f);  // a full turn a second, clockwise

    loader->Hide(true);
    EXPECT_FALSE(loader->_image->enabled());
    EXPECT_FALSE(spinner->gameObject()->activeSelf());
    world.RunFor(0.25);
    // Had the spinner kept turning, this would be near -180.
    EXPECT_FLOAT_EQ(spinner->transform().localRotation(), turned);
}

}  // namespace
