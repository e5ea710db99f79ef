// The game screen's online match, set up from what both machines agreed; the online driver
// (play/online_driver.h) advances and ends it.
#include "match/level_loader.h"
#include "net/enet_link.h"
#include "play/game_screen.h"
#include "play/online_driver.h"
#include "replay/replay_recorder.h"

namespace play {

bool GameScreen::playOnline(std::unique_ptr<net::EnetLink> link,
                            const match::MatchDescription& setup, const std::string& levelPath,
                            const net::SessionConfig& config) {
    const match::LevelLoadResult level = setUpLevel(levelPath, setup.options, setup.seed);
    if (!level.ok) return false;
    auto online = std::make_unique<OnlineDriver>(match, std::move(link), config);
    online->session().record(levelPath, level.picturePath, setup.seed, replay::utcTimestamp());
    beginMatch(std::move(online));
    return true;
}

}  // namespace play
