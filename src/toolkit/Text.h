#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/Graphic.h"
#include "toolkit/LayoutSource.h"
#include "toolkit/RichText.h"
#include "toolkit/TextAnchor.h"

namespace toolkit {

// A text label. With rich text on (the default) its markup is parsed into
// styled runs; the runs, the plain text and the layout sizes are what a
// renderer and the layout read. Text from other players goes through
// SetTextLiteral (or RichText::Escape) so that its markup shows as written.
class Text : public Graphic, public LayoutSource {
public:
    enum class Overflow { Overflow, Ellipsis, Truncate };
    // Size of a text laid out at most maxWidth wide (no limit when <= 0).
    using Measurer = std::function<engine::Vector2(const Text& text, float maxWidth)>;
    // The id of the link drawn under a screen point, or empty.
    using LinkLocator = std::function<std::string(const Text& text, engine::Vector2 screenPoint)>;

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    // Shows the text exactly as written, markup included.
    void SetTextLiteral(std::string_view text);
    float fontSize() const { return fontSize_; }
    void set_fontSize(float size);
    bool richText() const { return richText_; }
    void set_richText(bool value);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor anchor) {
        alignment_ = anchor;
        MarkPictureChanged();
    }
    bool enableWordWrapping() const { return wordWrapping_; }
    void set_enableWordWrapping(bool value) {
        wordWrapping_ = value;
        MarkLayoutChanged();
    }
    Overflow overflowMode() const { return overflow_; }
    void set_overflowMode(Overflow mode) {
        overflow_ = mode;
        MarkLayoutChanged();
    }
    float lineSpacing() const { return lineSpacing_; }
    void set_lineSpacing(float spacing) {
        lineSpacing_ = spacing;
        MarkLayoutChanged();
    }
    const std::string& fontName() const { return fontName_; }
    void set_fontName(std::string name) {
        fontName_ = std::move(name);
        MarkLayoutChanged();
    }

    const std::vector<TextRun>& runs() const;
    // The text as shown, without markup.
    std::string plainText() const;
    // A link of the text: its id and the text shown for it.
    struct LinkInfo {
        std::string id;
        std::string text;
    };
    // Link ids in the order their links appear.
    std::vector<std::string> links() const;
    // The links in the order they appear.
    std::vector<LinkInfo> linkInfo() const;

    float LayoutPreferredSize(Axis axis) override;
    engine::Vector2 GetPreferredValues(float maxWidth) const;

    // The renderer installs a measurer from its fonts; until then an estimate
    // of half the font size a character and 1.2 font sizes a line serves.
    static void SetMeasurer(Measurer measurer);
    static engine::Vector2 EstimateSize(const Text& text, float maxWidth);

    // The link (<link=id>) under a screen point, empty when there is none:
    // for labels whose links open pages when tapped. The renderer installs a
    // locator from its glyphs; until then the estimate's layout serves.
    std::string FindIntersectingLink(engine::Vector2 screenPoint);
    static void SetLinkLocator(LinkLocator locator);

private:
    struct EstimatedLine {
        struct Glyph {
            float x, width;
            std::size_t run;
        };
        std::vector<Glyph> glyphs;
        float width = 0, size = 0, height = 0;
    };
    static std::vector<EstimatedLine> EstimateLines(const Text& text, float maxWidth);

    std::string text_;
    float fontSize_ = 36;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wordWrapping_ = true;
    Overflow overflow_ = Overflow::Overflow;
    float lineSpacing_ = 0;
    std::string fontName_;
    mutable std::vector<TextRun> runs_;
    mutable bool runsValid_ = false;
};

}  // namespace toolkit
