// The window's picture on the app's own home screen: drawn again only where
// it changed, and every frame the same as a whole drawing, pixel for pixel,
// through the first-game popup's leave and the home screen's own animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Theme.h"
#include "app/AppSceneFixture.h"
#include "engine/Application.h"
#include "engine/ScenePicture.h"
#include "game/FirstGamePopup.h"
#include "support/RenderCheck.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/ScreenRepainter.h"
#include "toolkit/Image.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/NavButton.h"
#include "ui/NavigationMenu.h"

namespace {

using testsupport::DifferingPixels;

class ScreenRepaintTest : public AppSceneFixture {
protected:
    void SetUp() override {
        AppSceneFixture::SetUp();
        StartApp();
        SignUpThroughScreens("ria@mail.test");
        popup = WaitForPopup(FirstGamePopup::TEMPLATE_NAME);
    }

    // One frame of the app, then the repainted frame against a whole drawing.
    // Returns the share of the screen drawn again.
    double StepAndCompare() {
        world.RunFrames(1);
        long long area = 0;
        for (const toolkit::PixelBox& box : repainter.Repaint(frame))
            area += box.Area();
        // The whole drawing finds the drawing order anew, as the repainter
        // does only when the scene's structure changed.
        engine::ScenePicture::MarkStructureChanged();
        engine::Texture whole(engine::Screen::width(), engine::Screen::height(),
                              engine::Color::black());
        toolkit::CanvasRenderer::PaintScreen(whole);
        EXPECT_EQ(DifferingPixels(frame, whole), 0) << "at frame " << frameNumber;
        ++frameNumber;
        return static_cast<double>(area) / (static_cast<double>(frame.width()) * frame.height());
    }

    toolkit::UIPopup* popup = nullptr;
    toolkit::ScreenRepainter repainter;
    engine::Texture frame;
    int frameNumber = 0;
};

TEST_F(ScreenRepaintTest, TheHomeScreenRepaintsOnlyWhatMovesAndLooksAsAWholeDrawing) {
    ASSERT_NE(popup, nullptr);
    StepAndCompare();
    popup->Hide(false);
    // The popup's leave and its overlay's fade, drawn whole as they cover the
    // screen, until the frames redraw part of it.
    for (double share = 1; share > 0.5 && frameNumber < 300;)
        share = StepAndCompare();
    EXPECT_EQ(VisiblePopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
    // The home screen at rest: its own looping animations only.
    int partial = 0, fromKept = 0, frames = 0;
    double largest = 0;
    for (int i = 0; i < 60; ++i) {
        const double share = StepAndCompare();
        if (share > 0 && !repainter.lastWasWhole())
            ++partial;
        if (repainter.lastBackdropsUsed() > 0)
            ++fromKept;
        largest = std::max(largest, share);
        if (std::getenv("REPAINT_TRACE") != nullptr)
            std::printf("frame %d share %.3f whole %d\n", frameNumber, share, repainter.lastWasWhole());
        ++frames;
    }
    EXPECT_GT(partial, frames / 2) << "the home screen at rest redraws part of the frame";
    EXPECT_GT(fromKept, frames / 2) << "its animations start from the backgrounds kept under them";
    EXPECT_LT(largest, 0.5) << "what moves at rest covers a small part of the screen";
}

// The bar's icons for a selected button are painted when one is first
// selected: that frame, and each after it, is the whole drawing.
TEST_F(ScreenRepaintTest, AnIconPaintedWhenFirstSelectedShowsAsAWholeDrawing) {
    ASSERT_NE(popup, nullptr);
    popup->Hide(false);
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup(FirstGamePopup::TEMPLATE_NAME) == nullptr; }));
    NavigationMenu* bar = GlobalUIManager::Instance()->_navigationMenu.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return bar->IsVisible(); }));
    auto* games = world.world().Find("UICanvas/NavigationBar/Games")->GetComponent<NavButton>();
    ASSERT_NE(games, nullptr);
    // Points of the icon's box in the selection's colour, in the window's frame.
    const auto accentPoints = [&] {
        int count = 0;
        for (float across = 0.05f; across < 1; across += 0.1f)
            for (float up = 0.05f; up < 1; up += 0.1f)
                count += testsupport::Near(testsupport::PixelWithin(frame, games->_mainIcon->gameObject(),
                                                                    across, up),
                                           testsupport::Opaque(theme::colour::kAccent), 12);
        return count;
    };
    StepAndCompare();
    EXPECT_FALSE(games->_selectionSprite->painted()) << "home shows the button unselected";
    EXPECT_EQ(accentPoints(), 0);

    ASSERT_TRUE(TapWhenReachable("UICanvas/NavigationBar/Games"));
    for (int i = 0; i < 90; ++i)
        StepAndCompare();
    EXPECT_TRUE(games->_selectionSprite->painted());
    EXPECT_EQ(games->_mainIcon->sprite(), games->_selectionSprite);
    EXPECT_GT(accentPoints(), 10) << "the icon shows in the selection's colour";
}

}  // namespace
