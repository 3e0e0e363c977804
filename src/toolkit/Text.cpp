/*
 * Keeps a label's text and settings, turns the text into styled runs when they are first needed,
 * and answers questions about size and links. Setters that affect the runs clear runsValid_, and
 * the next call of runs() rebuilds them; plain text, links and estimates all read them through it.
 * Size and link queries go to the installed static hooks, or else to the line estimate, which both
 * fallbacks share.
 */
#include "toolkit/Text.h"

#include <algorithm>

#include "engine/StaticState.h"
#include "toolkit/RectTransform.h"

namespace toolkit {

namespace {
Text::Measurer measurer;
Text::LinkLocator linkLocator;
// The hooks serve all labels; once cleared, sizes and links come from the estimate again.
engine::StaticReset resetMeasurer{[] {
    measurer = nullptr;
    linkLocator = nullptr;
}};

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

void Text::set_text(std::string text) {
    // An equal text keeps the parsed runs and causes no new layout.
    if (text == text_)
        return;
    text_ = std::move(text);
    runsValid_ = false;
    MarkLayoutChanged();
}

void Text::SetTextLiteral(std::string_view text) {
    // The rich text setting is read at the time of the call, so set it before the text.
    set_text(richText_ ? RichText::Escape(text) : std::string(text));
}

void Text::set_fontSize(float size) {
    fontSize_ = size;
    runsValid_ = false;
    MarkLayoutChanged();
}

void Text::set_richText(bool value) {
    richText_ = value;
    runsValid_ = false;
    MarkLayoutChanged();
}

// Returns the cache itself: the reference and the styles in it hold until a setter has cleared
// runsValid_ and this is called again.
const std::vector<TextRun>& Text::runs() const {
    if (!runsValid_) {
        if (richText_) {
            runs_ = RichText::Parse(text_, fontSize_);
        } else {
            TextStyle plain;
            plain.size = fontSize_;
            runs_ = text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text_, plain}};
        }
        runsValid_ = true;
    }
    return runs_;
}

std::string Text::plainText() const {
    return RichText::PlainText(runs());
}

std::vector<Text::LinkInfo> Text::linkInfo() const {
    std::vector<LinkInfo> found;
    std::string last;
    for (const TextRun& run : runs()) {
        if (!run.style.link.empty()) {
            // Neighbouring runs with one id form one link: "a" and a bold "b" under the same id
            // give "ab". A run without a link empties last, so the same id after it starts a new
            // entry.
            if (run.style.link != last)
                found.push_back({run.style.link, {}});
            found.back().text += run.text;
        }
        last = run.style.link;
    }
    return found;
}

std::vector<std::string> Text::links() const {
    std::vector<std::string> ids;
    for (const LinkInfo& link : linkInfo())
        ids.push_back(link.id);
    return ids;
}

void Text::SetMeasurer(Measurer m) {
    measurer = std::move(m);
}

engine::Vector2 Text::GetPreferredValues(float maxWidth) const {
    return measurer ? measurer(*this, maxWidth) : EstimateSize(*this, maxWidth);
}

float Text::LayoutPreferredSize(Axis axis) {
    if (axis == Axis::Horizontal)
        return GetPreferredValues(0).x;
    // The wrapped height depends on the current width, so the width must be laid out before the
    // height is asked for.
    const float width = wordWrapping_ ? rectTransform()->rect().width : 0;
    return GetPreferredValues(width).y;
}

std::vector<Text::EstimatedLine> Text::EstimateLines(const Text& text, float maxWidth) {
    // Lines are broken at "\n", and at the width when wrapping is on; a
    // character is half its size wide (a little more in bold) and a line
    // 1.2 times its largest size high.
    std::vector<EstimatedLine> lines(1);
    const bool wrap = text.wordWrapping_ && maxWidth > 0;
    auto newLine = [&] { lines.emplace_back(); };
    for (std::size_t r = 0; r < text.runs().size(); ++r) {
        const TextRun& run = text.runs()[r];
        const float advance = run.style.size * (run.style.bold ? 0.55f : 0.5f);
        for (char c : run.text) {
            if (IsContinuationByte(c))
                continue;
            if (c == '\n') {
                // A blank line takes its size from the run that holds its break.
                lines.back().size = std::max(lines.back().size, run.style.size);
                newLine();
                continue;
            }
            // At size 20 a plain character is 10 wide, so a width of 25 takes two and the third
            // starts a line. The test for width > 0 lets a character wider than the limit stand
            // alone instead of leaving an empty line before it.
            if (wrap && lines.back().width + advance > maxWidth && lines.back().width > 0)
                newLine();
            EstimatedLine& line = lines.back();
            line.glyphs.push_back({line.width, advance, r});
            line.width += advance;
            line.size = std::max(line.size, run.style.size);
        }
    }
    for (EstimatedLine& line : lines)
        line.height = (line.size > 0 ? line.size : text.fontSize_) * 1.2f + text.lineSpacing_;
    return lines;
}

engine::Vector2 Text::EstimateSize(const Text& text, float maxWidth) {
    if (text.runs().empty())
        return {0, 0};
    float widest = 0, height = 0;
    for (const EstimatedLine& line : EstimateLines(text, maxWidth)) {
        widest = std::max(widest, line.width);
        height += line.height;
    }
    return {widest, height};
}

void Text::SetLinkLocator(LinkLocator locator) {
    linkLocator = std::move(locator);
}

std::string Text::FindIntersectingLink(engine::Vector2 screenPoint) {
    if (linkLocator)
        return linkLocator(*this, screenPoint);
    RectTransform* rt = rectTransform();
    const engine::Rect area = rt->rect();
    const engine::Vector2 p = rt->WorldToLocal(screenPoint);
    const auto lines = EstimateLines(*this, wordWrapping_ ? area.width : 0);
    float total = 0;
    for (const EstimatedLine& line : lines)
        total += line.height;
    // Lines stack down from the top, placed in the rectangle by the alignment.
    float top = area.yMax() - (area.height - total) * VerticalFractionFromTop(alignment_);
    for (const EstimatedLine& line : lines) {
        const float bottom = top - line.height;
        // Local y grows upwards, so a line's top is its larger value.
        if (p.y <= top && p.y >= bottom) {
            const float left = area.x + (area.width - line.width) * HorizontalFraction(alignment_);
            for (const EstimatedLine::Glyph& glyph : line.glyphs)
                if (p.x >= left + glyph.x && p.x < left + glyph.x + glyph.width)
                    return runs()[glyph.run].style.link;
            // The point is level with this line but beside its characters, so no other line needs
            // a look.
            return {};
        }
        top = bottom;
    }
    return {};
}

}  // namespace toolkit
