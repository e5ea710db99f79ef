// The game screen level1: the play surface and the HUD below it, the four clocks, the
// match set-up, the frame loop, the keys and the match end. The match state is a member
// and outlives every unloading of the window, as the next match relies on.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "match/match_state.h"
#include "platform/toolkit.h"

namespace match {

class GameScreen : public tk::Window {
public:
    GameScreen();

    MatchState state;
    // The folder that holds gfx/. Empty: the one that holds the level file's data/ folder,
    // which is the program's folder for every level the game offers.
    std::string programFolder;

    tk::Picture pic;     // the play surface, 801 x 535 with a one-pixel frame
    tk::Picture Image2;  // the HUD panel; a click shows fp
    tk::ProgressBarControl mnaboje, znaboje;
    tk::Label cas;  // the seconds left; the caller writes the limit here before restart
    tk::Label fp, modr, zlut;
    tk::Timer Timer1, Timer2, Timer3, Timer4;

    // Prepares and runs a whole match on the level file `soubor`; returns when it has
    // ended. False when the level was refused: its message has been shown and nothing
    // else changed (display, window, pointer), so the caller stays where it was.
    [[nodiscard]] bool restart(const std::string& soubor);

    void frameLoop();
    void secondTick();
    void pickupTick();
    void cloudTick();
    void endMatch();

    bool keyPress(const tk::KeyEvent& e);
    void keyRelease(const tk::KeyEvent& e);
    void releaseHeldKeys();  // every held key counts as released (focus lost, match end)

private:
    void buildControls();
    void resetControls();
    void setUpPlayers();
    void startMusic();
    void showFrame();
    void waitForNextFrame();
    void escapeQuestion();
    void revive(int player);
    void writeScores();

    std::set<int> heldKeys_;  // key codes pressed and not yet released
    platform::Surface barBack_, barPicture_;  // the ammunition bars' pictures
};

// The reviving soldier comes back at mid-height on the side away from the other one.
void chooseRespawnPoint(std::int16_t& soldierX, std::int16_t& soldierY,
                        const std::int16_t& otherX, const std::int16_t& otherY);

// The seconds a match starts from: the text of cas when it is a whole number 1..999,
// otherwise the default limit of 160.
int startingSeconds(const std::string& casText);
// A plain decimal whole number, or nothing.
std::optional<int> wholeNumber(const std::string& text);

// The developers' frame log (KELOVE_FRAME_LOG): one line per second of a match.
void logSecond(int frames, int interval);

}  // namespace match
