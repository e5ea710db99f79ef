// The help screen Form3 ("Kelové - nápověda"): three painted pages (controls, story,
// credits). It always leads back to the main menu, wherever it was opened from, and keeps
// the page last chosen between openings.
#pragma once
#include "toolkit/toolkit.h"
#include "shell/screen_look.h"

namespace shell {

class Shell;

// A yellow outline around the entry of the chapter shown. Lets the mouse through.
class ChapterMark : public tk::Control {
public:
    const tk::Control* entry = nullptr;
    ChapterMark() { enabled = false; }
    void paint(platform::Surface& dst, bool focused) override;
};

class HelpScreen : public tk::Window {
public:
    explicit HelpScreen(Shell& shell);

    tk::Picture Image1;               // painted background
    tk::Picture obr;                  // the page shown
    tk::Picture Image2, Image4, Image5;  // entries: controls, story, credits
    tk::Picture Image3;               // back to the main menu
    tk::Picture ovl, prib, kred;      // the pages, hidden
    ChapterMark chapter;              // marks the entry of the page shown
    BoardFrame frame;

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
