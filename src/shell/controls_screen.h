// The controls screen ("Kelové - ovládání"), opened from the settings: both players' five
// actions with their keys and each player's controller. Click an action and press a key to
// bind it (a key another action held is swapped, Escape cancels); a button restores the
// default keys. Every change is saved to game.ini at once.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "play/key_bindings.h"
#include "toolkit/toolkit.h"
#include "shell/screen_look.h"

namespace shell {

class Shell;

// One action's row: its name is painted, its key is drawn in the well on its right.
class KeyRow : public tk::Control {
public:
    int player = 1;
    match::Action action = match::Action::Up;
    std::string keyName;   // the layout's name of the bound key
    int scancode = 0;
    bool waiting = false;  // clicked: the next key press binds it
    void paint(platform::Surface& dst, bool focused) override;
};

// A player's controller choice, drawn in its well; a click moves to the next choice.
class DeviceRow : public tk::Control {
public:
    std::string text;
    void paint(platform::Surface& dst, bool focused) override;
};

class ControlsScreen : public tk::Window {
public:
    explicit ControlsScreen(Shell& shell);

    tk::Picture Image1;           // painted background
    std::array<std::array<KeyRow, play::kActionCount>, 2> rows;
    std::array<DeviceRow, 2> devices;
    tk::Label news;               // what the last change did
    tk::Picture back, defaults;   // click areas of the two painted buttons
    BoardFrame frame;

    void startWaiting(int player, match::Action action);
    void cancelWaiting();
    // Binds the waiting action to a key (swapping with its holder) and saves.
    void bindWaiting(int scancode);
    void restoreDefaults();
    void nextDevice(int player);
    void leave();
    // Shows the bindings and the controllers as they are now.
    void refresh();
    bool isWaiting() const { return waiting_.has_value(); }

    // What a player's controller choice reads as, with the controllers connected now.
    std::string deviceText(int player) const;

private:
    void save(const std::string& what);
    Shell& shell_;
    std::optional<std::pair<int, match::Action>> waiting_;
};

// "nahoru", "dolů", "doleva", "doprava", "střelba".
const char* actionName(match::Action a);

}  // namespace shell
