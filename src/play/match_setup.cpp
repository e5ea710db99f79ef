// Starting a match in the game screen: a live one from the players' choices, or a
// recorded one to watch.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "play/game_screen.h"
#include "play/options.h"
#include "platform/clock.h"
#include "play/frame_log.h"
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

// The options the players chose, read once: nothing changes them until the match ends.
// The level's name is its file's: the selection screen names the file after it, and a
// replay, which keeps only the file, must come to the same name.
match::MatchOptions chosenOptions(const std::string& levelFile, int timeLimit) {
    match::MatchOptions o;
    o.sniper = options::sniperMode();
    o.ctf = options::ctfMode() && !o.sniper;
    o.guided = options::guidedShots();
    o.clouds = options::clouds();
    o.level = match::levelName(levelFile);
    o.timeLimit = timeLimit;
    return o;
}

}  // namespace

std::optional<int> wholeNumber(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

int startingSeconds(const std::string& casText) {
    std::optional<int> v = wholeNumber(casText);
    return v && *v >= 1 && *v <= match::kMaxTimeLimit ? *v : match::kDefaultTimeLimit;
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

bool GameScreen::restart(const std::string& soubor) {
    // The level comes first: a refused level must leave the display, the pointer and the
    // windows exactly as the caller had them.
    const std::uint64_t seed = nextSeed.value_or(freshSeed());
    nextSeed.reset();
    const match::LevelLoadResult level =
        setUpLevel(soubor, chosenOptions(soubor, startingSeconds(cas.caption)), seed);
    if (!level.ok) return false;
    viewer_.reset();
    computer_.reset();
    if (computerOpponent) {
        // Its own generator, from the match's seed: the same match plays the same.
        computer_ = std::make_unique<ai::Opponent>(*computerOpponent, seed ^ 0x6b656c6f7665ull, 2);
        computer_->prepare(match.level());
    }
    recorder_.start(match, soubor, level.picturePath, seed, replay::utcTimestamp());
    beginMatch();
    return true;
}

bool GameScreen::watch(const replay::Replay& r, std::string& error) {
    replay::Verdict set = replay::setUpFor(r.header, programFolder, match);
    if (set.kind != replay::Verdict::Kind::Agrees) {
        error = set.reason;
        return false;
    }
    viewer_.emplace(r, match);
    watchedDate_ = replay::localDateText(r.header.date);
    computer_.reset();  // a recording holds the computer's keys already
    beginMatch();
    return true;
}

// Everything after the level has been accepted, for a live match and a watched one alike.
// From here the event loop runs the match: the frame timer calls frame().
void GameScreen::beginMatch() {
    stopped_ = false;
    pending_ = {};
    overflow_.clear();
    overflowClouds_ = 0;
    sounds_.reset();
    damage_.everything();  // a new level's background
    tk::app().showCursor(false);
    // A watched match takes its clock ticks from the recording, not from the timers.
    Timer1.setEnabled(!viewer_);
    startMusic();
    frameInterval = 20;
    show();
    framesThisSecond = 0;
    platform::rozliseni(800, 600);
    writeHud();
    showCarriedFlags();
    showWatchState();
    if (!frameLog_) frameLog_ = FrameLog::open(pacing.frameLogPath);
    tk::app().setBusyWait(pacing.spinWait);
    frameTimer.interval = frameInterval;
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
