#pragma once

#include <memory>

#include "data/TournamentData.h"
#include "ui/UIScreen.h"

// The tournament screen. So far the tournament it shows first, which its
// callers set before showing it.
class TournamentScreen : public UIScreen {
public:
    static std::shared_ptr<::TournamentData> TournamentData;
};
