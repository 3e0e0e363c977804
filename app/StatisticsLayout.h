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

inline constexpr engine::Color kPanel{0.20f, 0.23f, 0.38f, 1};
inline constexpr engine::Color kCard{0.24f, 0.27f, 0.44f, 1};
inline constexpr engine::Color kGold{1.0f, 0.80f, 0.20f, 1};
inline constexpr engine::Color kSilver{0.78f, 0.80f, 0.84f, 1};
inline constexpr engine::Color kBronze{0.80f, 0.50f, 0.25f, 1};
inline constexpr engine::Color kAction{0.32f, 0.78f, 0.38f, 1};
inline constexpr engine::Color kButton{0.35f, 0.38f, 0.52f, 1};

// A coloured box that catches no taps.
toolkit::Image* Box(const char* name, engine::GameObject* parent, engine::Vector2 size,
                    engine::Vector2 position, engine::Color colour);
// A user item: the avatar above the name and the "@" handle. With a profile
// button, a tap on the avatar opens the user's statistics.
UserUIItem* UserItem(const char* name, engine::GameObject* parent, engine::Vector2 position,
                     float avatarSize, bool profileButton);
// A user item in a row: the avatar at the left, name and handle beside it.
UserUIItem* UserRowItem(const char* name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position, bool profileButton);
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
// The picture of a user without one of their own.
engine::TexturePtr DefaultAvatar();
// The correct-answers gauge: dial, needle and value label.
MeasurementDeviceController* Gauge(engine::GameObject* parent, engine::Vector2 position,
                                   float size);

}  // namespace statistics_layout
