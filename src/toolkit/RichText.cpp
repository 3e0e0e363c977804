/*
 * Turns marked-up text into runs that each carry one resolved style. Parse looks for "<", ReadTag
 * checks the shape of a tag, and StyleStack decides whether its name and value are accepted; a tag
 * refused by either stays in the output as plain text. Literal text is held back as a range and
 * appended only when a tag is consumed or the text ends, under the style in force before that tag.
 * Escape relies on the no-parse block that Parse handles, so the two must agree on its spelling.
 */
#include "toolkit/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace toolkit {

namespace {

// Bounds the position of the closing bracket, so a lone "<" is not paired with a ">" far off in
// the text.
constexpr std::size_t kMaxTagLength = 128;
constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

std::string Lower(std::string_view s) {
    std::string out(s);
    // The character goes through unsigned char because tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Unquote(std::string_view v) {
    // Only a matching pair is removed; a single quote character on its own stays.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<float> ParseNumber(std::string_view s) {
    float value = 0;
    // The number must fill the whole string, so "12px" is refused. from_chars takes a leading
    // minus but no plus.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// The tags opened and not closed yet. The current style is the base style
// with every open tag applied in order, so closing a tag in the middle of the
// stack undoes only that tag.
class StyleStack {
public:
    explicit StyleStack(float baseSize) : base_(baseSize) { Recompute(); }
    const TextStyle& current() const { return current_; }

    // Applies an opening tag; false when the tag is not one of ours.
    bool Open(const std::string& name, std::string_view value) {
        // Tried on a copy, and kept only when Apply accepts it, so open_ holds nothing that
        // Recompute could not apply again.
        TextStyle next = current_;
        if (!Apply(name, value, next))
            return false;
        // The value is copied, so the stack does not depend on the parsed text staying alive.
        open_.push_back({name, std::string(value)});
        current_ = next;
        return true;
    }
    bool Close(const std::string& name) {
        if (!IsKnown(name))
            return false;
        // Searches from the innermost tag outwards, so of two open tags with one name the later is
        // closed first.
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (it->first == name) {
                // base() of a reverse iterator points one element past the one it refers to;
                // stepping on first gives the matching forward iterator.
                open_.erase(std::next(it).base());
                Recompute();
                break;
            }
        }
        return true;  // a stray known closing tag is consumed, as labels do
    }

private:
    // Must list the same names that Apply handles. A name missing here would still open, but its
    // closing tag would show as text and the style would last to the end.
    static bool IsKnown(const std::string& name) {
        static const char* known[] = {"b",    "i",         "u",        "s",    "color",
                                      "size", "alpha",     "mark",     "link", "sup",
                                      "sub",  "uppercase", "lowercase"};
        return std::any_of(std::begin(known), std::end(known),
                           [&](const char* k) { return name == k; });
    }

    // Replays the open tags from the base style instead of undoing one, because later tags build
    // on earlier ones: with base 20, sizes +10 and +2 give 32, and closing the inner one gives 30
    // again.
    void Recompute() {
        current_ = TextStyle{};
        current_.size = base_;
        for (const auto& [name, value] : open_)
            Apply(name, value, current_);
    }

    bool Apply(const std::string& name, std::string_view rawValue, TextStyle& s) const {
        const std::string_view value = Unquote(rawValue);
        // Tested before unquoting, so a pair of empty quotes counts as a value and a plain style
        // tag carrying it is refused.
        const bool noValue = rawValue.empty();
        // The assignment is also the result: it sets the flag and reports the tag as accepted.
        if (name == "b" && noValue)
            return s.bold = true;
        if (name == "i" && noValue)
            return s.italic = true;
        if (name == "u" && noValue)
            return s.underline = true;
        if (name == "s" && noValue)
            return s.strikethrough = true;
        if (name == "sup" && noValue)
            return s.superscript = true;
        if (name == "sub" && noValue)
            return s.subscript = true;
        if (name == "uppercase" && noValue)
            return s.uppercase = true;
        if (name == "lowercase" && noValue)
            return s.lowercase = true;
        if (name == "color") {
            auto color = RichText::ParseColor(value);
            // A colour that cannot be read leaves the style as it was, and the tag is shown as
            // text.
            if (color)
                s.color = color;
            return color.has_value();
        }
        if (name == "mark") {
            auto color = RichText::ParseColor(value);
            if (color)
                s.mark = color;
            return color.has_value();
        }
        if (name == "alpha") {
            // Exactly "#" and two hex digits: "#80" gives 128 / 255, about 0.5.
            if (value.size() != 3 || value[0] != '#')
                return false;
            const int hi = HexDigit(value[1]), lo = HexDigit(value[2]);
            if (hi < 0 || lo < 0)
                return false;
            s.alpha = static_cast<float>(hi * 16 + lo) / 255.0f;
            return true;
        }
        if (name == "link") {
            if (noValue)
                return false;
            s.link = std::string(value);
            return true;
        }
        if (name == "size")
            return ApplySize(value, s);
        return false;
    }

    bool ApplySize(std::string_view value, TextStyle& s) const {
        if (value.empty())
            return false;
        if (value.back() == '%') {
            auto percent = ParseNumber(value.substr(0, value.size() - 1));
            if (!percent)
                return false;
            // Percent and em count from the base size, not the enclosing one: with base 20, "150%"
            // and "1.5em" are both 30 inside any other size tag.
            s.size = base_ * *percent / 100.0f;
            return true;
        }
        // A bare "em" is too short for this branch and then fails as a number.
        if (value.size() > 2 && value.substr(value.size() - 2) == "em") {
            auto em = ParseNumber(value.substr(0, value.size() - 2));
            if (!em)
                return false;
            s.size = base_ * *em;
            return true;
        }
        // A sign makes the value a step from the current size: "-4" at 20 gives 16. Only the plus
        // is cut off, since ParseNumber reads the minus itself.
        const bool relative = value.front() == '+' || value.front() == '-';
        auto number = ParseNumber(value.front() == '+' ? value.substr(1) : value);
        if (!number)
            return false;
        s.size = relative ? s.size + *number : *number;
        return true;
    }

    float base_;
    std::vector<std::pair<std::string, std::string>> open_;
    TextStyle current_;
};

// value is a view into the parsed text and lasts no longer than it does; length counts both
// brackets, so it is the distance to skip.
struct Tag {
    bool closing = false;
    std::string name;
    std::string_view value;
    std::size_t length = 0;
};

// Reads "<name>", "<name=value>" or "</name>" at the start of text.
std::optional<Tag> ReadTag(std::string_view text) {
    // Expects text to start with "<"; the first character is skipped without a look.
    const std::size_t end = text.find('>');
    if (end == std::string_view::npos || end > kMaxTagLength)
        return std::nullopt;
    std::string_view inner = text.substr(1, end - 1);
    // Another "<" before the ">" means this one opens no tag; the caller moves on and meets the
    // inner one by itself.
    if (inner.find('<') != std::string_view::npos || inner.empty())
        return std::nullopt;
    Tag tag;
    tag.length = end + 1;
    if (inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    // Splits at the first "=", so a value may contain more of them. Only the name is lowered; the
    // value keeps its case, which matters for links.
    const std::size_t eq = inner.find('=');
    tag.name = Lower(inner.substr(0, eq));
    if (eq != std::string_view::npos)
        tag.value = inner.substr(eq + 1);
    // Letters only, so a space or digit in the name, or the slash of a self-closed br, makes the
    // whole thing plain text.
    if (tag.name.empty() || !std::all_of(tag.name.begin(), tag.name.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    if (tag.closing && eq != std::string_view::npos)
        return std::nullopt;
    return tag;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (text.empty())
        return;
    // Text that continues in an equal style joins the last run, so a tag that changes nothing does
    // not split it.
    if (!runs.empty() && runs.back().style == style) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), style});
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, float baseSize) {
    std::vector<TextRun> runs;
    StyleStack styles(baseSize);
    std::size_t literalStart = 0;
    std::size_t i = 0;
    // Uses the current style, so it has to run before a tag changes the stack.
    auto flush = [&](std::size_t upTo) {
        Append(runs, text.substr(literalStart, upTo - literalStart), styles.current());
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::optional<Tag> tag = ReadTag(text.substr(i));
        if (!tag) {
            // Steps over the "<" alone and leaves literalStart behind, so the character stays in
            // the pending text and a tag starting later is still found.
            ++i;
            continue;
        }
        // Handled here rather than in StyleStack because the body must not be scanned for tags. It
        // keeps the style around it.
        if (!tag->closing && tag->name == "noparse" && tag->value.empty()) {
            flush(i);
            const std::size_t bodyStart = i + tag->length;
            // The closing tag is matched in lower case only, though the opening one may use any
            // case. Without a close, the block runs to the end of the text.
            const std::size_t close = text.find(kNoParseClose, bodyStart);
            const std::size_t bodyEnd = close == std::string_view::npos ? text.size() : close;
            Append(runs, text.substr(bodyStart, bodyEnd - bodyStart), styles.current());
            i = close == std::string_view::npos ? text.size() : close + kNoParseClose.size();
            literalStart = i;
            continue;
        }
        // Becomes a line break in the current style and opens nothing, so it needs no closing tag.
        if (!tag->closing && tag->name == "br" && tag->value.empty()) {
            flush(i);
            Append(runs, "\n", styles.current());
            i += tag->length;
            literalStart = i;
            continue;
        }
        const std::size_t before = i;
        // Saved because Open and Close change the current style, while the pending text belongs to
        // the one before. It can be appended only once the tag is known to be consumed, so flush
        // does not fit here.
        const TextStyle styleBefore = styles.current();
        const bool consumed =
            tag->closing ? styles.Close(tag->name) : styles.Open(tag->name, tag->value);
        if (!consumed) {
            ++i;
            continue;
        }
        Append(runs, text.substr(literalStart, before - literalStart), styleBefore);
        i += tag->length;
        literalStart = i;
    }
    // Tags still open here need no closing; their style simply lasts to the end.
    flush(text.size());
    return runs;
}

// Joins the text as typed: uppercase and lowercase are only flags on a style, so they do not
// change the letters here.
std::string RichText::PlainText(const std::vector<TextRun>& runs) {
    std::string plain;
    for (const TextRun& run : runs)
        plain += run.text;
    return plain;
}

std::string RichText::Escape(std::string_view text) {
    // Each "<" on its own in a no-parse block: nothing after it can form a
    // tag, not even a "</noparse>" inside the text.
    std::string escaped;
    // A lower bound: each "<" grows to 20 characters, itself plus the 9 and 10 of the block's
    // tags.
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            escaped += kNoParseOpen;
            escaped += '<';
            escaped += kNoParseClose;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<engine::Color> RichText::ParseColor(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        std::vector<int> digits;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0)
                return std::nullopt;
            digits.push_back(d);
        }
        auto pair = [&](std::size_t at) { return (digits[at] * 16 + digits[at + 1]) / 255.0f; };
        // One digit stands for itself doubled, which times 17 does: 8 becomes 136, the same as
        // "88", and f becomes 255.
        auto single = [&](std::size_t at) { return digits[at] * 17 / 255.0f; };
        // The count of digits picks the form, so the helpers never index past the end. Forms of 3
        // and 6 digits have no alpha and are opaque.
        switch (digits.size()) {
            case 3:
                return engine::Color{single(0), single(1), single(2), 1};
            case 4:
                return engine::Color{single(0), single(1), single(2), single(3)};
            case 6:
                return engine::Color{pair(0), pair(2), pair(4), 1};
            case 8:
                return engine::Color{pair(0), pair(2), pair(4), pair(6)};
            default:
                return std::nullopt;
        }
    }
    static const std::map<std::string, engine::Color> named = {
        {"black", {0, 0, 0}},
        {"white", {1, 1, 1}},
        {"red", {1, 0, 0}},
        {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},
        {"yellow", {1, 1, 0}},
        {"orange", {1, 0.5f, 0}},
        {"purple", {0.63f, 0.13f, 0.94f}},
        {"cyan", {0, 1, 1}},
        {"magenta", {1, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f}},
        {"gray", {0.5f, 0.5f, 0.5f}},
        {"lightblue", {0.68f, 0.85f, 0.9f}},
    };
    // Names match in any case; an unknown one gives no colour, which makes the tag that asked for
    // it plain text.
    auto it = named.find(Lower(value));
    if (it == named.end())
        return std::nullopt;
    return it->second;
}

}  // namespace toolkit
