#include <gtest/gtest.h>

#include <string>

#include "support/UiTest.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TextLayout.h"

namespace {

class TextLayoutTest : public testsupport::UiTest {
protected:
    toolkit::Text* Label(const std::string& text, toolkit::Text::Overflow overflow) {
        toolkit::RectTransform* rt = toolkit::RectTransform::Create("Label", canvas->gameObject());
        rt->set_sizeDelta({150, 40});
        auto* label = rt->gameObject()->AddComponent<toolkit::Text>();
        label->set_text(text);
        label->set_fontSize(24);
        label->set_overflowMode(overflow);
        return label;
    }
    static toolkit::TextLayout Layout(toolkit::Text* label) {
        return toolkit::TextLayout(label->runs(), toolkit::TextLayoutSettings::Of(*label),
                                   toolkit::RectTransform::Of(label->gameObject())->rect(), 1);
    }
};

// A name without spaces cannot wrap: with an ellipsis it ends at the box's
// edge, letter by letter; without, it runs past.
TEST_F(TextLayoutTest, AWordWiderThanItsBoxEndsInAnEllipsisAtTheEdge) {
    const std::string name = "a.rather.long.address.for.a.name";
    const toolkit::TextLayout overflowing = Layout(Label(name, toolkit::Text::Overflow::Overflow));
    ASSERT_EQ(overflowing.lineCount(), 1u);
    EXPECT_GT(overflowing.LineBoxes()[0].width, 150);
    EXPECT_FALSE(overflowing.cut());

    const toolkit::TextLayout cut = Layout(Label(name, toolkit::Text::Overflow::Ellipsis));
    ASSERT_EQ(cut.lineCount(), 1u);
    EXPECT_LE(cut.LineBoxes()[0].width, 150.5f);
    EXPECT_GT(cut.LineBoxes()[0].width, 100);  // as many letters as fit stay
    EXPECT_TRUE(cut.cut());

    const toolkit::TextLayout fits = Layout(Label("Ann", toolkit::Text::Overflow::Ellipsis));
    EXPECT_FALSE(fits.cut());
    EXPECT_EQ(fits.LineBoxes()[0].width,
              Layout(Label("Ann", toolkit::Text::Overflow::Overflow)).LineBoxes()[0].width);
}

}  // namespace
