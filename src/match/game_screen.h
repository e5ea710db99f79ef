// The game screen level1: the window that drives a match. It paces frames, turns keys into
// the players' actions, calls the match's clocks when its timers fire, plays the sounds
// the match asks for, paints the play surface and the HUD, and records every match it
// runs. It can also show a recorded match instead of a live one. The rules themselves are
// in Match; this file knows the window.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "match/input_router.h"
#include "match/match.h"
#include "platform/damage.h"
#include "platform/toolkit.h"
#include "replay/replay.h"
#include "replay/replay_playback.h"
#include "replay/replay_recorder.h"

namespace match {

class FrameLog;

// What the game screen hands to whoever started the match when it is over.
struct MatchEnd {
    MatchResult result;
    bool sniper = false;                  // the results are hits per shot in %
    const replay::Replay* recording = nullptr;  // the live match just played; null when watched
    bool watched = false;                 // a replay was shown
    bool stopped = false;                 // a watched replay was stopped with Escape
};

// How frames are paced; the developers' switches, read by the program at start-up.
struct Pacing {
    bool spinWait = false;     // wait by spinning instead of sleeping, for comparison
    std::string frameLogPath;  // one line per frame gap and per second, when set
};

class GameScreen : public tk::Window {
public:
    GameScreen();
    ~GameScreen() override;

    Match match;
    // The folder that holds gfx/. Empty: the one that holds the level file's data/ folder,
    // which is the program's folder for every level the game offers.
    std::string programFolder;
    Pacing pacing;
    std::function<void(const MatchEnd&)> onMatchEnd;
    // The seed of the next match's generator; empty: a fresh one from the clock.
    std::optional<std::uint64_t> nextSeed;

    tk::Picture pic;     // the play surface, 801 x 535 with a one-pixel frame
    tk::Picture Image2;  // the HUD panel; a click shows fp
    tk::ProgressBarControl mnaboje, znaboje;
    tk::Label cas;  // the seconds left; the caller writes the limit here before restart
    tk::Label fp, modr, zlut;
    tk::Picture mvlajka, zvlajka;  // the flag a soldier carries, beside his score
    tk::Timer Timer1, Timer2, Timer3, Timer4;

    // Frame pacing: the interval is retuned each second to keep 50 to 54 frames.
    std::int16_t frameInterval = 20;
    std::int64_t nextFrameTick = 0;  // 64-bit ticks: no wrap-around
    std::int16_t framesThisSecond = 0;

    // Prepares and runs a whole match on the level file `soubor` with the live options;
    // returns when it has ended. False when the level was refused: its message has been
    // shown and nothing else changed (display, window, pointer), so the caller stays
    // where it was.
    [[nodiscard]] bool restart(const std::string& soubor);

    // Shows a recorded match at normal speed, as it was played; Escape stops it. False
    // (with the reason in `error`) when the replay cannot be set up here.
    [[nodiscard]] bool watch(const replay::Replay& r, std::string& error);

    void frameLoop();
    void endMatch();  // the live match ends now (time up, the question answered Yes)

    bool keyPress(const tk::KeyEvent& e);
    void keyRelease(const tk::KeyEvent& e);
    bool controllerEvent(const tk::InputEvent& e);
    // Every held key and controller input counts as released (focus lost, match end).
    void releaseHeldKeys();

    // The keys and controllers the players use: the shell's router, which lives on between
    // matches; until one is given, a router of its own with the default keys.
    void useInput(InputRouter& router) { input_ = &router; }

    const replay::Replay& lastRecording() const { return recorder_.replay(); }

private:
    void buildControls();
    void buildTimers();
    void buildCarriedFlagMarks();
    void resetControls();
    void startMusic();
    void beginMatch();
    void paintFrame(const MatchState& st);
    void checkPlayField(const MatchState& st);
    void waitForNextFrame();
    void letEventsIn(replay::Phase phase);
    void applyReplayEvents(replay::Phase phase);
    void escapeQuestion();
    void act(const PlayerAction& a);
    void clockTick(Clock c);
    void afterSecond();
    void writeScores();
    void showCarriedFlags();
    void playSounds();
    void finish(const MatchResult& result);

    void route(const RoutedInput& in);
    void rumbleOnHits();

    KeyBindings defaultKeys_;
    InputRouter ownInput_{defaultKeys_};
    InputRouter* input_ = &ownInput_;
    RoutedInput routed_;             // reused: no allocation per key
    bool wasDead_[3] = {};           // per player, for the rumble on a hit
    platform::Surface barBack_, barPicture_;  // the ammunition bars' pictures
    replay::Recorder recorder_;
    replay::Phase phase_ = replay::Phase::BeforeDraw;
    std::optional<replay::Playback> playback_;  // set while a replay is shown
    bool stopped_ = false;
    std::unique_ptr<FrameLog> frameLog_;
    platform::DamageRecorder damage_;              // what the play field's drawing covers
    std::vector<platform::Rect> changedInWindow_;  // reused: no allocation per frame
};

// The seconds a match starts from: the text of cas when it is a whole number 1..999,
// otherwise the default limit of 160.
int startingSeconds(const std::string& casText);
// A plain decimal whole number, or nothing.
std::optional<int> wholeNumber(const std::string& text);

}  // namespace match
