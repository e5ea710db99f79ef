// Composes one picture of the match into the play surface `pic`, from the level's
// background up through the soldiers, the overlay, the shots and the clouds. Which picture
// a soldier or shot shows is worked out here from the state (facing, dead, direction);
// the state holds no picture.
#pragma once
#include <vector>

#include "match/level.h"
#include "match/match_state.h"
#include "play/match_art.h"
#include "platform/damage.h"

namespace play {

// Paints the state as the last advance left it. It reads the state and writes only
// pixels; `pic` becomes 799 x 533. Showing the frame on screen is the caller's step.
void drawFrame(const match::MatchState& state, const match::Level& level, const MatchArt& art,
               Surface& pic);

// The same picture, drawn again only where it changed since the last call with the same
// `damage` (call damage.everything() when the background is new). Returns the changed
// rectangles of `pic`, valid until the next call.
const std::vector<platform::Rect>& drawChanges(const match::MatchState& state,
                                               const match::Level& level, const MatchArt& art,
                                               Surface& pic, platform::DamageRecorder& damage);

// Nearest integer, halves upwards, as shots and clouds are placed when drawn.
int roundToPixel(float v);

// The soldier picture and its mask for a player facing a direction. Both soldiers are
// cut out through the yellow soldier's silhouettes.
struct SpriteAndMask {
    const Surface* sprite;
    const Surface* mask;
};
SpriteAndMask soldierPictures(const MatchArt& art, int player, match::Dir facing);
// The shot's picture: upright for up and down (and before the first shot), else lying.
SpriteAndMask shotPictures(const MatchArt& art, match::Dir direction);

}  // namespace play
