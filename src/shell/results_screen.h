// The results screen vysled: two vertical bars, blue and yellow, that grow together from
// empty to the two sides' results while the applause plays, each with its number riding
// just above it; back to the menu, help, or (when offered) a replay of the match, or the
// replay just watched once more.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/toolkit.h"
#include "shell/shell_screen.h"

namespace shell {

// What the results count: points (classic, ctf) or the percentage of hits (sniper).
enum class ResultUnit { Points, Percent };

// How the match ended, beside its numbers.
struct Outcome {
    bool abandoned = false;  // ended by Escape's question: nobody won
    bool computer = false;   // blue was the player, yellow the computer
};

// The number of one bar, drawn in its side's colour just above the bar's filled part, so it
// rises with the bar (above the bar once it is full). Lets the mouse through.
class BarNumber : public tk::Control {
public:
    const tk::ProgressBarControl* bar = nullptr;
    const int* target = nullptr;  // the result the bar grows towards
    platform::Pixel colour = tk::look::kWhite;
    ResultUnit unit = ResultUnit::Points;

    std::string text() const;  // "12", or "40%" as the match's own label writes it
    platform::Rect textBox() const;  // where the text is drawn, window coordinates
    void paint(platform::Surface& dst, bool focused) override;
};

class ResultsScreen : public ShellScreen {
public:
    ResultsScreen();

    tk::ProgressBarControl mbar, zbar;
    platform::Surface mbarBack, zbarBack;  // the board under each bar, shown while empty
    tk::Line Line1;      // the bars' base line
    tk::Label vitez;     // the outcome as the headline, in the winner's colour
    tk::Picture Image2;  // back to the main menu
    tk::Picture menuWord;  // the painted "do menu", part of Image2
    tk::Picture Image3;  // help
    tk::Picture zaznam;  // replay: button and caption, shown only while onReplay is set
    tk::Picture znovu;   // the same after a watched replay: "Přehrát znovu"
    BarNumber mnum, znum;
    tk::Timer Timer1;    // one step of the bars every 25 ms

    // The results the bars grow towards, blue's and yellow's, as vysledky was given them.
    int mTarget = 0, zTarget = 0;

    // Plays back the match just finished; empty: no replay is offered.
    std::function<void()> onReplay;
    // The results are a watched replay's: the button offers to watch it again.
    bool replayAgain = false;
    // Where back leads (the main menu); none: back ends the program, as after a match
    // started with --match or a replay watched with --replay.
    std::function<tk::Window&()> menuScreen;
    // The help screen "?" opens (and goes back here from); none: "?" does nothing.
    std::function<tk::Window&()> helpScreen;

    // Shows the screen and starts the bars towards the blue (mbod) and yellow (zbod)
    // results, counted in `unit`; the game screen calls it when a match ends.
    void vysledky(const std::int16_t& mbod, const std::int16_t& zbod,
                  ResultUnit unit = ResultUnit::Points, Outcome outcome = {});

    // 1 blue won, 2 yellow won, 0 nobody (a draw, an abandoned match): who has the trophy.
    int trophyFor() const { return trophy_; }

    void tick();
    void back() override;
    void help();
    void replay();

private:
    void buildControls();
    void showTrophy(int winner);
    platform::Surface withTrophy_, bare_;  // the board with the yellow trophy, and without
    int trophy_ = 2;
};

// The headline: "Vyhrál modrý", "Vyhrál žlutý" or "Remíza" (the larger result wins); against
// the computer "Vyhrál jsi" or "Vyhrál počítač"; "Zápas přerušen" for an abandoned match.
std::string winnerText(int mbod, int zbod, Outcome outcome = {});
// 1 blue, 2 yellow, 0 nobody.
int winnerOf(int mbod, int zbod, Outcome outcome = {});

// The board with its trophy in blue: the trophy's pixels (where `withTrophy` differs from
// `bare`) that are warm (gold) turned to the blue side's colours.
platform::Surface blueTrophy(const platform::Surface& withTrophy, const platform::Surface& bare);

}  // namespace shell
