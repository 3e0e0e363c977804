#include "toolkit/InputField.h"

#include <algorithm>
#include <cctype>

#include "toolkit/EventSystem.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"

namespace toolkit {

namespace {

// Splits UTF-8 text into its characters (code points).
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        length = std::min(length, text.size() - i);
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

const char* const kEllipsis = "\xE2\x80\xA6";

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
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
    textComponent_ = text;
    ShowText();
}

void InputField::set_placeholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

bool InputField::Accepts(std::string_view ch, std::string_view before) const {
    if (ch == "\n" && lineType_ != LineType::MultiLineNewline)
        return false;
    if (ch.size() == 1 && ch[0] != '\n' && std::iscntrl(static_cast<unsigned char>(ch[0])))
        return false;
    const char c = ch[0];
    const bool ascii = ch.size() == 1;
    switch (contentType_) {
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            return ascii && (IsAsciiDigit(c) || (c == '-' && before.empty() &&
                                                 contentType_ == ContentType::IntegerNumber));
        case ContentType::DecimalNumber:
            return ascii && (IsAsciiDigit(c) || (c == '-' && before.empty()) ||
                             (c == '.' && before.find('.') == std::string_view::npos));
        case ContentType::Alphanumeric:
            return ascii && (IsAsciiDigit(c) || IsAsciiLetter(c));
        case ContentType::Name:
            return !ascii || IsAsciiLetter(c) || c == ' ' || c == '\'' || c == '-';
        case ContentType::EmailAddress: {
            if (!ascii)
                return false;
            static const std::string_view allowed = "!#$%&'*+-/=?^_`{|}~.";
            if (c == '@')
                return before.find('@') == std::string_view::npos;
            return IsAsciiDigit(c) || IsAsciiLetter(c) || allowed.find(c) != std::string_view::npos;
        }
        default:
            return true;
    }
}

std::string InputField::Filter(std::string_view text, std::string_view before) const {
    std::string accepted(before);
    std::size_t count = Characters(before).size();
    for (std::string_view ch : Characters(text)) {
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_))
            break;
        if (!Accepts(ch, accepted))
            continue;
        accepted.append(ch);
        ++count;
    }
    return accepted.substr(before.size());
}

void InputField::SetText(std::string_view text, bool notify) {
    std::string filtered = Filter(text, {});
    if (filtered == text_)
        return;
    text_ = std::move(filtered);
    ShowText();
    if (notify)
        onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (contentType_ != ContentType::Password && contentType_ != ContentType::Pin)
        return text_;
    return std::string(Characters(text_).size(), '*');
}

void InputField::ShowText() {
    if (textComponent_ != nullptr) {
        // What the player typed is shown as typed: no markup of theirs takes effect.
        textComponent_->SetTextLiteral(displayText());
        if (focused_)
            KeepEndInSight();
    }
    if (placeholder_ != nullptr)
        placeholder_->set_enabled(text_.empty());
}

// Typing goes on at the end of the text. While it is edited, a text too
// wide for a single line's label, or too tall for a multi-line one, shows
// its end after an ellipsis, as a field scrolls to keep the caret in sight;
// once the edit ends it shows from the start.
void InputField::KeepEndInSight() {
    const engine::Rect box = textComponent_->rectTransform()->rect();
    const bool singleLine = lineType_ == LineType::SingleLine;
    auto fits = [&] {
        return singleLine ? textComponent_->GetPreferredValues(0).x <= box.width
                          : textComponent_->GetPreferredValues(box.width).y <= box.height;
    };
    if (box.width <= 0 || (!singleLine && box.height <= 0) || fits())
        return;
    const std::string shown = displayText();
    const auto characters = Characters(shown);
    auto withoutFirst = [&](std::size_t dropped) {
        const std::size_t from = dropped < characters.size()
                                     ? static_cast<std::size_t>(characters[dropped].data() - shown.data())
                                     : shown.size();
        return kEllipsis + shown.substr(from);
    };
    // The fewest characters dropped from the front that make the rest fit.
    std::size_t low = 1;
    std::size_t high = characters.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        textComponent_->SetTextLiteral(withoutFirst(middle));
        if (fits())
            high = middle;
        else
            low = middle + 1;
    }
    textComponent_->SetTextLiteral(withoutFirst(low));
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

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    if (focused_ || !IsInteractable())
        return;
    focused_ = true;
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
    ShowText();
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || readOnly_ || !IsInteractable())
        return;
    std::string added = Filter(utf8, text_);
    if (added.empty())
        return;
    text_ += added;
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::OnKey(Key key) {
    if (!focused_)
        return;
    switch (key) {
        case Key::Backspace: {
            if (readOnly_ || text_.empty())
                return;
            auto characters = Characters(text_);
            text_.resize(text_.size() - characters.back().size());
            ShowText();
            onValueChanged.Invoke(text_);
            return;
        }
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
