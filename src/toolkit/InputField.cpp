#include "toolkit/InputField.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"

namespace toolkit {

namespace {

std::size_t CharacterLength(unsigned char lead) {
    return lead < 0x80           ? 1
           : (lead >> 5) == 0x6  ? 2
           : (lead >> 4) == 0xE  ? 3
           : (lead >> 3) == 0x1E ? 4
                                 : 1;
}

// Splits UTF-8 text into its characters (code points).
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length =
            std::min(CharacterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// The byte offset where each character starts, and the text's size last.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::string_view ch : Characters(text))
        starts.push_back(static_cast<std::size_t>(ch.data() - text.data()));
    starts.push_back(text.size());
    return starts;
}

// The smallest i in [low, high] for which a predicate that turns from false
// to true holds; high when none does.
template <typename Predicate>
std::size_t Lowest(std::size_t low, std::size_t high, const Predicate& holds) {
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The largest i in [low, high] for which a predicate that turns from true to
// false holds; low when none does.
template <typename Predicate>
std::size_t Highest(std::size_t low, std::size_t high, const Predicate& holds) {
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (holds(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

const char* const kEllipsis = "\xE2\x80\xA6";
// Stands in for a character where only a line's height is measured.
const char* const kProbe = "X";

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNumber(InputField::ContentType type) {
    return type == InputField::ContentType::IntegerNumber ||
           type == InputField::ContentType::DecimalNumber;
}

}  // namespace

void InputField::set_contentType(ContentType type) {
    contentType_ = type;
    if (type == ContentType::IntegerNumber || type == ContentType::DecimalNumber ||
        type == ContentType::Alphanumeric || type == ContentType::Name ||
        type == ContentType::EmailAddress || type == ContentType::Pin)
        lineType_ = LineType::SingleLine;
    SetTextWithoutNotify(text_);
    ShowText();
}

void InputField::set_characterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    SetTextWithoutNotify(text_);
}

void InputField::set_textComponent(Text* text) {
    HideMarks();
    textComponent_ = text;
    ShowText();
}

void InputField::set_placeholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

void InputField::set_caretPosition(std::size_t position) {
    position = std::min(position, text_.size());
    while (position > 0 && (static_cast<unsigned char>(text_[position]) & 0xC0) == 0x80)
        --position;
    caret_ = anchor_ = position;
    ShowText();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
    ShowText();
}

void InputField::set_caretColor(engine::Color color) {
    caretColor_ = color;
    ShowText();
}

void InputField::set_selectionColor(engine::Color color) {
    selectionColor_ = color;
    ShowText();
}

void InputField::set_caretWidth(float width) {
    caretWidth_ = std::max(0.0f, width);
    ShowText();
}

bool InputField::masked() const {
    return contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
}

bool InputField::Accepts(std::string_view ch, std::string_view before,
                         std::string_view after) const {
    if (ch == "\n" && lineType_ != LineType::MultiLineNewline)
        return false;
    if (ch.size() == 1 && ch[0] != '\n' && std::iscntrl(static_cast<unsigned char>(ch[0])))
        return false;
    const char c = ch[0];
    const bool ascii = ch.size() == 1;
    // A number's sign stays first: nothing goes in front of it.
    if (IsNumber(contentType_) && before.empty() && after.starts_with('-'))
        return false;
    const bool signAllowed = before.empty() && !after.starts_with('-');
    switch (contentType_) {
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            return ascii && (IsAsciiDigit(c) ||
                             (c == '-' && signAllowed && contentType_ == ContentType::IntegerNumber));
        case ContentType::DecimalNumber:
            return ascii && (IsAsciiDigit(c) || (c == '-' && signAllowed) ||
                             (c == '.' && before.find('.') == std::string_view::npos &&
                              after.find('.') == std::string_view::npos));
        case ContentType::Alphanumeric:
            return ascii && (IsAsciiDigit(c) || IsAsciiLetter(c));
        case ContentType::Name:
            return !ascii || IsAsciiLetter(c) || c == ' ' || c == '\'' || c == '-';
        case ContentType::EmailAddress: {
            if (!ascii)
                return false;
            static const std::string_view allowed = "!#$%&'*+-/=?^_`{|}~.";
            if (c == '@')
                return before.find('@') == std::string_view::npos &&
                       after.find('@') == std::string_view::npos;
            return IsAsciiDigit(c) || IsAsciiLetter(c) || allowed.find(c) != std::string_view::npos;
        }
        default:
            return true;
    }
}

// The part of `text` that may go between `before` and `after`: what the
// content type refuses is left out, and nothing past the character limit.
std::string InputField::Filter(std::string_view text, std::string_view before,
                               std::string_view after) const {
    std::string accepted(before);
    std::size_t count = Characters(before).size() + Characters(after).size();
    for (std::string_view ch : Characters(text)) {
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_))
            break;
        if (!Accepts(ch, accepted, after))
            continue;
        accepted.append(ch);
        ++count;
    }
    return accepted.substr(before.size());
}

void InputField::SetText(std::string_view text, bool notify) {
    std::string filtered = Filter(text, {}, {});
    if (filtered == text_)
        return;
    text_ = std::move(filtered);
    caret_ = anchor_ = text_.size();
    ShowText();
    if (notify)
        onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (!masked())
        return text_;
    return std::string(Characters(text_).size(), '*');
}

// Typing over the selection, or at the caret when nothing is selected.
// False when nothing changed (all of it refused, nothing selected).
bool InputField::ReplaceSelection(std::string_view typed) {
    const std::size_t from = std::min(caret_, anchor_);
    const std::size_t to = std::max(caret_, anchor_);
    const std::string_view before = std::string_view(text_).substr(0, from);
    const std::string_view after = std::string_view(text_).substr(to);
    const std::string added = Filter(typed, before, after);
    // Nothing typed that the field takes: the selection stays as it was.
    if (added.empty() && (from == to || !typed.empty()))
        return false;
    std::string edited = std::string(before) + added + std::string(after);
    caret_ = anchor_ = from + added.size();
    if (edited == text_) {
        ShowText();
        return false;
    }
    text_ = std::move(edited);
    Changed();
    return true;
}

void InputField::DeleteBesideCaret(bool forward) {
    if (hasSelection()) {
        ReplaceSelection({});
        return;
    }
    const std::vector<std::size_t> starts = CharacterStarts(text_);
    const auto at = std::find(starts.begin(), starts.end(), caret_);
    if (at == starts.end() || (forward ? at + 1 == starts.end() : at == starts.begin()))
        return;
    const std::size_t from = forward ? caret_ : *(at - 1);
    const std::size_t to = forward ? *(at + 1) : caret_;
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
    Changed();
}

// A plain move drops the selection; a Select move takes the caret as far
// and keeps the selection's other end where it was.
void InputField::MoveCaret(Key key) {
    const bool extend = key == Key::SelectLeft || key == Key::SelectRight ||
                        key == Key::SelectHome || key == Key::SelectEnd;
    if (extend)
        key = key == Key::SelectLeft    ? Key::Left
              : key == Key::SelectRight ? Key::Right
              : key == Key::SelectHome  ? Key::Home
                                        : Key::End;
    // Growing a selection steps from the caret, not from the selection's side.
    const bool collapse = hasSelection() && !extend;
    const std::size_t from = std::min(caret_, anchor_);
    const std::size_t to = std::max(caret_, anchor_);
    const std::vector<std::size_t> starts = CharacterStarts(text_);
    const auto at = std::find(starts.begin(), starts.end(), caret_);
    // A line of several runs from its last line break to the next.
    const std::size_t lineStart = [&] {
        const std::size_t lineBreak = caret_ == 0 ? std::string::npos : text_.rfind('\n', caret_ - 1);
        return lineBreak == std::string::npos ? 0 : lineBreak + 1;
    }();
    const std::size_t lineEnd = std::min(text_.find('\n', caret_), text_.size());
    switch (key) {
        case Key::Left:
            // A selection collapses to the side the arrow points at.
            caret_ = collapse ? from : at == starts.begin() || at == starts.end() ? caret_ : *(at - 1);
            break;
        case Key::Right:
            caret_ = collapse ? to : at == starts.end() || at + 1 == starts.end() ? caret_ : *(at + 1);
            break;
        case Key::Home:
            caret_ = singleLine() ? 0 : lineStart;
            break;
        case Key::End:
            caret_ = singleLine() ? text_.size() : lineEnd;
            break;
        default:
            return;
    }
    if (!extend)
        anchor_ = caret_;
    ShowText();
}

namespace {

// What a double click takes together: a word (letters, digits, any
// character beyond ASCII), a run of white space, or a run of marks.
enum class Run { Word, Space, Mark };

Run RunOf(std::string_view character) {
    const auto c = static_cast<unsigned char>(character[0]);
    if (character.size() > 1 || std::isalnum(c) || c == '_')
        return Run::Word;
    return std::isspace(c) ? Run::Space : Run::Mark;
}

}  // namespace

// The word the character belongs to; for a space or a mark, the run of
// them. A masked field selects all, keeping its spaces to itself.
void InputField::SelectRunAt(std::size_t character) {
    if (masked()) {
        SelectAll();
        return;
    }
    const std::vector<std::string_view> characters = Characters(text_);
    if (characters.empty())
        return;
    const std::vector<std::size_t> starts = CharacterStarts(text_);
    const std::size_t at = std::min(character, characters.size() - 1);
    const Run run = RunOf(characters[at]);
    std::size_t first = at;
    while (first > 0 && RunOf(characters[first - 1]) == run)
        --first;
    std::size_t last = at + 1;
    while (last < characters.size() && RunOf(characters[last]) == run)
        ++last;
    anchor_ = starts[first];
    caret_ = starts[last];
    ShowText();
}

// A masked field hands nothing out: its selection is neither copied nor cut
// (cutting without a copy would lose the text).
void InputField::Copy(bool cut) {
    if (!hasSelection() || masked())
        return;
    const std::size_t from = std::min(caret_, anchor_);
    engine::Clipboard::Set(text_.substr(from, std::max(caret_, anchor_) - from));
    if (cut && !readOnly_)
        ReplaceSelection({});
}

void InputField::Paste() {
    const std::string& pasted = engine::Clipboard::Get();
    // An empty clipboard pastes nothing, so it takes no selection away.
    if (readOnly_ || pasted.empty())
        return;
    ReplaceSelection(pasted);
}

void InputField::Changed() {
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (textComponent_ != nullptr) {
        if (focused_) {
            ShowEditedText();
        } else {
            HideMarks();
            // What the player typed is shown as typed: no markup of theirs takes effect.
            textComponent_->SetTextLiteral(displayText());
        }
    }
    if (placeholder_ != nullptr)
        placeholder_->set_enabled(text_.empty());
}

// The shown characters first..last, an ellipsis standing for each end left out.
std::string InputField::Window(std::size_t first, std::size_t last) const {
    const std::size_t count = shownStarts_.size() - 1;
    std::string window = first > 0 ? kEllipsis : "";
    window.append(shown_, shownStarts_[first], shownStarts_[last] - shownStarts_[first]);
    if (last < count && singleLine())
        window += kEllipsis;
    return window;
}

// Measured as the label lays it out (wrapped to its width on several lines).
// The label shows what was measured until the shown text is put back.
engine::Vector2 InputField::Measure(std::string_view shown) const {
    textComponent_->SetTextLiteral(shown);
    return textComponent_->GetPreferredValues(
        singleLine() ? 0 : textComponent_->rectTransform()->rect().width);
}

float InputField::LineHeight() const {
    return Measure(kProbe).y;
}

int InputField::LinesOf(std::string_view shown) const {
    const float line = std::max(1.0f, LineHeight());
    return std::max(1, static_cast<int>(std::lround(Measure(shown).y / line)));
}

// The top of the shown text's first line, placed in the label by its
// alignment.
float InputField::TextTop(float shownHeight) const {
    const engine::Rect box = textComponent_->rectTransform()->rect();
    return box.yMax() -
           (box.height - std::min(shownHeight, box.height)) *
               VerticalFractionFromTop(textComponent_->alignment());
}

std::size_t InputField::CaretCharacter() const {
    return Characters(std::string_view(text_).substr(0, caret_)).size();
}

// While editing, the label shows the characters around the caret. A single
// line keeps what it shows while the caret stays in sight and moves by as
// few characters as bring it back; several lines show the end of the text
// up to the caret's line, cut at the bottom by the label itself.
void InputField::ShowEditedText() {
    shown_ = displayText();
    shownStarts_ = CharacterStarts(shown_);
    const std::size_t count = shownStarts_.size() - 1;
    const std::size_t caret = CaretCharacter();
    const engine::Rect box = textComponent_->rectTransform()->rect();
    auto fits = [&](std::size_t first, std::size_t last) {
        const engine::Vector2 size = Measure(Window(first, last));
        return singleLine() ? size.x <= box.width : size.y <= box.height;
    };
    const bool measurable = box.width > 0 && (singleLine() || box.height > 0);
    if (!measurable || fits(0, count)) {
        shownFirst_ = 0;
        shownLast_ = count;
    } else if (singleLine()) {
        shownFirst_ = Lowest(std::min(shownFirst_, caret), caret,
                             [&](std::size_t first) { return fits(first, caret); });
        // After a deletion the rest may fit with room to spare: fill the box.
        if (fits(shownFirst_, count))
            shownFirst_ = Lowest(0, shownFirst_, [&](std::size_t first) { return fits(first, count); });
        shownLast_ = Highest(caret, count, [&](std::size_t last) { return fits(shownFirst_, last); });
    } else {
        shownFirst_ = Lowest(std::min<std::size_t>(1, caret), caret,
                             [&](std::size_t first) { return fits(first, caret); });
        shownLast_ = count;
    }
    shownLabel_ = Window(shownFirst_, shownLast_);
    ShowMarks();
    textComponent_->SetTextLiteral(shownLabel_);
}

// The caret's line and x for a caret before the shown character.
InputField::Spot InputField::SpotOf(std::size_t character) const {
    character = std::clamp(character, shownFirst_, shownLast_);
    const engine::Rect box = textComponent_->rectTransform()->rect();
    const std::string lead = shownFirst_ > 0 ? kEllipsis : "";
    auto segment = [&](std::size_t from, std::size_t to) {
        return shown_.substr(shownStarts_[from], shownStarts_[to] - shownStarts_[from]);
    };
    if (singleLine()) {
        const float shownWidth = Measure(shownLabel_).x;
        const float left = box.x + (box.width - shownWidth) *
                                       HorizontalFraction(textComponent_->alignment());
        return {0, left + Measure(lead + segment(shownFirst_, character)).x};
    }
    // On several lines a word goes whole to the line it ends on: the caret's
    // line is the one its word ends on, and that line starts at the first
    // word (or line break) that ends on it.
    auto wordEnd = [&](std::size_t from) {
        while (from < shownLast_ && shown_[shownStarts_[from]] != ' ' &&
               shown_[shownStarts_[from]] != '\n')
            ++from;
        return from;
    };
    auto lineOf = [&](std::size_t at) {
        const std::string upTo = lead + segment(shownFirst_, wordEnd(at));
        // An empty last line is measured by a character standing on it.
        return LinesOf(upTo.empty() || upTo.back() == '\n' ? upTo + kProbe : upTo) - 1;
    };
    const int line = lineOf(character);
    std::vector<std::size_t> wordStarts{shownFirst_};
    for (std::size_t i = shownFirst_ + 1; i <= character; ++i) {
        const char previous = shown_[shownStarts_[i - 1]];
        if (previous == ' ' || previous == '\n')
            wordStarts.push_back(i);
    }
    const std::size_t firstOnLine = Lowest(0, wordStarts.size() - 1, [&](std::size_t word) {
        return lineOf(wordStarts[word]) >= line;
    });
    const std::size_t lineStart = wordStarts[firstOnLine];
    const std::string onLine =
        (lineStart == shownFirst_ ? lead : "") + segment(lineStart, character);
    textComponent_->SetTextLiteral(onLine);
    const float width = std::min(textComponent_->GetPreferredValues(0).x, box.width);
    return {line, box.x + width};
}

void InputField::ShowMarks() {
    if (!focused_ || textComponent_ == nullptr) {
        HideMarks();
        return;
    }
    auto* labelRect = textComponent_->rectTransform();
    const engine::Rect box = labelRect->rect();
    const float line = LineHeight();
    const float top = TextTop(singleLine() ? line : Measure(shownLabel_).y);
    auto centreOf = [&](int lineIndex) { return top - line * (static_cast<float>(lineIndex) + 0.5f); };
    auto place = [&](Image* mark, engine::Vector2 lowerLeft, engine::Vector2 size) {
        RectTransform* rt = mark->rectTransform();
        rt->set_anchors({0, 0}, {0, 0});
        rt->set_pivot({0, 0});
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition({lowerLeft.x - box.x, lowerLeft.y - box.y});
    };

    const Spot caret = SpotOf(CaretCharacter());
    shownCaretColour_ = caretColor_.a > 0 ? caretColor_ : textComponent_->color();
    RestartBlink();
    place(Mark(caretMark_, CARET_NAME, shownCaretColour_),
          {caret.x - caretWidth_ / 2, centreOf(caret.line) - line * 0.45f},
          {caretWidth_, line * 0.9f});

    if (!hasSelection()) {
        if (selectionMark_)
            selectionMark_->gameObject()->SetActive(false);
        return;
    }
    const std::size_t fromByte = std::min(caret_, anchor_);
    const std::size_t toByte = std::max(caret_, anchor_);
    const Spot from = SpotOf(Characters(std::string_view(text_).substr(0, fromByte)).size());
    const Spot to = SpotOf(Characters(std::string_view(text_).substr(0, toByte)).size());
    // One box over the marked part of a line; over several lines, one box
    // across the label's width from the first to the last.
    const bool oneLine = from.line == to.line;
    const float left = oneLine ? from.x : box.x;
    const float right = oneLine ? to.x : box.xMax();
    place(Mark(selectionMark_, SELECTION_NAME, selectionColor_),
          {left, centreOf(to.line) - line / 2},
          {right - left, line * static_cast<float>(to.line - from.line + 1)});
}

void InputField::HideMarks() {
    if (blink_)
        StopRoutine(blink_);
    blink_ = {};
    for (engine::Ref<Image>* mark : {&caretMark_, &selectionMark_})
        if (*mark)
            (*mark)->gameObject()->SetActive(false);
}

// After each key or move the caret shows for a whole blink before it hides.
void InputField::RestartBlink() {
    if (blink_)
        StopRoutine(blink_);
    blink_ = {};
    if (gameObject()->activeInHierarchy())
        blink_ = StartRoutine(BlinkCaret());
}

// Only the caret's colour changes: what it covers is all that is drawn again.
engine::Routine InputField::BlinkCaret() {
    for (bool shown = true;; shown = !shown) {
        co_await engine::WaitForSecondsRealtime(kCaretBlinkSeconds);
        if (!caretMark_)
            co_return;
        caretMark_->set_color(shown ? engine::Color::clear() : shownCaretColour_);
    }
}

// The caret's and the selection's pictures, drawn over the label.
Image* InputField::Mark(engine::Ref<Image>& mark, const char* name, engine::Color color) {
    if (!mark || mark->gameObject()->parent() != textComponent_->gameObject()) {
        RectTransform* rt = RectTransform::Create(name, textComponent_->gameObject());
        mark = rt->gameObject()->AddComponent<Image>();
        mark->set_raycastTarget(false);
    }
    mark->set_color(color);
    mark->gameObject()->SetActive(true);
    return mark.get();
}

// The character before which a caret at a point of the label stands: the
// nearest caret place on the line under the point.
std::size_t InputField::CharacterAt(engine::Vector2 local) const {
    const float line = std::max(1.0f, LineHeight());
    const float top = TextTop(singleLine() ? line : Measure(shownLabel_).y);
    // A point above or below the text counts on its first or last line.
    const int lastLine = singleLine() ? 0 : LinesOf(shownLabel_) - 1;
    const int lineUnder =
        std::clamp(static_cast<int>(std::floor((top - local.y) / line)), 0, lastLine);
    auto before = [&](std::size_t character) {
        const Spot spot = SpotOf(character);
        return spot.line < lineUnder || (spot.line == lineUnder && spot.x <= local.x);
    };
    const std::size_t at = Highest(shownFirst_, shownLast_, before);
    if (at < shownLast_) {
        const Spot here = SpotOf(at);
        const Spot next = SpotOf(at + 1);
        if (here.line == next.line && before(at) && local.x - here.x > next.x - local.x)
            return at + 1;
    }
    return at;
}

void InputField::ActivateInputField() {
    if (!IsInteractable())
        return;
    EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (EventSystem::currentSelectedGameObject() == gameObject())
        EventSystem::SetSelectedGameObject(nullptr);
}

// The character drawn under a point on the screen: the one before the
// nearest caret place when the point lies left of it.
std::size_t InputField::CharacterClicked(engine::Vector2 screenPoint) const {
    const engine::Vector2 local = textComponent_->rectTransform()->WorldToLocal(screenPoint);
    std::size_t at = CharacterAt(local);
    if (at > shownFirst_ && (at == shownLast_ || local.x < SpotOf(at).x))
        --at;
    textComponent_->SetTextLiteral(shownLabel_);
    return at;
}

// The byte offset of the caret place nearest a point on the screen, among
// the characters shown.
std::size_t InputField::CharacterUnder(engine::Vector2 screenPoint) const {
    const std::size_t character =
        CharacterAt(textComponent_->rectTransform()->WorldToLocal(screenPoint));
    // Measuring left its texts in the label: it shows the edited text again.
    textComponent_->SetTextLiteral(shownLabel_);
    const std::vector<std::size_t> starts = CharacterStarts(text_);
    return starts[std::min(character, starts.size() - 1)];
}

// The press places the caret among the characters it lands on. A press that
// focuses the field lands on the text as it was shown unfocused, from its
// start, so that is what it is matched against.
void InputField::OnPointerDown(PointerEventData& data) {
    if (!focused_ || textComponent_ == nullptr)
        return;
    if (focusedFrame_ == engine::Time::frameCount()) {
        caret_ = anchor_ = 0;
        shownFirst_ = 0;
        ShowText();
    }
    set_caretPosition(CharacterUnder(data.position));
}

// A drag from the press selects what it passes over: the press placed the
// selection's one end, the pointer takes the caret along.
void InputField::OnDrag(PointerEventData& data) {
    if (!focused_ || textComponent_ == nullptr)
        return;
    caret_ = CharacterUnder(data.position);
    ShowText();
}

void InputField::OnEnable() {
    if (focused_)
        ShowText();
}

void InputField::OnPointerClick(PointerEventData& data) {
    ActivateInputField();
    if (!focused_ || textComponent_ == nullptr)
        return;
    if (data.clickCount == 2)
        SelectRunAt(CharacterClicked(data.position));
    else if (data.clickCount >= 3)
        SelectAll();
}

void InputField::OnSelect() {
    if (focused_ || !IsInteractable())
        return;
    focused_ = true;
    focusedFrame_ = engine::Time::frameCount();
    caret_ = anchor_ = text_.size();
    shownFirst_ = 0;
    ShowText();
    onSelect.Invoke(text_);
}

void InputField::OnDeselect() {
    if (!focused_)
        return;
    EndEdit();
    onDeselect.Invoke(text_);
}

void InputField::EndEdit() {
    focused_ = false;
    anchor_ = caret_;
    ShowText();
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || readOnly_ || !IsInteractable())
        return;
    ReplaceSelection(utf8);
}

void InputField::OnKey(Key key) {
    if (!focused_)
        return;
    const bool editable = !readOnly_ && IsInteractable();
    switch (key) {
        case Key::Backspace:
        case Key::Delete:
            if (editable)
                DeleteBesideCaret(key == Key::Delete);
            return;
        case Key::Left:
        case Key::Right:
        case Key::Home:
        case Key::End:
        case Key::SelectLeft:
        case Key::SelectRight:
        case Key::SelectHome:
        case Key::SelectEnd:
            MoveCaret(key);
            return;
        case Key::SelectAll:
            SelectAll();
            return;
        case Key::Copy:
        case Key::Cut:
            Copy(key == Key::Cut && editable);
            return;
        case Key::Paste:
            if (editable)
                Paste();
            return;
        case Key::Return:
            if (lineType_ == LineType::MultiLineNewline) {
                OnTextInput("\n");
                return;
            }
            onSubmit.Invoke(text_);
            DeactivateInputField();
            return;
        case Key::Escape:
            DeactivateInputField();
            return;
        default:
            return;
    }
}

}  // namespace toolkit
