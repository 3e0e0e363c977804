#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/Selectable.h"

namespace toolkit {

class Graphic;
class Image;
class Text;

// A single- or multi-line text entry. Typed text and text set from code are
// both filtered by the content type and cut to the character limit (counted
// in characters, not bytes). Focus comes from a tap or from code; the end of
// an edit (Return on a single line, focus lost) raises onEndEdit.
//
// While focused the field edits at a caret drawn over its label: the arrow
// keys, Home and End move it a whole character at a time (never inside one
// character's bytes), a tap places it, typing, Backspace and Delete work
// there. The caret blinks while the field waits, and stands steady for a
// blink after each key. A selection is made with Shift and a move, by
// dragging across the text, by a double click (a word) or a triple click
// (the whole text), or by select all; typing or deleting replaces it. Copy,
// cut and paste go through the clipboard, except that a masked field
// (password, PIN) never hands its text out, nor shows where its words end.
class InputField : public Selectable,
                   public IPointerDownHandler,
                   public IPointerClickHandler,
                   public IDragHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    engine::Event<const std::string&> onValueChanged;
    engine::Event<const std::string&> onEndEdit;
    engine::Event<const std::string&> onSelect;
    engine::Event<const std::string&> onDeselect;
    engine::Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void set_text(std::string_view text) { SetText(text, true); }
    void SetTextWithoutNotify(std::string_view text) { SetText(text, false); }

    ContentType contentType() const { return contentType_; }
    void set_contentType(ContentType type);
    LineType lineType() const { return lineType_; }
    void set_lineType(LineType type) { lineType_ = type; }
    // 0 means no limit.
    int characterLimit() const { return characterLimit_; }
    void set_characterLimit(int limit);
    bool readOnly() const { return readOnly_; }
    void set_readOnly(bool value) { readOnly_ = value; }

    // The label that shows the text (masked for passwords) and the
    // placeholder shown while the text is empty.
    Text* textComponent() const { return textComponent_; }
    void set_textComponent(Text* text);
    Graphic* placeholder() const { return placeholder_; }
    void set_placeholder(Graphic* placeholder);

    // The caret and the other end of the selection, as byte offsets into
    // text() on character boundaries; equal when nothing is selected.
    std::size_t caretPosition() const { return caret_; }
    std::size_t selectionAnchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    // Moves the caret (to the nearest character start at or before the
    // offset) and drops the selection.
    void set_caretPosition(std::size_t position);
    void SelectAll();

    // A clear caret colour (the default) follows the label's colour.
    engine::Color caretColor() const { return caretColor_; }
    void set_caretColor(engine::Color color);
    engine::Color selectionColor() const { return selectionColor_; }
    void set_selectionColor(engine::Color color);
    // In canvas units.
    float caretWidth() const { return caretWidth_; }
    void set_caretWidth(float width);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // The text as the label shows it (masked for passwords). While it is
    // edited, a text too wide (or, on several lines, too tall) for the label
    // shows the part around the caret, an ellipsis standing for each end
    // left out.
    std::string displayText() const;

    // Back on screen while still focused, the caret shows and blinks again
    // (its routine ended when the field went off).
    void OnEnable() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(Key key) override;

    static constexpr const char* CARET_NAME = "CaretMark";
    static constexpr const char* SELECTION_NAME = "SelectionMark";
    // How long the caret shows, and then hides, as it blinks.
    static constexpr double kCaretBlinkSeconds = 0.53;

private:
    // Where a caret stands in the shown text: its line (0 at the top) and
    // its x in the label's local space.
    struct Spot {
        int line = 0;
        float x = 0;
    };

    void SetText(std::string_view text, bool notify);
    std::string Filter(std::string_view text, std::string_view before,
                       std::string_view after) const;
    bool Accepts(std::string_view character, std::string_view before,
                 std::string_view after) const;
    bool masked() const;
    bool singleLine() const { return lineType_ == LineType::SingleLine; }

    // Editing at the caret.
    bool ReplaceSelection(std::string_view typed);
    void DeleteBesideCaret(bool forward);
    void MoveCaret(Key key);
    void SelectRunAt(std::size_t character);
    std::size_t CharacterUnder(engine::Vector2 screenPoint) const;
    std::size_t CharacterClicked(engine::Vector2 screenPoint) const;
    void Copy(bool cut);
    void Paste();
    void Changed();

    // Showing the text and the caret.
    void ShowText();
    void ShowEditedText();
    void ShowMarks();
    void HideMarks();
    void RestartBlink();
    engine::Routine BlinkCaret();
    Image* Mark(engine::Ref<Image>& mark, const char* name, engine::Color color);
    std::string Window(std::size_t first, std::size_t last) const;
    engine::Vector2 Measure(std::string_view shown) const;
    float LineHeight() const;
    float TextTop(float shownHeight) const;
    Spot SpotOf(std::size_t character) const;
    int LinesOf(std::string_view shown) const;
    std::size_t CharacterAt(engine::Vector2 local) const;
    std::size_t CaretCharacter() const;
    void EndEdit();

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    // The shown part while editing, in characters of displayText(), and the
    // shown characters' byte starts (one more for the end).
    std::size_t shownFirst_ = 0;
    std::size_t shownLast_ = 0;
    std::vector<std::size_t> shownStarts_;
    std::string shown_;
    std::string shownLabel_;
    // The frame the field was last focused in.
    long long focusedFrame_ = -1;
    engine::RoutineHandle blink_;
    engine::Color shownCaretColour_{0, 0, 0, 0};
    engine::Ref<Image> caretMark_;
    engine::Ref<Image> selectionMark_;
    engine::Color caretColor_{0, 0, 0, 0};
    engine::Color selectionColor_{0.66f, 0.81f, 1, 0.6f};
    float caretWidth_ = 3;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    int characterLimit_ = 0;
    bool readOnly_ = false;
    bool focused_ = false;
    Text* textComponent_ = nullptr;
    Graphic* placeholder_ = nullptr;
};

}  // namespace toolkit
