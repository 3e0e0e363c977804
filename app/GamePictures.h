#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Texture.h"
#include "toolkit/Sprite.h"

namespace toolkit {
class Image;
}

// The game's pictures, drawn in code the first time each is asked for and
// kept for the run (character portraits only while something shows them):
// icons for the currencies and power-ups, the navigation
// bar and the home tiles, the default avatar, medals, character portraits,
// backdrops and topic placeholders. Icons are drawn in their own colours
// unless said to be white (those take the image's colour as their tint).
namespace pictures {

// Full-colour icons.
toolkit::SpritePtr Coin();
toolkit::SpritePtr FiftyFifty();
toolkit::SpritePtr TimeExtension();
toolkit::SpritePtr Trophy();
toolkit::SpritePtr Calendar();
toolkit::SpritePtr Missions();
// Stacks of coins: a pile of the currency, for offers of free coins.
toolkit::SpritePtr CoinPile();
// A wrapped present, for a free reward.
toolkit::SpritePtr Gift();
// A treasure chest, the picture of a bundle of goods.
toolkit::SpritePtr Chest();
// A heap of the goods a shop pack sells (a combo holds one of each).
enum class Goods { Coins, FiftyFifty, TimeExtension, Combo };
toolkit::SpritePtr Pack(Goods goods);
// A medal of the place (1 gold, 2 silver, 3 bronze; others plain).
toolkit::SpritePtr Medal(int place);

// White icons, tinted by the image that shows them.
enum class Icon { Home, Games, Topics, Characters, Shop, Chat, Settings, Back, Close, Lock, Play, Next };
toolkit::SpritePtr WhiteIcon(Icon icon);
// The icon in one colour, for widgets that swap sprites rather than tints.
toolkit::SpritePtr ColouredIcon(Icon icon, engine::Color colour);

// The picture of a player without one of their own.
engine::TexturePtr DefaultAvatar();
// A character's face and shoulders in its skin's colours (the character
// skeleton's skins) over its own background colour (the character
// catalogue), for cells, buttons and cards.
engine::TexturePtr CharacterPortrait(const std::string& slug);
// The portrait dimmed under a padlock, for a character still to be unlocked.
engine::TexturePtr LockedCharacterPortrait(const std::string& slug);
// A place in the gallery without a character yet: a quiet tile with a faint
// figure.
engine::TexturePtr EmptyCharacterPlace();
// A backdrop for a character to stand in: the colour darkening upwards, a
// soft light in the middle and a floor.
engine::TexturePtr CharacterBackdrop(engine::Color colour);
// A tile for a topic whose picture has not come (yet): a colour picked from
// the name (a quiet blue without one) and a large question mark.
engine::TexturePtr TopicPlaceholder(const std::string& name);

// A die: the picture of "a random player".
engine::TexturePtr RandomPlayer();
// A gold disc with a dark tick, the mark of what is picked.
toolkit::SpritePtr CheckMark();
// A video screen struck through by a red ring: "no more ads".
toolkit::SpritePtr NoAds();

// The picture under another name (an atlas's), painted when either is first
// drawn and sharing its texture.
toolkit::SpritePtr Renamed(const toolkit::SpritePtr& picture, const std::string& name);

// Puts an icon on an image, keeping its shape (the image's colour is set to
// white for full-colour icons so they show as drawn).
void Show(toolkit::Image* image, const toolkit::SpritePtr& icon, bool keepTint = false);

}  // namespace pictures
