#pragma once

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

class HistoryScreen;

// The history with one opponent under the screens' parent: the back button,
// both players with their fighters and totals, the scrolling list of category
// blocks (each with its rows and a view-all button) and the view-all panel
// with its recycling list of the same rows. The fighters use the shared
// skeleton of assetsFolder.
HistoryScreen* BuildHistoryScreen(engine::GameObject* screensParent, const std::string& assetsFolder);
