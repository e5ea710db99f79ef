// The results screen vysled: two vertical bars, blue and yellow, that grow together from
// empty to the two sides' results while the applause plays; back to the menu, or help.
#pragma once
#include <cstdint>

#include "platform/toolkit.h"

namespace shell {

class ResultsScreen : public tk::Window {
public:
    ResultsScreen();

    tk::Picture Image1;  // the painted background
    tk::ProgressBarControl mbar, zbar;
    platform::Surface mbarBack, zbarBack;  // the board under each bar, shown while empty
    tk::Line Line1;
    tk::Picture Image2;  // back to the main menu
    tk::Picture Image3;  // help
    tk::Timer Timer1;    // one step of the bars every 25 ms

    // Shows the screen and starts the bars towards the blue (mbod) and yellow (zbod)
    // results; the game screen calls it when a match ends.
    void vysledky(const std::int16_t& mbod, const std::int16_t& zbod);

    void tick();
    void back();
    void help();

private:
    void buildControls();
};

// The result a bar grows towards, kept as decimal text in the bar's tag.
int barTarget(const platform::ProgressBar& bar);

}  // namespace shell
