/*
 * Turns off the Windows Sticky Keys and Filter Keys shortcuts for the lifetime of a
 * SystemShortcutsOff object. The constructor saves each setting it manages to read and then clears
 * its hotkey flags. The destructor writes those saved settings back. On other systems nothing is
 * saved and nothing changes.
 */
#include "toolkit/system_shortcuts.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32

struct SystemShortcutsOff::Saved {
    STICKYKEYS sticky{};
    FILTERKEYS filter{};
    bool stickyOk = false, filterOk = false;
};

// Only for this session (no SPIF_UPDATEINIFILE): should the game die before putting them
// back, the next logon has the player's own settings.
SystemShortcutsOff::SystemShortcutsOff() : saved_(std::make_unique<Saved>()) {
    Saved& s = *saved_;
    // The SPI_GET calls read cbSize to learn the structure's size, so it must be set before them.
    s.sticky.cbSize = sizeof s.sticky;
    s.filter.cbSize = sizeof s.filter;
    s.stickyOk = SystemParametersInfoW(SPI_GETSTICKYKEYS, sizeof s.sticky, &s.sticky, 0);
    // When the player has the feature switched on, its settings are left alone, hotkey included.
    if (s.stickyOk && !(s.sticky.dwFlags & SKF_STICKYKEYSON)) {
        STICKYKEYS off = s.sticky;
        off.dwFlags &= ~(SKF_HOTKEYACTIVE | SKF_CONFIRMHOTKEY);
        SystemParametersInfoW(SPI_SETSTICKYKEYS, sizeof off, &off, 0);
    }
    s.filterOk = SystemParametersInfoW(SPI_GETFILTERKEYS, sizeof s.filter, &s.filter, 0);
    if (s.filterOk && !(s.filter.dwFlags & FKF_FILTERKEYSON)) {
        FILTERKEYS off = s.filter;
        off.dwFlags &= ~(FKF_HOTKEYACTIVE | FKF_CONFIRMHOTKEY);
        SystemParametersInfoW(SPI_SETFILTERKEYS, sizeof off, &off, 0);
    }
}

SystemShortcutsOff::~SystemShortcutsOff() {
    Saved& s = *saved_;
    // Only settings that were read successfully are written back, and they go back exactly as they
    // were saved.
    if (s.stickyOk) SystemParametersInfoW(SPI_SETSTICKYKEYS, sizeof s.sticky, &s.sticky, 0);
    if (s.filterOk) SystemParametersInfoW(SPI_SETFILTERKEYS, sizeof s.filter, &s.filter, 0);
}

#else

struct SystemShortcutsOff::Saved {};
SystemShortcutsOff::SystemShortcutsOff() = default;
SystemShortcutsOff::~SystemShortcutsOff() = default;

#endif

}  // namespace platform
