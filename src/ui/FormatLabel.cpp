/*
 * Fills a template taken from the label's own text, which Init reads before a new text overwrites
 * it.
 */
#include "ui/FormatLabel.h"

#include "engine/CompositeFormat.h"

const std::string& FormatLabel::InitialText() {
    // An empty template comes back here on each call, and initialised_ then stops a second read.
    if (initialText_.empty())
        Init();
    return initialText_;
}

void FormatLabel::Init() {
    if (initialised_)
        return;
    initialised_ = true;
    if (label)
        initialText_ = label->text();
}

void FormatLabel::SetText(const std::string& str1) {
    Show(engine::CompositeFormat(InitialText(), {str1}));
}

void FormatLabel::SetText(const std::string& str1, const std::string& str2) {
    Show(engine::CompositeFormat(InitialText(), {str1, str2}));
}

void FormatLabel::SetText(const std::string& str1, bool useInitialFormat) {
    if (useInitialFormat) {
        SetText(str1);
        return;
    }
    // Must precede Show, or str1 would later be read as the template.
    Init();
    Show(str1);
}

void FormatLabel::Show(const std::string& text) {
    SimpleLabel::SetText(text);
}
