// game.ini: the player's settings (section nastav), the choices of the last game started
// (section posledhra), the keys and controllers of the two players (section ovladani) and
// online play (section sit). One table per section names every key with its default, its
// range and the control it fills; reading, writing and the tests all go through those tables.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "match/match_options.h"
#include "play/key_bindings.h"

namespace shell {

// The settings as the settings screen's controls hold them.
struct Settings {
    int zvuk = 1;    // check box zvuk: sound effects on
    int zvol = 50;   // scroll bar Bar1: effects volume
    int hudba = 0;   // check box hudba: music on
    int hvol = 50;   // scroll bar Bar2: music volume
    int mraky = 1;   // check box mraky: clouds over the level
    int limit = match::kDefaultTimeLimit;  // text box limit: seconds per match
    std::string soubor;  // tag of label soubor: full path of the music file
};

// The choices of the last game started, as the selection screen shows them.
struct LastGame {
    int kolo = 1;     // aktkolo: 1 icybridge, 2 oldfarm
    int mod = 2;      // 1 sniper, 2 classic, 3 ctf
    int rstrela = 1;  // Check1: guided shots allowed
    int souper = 0;     // the opponent: 0 a person (yellow's keys), 1 the computer
    int obtiznost = 2;  // the computer's level: 1 easy, 2 medium, 3 hard
};

// Online play, set by hand in game.ini.
struct NetSettings {
    int port = 29478;    // UDP; LAN discovery uses the port after it
    int zpozdeni = 2;    // input delay in frames
    int rollback = 8;    // frames simulated on a guess at most
    // The introduction server ("name-or-address[:port]") that gives room codes and relays;
    // empty: no codes, the address and the local network only.
    std::string server;
};
// What a server entry may hold: a host name or IPv4 address and a port, nothing else.
bool plausibleServer(const std::string& s);

// How a hand-edited value outside its range is brought back into it.
enum class OutOfRange {
    CheckBox,  // any non-zero value is on
    Clamp,     // to the nearest end of the range
    Fallback,  // to the given value
};

template <class Record>
struct IntKey {
    const char* key;
    int Record::*field;
    int def;
    int lo, hi;
    OutOfRange rule;
    int fallback;         // for OutOfRange::Fallback
    const char* control;  // what the value fills, for readers of the table
};

// In the order the keys are written; a save writes exactly these, in this order.
std::span<const IntKey<Settings>> settingsKeys();  // without soubor, which is text
std::span<const IntKey<LastGame>> lastGameKeys();
std::span<const IntKey<NetSettings>> netKeys();

inline constexpr const char* kSettingsSection = "nastav";
inline constexpr const char* kLastGameSection = "posledhra";
inline constexpr const char* kMusicKey = "soubor";
// soubor is read into a 500-character buffer, so a longer path comes back cut to 499.
inline constexpr int kMusicPathBuffer = 500;

inline constexpr const char* kControlsSection = "ovladani";
inline constexpr const char* kNetSection = "sit";

// The [ovladani] key of a player's action: "modry_nahoru" ... "zluty_strelba".
std::string controlKeyName(int player, match::Action action);
// The [ovladani] key of a player's controller: "modry_ovladac", "zluty_ovladac".
std::string deviceKeyName(int player);
// A controller choice as written: "auto", "klavesnice", or the GUID, a space and the name.
std::string deviceChoiceText(const play::DeviceChoice& d);
std::optional<play::DeviceChoice> parseDeviceChoice(const std::string& text);

// The configuration file beside the program.
std::string configPath(const std::string& programFolder);

int bringIntoRange(int value, int lo, int hi, OutOfRange rule, int fallback);

// Missing file, section or key: the defaults above. Out-of-range values are brought in.
Settings readSettings(const std::string& path);
LastGame readLastGame(const std::string& path);
NetSettings readNetSettings(const std::string& path);
// Keys by SDL's scancode names. A missing section, an unknown name, an empty value or a
// key given to two actions: those actions get their default keys, and one line on stderr
// says which. A controller choice that cannot be read is "auto".
play::KeyBindings readControls(const std::string& path);

// Each replaces its whole section and leaves the others alone. False when the file could
// not be written (a missing data folder); the game goes on regardless.
bool writeSettings(const std::string& path, const Settings& s);
bool writeLastGame(const std::string& path, const LastGame& g);
bool writeNetSettings(const std::string& path, const NetSettings& n);
bool writeControls(const std::string& path, const play::KeyBindings& b);

}  // namespace shell
