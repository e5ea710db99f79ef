/*
 * Default driver behaviour: the countdown card lists both players' keys, and the wait between
 * frames simply sleeps.
 */
#include "play/match_driver.h"

#include "play/match_intro.h"
#include "platform/clock.h"

namespace play {

IntroText MatchDriver::sides(const KeyBindings& keys, const InputRouter& input,
                             const std::function<std::string(int)>& keyName) const {
    // false: yellow is shown with its keys, never as the computer.
    return introText(keys, input, false, keyName);
}

void MatchDriver::waitUntil(std::uint64_t due) { platform::sleepUntil(due); }

}  // namespace play
