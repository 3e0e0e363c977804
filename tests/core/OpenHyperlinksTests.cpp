/*
 * Checks a component that turns taps on links inside a text label into actions. The fixture lays
 * out a real label with two links, finds a screen point on a link by probing the text, and taps
 * there through the event system. The log shows which link was hit, and a counter shows whether
 * its action ran.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/OpenHyperlinks.h"
#include "support/LogRecorder.h"
#include "support/RenderCheck.h"
#include "support/UiTest.h"
#include "toolkit/Canvas.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Text.h"

namespace {

// A label with two links of which only the first has an action.
class OpenHyperlinksTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        toolkit::RectTransform* box =
            testsupport::RectAt("Terms", canvas->gameObject(), 20, 600, 680, 120);
        label = box->gameObject()->AddComponent<toolkit::Text>();
        label->set_fontSize(40);
        label->set_text("Read the <link=terms>Terms</link> and the <link=privacy>Privacy</link>.");
        links = box->gameObject()->AddComponent<OpenHyperlinks>();
        links->_tmp = label;
        // Actions are matched to links by index. One entry for two links leaves link 1, the
        // privacy link, without an action.
        links->_events = {[this] { ++termsOpened; }};
        world.RunFrames(1);
        // PointOn needs text that is already laid out, so the canvases are brought up to date
        // before a test asks for a point.
        toolkit::Canvas::ForceUpdateCanvases();
    }

    // A screen point on the link with this id, found along the first line.
    std::optional<engine::Vector2> PointOn(const std::string& id) {
        const engine::Rect area = label->rectTransform()->worldRect();
        const float y = area.yMax() - 20;
        // The row lies 20 units below the top, within the first line of 40-size text, and is
        // probed every 2 units. The point returned lies 4 units past the first hit, to keep the
        // tap off the link's edge.
        for (float x = area.x; x < area.xMax(); x += 2)
            if (label->FindIntersectingLink({x, y}) == id)
                return engine::Vector2{x + 4, y};
        return std::nullopt;
    }

    testsupport::LogRecorder log;
    toolkit::Text* label = nullptr;
    OpenHyperlinks* links = nullptr;
    int termsOpened = 0;
};

TEST_F(OpenHyperlinksTest, AClickOnALinkRunsItsAction) {
    const auto terms = PointOn("terms");
    ASSERT_TRUE(terms);
    toolkit::EventSystem::Tap(*terms);
    EXPECT_EQ(termsOpened, 1);
    EXPECT_TRUE(log.Contains("On text click. Link index: 0"));
    EXPECT_TRUE(log.Contains("id: terms and text: Terms"));
}

TEST_F(OpenHyperlinksTest, ALinkWithoutAnActionAndTextBesideTheLinksOnlyLog) {
    const auto privacy = PointOn("privacy");
    ASSERT_TRUE(privacy);
    toolkit::EventSystem::Tap(*privacy);
    EXPECT_TRUE(log.Contains("On text click. Link index: 1"));
    EXPECT_TRUE(log.Contains("id: privacy and text: Privacy"));

    const engine::Rect area = label->rectTransform()->worldRect();
    toolkit::EventSystem::Tap({area.x + 4, area.yMax() - 20});  // on "Read"
    EXPECT_TRUE(log.Contains("On text click. Link index: -1"));
    // The one entry comes from the privacy tap; index -1 means no link was hit, so no link details
    // are logged.
    EXPECT_EQ(log.Count("Link info"), 1);
    EXPECT_EQ(termsOpened, 0);
}

}  // namespace
