// Starting a match in the game screen: a live one from the players' choices, or a
// recorded one to watch.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "match/game_screen.h"
#include "match/options.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "replay/replay_verify.h"

namespace match {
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
MatchOptions chosenOptions(const std::string& levelFile, int timeLimit) {
    MatchOptions o;
    o.sniper = options::sniperMode();
    o.ctf = options::ctfMode() && !o.sniper;
    o.guided = options::guidedShots();
    o.clouds = options::clouds();
    o.level = std::filesystem::path(levelFile).stem().string();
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
    return v && *v >= 1 && *v <= 999 ? *v : 160;
}

bool GameScreen::restart(const std::string& soubor) {
    // The level comes first: a refused level must leave the display, the pointer and the
    // windows exactly as the caller had them.
    std::string folder = programFolder.empty()
                             ? std::filesystem::path(soubor).parent_path().parent_path().string()
                             : programFolder;
    const std::uint64_t seed = nextSeed.value_or(freshSeed());
    nextSeed.reset();
    LevelLoadResult level =
        match.setUp(soubor, folder, chosenOptions(soubor, startingSeconds(cas.caption)), seed);
    if (!level.ok) {
        std::fprintf(stderr, "kelove: %s\n", level.message.c_str());
        tk::app().messageBox(level.message, caption, tk::MsgButtons::Ok,
                             tk::MsgIcon::Information);
        return false;
    }
    playback_.reset();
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
    playback_.emplace(r);
    beginMatch();
    return true;
}

// Everything after the level has been accepted, for a live match and a watched one alike.
void GameScreen::beginMatch() {
    const MatchState& st = match.state();
    stopped_ = false;
    damage_.everything();  // a new level's background
    tk::app().showCursor(false);
    cas.caption = std::to_string(st.secondsLeft);
    // A watched match takes its clock ticks from the recording, not from the timers.
    Timer1.setEnabled(!playback_);
    startMusic();
    frameInterval = 20;
    show();
    framesThisSecond = 0;
    platform::rozliseni(800, 600);
    // Before the first one-second tick the labels read as laid out, or "0 %" in sniper mode.
    modr.caption = zlut.caption = st.options.sniper ? "0 %" : "0";
    showCarriedFlags();
    frameLoop();
}

void GameScreen::startMusic() {
    platform::SoundSettings s = platform::currentSoundSettings();
    if (!s.musicOn) return;
    platform::SoundDevice& dev = platform::soundDevice();
    dev.openFile(2, s.musicPath);
    dev.setVolume(2, s.musicVolume);
    dev.play(2, true);
}

}  // namespace match
