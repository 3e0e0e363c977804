#pragma once

#include <string>
#include <string_view>

#include "engine/Event.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/Selectable.h"

namespace toolkit {

class Graphic;
class Text;

// A single- or multi-line text entry. Typed text and text set from code are
// both filtered by the content type and cut to the character limit (counted
// in characters, not bytes). Focus comes from a tap or from code; the end of
// an edit (Return on a single line, focus lost) raises onEndEdit.
class InputField : public Selectable,
                   public IPointerClickHandler,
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

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // The text as the label shows it (masked for passwords). While a single
    // line is edited the label shows the end of a text too wide for it.
    std::string displayText() const;

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(Key key) override;

private:
    void SetText(std::string_view text, bool notify);
    std::string Filter(std::string_view text, std::string_view before) const;
    bool Accepts(std::string_view character, std::string_view before) const;
    void ShowText();
    void KeepEndInSight();
    void EndEdit();

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    int characterLimit_ = 0;
    bool readOnly_ = false;
    bool focused_ = false;
    Text* textComponent_ = nullptr;
    Graphic* placeholder_ = nullptr;
};

}  // namespace toolkit
