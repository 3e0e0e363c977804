#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

class HistoryScreen;
class HistoryTopicUIItem;

// A game's topic tile of `side` at `position` in parent: the topic's picture
// in a frame, and in its corner the mark of the game's result once set.
HistoryTopicUIItem* BuildResultTopicTile(engine::GameObject* parent, engine::Vector2 position,
                                         float side);

// The history with one opponent under the screens' parent: the back button,
// both players with their fighters and totals, the scrolling list of category
// blocks (each with its rows and a view-all button) and the view-all panel
// with its recycling list of the same rows. The fighters use the shared
// skeleton of assetsFolder.
HistoryScreen* BuildHistoryScreen(engine::GameObject* screensParent, const std::string& assetsFolder);
