/*
 * Breaks styled runs into lines, fits them to a rectangle and draws them. The constructor does all
 * the layout in a fixed order: breaking measures the widths, line heights need the finished
 * pieces, fitting drops or shortens lines, and placing needs what is left. Lines and pieces are
 * kept in pixels, with y going down from the rectangle's top, and are turned back into canvas
 * units on the way out. Pieces point to the styles of the runs passed in, so those runs must stay
 * alive and unchanged until the last Draw.
 */
#include "toolkit/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "toolkit/Rasterizer.h"
#include "toolkit/Text.h"

namespace toolkit {

namespace {

constexpr float kScriptScale = 0.7f;
const char* const kEllipsis = "\xE2\x80\xA6";

// Never below one pixel: 36 units at scale 1.5 give 54, while 0.2 at scale 1 would round to 0 and
// gives 1.
int PixelSizeOf(float size, float ppu) {
    return std::max(1, static_cast<int>(std::lround(size * ppu)));
}

// A style without a positive size takes the label's. Superscript and subscript shrink from there:
// 20 becomes 14.
float DrawnSize(const TextStyle& style, float baseSize) {
    const float size = style.size > 0 ? style.size : baseSize;
    return style.superscript || style.subscript ? size * kScriptScale : size;
}

// Works byte by byte; the cast is needed because toupper and tolower are undefined for negative
// char values. Uppercase wins when both are set.
std::string CaseOf(std::string text, const TextStyle& style) {
    if (style.uppercase || style.lowercase)
        for (char& c : text)
            c = static_cast<char>(style.uppercase ? std::toupper(static_cast<unsigned char>(c))
                                                  : std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The bytes of the longest run of whole characters from the start of the
// word that fits the width; at least one character, so that a line always
// takes something.
template <typename Measure>
std::size_t FittingPrefix(std::string_view word, float maxWidth, const Measure& measure) {
    // ends[k] is the byte length of the first k + 1 characters, so a cut never splits a UTF-8
    // character.
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i <= word.size(); ++i)
        if (i == word.size() || (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    std::size_t low = 0;
    // The word must not be empty, or this would wrap around.
    std::size_t high = ends.size() - 1;
    // Binary search for the last end that fits; index 0 is accepted unmeasured. Five letters of 10
    // pixels in a width of 32: index 2 fits at 30, index 3 fails at 40, so three letters are
    // taken. Rounding the middle up keeps the loop from standing still when high is low + 1.
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (measure(word.substr(0, ends[middle])) <= maxWidth + 0.5f)
            low = middle;
        else
            high = middle - 1;
    }
    return ends[low];
}

enum class TokenKind { Word, Space, Break };

// Splits a run at line breaks and at the edges of runs of spaces.
template <typename F>
void ForEachToken(const std::string& text, F&& visit) {
    // "ab  c\n" is visited as the word "ab", a space token of two blanks, the word "c" and a
    // break. Each line break is visited by itself, so two in a row leave a blank line.
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            visit(TokenKind::Break, std::string());
            ++i;
            continue;
        }
        const bool space = text[i] == ' ' || text[i] == '\t';
        std::size_t j = i;
        while (j < text.size() && text[j] != '\n' && ((text[j] == ' ' || text[j] == '\t') == space))
            ++j;
        visit(space ? TokenKind::Space : TokenKind::Word, text.substr(i, j - i));
        i = j;
    }
}

}  // namespace

TextLayoutSettings TextLayoutSettings::Of(const Text& text) {
    TextLayoutSettings s;
    s.fontSize = text.fontSize();
    s.color = text.color();
    s.alignment = text.alignment();
    s.lineSpacing = text.lineSpacing();
    s.wrap = text.enableWordWrapping();
    switch (text.overflowMode()) {
        case Text::Overflow::Overflow:
            s.overflow = Overflow::Overflow;
            break;
        case Text::Overflow::Ellipsis:
            s.overflow = Overflow::Ellipsis;
            break;
        case Text::Overflow::Truncate:
            s.overflow = Overflow::Truncate;
            break;
    }
    return s;
}

// A scale of zero or less becomes 1, since the results are divided by it.
TextLayout::TextLayout(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                       engine::Rect rect, float pixelsPerUnit)
    : rect_(rect), ppu_(pixelsPerUnit > 0 ? pixelsPerUnit : 1) {
    BreakLines(runs, settings);
    MeasureLines(settings.fontSize);
    FitHeight(settings);
    FitWidth(settings);
    PlaceLines(settings);
}

void TextLayout::AddPiece(Line& line, std::string text, const TextRun& run,
                          const TextLayoutSettings& settings, bool isSpace) {
    const TextStyle& style = run.style;
    const FontLibrary::Face face = FontLibrary::FaceOf(style.bold, style.italic);
    const int pixelSize = PixelSizeOf(DrawnSize(style, settings.fontSize), ppu_);
    const float width = static_cast<float>(FontLibrary::MeasureWidth(face, pixelSize, text));
    // The run's own colour replaces the label's; a separate alpha then overrides the alpha of
    // whichever was chosen.
    engine::Color color = style.color.value_or(settings.color);
    if (style.alpha)
        color.a = *style.alpha;
    // The shift comes from the size before shrinking: a superscript of size 20 at scale 1 is drawn
    // at 14 pixels and raised by 8.
    const float baseSize =
        static_cast<float>(PixelSizeOf(style.size > 0 ? style.size : settings.fontSize, ppu_));
    const float rise = style.superscript ? baseSize * 0.4f
                       : style.subscript ? -baseSize * 0.15f
                                         : 0.0f;
    // The piece starts at the line's width so far, so that width may grow only after this.
    line.pieces.push_back(
        {std::move(text), face, pixelSize, color, &style, line.width, width, rise, isSpace});
    line.width += width;
}

void TextLayout::BreakLines(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    const float maxWidth = rect_.width * ppu_;
    // There is a line even without runs, so the label keeps a height and lines_.back() is valid.
    lines_.emplace_back();
    for (const TextRun& run : runs) {
        ForEachToken(CaseOf(run.text, run.style), [&](TokenKind kind, std::string token) {
            if (kind == TokenKind::Break) {
                lines_.emplace_back();
                return;
            }
            const bool isSpace = kind == TokenKind::Space;
            // Must be fetched again after each emplace_back, which may move the lines in memory.
            Line* line = &lines_.back();
            if (settings.wrap && !isSpace) {
                const int pixelSize = PixelSizeOf(DrawnSize(run.style, settings.fontSize), ppu_);
                const auto face = FontLibrary::FaceOf(run.style.bold, run.style.italic);
                const auto measure = [&](std::string_view part) {
                    return static_cast<float>(
                        FontLibrary::MeasureWidth(face, pixelSize, std::string(part)));
                };
                float width = measure(token);
                // The half pixel forgives rounding. The first word of a line is not moved down, as
                // a new line would give it no more room.
                if (!line->pieces.empty() && line->width + width > maxWidth + 0.5f) {
                    // Spaces at the break would count in the line's width and shift centred or
                    // right-aligned text.
                    while (!line->pieces.empty() && line->pieces.back().isSpace) {
                        line->width -= line->pieces.back().width;
                        line->pieces.pop_back();
                    }
                    lines_.emplace_back();
                    line = &lines_.back();
                }
                // A word wider than a whole line (a link, say) breaks between
                // its letters instead of running out of its box.
                while (width > maxWidth + 0.5f && line->pieces.empty()) {
                    // In a box of 30 pixels, eight letters of 10 pixels become lines of three and
                    // three; the last two leave the loop and are added below, where more words can
                    // follow them.
                    const std::size_t cut = FittingPrefix(token, maxWidth, measure);
                    // A single character wider than the box comes back whole; stopping here keeps
                    // the loop from running forever.
                    if (cut >= token.size())
                        break;
                    AddPiece(*line, token.substr(0, cut), run, settings, false);
                    token.erase(0, cut);
                    lines_.emplace_back();
                    line = &lines_.back();
                    width = measure(token);
                }
            }
            // A wrapped line does not start with the space it was broken at.
            if (isSpace && settings.wrap && line->pieces.empty() && lines_.size() > 1)
                return;
            // Spaces that open the first line are kept, and so are all spaces when wrapping is
            // off.
            AddPiece(*line, std::move(token), run, settings, isSpace);
        });
    }
}

void TextLayout::MeasureLines(float baseSize) {
    for (Line& line : lines_) {
        // An empty line still takes the height of the label's own size.
        const auto empty =
            FontLibrary::MetricsOf(FontLibrary::Face::Regular, PixelSizeOf(baseSize, ppu_));
        int ascent = line.pieces.empty() ? empty.ascent : 0;
        int lineSkip = line.pieces.empty() ? empty.lineSkip : 0;
        // All pieces share one baseline, so the largest ascent counts. A raised piece needs its
        // rise on top: ascent 21 raised by 16 asks for 37, even beside a piece of 30. A lowered
        // piece adds nothing.
        for (const Piece& piece : line.pieces) {
            const auto metrics = FontLibrary::MetricsOf(piece.face, piece.pixelSize);
            ascent =
                std::max(ascent, metrics.ascent + static_cast<int>(std::max(0.0f, piece.rise)));
            lineSkip = std::max(lineSkip, metrics.lineSkip);
        }
        line.ascent = static_cast<float>(ascent);
        line.height = static_cast<float>(lineSkip);
    }
}

void TextLayout::FitHeight(const TextLayoutSettings& settings) {
    if (settings.overflow == TextLayoutSettings::Overflow::Overflow)
        return;
    const float maxHeight = rect_.height * ppu_ + 0.5f;
    const float spacing = settings.lineSpacing * ppu_;
    float total = 0;
    std::size_t fit = 0;
    // Spacing is added after the test, so the last line that fits needs none below it. With height
    // 100, lines of 40 and spacing 10, the second ends at 90 and fits; the third would end at 140.
    for (; fit < lines_.size(); ++fit) {
        if (total + lines_[fit].height > maxHeight)
            break;
        total += lines_[fit].height + spacing;
    }
    if (fit == lines_.size())
        return;
    // The first line stays even when it is too tall, so the label does not vanish.
    lines_.resize(std::max<std::size_t>(fit, 1));
    cut_ = true;
    if (settings.overflow != TextLayoutSettings::Overflow::Ellipsis)
        return;
    // The last line shown ends in an ellipsis.
    EndWithEllipsis(lines_.back(), settings.wrap ? Cut::AtAWord : Cut::AtALetter);
}

void TextLayout::FitWidth(const TextLayoutSettings& settings) {
    if (settings.overflow != TextLayoutSettings::Overflow::Ellipsis)
        return;
    // A line too wide for the box (a long name without spaces, or wrapping
    // off) ends in an ellipsis at the box's edge.
    const float maxWidth = rect_.width * ppu_ + 0.5f;
    // Lines that FitHeight has already ended in an ellipsis are passed over, unless the box is
    // narrower than the ellipsis itself.
    for (Line& line : lines_)
        if (line.width > maxWidth) {
            EndWithEllipsis(line, Cut::AtALetter);
            cut_ = true;
        }
}

void TextLayout::EndWithEllipsis(Line& line, Cut cut) {
    // A blank line has no piece whose look the ellipsis could take, so it stays blank.
    if (line.pieces.empty())
        return;
    const float maxWidth = rect_.width * ppu_ + 0.5f;
    const Piece model = line.pieces.back();
    const float ellipsis =
        static_cast<float>(FontLibrary::MeasureWidth(model.face, model.pixelSize, kEllipsis));
    // Whole words go while what is left still has no room for the ellipsis
    // (at a word: while it overflows at all), then the letters of the one left.
    const auto leftWithoutLast = [&] {
        // Take pieces of 60, a space of 5 and 30 in a box of 100, with an ellipsis of 10. At a
        // word, 95 + 10 is too wide, so the last word and then the space go. At a letter, 65 + 10
        // leaves room, so the last word stays and is shortened below.
        return cut == Cut::AtAWord ? line.width : line.width - line.pieces.back().width;
    };
    while (line.pieces.size() > 1 &&
           (leftWithoutLast() + ellipsis > maxWidth || line.pieces.back().isSpace)) {
        line.width -= line.pieces.back().width;
        line.pieces.pop_back();
    }
    Piece& word = line.pieces.back();
    while (!word.text.empty() && line.width + ellipsis > maxWidth) {
        // Drop one UTF-8 character: its continuation bytes, then its lead byte.
        while (!word.text.empty() && (static_cast<unsigned char>(word.text.back()) & 0xC0) == 0x80)
            word.text.pop_back();
        if (!word.text.empty())
            word.text.pop_back();
        // The shortened word is measured afresh, since kerning means letter widths need not add
        // up.
        const float width =
            static_cast<float>(FontLibrary::MeasureWidth(word.face, word.pixelSize, word.text));
        line.width += width - word.width;
        word.width = width;
    }
    // A word cut to nothing leaves no space before the ellipsis.
    while (line.pieces.size() > 1 &&
           (line.pieces.back().text.empty() || line.pieces.back().isSpace)) {
        // One piece is kept, even if its text is now empty, so that the ellipsis has a look to
        // copy.
        line.width -= line.pieces.back().width;
        line.pieces.pop_back();
    }
    Piece dots = line.pieces.back();
    dots.text = kEllipsis;
    // The ellipsis starts where the shortened line ends, so the width must be final by now.
    dots.x = line.width;
    dots.width = ellipsis;
    dots.isSpace = false;
    line.pieces.push_back(dots);
    line.width += ellipsis;
}

void TextLayout::PlaceLines(const TextLayoutSettings& settings) {
    const float spacing = settings.lineSpacing * ppu_;
    float total = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        line.y = total;
        // No spacing follows the last line: three lines of 40 with spacing 10 make 140.
        total += line.height + (i + 1 < lines_.size() ? spacing : 0.0f);
        width_ = std::max(width_, line.width);
    }
    height_ = total;
    const float column = HorizontalFraction(settings.alignment);
    // Text taller than the box gives a negative top: 140 in a box of 100 starts at -20 when
    // centred, spilling evenly at both ends, and at -40 when aligned to the bottom.
    const float top = (rect_.height * ppu_ - total) * VerticalFractionFromTop(settings.alignment);
    for (Line& line : lines_) {
        line.y += top;
        line.x = (rect_.width * ppu_ - line.width) * column;
    }
}

