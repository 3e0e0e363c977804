#pragma once

#include <string>

#include "ui/SimpleLabel.h"

// A label whose text as designed is a composite format ("{0} coins"): the
// template is read from the label once, on first use, and every later text
// fills it, so a plain text shown in between does not replace the template.
class FormatLabel : public SimpleLabel {
public:
    const std::string& InitialText();
    void Init();

    void SetText(const std::string& str1) override;
    void SetText(const std::string& str1, const std::string& str2);
    // useInitialFormat false: shows str1 as it is, keeping the template.
    void SetText(const std::string& str1, bool useInitialFormat);
    // Literals would otherwise pick the bool overload.
    void SetText(const char* str1) { SetText(std::string(str1)); }
    void SetText(const std::string& str1, const char* str2) { SetText(str1, std::string(str2)); }

private:
    void Show(const std::string& text);

    bool initialised_ = false;
    std::string initialText_;
};
