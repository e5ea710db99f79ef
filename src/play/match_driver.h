// What advances a match, one kind for each way of playing: the local driver (the players'
// keys, and the computer for a side it plays), the watch driver (a recording, shown as a
// video player shows one) and the online driver (the rollback session over the link to the
// other machine). The game screen keeps the one clock, the picture and the HUD: once each
// frame of the clock it lets its driver advance the match, it hands the driver the
// players' actions and the keys it takes for itself, and when the driver is over it shows
// the conclusion. A driver needs no window: the tests run each on a match of their own.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "match/game_event.h"
#include "match/input.h"
#include "match/match.h"
#include "replay/replay.h"

namespace tk {
struct KeyEvent;
struct InputEvent;
class Label;
}  // namespace tk

namespace play {

class FrameLog;
class InputRouter;
class KeyBindings;
class ReplayKeys;
class ReplayMark;
struct IntroText;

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

// How a driver's match ended, as the screen is to show it.
struct Conclusion {
    MatchEnd end;         // the screen adds what the picture knows (the mode) and hands it on
    std::string word;     // over the last picture for a moment first ("Konec"); empty: none
    std::string message;  // said in a box first (the other side gone); empty: none
};

// A frame the driver advanced: its sounds are played once for each frame number, and,
// where the frame is shown as it happens, its kills and captures are announced.
struct HeardFrame {
    int frame;
    const match::Events& events;
    bool announced;  // false where the frame may be simulated again (a rollback)
};
using Heard = std::function<void(const HeardFrame&)>;

// The parts of the HUD that only some ways of playing have. The screen lays them out,
// hidden; the driver shows what it has.
struct DriverHud {
    ReplayMark& mark;      // a watched replay's "ZÁZNAM", its date, paused or the speed
    ReplayKeys& keys;      // and its keys
    tk::Label& roundTrip;  // online: the round trip to the other machine
};

// What the driver made of a key or controller event offered to it first.
enum class KeyUse {
    Players,    // not the driver's: the players' keys and the screen's hear it
    Swallowed,  // the driver's, and nothing came of it
    Acted,      // the driver's, and it changed what is shown
    Stop,       // the players end the match
};

// What a player's pause key (P, Pause, a controller's Start) does.
enum class PauseKey { Pauses, Leaves, Nothing };

class MatchDriver {
public:
    virtual ~MatchDriver() = default;

    // One frame of the game's clock: advances the match by none, one or more of its own
    // frames, each told to `heard` straight after it was advanced.
    virtual void tick(const Heard& heard) = 0;
    // No frames come any more: the screen asks for the conclusion.
    virtual bool over() const = 0;
    // How the match ended, once over(); called once.
    virtual Conclusion conclude() = 0;
    // The players end the match before it is over (Escape, the pause's "Ukončit zápas",
    // the window closed); called once, instead of conclude().
    virtual Conclusion stop(const Heard& heard) = 0;

    // A player's action from his keys or controller (never during the countdown).
    virtual void act(const match::PlayerAction&) {}
    // A key or controller event offered to the driver before the players' keys.
    virtual KeyUse key(const tk::KeyEvent&) { return KeyUse::Players; }
    virtual KeyUse controller(const tk::InputEvent&) { return KeyUse::Players; }
    // After a key that Acted: what it did, for the developers' frame log.
    virtual void logKey(FrameLog&) const {}

    // A countdown holds the match still before its first frame.
    virtual bool countsDown() const { return false; }
    virtual PauseKey pauseKey() const { return PauseKey::Nothing; }
    // Escape asks whether to end the match; otherwise it ends it at once.
    virtual bool asksBeforeStopping() const { return false; }
    // Somebody plays (a controller rumbles for its soldier's death, closing the window
    // ends the match as Escape would).
    virtual bool hasPlayers() const { return true; }
    // Who plays which soldier with what, for the countdown's card.
    virtual IntroText sides(const KeyBindings& keys, const InputRouter& input,
                            const std::function<std::string(int)>& keyName) const;
    // Shows the driver's parts of the HUD as they stand now (called as the match begins,
    // after a key it acted on, once a second and once it has concluded).
    virtual void showHud(DriverHud&) {}
    // Spends the wait between frames until the tick count `due`: asleep, unless the driver
    // has something better to do meanwhile (online, the network).
    virtual void waitUntil(std::uint64_t due);
};

}  // namespace play