std::vector<engine::Rect> TextLayout::LineBoxes() const {
    const float unit = 1.0f / ppu_;
    std::vector<engine::Rect> boxes;
    boxes.reserve(lines_.size());
    for (const Line& line : lines_)
        boxes.push_back({rect_.x + line.x * unit, rect_.yMax() - (line.y + line.height) * unit,
                         line.width * unit, line.height * unit});
    return boxes;
}

void TextLayout::Draw(Rasterizer& rasterizer, const LocalToPixels& toPixels, float alpha) const {
    const float unit = 1.0f / ppu_;
    // True when the mapping has no rotation and a layout pixel covers one target pixel to within
    // one percent. Glyphs can then be copied to whole pixels and stay sharp; otherwise they are
    // drawn as a texture through the mapping.
    const bool upright = toPixels.axisX.y == 0 && toPixels.axisY.x == 0 && toPixels.axisY.y < 0 &&
                         std::fabs(toPixels.axisX.x * unit - 1) < 0.01f &&
                         std::fabs(-toPixels.axisY.y * unit - 1) < 0.01f;
    // A block of layout pixels, given by its top-left corner, as a local rectangle.
    auto localBox = [&](float px, float py, float w, float h) {
        return engine::Rect{rect_.x + px * unit, rect_.yMax() - (py + h) * unit, w * unit,
                            h * unit};
    };
    for (const Line& line : lines_) {
        std::size_t i = 0;
        while (i < line.pieces.size()) {
            // Neighbouring pieces of one look are drawn as one run, for kerning.
            const Piece& first = line.pieces[i];
            std::string run;
            std::size_t j = i;
            // Styles are compared by value, so pieces from different runs can join. The first
            // piece matches itself, which moves the outer loop on.
            while (j < line.pieces.size() && line.pieces[j].face == first.face &&
                   line.pieces[j].pixelSize == first.pixelSize &&
                   line.pieces[j].color == first.color && *line.pieces[j].style == *first.style &&
                   line.pieces[j].rise == first.rise)
                run += line.pieces[j++].text;
            const float runWidth = line.pieces[j - 1].x + line.pieces[j - 1].width - first.x;
            i = j;
            engine::Color color = first.color;
            color.a *= alpha;
            const TextStyle& style = *first.style;
            const auto metrics = FontLibrary::MetricsOf(first.face, first.pixelSize);
            const float px = line.x + first.x;
            // Pixels count downwards here, so a positive rise is subtracted. With line ascent 37
            // and rise 16 the baseline is at 21, and a piece of ascent 21 starts right at the
            // line's top.
            const float baseline = line.y + line.ascent - first.rise;
            const float py = baseline - static_cast<float>(metrics.ascent);
            // Filled before the glyphs so that it lies behind them, and before the alpha test so
            // that it shows even under invisible text.
            if (style.mark) {
                engine::Color mark = *style.mark;
                mark.a *= alpha;
                rasterizer.FillRect(toPixels, localBox(px, line.y, runWidth, line.height), mark);
            }
            if (color.a <= 0)
                continue;
            // Without coverage the glyphs are skipped, but underline and strikethrough are still
            // drawn.
            if (const auto coverage = FontLibrary::RenderRun(first.face, first.pixelSize, run)) {
                const float w = static_cast<float>(coverage->width());
                const float h = static_cast<float>(coverage->height());
                const engine::Rect box = localBox(px, py, w, h);
                if (upright) {
                    const engine::Vector2 at = toPixels.Apply({box.x, box.yMax()});
                    rasterizer.DrawCoverage(static_cast<int>(std::lround(at.x)),
                                            static_cast<int>(std::lround(at.y)), *coverage, color);
                } else {
                    rasterizer.DrawTexture(toPixels, box, *coverage, {0, 0, w, h}, color);
                }
            }
            // A fourteenth of the pixel size, at least one pixel: size 36 gives 3.
            const float thickness =
                std::max(1.0f, std::round(static_cast<float>(first.pixelSize) / 14.0f));
            if (style.underline)
                rasterizer.FillRect(toPixels,
                                    localBox(px, baseline + thickness, runWidth, thickness), color);
            if (style.strikethrough)
                rasterizer.FillRect(
                    toPixels,
                    localBox(px, baseline - static_cast<float>(metrics.ascent) * 0.3f, runWidth,
                             thickness),
                    color);
        }
    }
}

void TextLayout::InstallMeasurer() {
    Text::SetMeasurer([](const Text& text, float maxWidth) {
        TextLayoutSettings settings = TextLayoutSettings::Of(text);
        // Without a width limit nothing may wrap, and the rectangle below is just made very wide.
        settings.wrap = settings.wrap && maxWidth > 0;
        // Cutting must be off: the rectangle has no height, and the full size of the text is
        // wanted.
        settings.overflow = TextLayoutSettings::Overflow::Overflow;
        const TextLayout layout(text.runs(), settings, {0, 0, maxWidth > 0 ? maxWidth : 1e9f, 0});
        return layout.size();
    });
}

}  // namespace toolkit
