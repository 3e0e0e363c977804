#include <gtest/gtest.h>

#include <string>

#include "support/UiTest.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TextLayout.h"

namespace {

class TextLayoutTest : public testsupport::UiTest {
protected:
    // A name's label: one line unless asked to wrap.
    toolkit::Text* Label(const std::string& text, toolkit::Text::Overflow overflow,
                         bool wrap = false, engine::Vector2 size = {150, 40}) {
        toolkit::RectTransform* rt = toolkit::RectTransform::Create("Label", canvas->gameObject());
        rt->set_sizeDelta(size);
        auto* label = rt->gameObject()->AddComponent<toolkit::Text>();
        label->set_text(text);
        label->set_fontSize(24);
        label->set_enableWordWrapping(wrap);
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

// A name of several words on one line keeps as many letters as fit: a long
// second word is cut at the edge, not dropped whole; a wrapped text cut by
// its height ends at a word.
TEST_F(TextLayoutTest, ALineOfWordsTooWideKeepsAsManyLettersAsFit) {
    const std::string name = "Alice Wonderland-Longname the Third";
    const toolkit::TextLayout cut = Layout(Label(name, toolkit::Text::Overflow::Ellipsis));
    ASSERT_EQ(cut.lineCount(), 1u);
    EXPECT_LE(cut.LineBoxes()[0].width, 150.5f);
    EXPECT_GT(cut.LineBoxes()[0].width, 120);
    EXPECT_TRUE(cut.cut());

    const toolkit::TextLayout wrapped =
        Layout(Label(name + " of Somewhere", toolkit::Text::Overflow::Ellipsis, true, {150, 40}));
    ASSERT_EQ(wrapped.lineCount(), 1u);
    EXPECT_LE(wrapped.LineBoxes()[0].width, 150.5f);
    EXPECT_TRUE(wrapped.cut());
}

// A wrapped text keeps to its box's width: a word wider than a whole line
// (a link in a chat message) breaks between its letters, the words around
// it wrap as words.
TEST_F(TextLayoutTest, AWrappedWordWiderThanTheLineBreaksBetweenItsLetters) {
    const std::string link = "https://quiz.example.com/questions/capitals";
    const toolkit::TextLayout layout =
        Layout(Label("See " + link + " now", toolkit::Text::Overflow::Overflow, true, {150, 400}));
    ASSERT_GE(layout.lineCount(), 4u);
    float letters = 0;
    for (std::size_t i = 0; i < layout.lineCount(); ++i) {
        EXPECT_LE(layout.LineBoxes()[i].width, 150.5f) << "line " << i;
        letters += layout.LineBoxes()[i].width;
    }
    const auto widthOf = [this](const std::string& text) {
        return Layout(Label(text, toolkit::Text::Overflow::Overflow)).LineBoxes()[0].width;
    };
    // Nothing is lost or doubled, and the words around the link stay whole
    // on lines of their own.
    EXPECT_NEAR(letters, widthOf("See" + link + "now"), 3);
    EXPECT_EQ(layout.LineBoxes().front().width, widthOf("See"));
    EXPECT_EQ(layout.LineBoxes().back().width, widthOf("now"));
}

}  // namespace
