#pragma once

#include <cstddef>
#include <string>

#include "engine/Texture.h"

namespace toolkit {

// The fonts text is drawn with: one family in four faces, opened with
// SDL_ttf. Measured widths and rendered runs of text are cached, since labels
// rarely change, so a font is asked for only by text not drawn before.
class FontLibrary {
public:
    enum class Face { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
    static Face FaceOf(bool bold, bool italic) {
        return static_cast<Face>((bold ? 1 : 0) + (italic ? 2 : 0));
    }

    // The folder holding the family's four files (a setting; the default is
    // Debian's DejaVu Sans). Changing it closes the open fonts.
    static void set_fontFolder(std::string folder);
    static const std::string& fontFolder();

    struct Metrics {
        int ascent = 0;
        int descent = 0;  // negative, below the baseline
        int lineSkip = 0;
    };
    // False (with one error line per face) when the font cannot be opened.
    static bool Available(Face face, int pixelSize);
    static Metrics MetricsOf(Face face, int pixelSize);
    static int MeasureWidth(Face face, int pixelSize, const std::string& utf8);
    // The run drawn white with its coverage in alpha; null when it cannot be
    // drawn (no font, or nothing visible).
    static engine::TexturePtr RenderRun(Face face, int pixelSize, const std::string& utf8);

    // Runs are drawn from the cache on every repaint, so it holds at least two
    // full screens of text (a popup over a screen); beyond that a long
    // session's many distinct texts (chats, lists) would only grow the process.
    static constexpr std::size_t kMaxCachedRunBytes = 8u << 20;
    // The pixels of the runs cached now.
    static std::size_t CachedRunBytes();

    // Each open font holds its face's tables and glyphs (over 100 KB), and
    // text that scales (a popup growing in) asks for a new pixel size every
    // frame: past this many sizes of a face, its least recently used font is
    // set to the new size rather than another opened. Setting a size costs
    // as much as opening one, so the limit stays above the few sizes any one
    // screen lays out.
    static constexpr std::size_t kMaxOpenSizesPerFace = 12;
    // The limit in force (kMaxOpenSizesPerFace unless set, as a benchmark's
    // reference sets it).
    static void set_maxOpenSizesPerFace(std::size_t count);
    static std::size_t maxOpenSizesPerFace();
    static std::size_t OpenFontCount();

    // Closes every font and empties the caches.
    static void CloseAll();
};

}  // namespace toolkit
