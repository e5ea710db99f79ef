// The game screen level1: the window that drives a match. The toolkit's one event loop
// calls it once a frame (its frame timer); it turns keys and controllers into the
// players' actions and the clocks' timers into ticks, gathers both into the frame's input,
// advances the match by it, plays what the frame made happen, paints the play surface and
// the HUD from the state, and records every match it runs. It can also show a recorded
// match instead of a live one, marked as such, with a video player's keys (pause, 2x and
// 4x, back 10 s). The rules themselves are in match::Match.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/opponent.h"
#include "match/frame_input.h"
#include "net/session_core.h"
#include "match/match.h"
#include "play/event_sounds.h"
#include "play/announcements.h"
#include "play/input_router.h"
#include "play/match_setup.h"
#include "play/match_art.h"
#include "play/match_intro.h"
#include "play/replay_overlay.h"
#include "platform/damage.h"
#include "toolkit/toolkit.h"
#include "replay/replay.h"
#include "replay/replay_playback.h"
#include "replay/replay_viewer.h"
#include "replay/replay_recorder.h"

namespace net {
class EnetLink;
struct MatchSetup;
}

namespace play {

class FrameLog;
class OnlineMatch;

// What the game screen hands to whoever started the match when it is over.
struct MatchEnd {
    match::MatchResult result;
    bool sniper = false;                  // the results are hits per shot in %
    const replay::Replay* recording = nullptr;  // the live match just played; null when watched
    bool watched = false;                 // a replay was shown
    bool stopped = false;                 // a watched replay was stopped with Escape; the
                                          // results are still those of its whole match
    bool online = false;                  // played against another machine
    bool abandoned = false;               // ended early by Escape's question (or the window closed)
    bool computer = false;                // yellow was the computer
    std::string desyncDump;               // the machines disagreed: the state, for diagnosis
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

    match::Match match;
    // The folder that holds gfx/. Empty: the one that holds the level file's data/ folder,
    // which is the program's folder for every level the game offers.
    std::string programFolder;
    Pacing pacing;
    std::function<void(const MatchEnd&)> onMatchEnd;
    // Called after each frame of a running match was advanced and drawn (tools and tests
    // that act at chosen frames): keys pressed now reach the next frame.
    std::function<void(int frame)> onFrameEnd;
    // The countdown before a live match and the "Konec" after it, in frames.
    BeatLengths beatFrames;

    tk::Picture pic;     // the play surface, 801 x 535 with a one-pixel frame
    tk::Picture Image2;  // the HUD panel; a click shows fp
    tk::ProgressBarControl mnaboje, znaboje;
    tk::Label cas;  // the seconds left
    tk::Label fp, modr, zlut;
    tk::Label ping;  // online: the round trip to the other machine in ms
    tk::Picture mvlajka, zvlajka;  // the flag a soldier carries, beside his score
    // Wakes the loop when the next 20 ms frame falls due; the frames that fell due since
    // the last pass are advanced and drawn once (frame_loop.cpp).
    tk::Timer frameTimer;
    tk::Timer paceTimer;  // once a second: the pictures shown in it, for fp

    // Sets up a match as `setup` says and starts it: the event loop then runs it frame by
    // frame, and onMatchEnd hears of its end. False when the level was refused: its
    // message has been shown and nothing else changed (display, window, pointer), so the
    // caller stays where it was.
    [[nodiscard]] bool restart(const MatchSetup& setup);

    // Starts showing a recorded match at normal speed, as it was played, marked as a
    // replay; it can be paused, sped up (2x, 4x) and taken back 10 s; Escape stops it.
    // `r` must outlive the showing.
    // False (with the reason in `error`) when the replay cannot be set up here.
    [[nodiscard]] bool watch(const replay::Replay& r, std::string& error);

    // Starts an online match agreed with the other machine over `link`: the level file
    // (its full path on this machine), mode, options and seed of `setup`. This machine's
    // player (config.localPlayer) plays with the first (blue) keys and controller. False
    // when the level was refused (its message shown).
    [[nodiscard]] bool playOnline(std::unique_ptr<net::EnetLink> link,
                                  const net::MatchSetup& setup, const std::string& levelPath,
                                  const net::SessionConfig& config);
    bool online() const { return online_ != nullptr; }

    void endMatch();  // the live match ends now (the question answered Yes, the window closed)

