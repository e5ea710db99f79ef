// A local match's pause and its Escape question, both drawn dialogs over the dimmed
// field. While either is up no timer fires and no frame runs, so the match clock stands.
#pragma once
#include <string>

#include "toolkit/toolkit_dialog.h"

namespace play {

// "Pauza": "Pokračovat" (the focus starts there) or "Ukončit zápas". P, Pause, Escape and
// a controller's Start or B go on playing; Enter and Space (A) press the button with the
// focus, the arrows (D-pad) move it.
class PauseDialog : public tk::Dialog {
public:
    enum class Choice { Resume, Quit };
    PauseDialog();
    Choice choice() const { return choice_; }
    tk::RoundButton resume, quit;

private:
    void choose(Choice c);
    bool key(const tk::KeyEvent& e);
    bool pad(const tk::InputEvent& e);
    Choice choice_ = Choice::Resume;
};

// Shows the pause and answers what the players chose.
PauseDialog::Choice askPause();

// The Escape question, "Opravdu chcete přerušit hru ?", with "Ne" as the answer Enter
// gives at first: a hand that reaches for Escape by mistake does not end the match.
tk::MsgResult askToAbandon(const std::string& title);

}  // namespace play
