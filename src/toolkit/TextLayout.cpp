#include "toolkit/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "toolkit/Rasterizer.h"

namespace toolkit {

namespace {

int PixelSizeOf(float size, float ppu) {
    return std::max(1, static_cast<int>(std::lround(size * ppu)));
}

enum class TokenKind { Word, Space, Break };

struct Token {
    TokenKind kind;
    std::string text;
    const TextSpan* span;
};

std::vector<Token> Tokenize(const std::vector<TextSpan>& spans) {
    std::vector<Token> tokens;
    for (const TextSpan& span : spans) {
        std::size_t i = 0;
        while (i < span.text.size()) {
            const char c = span.text[i];
            if (c == '\n') {
                tokens.push_back({TokenKind::Break, {}, &span});
                ++i;
                continue;
            }
            const bool space = c == ' ' || c == '\t';
            std::size_t j = i;
            while (j < span.text.size() && span.text[j] != '\n' &&
                   ((span.text[j] == ' ' || span.text[j] == '\t') == space))
                ++j;
            tokens.push_back({space ? TokenKind::Space : TokenKind::Word, span.text.substr(i, j - i), &span});
            i = j;
        }
    }
    return tokens;
}

}  // namespace

TextLayout::TextLayout(const TextSettings& settings, engine::Rect rect, float pixelsPerUnit)
    : rect_(rect), ppu_(pixelsPerUnit > 0 ? pixelsPerUnit : 1) {
    TextSpan base;
    base.bold = settings.bold;
    base.italic = settings.italic;
    base.color = settings.color;
    base.size = static_cast<float>(settings.fontSize);
    const auto spans = ParseRichText(settings.text, base, settings.richText);
    BreakLines(spans, rect.width * ppu_, settings.wrap);
    PlaceLines(settings);
}

void TextLayout::BreakLines(const std::vector<TextSpan>& spans, float maxWidth, bool wrap) {
    lines_.emplace_back();
    for (const Token& token : Tokenize(spans)) {
        if (token.kind == TokenKind::Break) {
            lines_.emplace_back();
            continue;
        }
        const TextSpan& span = *token.span;
        const FontLibrary::Face face = FontLibrary::FaceOf(span.bold, span.italic);
        const int pixelSize = PixelSizeOf(span.size, ppu_);
        const float width = static_cast<float>(FontLibrary::MeasureWidth(face, pixelSize, token.text));
        const bool isSpace = token.kind == TokenKind::Space;
        Line* line = &lines_.back();
        if (wrap && !isSpace && !line->pieces.empty() && line->width + width > maxWidth + 0.5f) {
            while (!line->pieces.empty() && line->pieces.back().isSpace) {
                line->width -= line->pieces.back().width;
                line->pieces.pop_back();
            }
            lines_.emplace_back();
            line = &lines_.back();
        }
        if (isSpace && wrap && line->pieces.empty() && lines_.size() > 1) continue;
        line->pieces.push_back({token.text, face, pixelSize, span.color, line->width, width, isSpace});
        line->width += width;
    }
    // An empty line still takes the height of the text's first size.
    const float firstSize = spans.empty() ? 14.0f : spans.front().size;
    for (Line& line : lines_) {
        int ascent = 0;
        int lineSkip = 0;
        if (line.pieces.empty()) {
            const auto metrics = FontLibrary::MetricsOf(FontLibrary::Face::Regular, PixelSizeOf(firstSize, ppu_));
            ascent = metrics.ascent;
            lineSkip = metrics.lineSkip;
        }
        for (const Piece& piece : line.pieces) {
            const auto metrics = FontLibrary::MetricsOf(piece.face, piece.pixelSize);
            ascent = std::max(ascent, metrics.ascent);
            lineSkip = std::max(lineSkip, metrics.lineSkip);
        }
        line.ascent = static_cast<float>(ascent);
        line.height = static_cast<float>(lineSkip);
    }
}

void TextLayout::PlaceLines(const TextSettings& settings) {
    const float width = rect_.width * ppu_;
    const float height = rect_.height * ppu_;
    float total = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        // Line spacing spreads lines apart; the last line keeps its own height.
        const float advance = i + 1 < lines_.size() ? line.height * settings.lineSpacing : line.height;
        if (settings.truncate && total + line.height > height + 0.5f && i > 0) {
            lines_.resize(i);
            break;
        }
        line.y = total;
        total += advance;
        preferredWidth_ = std::max(preferredWidth_, line.width);
    }
    preferredHeight_ = total;
    const float column = HorizontalFraction(settings.alignment);
    const float row = VerticalFractionFromTop(settings.alignment);
    const float top = (height - total) * row;
    for (Line& line : lines_) {
        line.y += top;
        line.x = (width - line.width) * column;
    }
}

void TextLayout::Draw(Rasterizer& rasterizer, const LocalToPixels& toPixels, float alpha) const {
    const bool upright = toPixels.axisX.y == 0 && toPixels.axisY.x == 0 && toPixels.axisX.x > 0 &&
                         toPixels.axisY.y < 0;
    // Local units per drawn pixel; drawing is in the layout's own pixels.
    const float unit = 1.0f / ppu_;
    for (const Line& line : lines_) {
        std::size_t i = 0;
        while (i < line.pieces.size()) {
            // Neighbouring pieces of one style are drawn as one run, for kerning.
            const Piece& first = line.pieces[i];
            std::string run;
            std::size_t j = i;
            while (j < line.pieces.size() && line.pieces[j].face == first.face &&
                   line.pieces[j].pixelSize == first.pixelSize && line.pieces[j].color == first.color)
                run += line.pieces[j++].text;
            i = j;
            engine::Color color = first.color;
            color.a *= alpha;
            if (color.a <= 0) continue;
            const auto coverage = FontLibrary::RenderRun(first.face, first.pixelSize, run);
            if (!coverage) continue;
            const float ascent = static_cast<float>(FontLibrary::MetricsOf(first.face, first.pixelSize).ascent);
            const float px = line.x + first.x;
            const float py = line.y + line.ascent - ascent;
            const engine::Vector2 topLeft{rect_.x + px * unit, rect_.yMax() - py * unit};
            if (upright && std::fabs(toPixels.axisX.x * unit - 1) < 0.01f) {
                const engine::Vector2 at = toPixels.Apply(topLeft);
                rasterizer.DrawCoverage(static_cast<int>(std::lround(at.x)),
                                        static_cast<int>(std::lround(at.y)), *coverage, color);
            } else {
                const float w = static_cast<float>(coverage->width()) * unit;
                const float h = static_cast<float>(coverage->height()) * unit;
                rasterizer.DrawTexture(toPixels, {topLeft.x, topLeft.y - h, w, h}, *coverage,
                                       {0, 0, static_cast<float>(coverage->width()),
                                        static_cast<float>(coverage->height())},
                                       color);
            }
        }
    }
}

}  // namespace toolkit
