/*
 * Runs the base setup, then copies the label's text; without a label InitialMessage stays empty.
 */
#include "ui/BaseNotificationPopup.h"

#include "toolkit/Text.h"

void BaseNotificationPopup::Awake() {
    BasePopup::Awake();
    if (_messageTMP)
        InitialMessage = _messageTMP->text();
}
