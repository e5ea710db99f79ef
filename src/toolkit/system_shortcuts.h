// The system's keyboard shortcuts that a game's keys set off by themselves: on Windows,
// Shift pressed five times asks about Sticky Keys and the right Shift held for eight
// seconds about Filter Keys, taking the window from the players. While the game runs
// these two shortcuts are off (unless the player uses the feature itself); they are put
// back as they were when it ends. Elsewhere nothing needs doing.
#pragma once
#include <memory>

namespace platform {

class SystemShortcutsOff {
public:
    SystemShortcutsOff();
    ~SystemShortcutsOff();
    SystemShortcutsOff(const SystemShortcutsOff&) = delete;
    SystemShortcutsOff& operator=(const SystemShortcutsOff&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace platform
