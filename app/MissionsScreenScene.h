#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class DailyChallengeScreen;
class MissionsScreen;

// The missions screen's layout under the screens' parent: title, the list
// with its two row templates (a mission under way, a completed mission) and
// the close button.
MissionsScreen* BuildMissionsScreen(engine::GameObject* screensParent);

// The daily challenge screen's layout: title, a column of mission views, the
// countdown, the play and close buttons.
DailyChallengeScreen* BuildDailyChallengeScreen(engine::GameObject* screensParent);
