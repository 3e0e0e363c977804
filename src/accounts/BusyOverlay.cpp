/*
 * Forwards to the progress overlay. Show and Hide do nothing while no overlay instance exists; the
 * input block goes through static calls and needs none.
 */
#include "accounts/BusyOverlay.h"

#include "ui/ProgressUIManager.h"

void BusyOverlay::Show(const std::string& message) {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->ShowInfinite(message);
}

void BusyOverlay::Hide() {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->Hide();
}

void BusyOverlay::BlockInput(bool invisible) {
    ProgressUIManager::BlockInput(invisible);
}

void BusyOverlay::UnblockInput() {
    ProgressUIManager::UnblockInput();
}
