/*
 * Pages through the tutorial with simulated taps and drags and checks where each gesture leads.
 * The fixture brings the app to the tutorial as on a first start, and the helpers let the world
 * run after a gesture so that the slide index can be read right away. Two separate pieces of state
 * matter: the first start being over, and the tutorial being finished, which alone makes later
 * starts skip it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/AccountScreensFixture.h"
#include "accounts/LoginScreen.h"
#include "core/AppManager.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "ui/ArrowAnimator.h"
#include "ui/SliderController.h"

namespace {

// A first start: the preloader has nothing to sign in with and opens the
// tutorial after its countdown.
class TutorialTest : public AccountScreensFixture {
protected:
    // The base has to be set up before the screens are built. A failed assertion here keeps
    // GoogleTest from running the test body, so tests can rely on the tutorial being open.
    void SetUp() override {
        AccountScreensFixture::SetUp();
        BuildScreens();
        ASSERT_TRUE(RunUntilCurrent<TutorialScreen>(5));
        world.RunFor(0.5);
    }

    int Slide() const { return tutorial->_sliderController->currentSlideIndex(); }
    int SlideCount() const {
        return static_cast<int>(tutorial->_sliderController->slides().size());
    }
    // Drags from the screen's centre by delta, so {-300, 0} is a swipe to the left, which pages
    // forward. The run afterwards lets the slide change finish.
    void Swipe(engine::Vector2 delta) {
        const engine::Vector2 centre = testsupport::ScreenCenterOf(tutorial->gameObject());
        toolkit::EventSystem::Drag(centre, {centre.x + delta.x, centre.y + delta.y});
        world.RunFor(1.0);
    }
    void TapBackground() {
        ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/TutorialScreen"));
        world.RunFor(1.0);
    }
};

// Goes from slide 0 to 1 by tap and to 2 by swipe, which is why at least three slides are
// required.
TEST_F(TutorialTest, TapsAndLeftSwipesPageForwardAndPastTheLastSlideOpenTheSignInChoice) {
    ASSERT_GE(SlideCount(), 3);
    EXPECT_EQ(Slide(), 0);
    EXPECT_TRUE(tutorial->_arrowAnimator->view->IsVisible());
    TapBackground();
    EXPECT_EQ(Slide(), 1);
    Swipe({-300, 0});
    EXPECT_EQ(Slide(), 2);
    // Stops on the last slide: with five slides it taps twice, from 2 to 4, and with three it does
    // nothing. Reaching that slide must not yet count as finishing.
    while (Slide() < SlideCount() - 1)
        TapBackground();
    EXPECT_TRUE(CurrentIs<TutorialScreen>());
    EXPECT_FALSE(TutorialScreen::SkipTutorial());

    Swipe({-300, 0});
    ASSERT_TRUE(RunUntilCurrent<LoginScreen>(2));
    EXPECT_TRUE(TutorialScreen::SkipTutorial());
    EXPECT_EQ(preferences().GetInt(TutorialScreen::AUTO_SKIP_KEY), 1);
    EXPECT_FALSE(AppManager::FirstAppStart());
    // The history is kept: back from the sign-in choice is the tutorial.
    ASSERT_FALSE(Current()->previousScreens.empty());
    EXPECT_EQ(Current()->previousScreens.back().get(), tutorial);
}

// A right swipe on slide 0 has nowhere to go and must stay there. From slide 2 the swipe leads to
// 1 and the back button to 0.
TEST_F(TutorialTest, RightSwipesAndTheBackControlPageBackButNotBeforeTheFirst) {
    Swipe({300, 0});
    EXPECT_EQ(Slide(), 0);
    TapBackground();
    TapBackground();
    EXPECT_EQ(Slide(), 2);
    Swipe({300, 0});
    EXPECT_EQ(Slide(), 1);
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/TutorialScreen/BackButton"));
    world.RunFor(1.0);
    EXPECT_EQ(Slide(), 0);
}

// The diagonals move as far sideways as up or down, 250 each, and such a tie must not count as a
// horizontal swipe.
TEST_F(TutorialTest, VerticalAndDiagonalSwipesChangeNothing) {
    for (engine::Vector2 delta : {engine::Vector2{0, 300}, engine::Vector2{0, -300},
                                  engine::Vector2{-250, 250}, engine::Vector2{250, -250}}) {
        Swipe(delta);
        EXPECT_EQ(Slide(), 0) << delta.x << ", " << delta.y;
    }
    EXPECT_TRUE(CurrentIs<TutorialScreen>());
}

TEST_F(TutorialTest, LeftBeforeTheEndTheNextStartShowsTheTutorialAgainFromTheFirstSlide) {
    TapBackground();
    EXPECT_EQ(Slide(), 1);
    // The app is closed here: the tutorial hides and the first start is over,
    // but the tutorial was never finished.
    GlobalUIManager::Instance()->TryShowObject<LoginScreen>(true);
    ASSERT_TRUE(RunUntilCurrent<LoginScreen>(2));
    // The first start is over while the skip flag is still unset, and it is the flag that decides
    // what the preloader opens next.
    EXPECT_FALSE(AppManager::FirstAppStart());
    EXPECT_FALSE(TutorialScreen::SkipTutorial());

    GlobalUIManager::Instance()->TryShowObject<PreloaderScreen>(true);
    ASSERT_TRUE(RunUntilCurrent<TutorialScreen>(5));
    // Slide 1 was showing when the tutorial was left, so 0 proves that it starts over.
    EXPECT_EQ(Slide(), 0);
}

}  // namespace
