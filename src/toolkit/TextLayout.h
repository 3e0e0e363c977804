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

// What a label asks of its text, in canvas units.
struct TextSettings {
    std::string text;
    int fontSize = 14;
    bool bold = false;
    bool italic = false;
    engine::Color color = engine::Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool richText = true;
    // Breaks lines at spaces to fit the width; off, lines run past it.
    bool wrap = true;
    // Drops the lines that do not fit the height whole; off, they overflow.
    bool truncate = false;
};

// Text broken into lines and placed in a rectangle. Sizes are measured with
// the font at the pixel size the text is drawn at (canvas units times
// pixelsPerUnit), so that what is measured is what is drawn.
class TextLayout {
public:
    TextLayout(const TextSettings& settings, engine::Rect rect, float pixelsPerUnit = 1);

    // The size the text needs, in canvas units: the widest line, all lines.
    float preferredWidth() const { return preferredWidth_ / ppu_; }
    float preferredHeight() const { return preferredHeight_ / ppu_; }
    std::size_t lineCount() const { return lines_.size(); }

    // Draws the lines; alpha multiplies every span's own.
    void Draw(Rasterizer& rasterizer, const LocalToPixels& toPixels, float alpha) const;

private:
    struct Piece {
        std::string text;
        FontLibrary::Face face;
        int pixelSize;
        engine::Color color;
        float x;  // pixels from the line start
        float width;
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
    void BreakLines(const std::vector<TextSpan>& spans, float maxWidth, bool wrap);
    void PlaceLines(const TextSettings& settings);

    engine::Rect rect_;
    float ppu_;
    std::vector<Line> lines_;
    float preferredWidth_ = 0;
    float preferredHeight_ = 0;
};

}  // namespace toolkit
