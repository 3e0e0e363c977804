#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "toolkit/FontLibrary.h"
#include "toolkit/PixelMapping.h"
#include "toolkit/RichText.h"
#include "toolkit/TextAnchor.h"

namespace toolkit {

class Rasterizer;
class Text;

// How a label lays out its runs, in canvas units.
struct TextLayoutSettings {
    float fontSize = 36;
    engine::Color color = engine::Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Added between lines, in canvas units.
    float lineSpacing = 0;
    // Breaks lines at spaces to fit the width; off, lines run past it.
    bool wrap = true;
    enum class Overflow { Overflow, Ellipsis, Truncate } overflow = Overflow::Overflow;

    static TextLayoutSettings Of(const Text& text);
};

// Styled runs broken into lines and placed in a rectangle. Sizes are measured
// with the font at the pixel size the text is drawn at (canvas units times
// pixelsPerUnit), so that what is measured is what is drawn.
class TextLayout {
public:
    TextLayout(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
               engine::Rect rect, float pixelsPerUnit = 1);

    // The size the text takes, in canvas units: the widest line, all lines.
    engine::Vector2 size() const { return {width_ / ppu_, height_ / ppu_}; }
    std::size_t lineCount() const { return lines_.size(); }
    // Whether lines were dropped to fit the rectangle's height (truncated or
    // ended in an ellipsis), or a line too wide was ended in an ellipsis.
    bool cut() const { return cut_; }
    // Each line's box as placed, in the rectangle's local space (canvas
    // units): what a reader sees of the text, for layout checks.
    std::vector<engine::Rect> LineBoxes() const;

    // Draws the lines; alpha multiplies every run's own (canvas groups).
    void Draw(Rasterizer& rasterizer, const LocalToPixels& toPixels, float alpha) const;

    // Makes labels measure their preferred size with the real fonts.
    static void InstallMeasurer();

private:
    struct Piece {
        std::string text;
        FontLibrary::Face face;
        int pixelSize;
        engine::Color color;
        const TextStyle* style;
        float x;  // pixels from the line start
        float width;
        float rise;  // pixels above the baseline (superscript), below when negative
        bool isSpace;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        float ascent = 0;
        float height = 0;
        float y = 0;  // top, pixels below the rectangle's top
        float x = 0;  // start, pixels right of the rectangle's left
    };
    void BreakLines(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);
    void MeasureLines(float baseSize);
    void FitHeight(const TextLayoutSettings& settings);
    void FitWidth(const TextLayoutSettings& settings);
    // Cuts the line to end in an ellipsis inside the box. A line broken by
    // wrapping ends at a whole word; a single line too wide keeps as many
    // letters as fit.
    enum class Cut { AtAWord, AtALetter };
    void EndWithEllipsis(Line& line, Cut cut);
    void PlaceLines(const TextLayoutSettings& settings);
    void AddPiece(Line& line, std::string text, const TextRun& run,
                  const TextLayoutSettings& settings, bool isSpace);

    engine::Rect rect_;
    float ppu_;
    std::vector<Line> lines_;
    float width_ = 0;
    float height_ = 0;
    bool cut_ = false;
};

}  // namespace toolkit
