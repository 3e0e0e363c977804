// Editing a text field as on a desktop: a caret that the keys and taps move,
// editing there, select all and the clipboard.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/Clipboard.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"

namespace {

using toolkit::InputField;
using toolkit::Key;
using toolkit::RectTransform;

// A key pressed, or text typed.
using Step = std::variant<Key, std::string>;

class InputFieldTest : public testsupport::UiTest {
protected:
    InputField* MakeField(float width, InputField::LineType lines = InputField::LineType::SingleLine,
                          float height = 80, const char* name = "Field") {
        RectTransform* rt = Box(name, canvas->gameObject(), 0, 600, width, height);
        field = rt->gameObject()->AddComponent<InputField>();
        field->set_lineType(lines);
        RectTransform* labelRect = RectTransform::Create("Text", rt->gameObject());
        labelRect->set_anchors({0, 0}, {1, 1});
        labelRect->set_sizeDelta({0, 0});
        label = labelRect->gameObject()->AddComponent<toolkit::Text>();
        label->set_fontSize(30);
        label->set_alignment(toolkit::TextAnchor::MiddleLeft);
        label->set_enableWordWrapping(lines != InputField::LineType::SingleLine);
        label->set_raycastTarget(false);
        field->set_textComponent(label);
        return field;
    }
    static void Play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (const Key* key = std::get_if<Key>(&step))
                toolkit::EventSystem::PressKey(*key);
            else
                toolkit::EventSystem::TypeText(std::get<std::string>(step));
        }
    }
    toolkit::Image* Caret() const {
        engine::GameObject* mark = label->gameObject()->Find(InputField::CARET_NAME);
        return mark != nullptr && mark->activeInHierarchy() ? mark->GetComponent<toolkit::Image>()
                                                            : nullptr;
    }
    // The caret's middle on the screen.
    engine::Vector2 CaretPoint() const {
        RectTransform* rt = Caret()->rectTransform();
        const engine::Rect box = rt->rect();
        return rt->LocalToWorld({box.x + box.width / 2, box.y + box.height / 2});
    }

    InputField* field = nullptr;
    toolkit::Text* label = nullptr;
};

struct EditCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    std::vector<Step> steps;
    std::string text;
    std::size_t caret;  // bytes
};

void PrintTo(const EditCase& edit, std::ostream* out) {
    *out << edit.name;
}

class InputFieldEditTest : public InputFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputFieldEditTest, EditsAtTheCaret) {
    const EditCase& edit = GetParam();
    MakeField(400);
    field->set_contentType(edit.type);
    field->set_characterLimit(edit.limit);
    ASSERT_TRUE(testsupport::TapPath("Canvas/Field"));
    ASSERT_TRUE(field->isFocused());
    Play(edit.steps);
    EXPECT_EQ(field->text(), edit.text);
    EXPECT_EQ(field->caretPosition(), edit.caret);
    EXPECT_FALSE(field->hasSelection());
}

const std::string kAcute = "\xC3\xA9";         // é, two bytes
const std::string kEuro = "\xE2\x82\xAC";      // €, three bytes
const std::string kGrin = "\xF0\x9F\x98\x80";  // an emoji, four bytes
using Type = InputField::ContentType;

INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldEditTest,
    ::testing::Values(
        EditCase{"TypingGoesInAtTheCaret", Type::Standard, 0, {"helo", Key::Left, "l"}, "hello", 4},
        EditCase{"BackspaceAndDeleteTakeTheCharacterEitherSide",
                 Type::Standard,
                 0,
                 {"abcd", Key::Left, Key::Left, Key::Backspace, Key::Delete},
                 "ad",
                 1},
        EditCase{"HomeAndEndGoToTheEnds", Type::Standard, 0, {"bc", Key::Home, "a", Key::End, "d"}, "abcd", 4},
        EditCase{"TheCaretStepsOverWholeCharacters",
                 Type::Standard,
                 0,
                 {"a" + kAcute + kEuro + kGrin, Key::Left, Key::Left, Key::Backspace, Key::Right,
                  Key::Delete},
                 "a" + kEuro,
                 4},
        EditCase{"KeysAtTheEndsChangeNothing",
                 Type::Standard,
                 0,
                 {"ab", Key::Delete, Key::Right, Key::Home, Key::Backspace, Key::Left},
                 "ab",
                 0},
        EditCase{"TypingReplacesWhatSelectAllMarked", Type::Standard, 0, {"old", Key::SelectAll, "new"}, "new", 3},
        EditCase{"BackspaceEmptiesWhatSelectAllMarked", Type::Standard, 0, {"old", Key::SelectAll, Key::Backspace}, "", 0},
        EditCase{"AnArrowEndsTheSelectionAtItsSide",
                 Type::Standard,
                 0,
                 {"abc", Key::SelectAll, Key::Left, "x", Key::SelectAll, Key::Right, "y"},
                 "xabcy",
                 5},
        EditCase{"TheLimitHoldsWhereverTheCaretIs", Type::Standard, 5, {"abcde", Key::Home, "x"}, "abcde", 0},
        EditCase{"ReplacingASelectionMakesRoomUnderTheLimit",
                 Type::Standard,
                 3,
                 {"abc", Key::SelectAll, "wxyz"},
                 "wxy",
                 3},
        EditCase{"ANumbersSignStaysInFront",
                 Type::IntegerNumber,
                 0,
                 {"12", Key::Home, "-", Key::Home, "5", Key::End, "-3"},
                 "-123",
                 4},
        EditCase{"ADecimalTakesOnePointWhereverItGoes", Type::DecimalNumber, 0, {"1.5", Key::Home, ".2"}, "21.5", 1},
        EditCase{"AnAddressTakesOneAtWhereverItGoes",
                 Type::EmailAddress,
                 0,
                 {"me@mail", Key::Home, "@x"},
                 "xme@mail",
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, CutCopyAndPasteGoThroughTheClipboard) {
    MakeField(400);
    testsupport::TapPath("Canvas/Field");
    Play({"hello", Key::SelectAll, Key::Cut});
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(engine::Clipboard::Get(), "hello");
    Play({Key::Paste, Key::Home, Key::Paste});
    EXPECT_EQ(field->text(), "hellohello");
    EXPECT_EQ(field->caretPosition(), 5u);
    Play({Key::SelectAll, Key::Copy, Key::End});
    EXPECT_EQ(engine::Clipboard::Get(), "hellohello");

    // A single line takes pasted lines run together, within its content type and limit.
    engine::Clipboard::Set("one\ntwo\tthree");
    Play({Key::SelectAll, Key::Paste});
    EXPECT_EQ(field->text(), "onetwothree");
    field->set_characterLimit(5);
    field->set_text("");
    Play({Key::Paste});
    EXPECT_EQ(field->text(), "onetw");
}

// A masked field hands its text to nobody: neither copy nor cut puts it on
// the clipboard, and a cut that could not copy keeps the text.
TEST_F(InputFieldTest, AMaskedFieldNeverHandsItsTextOut) {
    for (Type type : {Type::Password, Type::Pin}) {
        const char* name = type == Type::Pin ? "Pin" : "Password";
        SCOPED_TRACE(name);
        MakeField(400, InputField::LineType::SingleLine, 80, name);
        field->set_contentType(type);
        engine::Clipboard::Set("before");
        testsupport::TapPath(std::string("Canvas/") + name);
        Play({"1234", Key::SelectAll, Key::Copy, Key::Cut});
        EXPECT_EQ(engine::Clipboard::Get(), "before");
        EXPECT_EQ(field->text(), "1234");
        // What is pasted in still goes in; a paste the field refuses whole
        // leaves the selection as it was.
        Play({Key::Paste});
        EXPECT_EQ(field->text(), type == Type::Pin ? "1234" : "before");
        field->gameObject()->SetActive(false);
    }
}

TEST_F(InputFieldTest, ReadOnlyTextCanBeCopiedButNotChanged) {
    MakeField(400);
    field->set_text("fixed");
    field->set_readOnly(true);
    testsupport::TapPath("Canvas/Field");
    engine::Clipboard::Set("other");
    Play({Key::SelectAll, Key::Cut, Key::Paste, Key::Backspace, "x"});
    EXPECT_EQ(field->text(), "fixed");
    EXPECT_EQ(engine::Clipboard::Get(), "fixed");
}

// The caret shows while the field is edited, and a tap where it is drawn
// before a character puts it back there: what the player sees and where
// the field edits agree.
TEST_F(InputFieldTest, ATapPlacesTheCaretWhereItIsDrawn) {
    MakeField(400);
    EXPECT_EQ(Caret(), nullptr);
    testsupport::TapPath("Canvas/Field");
    Play({"W" + kAcute + "lde"});
    ASSERT_NE(Caret(), nullptr);
    const std::vector<std::size_t> starts{0, 1, 3, 4, 5, 6};
    std::vector<engine::Vector2> drawn;
    for (std::size_t character = 0; character < starts.size(); ++character) {
        field->set_caretPosition(starts[character]);
        drawn.push_back(CaretPoint());
        if (character > 0) {
            EXPECT_GT(drawn[character].x, drawn[character - 1].x);
        }
    }
    for (std::size_t character = 0; character < starts.size(); ++character) {
        field->set_caretPosition(3);
        toolkit::EventSystem::Tap(drawn[character]);
        EXPECT_EQ(field->caretPosition(), starts[character]) << character;
    }
    // Past the end of the text the caret goes to its end.
    toolkit::EventSystem::Tap({drawn.back().x + 100, drawn.back().y});
    EXPECT_EQ(field->caretPosition(), 6u);

    toolkit::EventSystem::PressKey(Key::Return);
    EXPECT_EQ(Caret(), nullptr);
}

// A text too long for its line shows the part around the caret: moved to
// the start it shows the start, with an ellipsis for the rest, and the caret
// always stands inside the field.
TEST_F(InputFieldTest, ALongLineShowsThePartAroundTheCaret) {
    MakeField(300);
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string address = "a.rather.long.address.for.a.name@example.com";
    testsupport::TapPath("Canvas/Field");
    Play({address});
    auto caretInside = [&] {
        const engine::Rect box = label->rectTransform()->rect();
        const engine::Vector2 local = label->rectTransform()->WorldToLocal(CaretPoint());
        return local.x >= box.x && local.x <= box.xMax();
    };
    EXPECT_TRUE(label->plainText().starts_with(ellipsis)) << label->plainText();
    EXPECT_TRUE(label->plainText().ends_with("example.com")) << label->plainText();
    EXPECT_TRUE(caretInside());

    Play({Key::Home});
    EXPECT_TRUE(label->plainText().starts_with("a.rather")) << label->plainText();
    EXPECT_TRUE(label->plainText().ends_with(ellipsis)) << label->plainText();
    EXPECT_LE(label->GetPreferredValues(0).x, 300);
    EXPECT_TRUE(caretInside());

    // Typing at the start goes in at the start, in sight.
    Play({"x"});
    EXPECT_TRUE(label->plainText().starts_with("xa.rather")) << label->plainText();
    EXPECT_TRUE(caretInside());

    // Stepping right along the whole text keeps the caret in sight.
    for (std::size_t step = 0; step <= address.size(); ++step) {
        Play({Key::Right});
        ASSERT_TRUE(caretInside()) << step << ": " << label->plainText();
        ASSERT_LE(label->GetPreferredValues(0).x, 300) << label->plainText();
    }
    EXPECT_TRUE(label->plainText().ends_with("example.com")) << label->plainText();

    // Unfocused the text reads from its start; a tap there focuses the field
    // with the caret where the finger went, among what it was shown.
    Play({Key::Return});
    const engine::Rect box = label->rectTransform()->rect();
    toolkit::EventSystem::Tap(
        label->rectTransform()->LocalToWorld({box.x + 40, box.y + box.height / 2}));
    EXPECT_GT(field->caretPosition(), 0u);
    EXPECT_LT(field->caretPosition(), 6u);
    EXPECT_TRUE(label->plainText().starts_with("xa.rather")) << label->plainText();
}

// On several lines the caret goes down with the text: after a line break it
// stands at the start of a line below the first.
TEST_F(InputFieldTest, OnSeveralLinesTheCaretFollowsItsLine) {
    MakeField(400, InputField::LineType::MultiLineNewline, 200);
    testsupport::TapPath("Canvas/Field");
    Play({"first line"});
    const engine::Vector2 endOfFirst = CaretPoint();
    Play({Key::Return});
    const engine::Vector2 startOfSecond = CaretPoint();
    EXPECT_LT(startOfSecond.y, endOfFirst.y);
    EXPECT_LT(startOfSecond.x, endOfFirst.x);
    Play({"two", Key::Home});
    EXPECT_EQ(field->caretPosition(), 11u);  // Home goes to the start of the caret's line
    const engine::Vector2 second = CaretPoint();
    EXPECT_FLOAT_EQ(second.x, startOfSecond.x);
    Play({Key::Left});
    EXPECT_GT(CaretPoint().y, second.y);
    EXPECT_FLOAT_EQ(CaretPoint().x, endOfFirst.x);
}

}  // namespace
