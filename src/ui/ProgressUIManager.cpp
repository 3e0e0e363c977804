#include "ui/ProgressUIManager.h"

void ProgressUIManager::Hide() {}
