/*
 * Keeps a two-by-five table of scancodes, with player 2 in row 1 and every other player number in
 * row 0, filled from fixed defaults on construction. bind() swaps so that a key stays in one cell,
 * and find() scans the table in player then action order.
 */
#include "play/key_bindings.h"

#include "toolkit/keys.h"

namespace play {

namespace sc = platform::scancode;

KeyBindings::KeyBindings() { restoreDefaults(); }

int KeyBindings::defaultKey(int player, Action action) {
    static constexpr std::array<std::array<int, kActionCount>, 2> kDefaults{{
        {sc::Up, sc::Down, sc::Left, sc::Right, sc::Delete},
        {sc::W, sc::S, sc::A, sc::D, sc::Tab},
    }};
    return kDefaults[slot(player)][index(action)];
}

int KeyBindings::key(int player, Action action) const { return keys_[slot(player)][index(action)]; }

void KeyBindings::bind(int player, Action action, int scancode) {
    if ((player != 1 && player != 2) || scancode <= 0) return;
    int& mine = keys_[slot(player)][index(action)];
    // Example: binding blue Fire to W, which yellow Up holds. Yellow Up takes Delete, blue's old
    // key, and blue Fire gets W.
    if (auto holder = find(scancode)) keys_[slot(holder->player)][index(holder->action)] = mine;
    mine = scancode;
}

std::optional<Binding> KeyBindings::find(int scancode) const {
    for (int p = 1; p <= 2; ++p)
        for (Action a : kActions)
            if (keys_[slot(p)][index(a)] == scancode) return Binding{p, a};
    return std::nullopt;
}

void KeyBindings::restoreDefaults() {
    for (int p = 1; p <= 2; ++p)
        for (Action a : kActions) keys_[slot(p)][index(a)] = defaultKey(p, a);
}

}  // namespace play
