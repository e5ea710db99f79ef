// The game screen's keys: both players' steering and fire keys become their actions, and
// Escape asks the question (or stops a watched replay). Shift, Ctrl and Alt change
// nothing; every other key is ignored.
#include "match/controls.h"
#include "match/game_screen.h"
#include "platform/display.h"

namespace match {
namespace {

struct Binding {
    int keyCode;
    int player;
    Action action;
};

constexpr Binding kBindings[] = {
    {tk::vk::Up, 1, Action::Up},     {tk::vk::Down, 1, Action::Down},
    {tk::vk::Left, 1, Action::Left}, {tk::vk::Right, 1, Action::Right},
    {tk::vk::Delete, 1, Action::Fire},
    {tk::vk::W, 2, Action::Up},      {tk::vk::S, 2, Action::Down},
    {tk::vk::A, 2, Action::Left},    {tk::vk::D, 2, Action::Right},
    {tk::vk::Tab, 2, Action::Fire},
};

const Binding* bindingOf(int keyCode) {
    for (const Binding& b : kBindings)
        if (b.keyCode == keyCode) return &b;
    return nullptr;
}

}  // namespace

// An action reaches the match and the recording together, and its sound is played at once.
void GameScreen::act(const PlayerAction& a) {
    if (playback_ || match.over()) return;
    recorder_.action(match, phase_, a);
    match.input(a);
    playSounds();
}

bool GameScreen::keyPress(const tk::KeyEvent& e) {
    if (e.keyCode == tk::vk::Escape) {
        if (playback_ && !match.over()) {
            stopped_ = true;
            finish(match.end());
        } else if (!match.over()) {
            escapeQuestion();
        }
        return true;
    }
    const Binding* b = bindingOf(e.keyCode);
    if (!b) return true;
    heldKeys_.insert(e.keyCode);
    // A held fire key's repeats fire again once the previous shot has ended.
    act({b->player, b->action, true});
    return true;
}

void GameScreen::keyRelease(const tk::KeyEvent& e) {
    const Binding* b = bindingOf(e.keyCode);
    heldKeys_.erase(e.keyCode);
    if (!b || b->action == Action::Fire) return;
    act({b->player, b->action, false});
}

void GameScreen::releaseHeldKeys() {
    std::set<int> held;
    held.swap(heldKeys_);
    for (int key : held) keyRelease(tk::KeyEvent{key});
}

void GameScreen::escapeQuestion() {
    platform::nenavrch(*this);
    tk::app().showCursor(true);
    tk::MsgResult answer = tk::app().messageBox("Opravdu chcete přerušit hru ?", caption,
                                                tk::MsgButtons::YesNo, tk::MsgIcon::Question);
    if (answer == tk::MsgResult::Yes && !match.over()) {
        recorder_.escape(match, phase_);
        endMatch();
        return;
    }
    platform::navrch(*this);
    tk::app().showCursor(false);
}

}  // namespace match
