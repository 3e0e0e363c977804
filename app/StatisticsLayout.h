#pragma once

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {
class GameObject;
}
namespace toolkit {
class Image;
class Text;
}  // namespace toolkit

class MeasurementDeviceController;
class RankingViewItem;
class TopicUIItem;
class UserUIItem;

// The pieces the statistics, leaderboard and share-card scenes have in
// common: plain boxes, user items, rank views, topic tiles and the gauge.
namespace statistics_layout {

// A coloured box with rounded corners that catches no taps.
toolkit::Image* Box(const char* name, engine::GameObject* parent, engine::Vector2 size,
                    engine::Vector2 position, engine::Color colour);
// A user item: the avatar above the name and the "@" handle. With a profile
// button, a tap on the avatar opens the user's statistics.
UserUIItem* UserItem(const char* name, engine::GameObject* parent, engine::Vector2 position,
                     float avatarSize, bool profileButton);
// A user item in a row: the avatar at the left, name and handle beside it.
UserUIItem* UserRowItem(const char* name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position, bool profileButton);
// A long name or handle ends in an ellipsis on its one line rather than
// running past its box into its neighbours.
void EndInEllipsis(UserUIItem* item);
// Puts a button over the item's avatar (the whole item when it has none)
// that asks for the user's profile.
void AddProfileButton(UserUIItem* item);
// World, local and friends ranks side by side, each in its designed format;
// as buttons, each opens its leaderboard.
RankingViewItem* Ranks(const char* name, engine::GameObject* parent, engine::Vector2 size,
                       engine::Vector2 position, bool buttons, float fontSize = 24);
// A topic tile: its picture, with the title below unless asked not to.
TopicUIItem* Tile(const char* name, engine::GameObject* parent, engine::Vector2 position,
                  float pictureSize = 150, bool title = true);
// The picture of a user without one of their own (the game's one).
engine::TexturePtr DefaultAvatar();
// The correct-answers gauge: dial, needle and value label.
MeasurementDeviceController* Gauge(engine::GameObject* parent, engine::Vector2 position,
                                   float size);

}  // namespace statistics_layout
