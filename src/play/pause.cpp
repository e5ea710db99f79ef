/*
 * Builds the pause dialog's two round buttons, sizes the panel so they fit side by side, and maps
 * keys and controller buttons onto resuming, pressing the focused button or moving the focus. Only
 * closing through choose() changes the choice that askPause() returns once runModal() ends; any
 * other close leaves Resume. askToAbandon asks the Escape question through the app's plain message
 * box when the backend draws no boxes, otherwise through a drawn box with No focused.
 */
#include "play/pause.h"

#include "toolkit/controller.h"
#include "toolkit/keys.h"

namespace play {

namespace {
constexpr int kButtonRadius = 20, kButtonRow = 64, kGap = 16;
}

PauseDialog::PauseDialog() : tk::Dialog("Pauza", 0, 0) {
    resume.caption = "Pokračovat", resume.glyph = tk::look::Glyph::Play;
    quit.caption = "Ukončit zápas", quit.glyph = tk::look::Glyph::Cross;
    const int rw = tk::RoundButton::widthFor(resume.caption, kButtonRadius);
    const int qw = tk::RoundButton::widthFor(quit.caption, kButtonRadius);
    // The panel is at least 360 wide, otherwise both buttons, the gap and 24 on each side; for
    // example buttons of 120 and 140 give 120+140+16+48 = 324, so 360 is used.
    const int panelW = std::max(360, rw + qw + kGap + 48);
    const int panelH = 52 + 16 + kButtonRow + 16;
    clientWidth = panelW + 2 * tk::kDialogMargin;
    clientHeight = panelH + 2 * tk::kDialogMargin;
    controls().front()->rect = tk::Rect{0, 0, clientWidth, clientHeight};  // the panel
    // Centres the pair in the panel: with 360 and those widths the first button starts 42 past the
    // margin.
    int x = tk::kDialogMargin + (panelW - rw - qw - kGap) / 2;
    const int y = body().y + 12;
    int tab = 0;
    for (tk::RoundButton* b : {&resume, &quit}) {
        b->radius = kButtonRadius;
        const int w = tk::RoundButton::widthFor(b->caption, kButtonRadius);
        add(*b, tk::Rect{x, y, w, kButtonRow}, b->caption);
        b->tabIndex = tab++;
        x += w + kGap;
    }
    resume.onClick = [this] { choose(Choice::Resume); };
    quit.onClick = [this] { choose(Choice::Quit); };
    onKeyDown = [this](const tk::KeyEvent& e) { return key(e); };
    onController = [this](const tk::InputEvent& e) { return pad(e); };
    setFocus(&resume);
}

void PauseDialog::choose(Choice c) {
    choice_ = c;
    close();
}

bool PauseDialog::key(const tk::KeyEvent& e) {
    namespace sc = platform::scancode;
    // Repeats of a held key are taken and ignored.
    if (e.repeat) return true;
    if (e.keyCode == tk::vk::Escape || e.scancode == sc::P || e.scancode == sc::Pause) {
        choose(Choice::Resume);
        return true;
    }
    switch (e.keyCode) {
    case tk::vk::Left: case tk::vk::Right: case tk::vk::Up: case tk::vk::Down:
        // Any arrow swaps the focus, since there are only two buttons.
        setFocus(focus() == &resume ? &quit : &resume);
        return true;
    default: return false;  // Enter and Space press the button with the focus
    }
}

bool PauseDialog::pad(const tk::InputEvent& e) {
    namespace pb = platform::pad;
    // Every controller event counts as handled; only button presses act.
    if (e.kind != tk::InputEvent::Kind::ControllerButtonDown) return true;  // it takes it all
    switch (e.control) {
    case pb::Start: case pb::B: case pb::Back: choose(Choice::Resume); break;
    case pb::A:
        // A runs the focused button's click, Resume or Quit, when the focus is on one of them.
        if (auto* b = dynamic_cast<tk::RoundButton*>(focus()); b && b->onClick) b->onClick();
        break;
    case pb::DpadLeft: case pb::DpadRight: case pb::DpadUp: case pb::DpadDown:
        setFocus(focus() == &resume ? &quit : &resume);
        break;
    default: break;
    }
    return true;
}

PauseDialog::Choice askPause() {
    if (!tk::app().backend().drawsBoxes()) return PauseDialog::Choice::Resume;  // nobody to ask
    PauseDialog dialog;
    tk::app().runModal(dialog);
    return dialog.choice();
}

tk::MsgResult askToAbandon(const std::string& title) {
    const std::string text = "Opravdu chcete přerušit hru ?";
    tk::App& app = tk::app();
    if (!app.backend().drawsBoxes())
        return app.messageBox(text, title, tk::MsgButtons::YesNo, tk::MsgIcon::Question);
    tk::MessageBoxDialog box(text, title, tk::MsgButtons::YesNo, tk::MsgIcon::Question,
                             app.logicalWidth(), app.logicalHeight());
    box.setFocus(&box.no);
    app.runModal(box);
    return box.result();
}

}  // namespace play
