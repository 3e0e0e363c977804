#pragma once

namespace engine {
class GameObject;
}  // namespace engine

// Scene data of the topic catalogue's views.

// A topic tile (picture with its tap target, title, completion bar, idle
// pulse) as a list row under parent; also placed alone in other screens.
engine::GameObject* BuildTopicTile(engine::GameObject* parent);
// The same tile with a selection border and flag, for one-choice lists.
engine::GameObject* BuildTopicToggleTile(engine::GameObject* parent);
// A row of the categories list: title, loading text, reload object and a
// horizontal strip of topic tiles.
engine::GameObject* BuildCategoryRow(engine::GameObject* parent);

class GameModeScreen;
class TopicsScreen;

// The catalogue browser under the screens' parent.
TopicsScreen* BuildTopicsScreen(engine::GameObject* screensParent);

// The fight-or-classic choice under the screens' parent.
GameModeScreen* BuildGameModeScreen(engine::GameObject* screensParent);
// The catalogue's screens under the screens' parent, before the screen
// manager wakes.
void BuildTopicScreens(engine::GameObject* screensParent);
// Gives the bot and opponent pickers their entries, lists, search field and
// scripts. Call after the templates are registered.
void RegisterOpponentPopups();
