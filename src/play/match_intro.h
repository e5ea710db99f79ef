// The beats around a live match: a countdown (3, 2, 1) over the still field on a card that
// says who plays which soldier with which keys, and a short "Konec" over the last picture
// before the results come. The match itself stands still through both: no frame is
// advanced, no clock ticks, nothing is recorded, so a replay holds the same match as it
// would without them.
#pragma once
#include <functional>
#include <string>

#include "play/replay_overlay.h"

namespace play {

class KeyBindings;
class InputRouter;

// How long each beat lasts, in frames (50 a second). Tests that look only at the match
// set both to 0, which starts and ends a match as if there were none.
struct BeatLengths {
    int countdown = 150;  // 3 s: 3, 2, 1
    int ending = 75;      // 1.5 s of "Konec"
};

// Plain state: which beat holds the frames, and for how many more.
class MatchBeats {
public:
    enum class Step { Play, Hold, Go, Finish };

    void startCountdown(int frames) { countdown_ = frames > 0 ? frames : 0, ending_ = 0; }
    void startEnding(int frames) { ending_ = frames > 0 ? frames : 0, countdown_ = 0; }
    void clear() { countdown_ = ending_ = 0; }
    bool counting() const { return countdown_ > 0; }
    bool ending() const { return ending_ > 0; }
    bool holding() const { return counting() || ending(); }
    // The number the countdown shows: 3, 2, 1 (0 once it is over).
    int number() const { return countdown_ > 0 ? (countdown_ + 49) / 50 : 0; }
    // One frame of the clock: Play when no beat holds it; Hold while one does; Go on the
    // frame the countdown ends (that frame is played); Finish when the ending is over.
    Step tick();

private:
    int countdown_ = 0, ending_ = 0;
};

// What the card says about each side.
struct IntroText {
    std::string headline;    // against the computer: which soldier is the player's
    std::string blueKeys;    // "šipky + Delete", a controller, …
    std::string yellowKeys;  // "W S A D + Tab", "počítač", …
};

// A player's keys in words: "šipky" or the four keys' names, then the fire key; "ovladač"
// and its keys where a controller plays him. keyName gives a scancode's name.
std::string keysText(const KeyBindings& keys, int player, const std::function<std::string(int)>& keyName);
IntroText introText(const KeyBindings& keys, const InputRouter& input, bool computer,
                    const std::function<std::string(int)>& keyName);

// The countdown's card over the middle of the field.
class IntroCard : public OverlayPlate {
public:
    static constexpr int kWidth = 560, kHeight = 230;
    void show(const IntroText& text, int number);

protected:
    void paintOn(platform::Surface& s) const override;

private:
    IntroText text_;
    int number_ = 0;
};

// One large word over the middle of the field: "Konec", "Záznam zastaven".
class EndPlate : public OverlayPlate {
public:
    static constexpr int kWidth = 420, kHeight = 110;
    void show(const std::string& word);

protected:
    void paintOn(platform::Surface& s) const override;

private:
    std::string word_;
};

}  // namespace play
