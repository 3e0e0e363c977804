// Editing a text field as on a desktop: a caret that the keys and taps move
// and that blinks, editing there, selections by Shift, drag and double
// click, select all and the clipboard.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/ScenePicture.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScreenRepainter.h"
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

    // Where a caret before each character (and after the last) is drawn.
    std::vector<engine::Vector2> CaretPlaces() {
        std::vector<engine::Vector2> places;
        const std::size_t caret = field->caretPosition();
        for (std::size_t at = 0; at <= field->text().size(); ++at)
            if (at == field->text().size() ||
                (static_cast<unsigned char>(field->text()[at]) & 0xC0) != 0x80) {
                field->set_caretPosition(at);
                places.push_back(CaretPoint());
            }
        field->set_caretPosition(caret);
        return places;
    }
    std::string Selected() const {
        const std::size_t from = std::min(field->caretPosition(), field->selectionAnchor());
        const std::size_t to = std::max(field->caretPosition(), field->selectionAnchor());
        return field->text().substr(from, to - from);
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

struct SelectCase {
    const char* name;
    std::vector<Step> steps;
    std::string selected;
    std::size_t caret;   // bytes
    std::size_t anchor;  // bytes
};

void PrintTo(const SelectCase& select, std::ostream* out) {
    *out << select.name;
}

class InputFieldSelectTest : public InputFieldTest,
                             public ::testing::WithParamInterface<SelectCase> {};

// Shift with an arrow, Home or End moves the caret as the key alone would,
// and the selection runs from where it started to the caret.
TEST_P(InputFieldSelectTest, ShiftMovesSelect) {
    const SelectCase& select = GetParam();
    MakeField(400);
    ASSERT_TRUE(testsupport::TapPath("Canvas/Field"));
    Play(select.steps);
    EXPECT_EQ(Selected(), select.selected);
    EXPECT_EQ(field->caretPosition(), select.caret);
    EXPECT_EQ(field->selectionAnchor(), select.anchor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldSelectTest,
    ::testing::Values(
        SelectCase{"ShiftLeftTakesTheCharacterBefore", {"abc", Key::SelectLeft}, "c", 2, 3},
        SelectCase{"ShiftHomeTakesAllBefore", {"abcd", Key::Left, Key::SelectHome}, "abc", 0, 3},
        SelectCase{"ShiftEndTakesAllAfter", {"abcd", Key::Home, Key::Right, Key::SelectEnd}, "bcd", 4, 1},
        SelectCase{"ShiftRightGivesBackWhatShiftLeftTook",
                   {"abcd", Key::SelectLeft, Key::SelectLeft, Key::SelectRight},
                   "d",
                   3,
                   4},
        SelectCase{"TheCaretCrossesWhereTheSelectionStarted",
                   {"abcd", Key::Left, Key::Left, Key::SelectRight, Key::SelectLeft, Key::SelectLeft},
                   "b",
                   1,
                   2},
        SelectCase{"ItStepsOverWholeCharacters",
                   {"a" + kEuro + kGrin, Key::SelectLeft, Key::SelectLeft},
                   kEuro + kGrin,
                   1,
                   8},
        SelectCase{"AtTheEndsItStops", {"ab", Key::SelectRight, Key::Home, Key::SelectLeft}, "", 0, 0},
        SelectCase{"SelectAllThenShiftLeftShrinksIt", {"abc", Key::SelectAll, Key::SelectLeft}, "ab", 2, 0},
        SelectCase{"APlainArrowDropsItAtItsSide",
                   {"abcd", Key::SelectHome, Key::Right},
                   "",
                   4,
                   4},
        SelectCase{"TypingReplacesIt", {"hello", Key::SelectLeft, Key::SelectLeft, "p!"}, "", 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, TypingOverAShiftSelectionKeepsTheRest) {
    MakeField(400);
    testsupport::TapPath("Canvas/Field");
    Play({"hello", Key::SelectLeft, Key::SelectLeft, "p!"});
    EXPECT_EQ(field->text(), "help!");
    // On several lines Shift and Home stop at the start of the caret's line.
    MakeField(400, InputField::LineType::MultiLineNewline, 200, "Lines");
    testsupport::TapPath("Canvas/Lines");
    Play({"one", Key::Return, "two", Key::SelectHome});
    EXPECT_EQ(Selected(), "two");
}

// A masked field selects as any other, and still hands nothing out.
TEST_F(InputFieldTest, AMaskedSelectionIsNotCopied) {
    MakeField(400);
    field->set_contentType(Type::Password);
    testsupport::TapPath("Canvas/Field");
    engine::Clipboard::Set("before");
    Play({"secret", Key::SelectHome, Key::Copy, Key::SelectEnd, Key::SelectLeft, Key::Cut});
    EXPECT_EQ(engine::Clipboard::Get(), "before");
    EXPECT_EQ(field->text(), "secret");
    const std::vector<engine::Vector2> places = CaretPlaces();
    toolkit::EventSystem::Drag(places.front(), places.back());
    EXPECT_EQ(Selected(), "secret");
    Play({Key::Copy});
    EXPECT_EQ(engine::Clipboard::Get(), "before");
}

// A drag across the text selects from where it was pressed to where the
// pointer is, either way, also when the press is the one that focuses.
TEST_F(InputFieldTest, ADragSelectsWhatItPassesOver) {
    MakeField(400);
    field->set_text("hello world");
    const std::vector<engine::Vector2> places = [&] {
        testsupport::TapPath("Canvas/Field");
        std::vector<engine::Vector2> drawn = CaretPlaces();
        toolkit::EventSystem::PressKey(Key::Return);
        return drawn;
    }();
    ASSERT_EQ(places.size(), 12u);
    ASSERT_FALSE(field->isFocused());
    toolkit::EventSystem::Drag(places[0], places[5]);
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(Selected(), "hello");
    EXPECT_EQ(field->caretPosition(), 5u);
    toolkit::EventSystem::Drag(places[11], places[6]);
    EXPECT_EQ(Selected(), "world");
    EXPECT_EQ(field->caretPosition(), 6u);
    Play({"there"});
    EXPECT_EQ(field->text(), "hello there");
    // Past the text's end the drag takes it to the end.
    toolkit::EventSystem::Drag(places[6], {places[11].x + 80, places[11].y});
    EXPECT_EQ(Selected(), "there");
}

struct ClickCase {
    const char* name;
    std::size_t character;  // the character clicked on
    float across;           // how far across it, 0 (left) to 1 (right)
    int clicks;
    std::string selected;
};

void PrintTo(const ClickCase& click, std::ostream* out) {
    *out << click.name;
}

class InputFieldClickTest : public InputFieldTest,
                            public ::testing::WithParamInterface<ClickCase> {};

// Clicks in a row at one place: the second selects the word there, the
// third the whole text.
TEST_P(InputFieldClickTest, ClicksInARowSelect) {
    const ClickCase& click = GetParam();
    MakeField(500);
    testsupport::TapPath("Canvas/Field");
    Play({"hi, w" + kAcute + "rld!"});
    const std::vector<engine::Vector2> places = CaretPlaces();
    ASSERT_LT(click.character + 1, places.size());
    const engine::Vector2 left = places[click.character];
    const engine::Vector2 right = places[click.character + 1];
    const engine::Vector2 at{left.x + (right.x - left.x) * click.across, left.y};
    for (int i = 0; i < click.clicks; ++i)
        toolkit::EventSystem::Tap(at);
    EXPECT_EQ(Selected(), click.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldClickTest,
    ::testing::Values(ClickCase{"OneClickPlacesTheCaret", 0, 0.3f, 1, ""},
                      ClickCase{"TwoSelectTheWord", 1, 0.3f, 2, "hi"},
                      ClickCase{"TwoAtAWordsEndSelectIt", 1, 0.8f, 2, "hi"},
                      ClickCase{"TwoOnAMarkSelectIt", 2, 0.3f, 2, ","},
                      ClickCase{"AWordHoldsLettersBeyondAscii", 4, 0.3f, 2, "w" + kAcute + "rld"},
                      ClickCase{"ThreeSelectAll", 5, 0.3f, 3, "hi, w" + kAcute + "rld!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clicks further apart in time or place are single clicks; a masked field
// selects all at a double click, so its selection tells nothing of where
// its words end.
TEST_F(InputFieldTest, OnlyClicksInARowCountAsOne) {
    MakeField(500);
    testsupport::TapPath("Canvas/Field");
    Play({"one two"});
    const std::vector<engine::Vector2> places = CaretPlaces();
    const engine::Vector2 onTwo = places[5];
    toolkit::EventSystem::Tap(onTwo);
    world.RunFor(toolkit::EventSystem::kMultiClickSeconds * 1.5);
    toolkit::EventSystem::Tap(onTwo);
    EXPECT_EQ(Selected(), "");
    toolkit::EventSystem::Tap(places[1]);
    toolkit::EventSystem::Tap(onTwo);
    EXPECT_EQ(Selected(), "");

    field->set_contentType(Type::Password);
    field->set_text("my secret");
    toolkit::EventSystem::Tap(places[1]);
    toolkit::EventSystem::Tap(places[1]);
    EXPECT_EQ(Selected(), "my secret");
}

// The caret blinks while the field waits, stands steady while keys come,
// and only its own few pixels are drawn again as it blinks; a field out of
// focus draws nothing at all.
TEST_F(InputFieldTest, TheCaretBlinksWhereItStandsAndOnlyWhileFocused) {
    MakeField(400);
    toolkit::ScreenRepainter repainter;
    engine::Texture frame(engine::Screen::width(), engine::Screen::height(), engine::Color::black());
    auto caretShown = [&] { return Caret() != nullptr && Caret()->color().a > 0; };
    auto changedPixels = [&] {
        repainter.Repaint(frame);
        return repainter.changedPixels();
    };
    // The caret's cells, in screen pixels with rows from the top.
    auto caretCells = [&] {
        const engine::Rect box = Caret()->rectTransform()->worldRect();
        const int cell = toolkit::ScreenRepainter::kCell;
        const int height = engine::Screen::height();
        return toolkit::PixelBox{static_cast<int>(box.x) - cell,
                                 height - static_cast<int>(box.yMax()) - cell,
                                 static_cast<int>(box.xMax()) + cell,
                                 height - static_cast<int>(box.y) + cell};
    };

    changedPixels();
    world.RunFrames(2);
    EXPECT_TRUE(changedPixels().empty()) << "nothing focused, nothing drawn";

    testsupport::TapPath("Canvas/Field");
    Play({"abc"});
    ASSERT_TRUE(caretShown());
    changedPixels();
    // Idle: it goes and comes back, drawing only where it stands.
    int blinks = 0;
    for (bool shown = true; blinks < 4; ++blinks, shown = !shown) {
        ASSERT_TRUE(world.RunUntil([&] { return caretShown() != shown; }, 2)) << blinks;
        for (const toolkit::PixelBox& changed : changedPixels())
            EXPECT_TRUE(caretCells().Contains(changed)) << blinks;
    }
    // Typing a key a frame keeps it shown however long the typing lasts.
    const double typing = InputField::kCaretBlinkSeconds * 3;
    for (double typed = 0; typed < typing; typed += testsupport::TestWorld::kFrame) {
        Play({Key::Left});
        world.RunFrames(1);
        ASSERT_TRUE(caretShown()) << typed;
        Play({Key::Right});
    }
    // Taken off the screen and back while focused, it blinks on.
    field->gameObject()->SetActive(false);
    world.RunFrames(1);
    field->gameObject()->SetActive(true);
    world.RunFrames(1);
    ASSERT_TRUE(caretShown());
    EXPECT_TRUE(world.RunUntil([&] { return !caretShown(); }, 2));
    // Out of focus: no caret, no blink, nothing drawn again.
    Play({Key::Return});
    EXPECT_EQ(Caret(), nullptr);
    changedPixels();
    const std::uint64_t picture = engine::ScenePicture::version();
    world.RunFor(InputField::kCaretBlinkSeconds * 3);
    EXPECT_EQ(engine::ScenePicture::version(), picture);
    EXPECT_TRUE(changedPixels().empty());
}

}  // namespace
