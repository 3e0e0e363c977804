#include "toolkit/Text.h"

#include <algorithm>

#include "engine/StaticState.h"
#include "toolkit/RectTransform.h"

namespace toolkit {

namespace {
Text::Measurer measurer;
engine::StaticReset resetMeasurer{[] { measurer = nullptr; }};

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

void Text::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    runsValid_ = false;
}

void Text::SetTextLiteral(std::string_view text) {
    set_text(richText_ ? RichText::Escape(text) : std::string(text));
}

void Text::set_fontSize(float size) {
    fontSize_ = size;
    runsValid_ = false;
}

void Text::set_richText(bool value) {
    richText_ = value;
    runsValid_ = false;
}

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

std::string Text::plainText() const { return RichText::PlainText(runs()); }

std::vector<std::string> Text::links() const {
    std::vector<std::string> ids;
    std::string last;
    for (const TextRun& run : runs()) {
        if (!run.style.link.empty() && run.style.link != last) ids.push_back(run.style.link);
        last = run.style.link;
    }
    return ids;
}

void Text::SetMeasurer(Measurer m) { measurer = std::move(m); }

engine::Vector2 Text::GetPreferredValues(float maxWidth) const {
    return measurer ? measurer(*this, maxWidth) : EstimateSize(*this, maxWidth);
}

float Text::LayoutPreferredSize(Axis axis) {
    if (axis == Axis::Horizontal) return GetPreferredValues(0).x;
    const float width = wordWrapping_ ? rectTransform()->rect().width : 0;
    return GetPreferredValues(width).y;
}

engine::Vector2 Text::EstimateSize(const Text& text, float maxWidth) {
    // Lines are broken at "\n", and at the width when wrapping is on.
    float widest = 0, lineWidth = 0, lineHeight = 0, height = 0;
    const bool wrap = text.wordWrapping_ && maxWidth > 0;
    auto endLine = [&](float fallbackSize) {
        widest = std::max(widest, lineWidth);
        height += (lineHeight > 0 ? lineHeight : fallbackSize) * 1.2f + text.lineSpacing_;
        lineWidth = 0;
        lineHeight = 0;
    };
    bool any = false;
    for (const TextRun& run : text.runs()) {
        const float advance = run.style.size * (run.style.bold ? 0.55f : 0.5f);
        for (char c : run.text) {
            if (IsContinuationByte(c)) continue;
            any = true;
            if (c == '\n') {
                endLine(run.style.size);
                continue;
            }
            if (wrap && lineWidth + advance > maxWidth && lineWidth > 0) endLine(run.style.size);
            lineWidth += advance;
            lineHeight = std::max(lineHeight, run.style.size);
        }
    }
    if (!any) return {0, 0};
    endLine(text.fontSize_);
    return {widest, height};
}

}  // namespace toolkit
