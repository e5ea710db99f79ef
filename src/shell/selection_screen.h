// The game-selection screen Form1 ("Kelové - výběr hry"): the level, the game mode and the
// guided-shot switch, and the start of a match. It stays loaded while the match runs,
// which reads the mode and the switch from its controls.
#pragma once
#include <array>
#include <cstdint>

#include "toolkit/toolkit.h"
#include "shell/screen_look.h"
#include "shell/selection_marks.h"
#include "shell/config_file.h"

namespace shell {

class Shell;

class SelectionScreen : public tk::Window {
public:
    explicit SelectionScreen(Shell& shell);

    std::int16_t aktkolo = 1;  // index into kolo, 1 or 2

    tk::Picture Image1;           // painted background
    tk::Picture Image2;           // preview; its tag is the chosen level's name
    std::array<tk::Picture, 3> kolo;  // hidden thumbnails, indexes 1 and 2 (no element 0)
    tk::Picture Image5, Image6;   // previous, next level
    ModeOption Option3, Option1, Option2;  // ctf, sniper, classic
    GuidedCheck Check1;           // guided shots allowed
    tk::Picture Image3, Image4, Image7;  // back, start, help
    BoardFrame frame;
    // The opponent: a person (yellow's keys) or the computer, and the computer's level.
    tk::Label souperText;
    tk::OptionButton Option4, Option5;           // a person, the computer
    tk::OptionButton Option6, Option7, Option8;  // easy, medium, hard
    std::array<tk::Label, 5> volbaText;          // the words beside Option4..8

    // The main menu's new-game entry: the choices of the last game started.
    void fill(const LastGame& g);
    int mode() const;  // 1 sniper, 2 classic, 3 ctf
    bool againstComputer() const { return Option5.value; }
    int difficulty() const;  // 1 easy, 2 medium, 3 hard

    void previousLevel();  // Image5
    void nextLevel();      // Image6
    void start();          // Image4
    void back();           // Image3 and Escape

private:
    void build();
    void buildOpponentChoice();
    void showDifficulty();  // the levels only with the computer chosen
    void showLevel(int index);
    Shell& shell_;
    platform::Surface optionFace_;
};

}  // namespace shell
