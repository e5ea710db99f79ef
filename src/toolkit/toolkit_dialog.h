// Dialogs drawn inside the game window in the look of the painted screens: a panel in the
// middle of the screen over the dimmed screen that opened it, with a yellow heading, the
// screens' faces and round buttons. App::runModal runs one inside the toolkit's event
// loop; the message boxes (App::messageBox) are dialogs of this kind, and so is the
// music file chooser of the settings.
#pragma once
#include <string>
#include <vector>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_look.h"

namespace tk {

// The room around a dialog's panel that its shadow falls on.
inline constexpr int kDialogMargin = 10;

// A dialog: a window of its own (controls, focus, Tab), drawn as a panel with its caption
// as the heading. It closes by hiding itself (close()).
class Dialog : public Window {
public:
    // The panel's size; the window is larger by the shadow's margin on every side.
    Dialog(std::string caption, int panelWidth, int panelHeight);
    bool isDialog() const override { return true; }
    void close() { hide(); }
    // The panel's inner area below the heading, in client coordinates.
    Rect body() const;

private:
    class Panel : public Control {
    public:
        Dialog* dialog = nullptr;
        bool opaque() const override { return true; }  // the screen beneath shows at its corners
        void paint(Surface& dst, bool focused) override;
    };
    Panel panel_;
};

// A button as the screens paint theirs: a round button with its sign, and its word beside
// it; the focus rings the button in yellow. Space and Enter press it.
class RoundButton : public Control {
public:
    std::string caption;
    look::Glyph glyph = look::Glyph::None;
    int radius = 20;
    bool takesFocus() const override { return true; }
    bool keyDown(const KeyEvent& e) override;
    void mouseDown(int x, int y) override;
    void mouseDrag(int x, int y) override;
    void mouseUp(int x, int y, bool inside) override;
    void paint(Surface& dst, bool focused) override;
    // The width a button with this caption needs.
    static int widthFor(const std::string& caption, int radius);

private:
    bool down_ = false;
};

// The message box: its text in lines, a sign (question or information), and Ano/Ne or OK.
// Keys: arrows and Tab move between the buttons, Enter and Space press the one with the
// focus (Ano at first), Escape answers Ne (OK), A answers Ano and N Ne. A controller: A is
// Ano (OK), B is Ne (OK), the D-pad moves between the buttons.
class MessageBoxDialog : public Dialog {
public:
    MessageBoxDialog(const std::string& text, const std::string& title, MsgButtons buttons,
                     MsgIcon icon, int screenWidth, int screenHeight);
    MsgResult result() const { return result_; }
    const std::vector<std::string>& lines() const { return lines_; }
    RoundButton yes, no, ok;

private:
    void answer(MsgResult r);
    bool key(const KeyEvent& e);
    bool pad(const InputEvent& e);
    class Text : public Control {
    public:
        MessageBoxDialog* box = nullptr;
        MsgIcon icon = MsgIcon::None;
        void paint(Surface& dst, bool focused) override;
    };
    Text text_;
    std::vector<std::string> lines_;
    MsgButtons buttons_;
    MsgResult result_;
};

}  // namespace tk
