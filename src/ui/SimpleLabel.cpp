/*
 * Passes text on to the label, if one is set.
 */
#include "ui/SimpleLabel.h"

void SimpleLabel::SetText(const std::string& str1) {
    if (label)
        label->set_text(str1);
}