    bool keyPress(const tk::KeyEvent& e);
    void keyRelease(const tk::KeyEvent& e);
    bool controllerEvent(const tk::InputEvent& e);
    // Every held key and controller input counts as released (focus lost, match end).
    void releaseHeldKeys();

    // The keys and controllers the players use: the shell's router, which lives on between
    // matches; until one is given, a router of its own with the default keys.
    void useInput(InputRouter& router) { input_ = &router; }

    const replay::Replay& lastRecording() const { return recorder_.replay(); }
    const MatchArt& art() const { return art_; }
    bool running() const { return loaded() && !match.over(); }
    // While a replay is shown: how it is being watched.
    const replay::Viewer* viewer() const { return viewer_ ? &*viewer_ : nullptr; }

private:
    match::LevelLoadResult setUpLevel(const std::string& levelPath,
                                      const match::MatchOptions& options, std::uint64_t seed);
    void buildControls();
    void buildTimers();
    void buildCarriedFlagMarks();
    void resetControls();
    void startMusic();
    void beginMatch();
    void frame();
    void liveFrame();
    void watchedFrame();
    // A watched replay's own keys and buttons: pause, speed, back 10 s; false for others.
    bool watchKey(const tk::KeyEvent& e);
    bool watchButton(int button);
    void jumpBack();
    void showWatchState();
    void watchKeyDone();
    void afterFrame(std::int16_t secondsBefore);
    void paintFrame();
    void writeHud();
    void paceSecond();
    void checkPlayField();
    void escapeQuestion();
    void pauseMatch();
    void holdClocks(std::uint64_t since);  // the clocks stood still from `since` until now
    // Match beats: a frame while the countdown or the ending holds the match.
    void beatFrame();
    void showBeats();
    void endWith(const std::string& word, const match::MatchResult& result);
    void act(const match::PlayerAction& a);
    void computerKeys();  // the computer's keys for the frame about to run
    match::FrameInput takeFrameInput();
    void showCarriedFlags();
    void playEvents(const match::Events& events);
    void finish(const match::MatchResult& result);
    void onlineFrame();
    void endOnline();
    void showRoundTrip();
    void waitInNetwork(std::uint64_t due);

    void route(const RoutedInput& in);

    MatchArt art_;
    KeyBindings defaultKeys_;
    InputRouter ownInput_{defaultKeys_};
    InputRouter* input_ = &ownInput_;
    RoutedInput routed_;             // reused: no allocation per key
    platform::Surface barBack_, barPicture_;  // the ammunition bars' pictures
    platform::ProgressBar blueBar_, yellowBar_;  // the HUD's magazines, from the state
    // What the next frame takes: actions and ticks since the last frame; what did not fit
    // in it waits for the frame after.
    match::FrameInput pending_;
    std::deque<match::PlayerAction> overflow_;
    std::uint64_t nextFrameAt_ = 0;  // when the next frame falls due (platform::tickCount)
    int presentsThisSecond_ = 0;
    EventSounds sounds_;
    replay::Recorder recorder_;
    std::optional<replay::Viewer> viewer_;  // set while a replay is shown
    ReplayMark mark_;        // while watching: "ZÁZNAM", the date, paused or the speed
    ReplayKeys watchKeys_;   // while watching: its keys
    std::string watchedDate_;  // the recording's date as the mark shows it
    bool stopped_ = false;
    bool abandoned_ = false;  // the match being finished was ended early
    // Match beats: the countdown and its card, the ending and its word, the flashes.
    MatchBeats beats_;
    IntroCard introCard_;
    EndPlate endPlate_;
    AnnouncementLayer announcements_;
    match::MatchResult endResult_;  // what the results show once the ending is over
    std::unique_ptr<ai::Opponent> computer_;  // yellow's player in a match against the computer
    bool computerActing_ = false;             // act() hears yellow only from the computer then
    std::unique_ptr<FrameLog> frameLog_;
    platform::DamageRecorder damage_;              // what the play field's drawing covers
    std::vector<platform::Rect> changedInWindow_;  // reused: no allocation per frame
    // Online: the connection, the match's driver, and when the match ended here (the
    // other side is given a moment to hear the last inputs).
    std::unique_ptr<net::EnetLink> link_;
    std::unique_ptr<OnlineMatch> online_;
    std::optional<std::uint64_t> onlineOverAt_;
    std::string onlineDump_;
    replay::Replay onlineRecording_;  // the last online match's, as both machines recorded it
    int stallsSeen_ = 0;  // waits for the other side, as counted at the last second
};

}  // namespace play
