#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace toolkit {

// How a stretch of text looks, as its enclosing tags set it.
struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool superscript = false;
    bool subscript = false;
    bool uppercase = false;
    bool lowercase = false;
    float size = 0;
    std::optional<engine::Color> color;
    std::optional<float> alpha;
    std::optional<engine::Color> mark;
    std::string link;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of visible text (UTF-8) with one style.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// The rich-text markup of labels: <b>, <i>, <u>, <s>, <color=#RRGGBB[AA] or
// name>, <size=N | N% | +N | -N>, <alpha=#AA>, <mark=#RRGGBBAA>, <link=id>,
// <sup>, <sub>, <uppercase>, <lowercase>, <br> and <noparse>. Anything else in
// angle brackets, an unknown tag or a malformed one (an e-mail address in
// "<...>"), stays literal text.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, float baseSize);
    // The runs as plain text without any markup.
    static std::string PlainText(const std::vector<TextRun>& runs);
    // Text that shows exactly as written even in a rich-text label: for text
    // from other players, whose markup must not take effect.
    static std::string Escape(std::string_view text);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name.
    static std::optional<engine::Color> ParseColor(std::string_view value);
};

}  // namespace toolkit
