#include "social/TournamentScreen.h"

#include "engine/StaticState.h"

std::shared_ptr<::TournamentData> TournamentScreen::TournamentData;

namespace {

engine::StaticReset reset{[] { TournamentScreen::TournamentData.reset(); }};

}  // namespace
