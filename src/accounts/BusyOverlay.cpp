#include "accounts/BusyOverlay.h"

#include "ui/ProgressUIManager.h"

void BusyOverlay::Show(const std::string& /*message*/) {}

void BusyOverlay::Hide() {
    ProgressUIManager::Hide();
}

void BusyOverlay::BlockInput(bool /*block*/) {}

void BusyOverlay::UnblockInput() {}
