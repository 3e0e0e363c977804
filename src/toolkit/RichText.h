#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace toolkit {

// A stretch of text drawn in one style.
struct TextSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    engine::Color color = engine::Color::white();
    float size = 14;  // canvas units
    bool operator==(const TextSpan&) const = default;
};

// Splits marked-up text into spans. Understood tags: <b>, <i>,
// <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name, <size=N> and
// <size=N%>, each closed by its </tag>. Anything else that looks like a tag
// (an e-mail address in angle brackets, an unknown or unmatched tag) stays
// in the text as written. Without rich text the whole text is one span.
std::vector<TextSpan> ParseRichText(const std::string& text, const TextSpan& base, bool richText);

// A colour value as tags write it; false when it is none.
bool ParseTagColor(std::string value, engine::Color& color);

}  // namespace toolkit
