#pragma once

#include <string_view>

// The notice every game start shows when the server has no question set left
// for the topic: one short popup, closed by its button or a tap beside it.
// The screen's analytics name prefixes the popup's.
void ShowNoQuestionSetsNotice(std::string_view screenAnalyticsName);
