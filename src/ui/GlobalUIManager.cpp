#include "ui/GlobalUIManager.h"

void GlobalUIManager::ForceHideErrorNotification() {}

void GlobalUIManager::TryShowScreenOfType(const std::string& /*typeName*/, bool /*clearHistory*/) {}
