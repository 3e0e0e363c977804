/*
 * Checks that popup cards grow with their texts and still keep their content inside the card and
 * the screen. Popups are opened straight from UIPopup by template name, given their texts, shown,
 * and measured once they are laid out. The layout checker reports faults within a card, while the
 * tests compare card heights and edges themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "UiSceneData.h"
#include "engine/Application.h"
#include "support/LayoutCheck.h"
#include "support/ScreenWaits.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"

namespace {

// The scene data's popup templates whose card follows the texts it is given.
class FittedPopupTest : public ScreenTest {
protected:
    FittedPopupTest() {
        LoadViewAnimations(std::string(CLIENT_ASSETS_DIR) + "/ui/animations.json");
        RegisterPopupTemplates(std::string(CLIENT_ASSETS_DIR) + "/ui/popups.json");
        engine::GameObject::Create("Screens")->AddComponent<GlobalUIManager>();
        world.RunFrames(1);
    }

    // Shows the template with the texts, and returns it laid out on screen.
    toolkit::UIPopup* Shown(const std::string& templateName,
                            const std::vector<std::string>& texts) {
        // An unknown template gives null, which is passed on for the test to assert on.
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(templateName);
        if (popup == nullptr)
            return nullptr;
        // The texts are set before the popup is shown, so the layout that is waited for already
        // includes them.
        popup->SetLabelsTexts(texts);
        popup->Show();
        return testsupport::WaitForShownPopup(world, templateName, 10);
    }
    static float BoxHeight(toolkit::UIPopup* popup) {
        return popup->containerRect()->worldRect().height;
    }
};

// Joins count copies of one sentence with single spaces and adds no line breaks, so the height
// comes from wrapping alone. A count of 0 gives an empty text.
std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : " ") + std::string("A message a caller made long, word by word.");
    return text;
}

// The texts are in the order of the template's labels, so their number differs by template: three
// for OneOptionPopup, one for RatingPopup.
struct Case {
    const char* templateName;
    std::vector<std::string> shortTexts;
    std::vector<std::string> longTexts;
};

TEST_F(FittedPopupTest, TheCardHoldsShortAndLongMessagesWholeWithNoBareBand) {
    const Case cases[] = {
        {"OneOptionPopup", {"Nudge sent", "NOTICE", "Done."}, {"Nudge sent", "NOTICE", Lines(6)}},
        {"OneOptionNoSubtitleShortPopup", {"Oops", "Try again."}, {"Oops", Lines(8)}},
        {"TwoOptionsRedButtonPopup", {"Leave?", "Sure?"}, {"Leave?", Lines(5)}},
        {"RatingPopup", {"Do you like it?"}, {Lines(4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // Index 0 holds the height with the short texts and index 1 with the long ones, following
        // the order of the loop below.
        float heights[2] = {};
        int which = 0;
        for (const auto* texts : {&c.shortTexts, &c.longTexts}) {
            toolkit::UIPopup* popup = Shown(c.templateName, *texts);
            ASSERT_NE(popup, nullptr);
            for (const testsupport::LayoutViolation& fault :
                 testsupport::CheckLayout(popup->gameObject()))
                ADD_FAILURE() << fault.path << " " << fault.kind << " " << fault.detail;
            heights[which++] = BoxHeight(popup);
            // The same template is shown again in the next pass, so this popup is hidden at once
            // and given two frames to go.
            popup->Hide(true);
            world.RunFrames(2);
        }
        // The margin rules out a token change: a short card 200 high needs a long one above 260.
        EXPECT_GT(heights[1], heights[0] + 60) << "a long message gets a taller card";
    }
}

TEST_F(FittedPopupTest, AnEndlessMessageLeavesTheButtonsOnTheScreen) {
    toolkit::UIPopup* popup = Shown("OneOptionNoSubtitlePopup", {"Oops", Lines(80)});
    ASSERT_NE(popup, nullptr);
    const engine::Rect box = popup->containerRect()->worldRect();
    // The card has to stop growing at the screen's edges, however long the message is.
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.yMax(), static_cast<float>(engine::Screen::height()));
    // No button may be pushed out past the card's y edge by the text.
    for (toolkit::UIButton* button : popup->buttons())
        EXPECT_GE(toolkit::RectTransform::Of(button->gameObject())->worldRect().y, box.y);
}

}  // namespace
