// Starting a match in the game screen: a live one from its set-up, or a recorded one to
// watch.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "play/game_screen.h"
#include "platform/clock.h"
#include "play/frame_log.h"
#include "play/local_driver.h"
#include "play/watch_driver.h"
#include "toolkit/display.h"
#include "platform/sound.h"
#include "replay/replay_recorder.h"
#include "replay/replay_setup.h"

namespace play {
namespace {

// A fresh seed for a live match: the machine's entropy mixed with the clock.
std::uint64_t freshSeed() {
    std::random_device entropy;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return (std::uint64_t(entropy()) << 32) ^ std::uint64_t(entropy()) ^ std::uint64_t(now);
}

// The options as the set-up gives them, read once: nothing changes them until the match
// ends. The level's name is its file's: the selection screen names the file after it,
// and a replay, which keeps only the file, must come to the same name. A limit outside
// 1..999 falls back to the default.
match::MatchOptions chosenOptions(const MatchSetup& setup) {
    match::MatchOptions o = setup.options;
    o.ctf = o.ctf && !o.sniper;
    o.level = match::levelName(setup.levelPath);
    if (o.timeLimit < 1 || o.timeLimit > match::kMaxTimeLimit) o.timeLimit = match::kDefaultTimeLimit;
    return o;
}

}  // namespace

match::MatchOptions optionsForMode(int mode, bool guided, bool clouds, int timeLimit) {
    match::MatchOptions o;
    o.sniper = mode == 1;
    o.ctf = mode == 3;
    o.guided = guided;
    o.clouds = clouds;
    o.timeLimit = timeLimit;
    return o;
}

// The level's folder is the program's, or the one above the level's data/ folder; a level
// that cannot be played is said on the error output and in a box.
match::LevelLoadResult GameScreen::setUpLevel(const std::string& levelPath,
                                              const match::MatchOptions& options,
                                              std::uint64_t seed) {
    const std::string folder =
        programFolder.empty() ? std::filesystem::path(levelPath).parent_path().parent_path().string()
                              : programFolder;
    match::LevelLoadResult level = match.setUp(levelPath, folder, options, seed);
    if (!level.ok) {
        std::fprintf(stderr, "kelove: %s\n", level.message.c_str());
        tk::app().messageBox(level.message, caption, tk::MsgButtons::Ok,
                             tk::MsgIcon::Information);
    }
    return level;
}

bool GameScreen::restart(const MatchSetup& setup) {
    // The level comes first: a refused level must leave the display, the pointer and the
    // windows exactly as the caller had them.
    const std::uint64_t seed = setup.seed.value_or(freshSeed());
    const match::LevelLoadResult level = setUpLevel(setup.levelPath, chosenOptions(setup), seed);
    if (!level.ok) return false;
    auto local = std::make_unique<LocalDriver>(match, setup.computerBlue, setup.computer, seed);
    local->record(setup.levelPath, level.picturePath, seed, replay::utcTimestamp());
    beginMatch(std::move(local));
    return true;
}

bool GameScreen::watch(const replay::Replay& r, std::string& error) {
    replay::Verdict set = replay::setUpFor(r.header.setup, programFolder, match);
    if (set.kind != replay::Verdict::Kind::Agrees) {
        error = set.reason;
        return false;
    }
    beginMatch(std::make_unique<WatchDriver>(match, r));
    return true;
}

// Everything after the level has been accepted, whatever drives the match. From here the
// event loop runs the match: the frame timer calls frame().
void GameScreen::beginMatch(std::unique_ptr<MatchDriver> driver) {
    driver_ = std::move(driver);
    concluded_ = false;
    ending_ = {};
    // Match beats: a live match here starts with its countdown; a replay and an online
    // match (the other machine does not wait) start at once.
    if (driver_->countsDown()) beats_.startCountdown(beatFrames.countdown);
    else beats_.clear();
    announcements_.reset();
    sounds_.reset();
    damage_.everything();  // a new level's background
    tk::app().showCursor(false);
    startMusic();
    show();
    presentsThisSecond_ = 0;
    platform::rozliseni(800, 600);
    writeHud();
    showCarriedFlags();
    mark_.visible = watchKeys_.visible = ping.visible = false;
    driver_->showHud(hud_);
    showBeats();
    if (!frameLog_) frameLog_ = FrameLog::open(pacing.frameLogPath);
    tk::app().setBusyWait(pacing.spinWait);
    // The first frame runs at once; the next ones every 20 ms from it.
    nextFrameAt_ = platform::tickCount();
    frameTimer.interval = 0;
    frameTimer.setEnabled(true);
    paceTimer.setEnabled(true);
}

void GameScreen::startMusic() {
    platform::SoundSettings s = platform::currentSoundSettings();
    if (!s.musicOn) return;
    platform::SoundDevice& dev = platform::soundDevice();
    dev.openFile(2, s.musicPath);
    dev.setVolume(2, s.musicVolume);
    dev.play(2, true);
}

std::optional<ai::Difficulty> computerLevel(bool computer, int level) {
    if (!computer) return std::nullopt;
    return level <= 1 ? ai::Difficulty::Easy : level >= 3 ? ai::Difficulty::Hard : ai::Difficulty::Medium;
}

}  // namespace play
