// The help screen Form3 ("Kelové - nápověda"): three painted pages (controls, story,
// credits). It always leads back to the main menu, wherever it was opened from, and keeps
// the page last chosen between openings.
#pragma once
#include "platform/toolkit.h"

namespace shell {

class Shell;

class HelpScreen : public tk::Window {
public:
    explicit HelpScreen(Shell& shell);

    tk::Picture Image1;               // painted background
    tk::Picture obr;                  // the page shown
    tk::Picture Image2, Image4, Image5;  // entries: controls, story, credits
    tk::Picture Image3;               // back to the main menu
    tk::Picture ovl, prib, kred;      // the pages, hidden
    tk::Line Line1, Line2, Line3, Line4;

    void showPage(const tk::Picture& page);
    void back();
    // Writes the keys in force on the controls page (its caps are painted blank).
    void refreshKeys();

private:
    Shell& shell_;
    platform::Surface blankControls_;
    bool showingControls_ = false;
};

}  // namespace shell
