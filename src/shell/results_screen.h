// The results screen vysled: two vertical bars, blue and yellow, that grow together from
// empty to the two sides' results while the applause plays, each with its number riding
// just above it; back to the menu, help, or (when offered) a replay of the match, or the
// replay just watched once more.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/toolkit.h"
#include "shell/screen_look.h"

namespace shell {

// What the results count: points (classic, ctf) or the percentage of hits (sniper).
enum class ResultUnit { Points, Percent };

// The number of one bar, drawn in its side's colour just above the bar's filled part, so it
// rises with the bar (above the bar once it is full). Lets the mouse through.
class BarNumber : public tk::Control {
public:
    const tk::ProgressBarControl* bar = nullptr;
    platform::Pixel colour = platform::rgb(255, 255, 255);
    ResultUnit unit = ResultUnit::Points;

    std::string text() const;  // "12", or "40 %"
    platform::Rect textBox() const;  // where the text is drawn, window coordinates
    void paint(platform::Surface& dst, bool focused) override;
};

class ResultsScreen : public tk::Window {
public:
    ResultsScreen();

    tk::Picture Image1;  // the painted background
    tk::ProgressBarControl mbar, zbar;
    platform::Surface mbarBack, zbarBack;  // the board under each bar, shown while empty
    tk::Line Line1;      // the bars' base line
    tk::Label vitez;     // who won, under the trophy
    tk::Picture Image2;  // back to the main menu
    tk::Picture Image3;  // help
    tk::Picture zaznam;  // replay: button and caption, shown only while onReplay is set
    tk::Picture znovu;   // the same after a watched replay: "Přehrát znovu"
    BarNumber mnum, znum;
    BoardFrame frame;
    tk::Timer Timer1;    // one step of the bars every 25 ms

    // Plays back the match just finished; empty: no replay is offered.
    std::function<void()> onReplay;
    // The results are a watched replay's: the button offers to watch it again.
    bool replayAgain = false;

    // Shows the screen and starts the bars towards the blue (mbod) and yellow (zbod)
    // results, counted in `unit`; the game screen calls it when a match ends.
    void vysledky(const std::int16_t& mbod, const std::int16_t& zbod,
                  ResultUnit unit = ResultUnit::Points);

    void tick();
    void back();
    void help();
    void replay();

private:
    void buildControls();
};

// "Vyhrál modrý", "Vyhrál žlutý" or "Remíza": the larger result wins.
std::string winnerText(int mbod, int zbod);

// The result a bar grows towards, kept as decimal text in the bar's tag.
int barTarget(const platform::ProgressBar& bar);

}  // namespace shell
