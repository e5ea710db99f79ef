// The game screen level1: the window that shows a match. Its driver (play/match_driver.h)
// advances the match: the players' keys and the computer for a local one, a recording for
// a watched one, the session for an online one. The screen keeps the one clock (it lets
// the driver advance once for each 20 ms frame that fell due), plays what each frame made
// happen, paints the play surface and the HUD from the state, holds the beats around the
// match (countdown, pause, "Konec"), routes keys and controllers to the players or to the
// driver, and hands the conclusion on. The rules themselves are in match::Match.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/match.h"
#include "match/match_description.h"
#include "net/session_core.h"
#include "play/event_sounds.h"
#include "play/announcements.h"
#include "play/input_router.h"
#include "play/match_driver.h"
#include "play/match_setup.h"
#include "play/match_art.h"
#include "play/match_intro.h"
#include "play/replay_overlay.h"
#include "platform/damage.h"
#include "toolkit/toolkit.h"
#include "replay/replay.h"

namespace net {
class EnetLink;
}

namespace play {

class FrameLog;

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

    // Starts an online match agreed with the other machine over `link` (the driver keeps
    // it): the level file (its full path on this machine), mode, options and seed of
    // `setup`. This machine's player (config.localPlayer) plays with the first (blue) keys
    // and controller. False when the level was refused (its message shown).
    [[nodiscard]] bool playOnline(std::unique_ptr<net::EnetLink> link,
                                  const match::MatchDescription& setup, const std::string& levelPath,
                                  const net::SessionConfig& config);

    void endMatch();  // the live match ends now (the question answered Yes, the window closed)

    bool keyPress(const tk::KeyEvent& e);
    void keyRelease(const tk::KeyEvent& e);
    bool controllerEvent(const tk::InputEvent& e);
    // Every held key and controller input counts as released (focus lost, match end).
    void releaseHeldKeys();

    // The keys and controllers the players use: the shell's router, which lives on between
    // matches; until one is given, a router of its own with the default keys.
    void useInput(InputRouter& router) { input_ = &router; }

    // The recording of the last match played here (live or online).
    const replay::Replay& lastRecording() const { return lastRecording_; }
    const MatchArt& art() const { return art_; }
    bool running() const { return loaded() && !match.over(); }
    // What advances the match being shown; null between matches.
    const MatchDriver* driver() const { return driver_.get(); }

private:
    match::LevelLoadResult setUpLevel(const std::string& levelPath,
                                      const match::MatchOptions& options, std::uint64_t seed);
    void buildControls();
    void buildTimers();
    void buildCarriedFlagMarks();
    void resetControls();
    void startMusic();
    void beginMatch(std::unique_ptr<MatchDriver> driver);
    void frame();
    // A key or controller event the driver took: what comes of it; false when it left it
    // to the players.
    bool driverKey(KeyUse use, std::int16_t secondsBefore);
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
    void endWith(const std::string& word);
    void act(const match::PlayerAction& a);
    void showCarriedFlags();
    void heard(const HeardFrame& f);
    // The driver's match is over (or was stopped): its word, its message, its results.
    void conclude(Conclusion c);
    void finish();

    void route(const RoutedInput& in);

    MatchArt art_;
    KeyBindings defaultKeys_;
    InputRouter ownInput_{defaultKeys_};
    InputRouter* input_ = &ownInput_;
    RoutedInput routed_;             // reused: no allocation per key
    platform::Surface barBack_, barPicture_;  // the ammunition bars' pictures
    platform::ProgressBar blueBar_, yellowBar_;  // the HUD's magazines, from the state
    std::uint64_t nextFrameAt_ = 0;  // when the next frame falls due (platform::tickCount)
    int presentsThisSecond_ = 0;
    EventSounds sounds_;
    std::unique_ptr<MatchDriver> driver_;  // set while a match is shown
    Heard heard_;                          // each frame the driver advanced
    bool concluded_ = false;               // the driver's conclusion is being shown
    replay::Replay lastRecording_;
    // The parts of the HUD that are the driver's to show: a watched replay's mark and keys
    // over the field, the round trip online.
    ReplayMark mark_;
    ReplayKeys watchKeys_;
    DriverHud hud_{mark_, watchKeys_, ping};
    // Match beats: the countdown and its card, the ending and its word, the flashes.
    MatchBeats beats_;
    IntroCard introCard_;
    EndPlate endPlate_;
    AnnouncementLayer announcements_;
    MatchEnd ending_;  // what the results show once the ending is over
    std::unique_ptr<FrameLog> frameLog_;
    platform::DamageRecorder damage_;              // what the play field's drawing covers
    std::vector<platform::Rect> changedInWindow_;  // reused: no allocation per frame
};

}  // namespace play
