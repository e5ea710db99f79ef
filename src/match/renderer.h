// Composes one picture of the match into the play surface `pic`, from the level's
// background up through the soldiers, the overlay, the shots and the clouds.
#pragma once
#include <vector>

#include "match/match_state.h"
#include "platform/damage.h"

namespace match {

// Paints the state the last update left, after the drawing step's rules (prepareFrame) have
// run. It reads the state and writes only pixels; `pic` becomes 799 x 533. Showing the
// frame on screen is the caller's step.
void drawFrame(const MatchState& state, Surface& pic);

// The same picture, drawn again only where it changed since the last call with the same
// `damage` (call damage.everything() when the background is new). Returns the changed
// rectangles of `pic`, valid until the next call.
const std::vector<platform::Rect>& drawChanges(const MatchState& state, Surface& pic,
                                               platform::DamageRecorder& damage);

// Nearest integer, halves upwards, as shots and clouds are placed when drawn.
int roundToPixel(float v);

}  // namespace match
