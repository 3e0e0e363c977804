/*
 * Looks at direct children only, so a popup nested deeper is left as it is.
 */
#include "ui/PopupHelper.h"

#include "engine/GameObject.h"
#include "toolkit/UIPopup.h"

void PopupHelper::Start() {
    for (std::size_t i = 0; i < gameObject()->childCount(); ++i)
        if (auto* popup = gameObject()->GetChild(i)->GetComponent<toolkit::UIPopup>())
            popup->Hide(true);
}
