// The game screen's keys: both players' steering and fire keys, and Escape's question.
// Shift, Ctrl and Alt change nothing; every other key is ignored.
#include "match/controls.h"
#include "match/game_screen.h"
#include "platform/display.h"

namespace match {
namespace {

struct Binding {
    int keyCode;
    int player;
    const char* direction;  // nullptr: the fire key
};

constexpr Binding kBindings[] = {
    {tk::vk::Up, 1, "up"},   {tk::vk::Down, 1, "down"}, {tk::vk::Left, 1, "left"},
    {tk::vk::Right, 1, "right"}, {tk::vk::Delete, 1, nullptr},
    {tk::vk::W, 2, "up"},    {tk::vk::S, 2, "down"},    {tk::vk::A, 2, "left"},
    {tk::vk::D, 2, "right"}, {tk::vk::Tab, 2, nullptr},
};

const Binding* bindingOf(int keyCode) {
    for (const Binding& b : kBindings)
        if (b.keyCode == keyCode) return &b;
    return nullptr;
}

}  // namespace

bool GameScreen::keyPress(const tk::KeyEvent& e) {
    if (e.keyCode == tk::vk::Escape) {
        if (!state.matchOver) escapeQuestion();
        return true;
    }
    const Binding* b = bindingOf(e.keyCode);
    if (!b) return true;
    heldKeys_.insert(e.keyCode);
    // A held fire key's repeats fire again once the previous shot has ended.
    if (b->direction)
        steer(state, b->player, b->direction);
    else
        fire(state, b->player);
    return true;
}

void GameScreen::keyRelease(const tk::KeyEvent& e) {
    const Binding* b = bindingOf(e.keyCode);
    heldKeys_.erase(e.keyCode);
    if (!b || !b->direction) return;
    release(state, b->player, b->direction);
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
    if (answer == tk::MsgResult::Yes) {
        endMatch();
        return;
    }
    platform::navrch(*this);
    tk::app().showCursor(false);
}

}  // namespace match
