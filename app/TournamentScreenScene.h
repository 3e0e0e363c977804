#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class TournamentScreen;

// The tournament screen's layout under the screens' parent: topic, countdown
// and games played at the top, the three top cards and the list of further
// places in one vertical scroll, the player's rank row and the two entry
// buttons at the bottom.
TournamentScreen* BuildTournamentScreen(engine::GameObject* screensParent);
