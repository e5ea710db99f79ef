#include "play/match_driver.h"

#include "play/match_intro.h"

namespace play {

IntroText MatchDriver::sides(const KeyBindings& keys, const InputRouter& input,
                             const std::function<std::string(int)>& keyName) const {
    return introText(keys, input, false, keyName);
}

}  // namespace play
