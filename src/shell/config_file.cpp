#include "shell/config_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "toolkit/keys.h"
#include "platform/profile_file.h"

namespace shell {
namespace {

using R = OutOfRange;

// A limit of 0 or 1000 would end a match at once or overflow the countdown's label, and a
// level index outside 1..2 would pick a picture that does not exist; such values fall
// back to the defaults. A mode other than 1 or 2 has always meant ctf.
const std::array<IntKey<Settings>, 6> kSettingsKeys{{
    {"zvuk", &Settings::zvuk, 1, 0, 1, R::CheckBox, 0, "nastav.zvuk"},
    {"zvol", &Settings::zvol, 50, 0, 100, R::Clamp, 0, "nastav.Bar1"},
    {"hudba", &Settings::hudba, 0, 0, 1, R::CheckBox, 0, "nastav.hudba"},
    {"hvol", &Settings::hvol, 50, 0, 100, R::Clamp, 0, "nastav.Bar2"},
    {"mraky", &Settings::mraky, 1, 0, 1, R::CheckBox, 0, "nastav.mraky"},
    {"limit", &Settings::limit, match::kDefaultTimeLimit, 1, match::kMaxTimeLimit, R::Fallback,
     match::kDefaultTimeLimit, "nastav.limit"},
}};

const std::array<IntKey<LastGame>, 5> kLastGameKeys{{
    {"kolo", &LastGame::kolo, 1, 1, 2, R::Fallback, 1, "Form1.aktkolo"},
    {"mod", &LastGame::mod, 2, 1, 3, R::Fallback, 3, "Form1.Option1..3"},
    {"rstrela", &LastGame::rstrela, 1, 0, 1, R::CheckBox, 0, "Form1.Check1"},
    {"souper", &LastGame::souper, 0, 0, 1, R::Fallback, 0, "Form1.Option4..5"},
    {"obtiznost", &LastGame::obtiznost, 2, 1, 3, R::Fallback, 2, "Form1.Option6..8"},
}};

// A port below 1024 needs the administrator on most systems, and the discovery port is
// the one after the game's. The delay and rollback limits are what the session can hold.
const std::array<IntKey<NetSettings>, 3> kNetKeys{{
    {"port", &NetSettings::port, 29478, 1024, 65534, R::Fallback, 29478, "sit.port"},
    {"zpozdeni", &NetSettings::zpozdeni, 2, 0, 10, R::Clamp, 0, "sit.zpozdeni"},
    {"rollback", &NetSettings::rollback, 8, 1, 15, R::Clamp, 0, "sit.rollback"},
}};

template <class Record, std::size_t N>
void readInts(Record& r, const std::array<IntKey<Record>, N>& keys, const char* section,
              const std::string& path) {
    for (const auto& k : keys) {
        int v = platform::getPrivateProfileInt(section, k.key, k.def, path);
        r.*k.field = bringIntoRange(v, k.lo, k.hi, k.rule, k.fallback);
    }
}

template <class Record, std::size_t N>
std::vector<std::string> intEntries(const Record& r,
                                    const std::array<IntKey<Record>, N>& keys) {
    std::vector<std::string> entries;
    for (const auto& k : keys) {
        // The game writes only values inside the ranges, whatever a control was given.
        int v = bringIntoRange(r.*k.field, k.lo, k.hi, k.rule, k.fallback);
        entries.push_back(std::string(k.key) + "=" + std::to_string(v));
    }
    return entries;
}

std::string trimSpaces(const std::string& s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

bool reportFailedWrite(bool ok, const char* section, const std::string& path) {
    if (!ok) std::fprintf(stderr, "kelove: could not write [%s] to %s\n", section, path.c_str());
    return ok;
}

}  // namespace

std::span<const IntKey<Settings>> settingsKeys() { return kSettingsKeys; }
std::span<const IntKey<LastGame>> lastGameKeys() { return kLastGameKeys; }
std::span<const IntKey<NetSettings>> netKeys() { return kNetKeys; }

std::string configPath(const std::string& programFolder) {
    return programFolder + "/data/game.ini";
}

int bringIntoRange(int value, int lo, int hi, OutOfRange rule, int fallback) {
    if (value >= lo && value <= hi) return value;
    switch (rule) {
        case OutOfRange::CheckBox: return value != 0 ? 1 : 0;
        case OutOfRange::Clamp: return std::clamp(value, lo, hi);
        case OutOfRange::Fallback: return fallback;
    }
    return fallback;
}

Settings readSettings(const std::string& path) {
    Settings s;
    readInts(s, kSettingsKeys, kSettingsSection, path);
    s.soubor = trimSpaces(platform::getPrivateProfileString(kSettingsSection, kMusicKey, "",
                                                            kMusicPathBuffer, path));
    return s;
}

LastGame readLastGame(const std::string& path) {
    LastGame g;
    readInts(g, kLastGameKeys, kLastGameSection, path);
    return g;
}

NetSettings readNetSettings(const std::string& path) {
    NetSettings n;
    readInts(n, kNetKeys, kNetSection, path);
    return n;
}

bool writeNetSettings(const std::string& path, const NetSettings& n) {
    return reportFailedWrite(
        platform::writePrivateProfileSection(kNetSection, intEntries(n, kNetKeys), path),
        kNetSection, path);
}

bool writeSettings(const std::string& path, const Settings& s) {
    auto entries = intEntries(s, kSettingsKeys);
    // A line break in a path would end the entry early and smuggle keys into the file.
    std::string music = s.soubor;
    std::erase_if(music, [](char c) { return c == '\n' || c == '\r'; });
    entries.push_back(std::string(kMusicKey) + "=" + music);
    return reportFailedWrite(platform::writePrivateProfileSection(kSettingsSection, entries, path),
                             kSettingsSection, path);
}

bool writeLastGame(const std::string& path, const LastGame& g) {
    return reportFailedWrite(
        platform::writePrivateProfileSection(kLastGameSection, intEntries(g, kLastGameKeys), path),
        kLastGameSection, path);
}


// ---- [ovladani] ----------------------------------------------------------------------------

namespace {

const char* const kActionKeys[] = {"nahoru", "dolu", "doleva", "doprava", "strelba"};
// A value longer than this is no key name; the controller's name is cut to fit.
constexpr int kControlsBuffer = 256;
const char* const kMissing = "\x7f";  // never a value: a line break cannot be read

// "zvuk ..., zluty_nahoru" for the line on stderr.
std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : ", ") + p;
    return s;
}

}  // namespace

std::string controlKeyName(int player, match::Action action) {
    return std::string(player == 2 ? "zluty_" : "modry_") + kActionKeys[int(action)];
}

std::string deviceKeyName(int player) { return player == 2 ? "zluty_ovladac" : "modry_ovladac"; }

std::string deviceChoiceText(const play::DeviceChoice& d) {
    using K = play::DeviceChoice::Kind;
    switch (d.kind) {
        case K::Auto: return "auto";
        case K::KeyboardOnly: return "klavesnice";
        case K::Controller: break;
    }
    std::string name = d.name;
    std::erase_if(name, [](char c) { return c == '\n' || c == '\r'; });
    return d.guid + " " + name;
}

std::optional<play::DeviceChoice> parseDeviceChoice(const std::string& text) {
    using K = play::DeviceChoice::Kind;
    std::string t = trimSpaces(text);
    if (t == "auto") return play::DeviceChoice{};
    if (t == "klavesnice") return play::DeviceChoice{K::KeyboardOnly, {}, {}};
    std::string guid = t.substr(0, t.find(' '));
    bool hex = guid.size() == 32 && std::all_of(guid.begin(), guid.end(), [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c));
               });
    if (!hex) return std::nullopt;
    std::string name = guid.size() < t.size() ? trimSpaces(t.substr(33)) : std::string{};
    return play::DeviceChoice{K::Controller, guid, name};
}

play::KeyBindings readControls(const std::string& path) {
    play::KeyBindings b;
    std::vector<std::string> missing, unknown, reserved, twice, badDevice;
    struct Read {
        int player;
        match::Action action;
        int scancode;
    };
    std::vector<Read> good;
    std::map<int, int> uses;  // scancode -> actions naming it
    for (int p = 1; p <= 2; ++p)
        for (match::Action a : play::kActions) {
            std::string key = controlKeyName(p, a);
            std::string v = platform::getPrivateProfileString(kControlsSection, key, kMissing,
                                                              kControlsBuffer, path);
            if (v == kMissing) {
                missing.push_back(key);
                continue;
            }
            int sc = platform::scancodeFromName(trimSpaces(v));
            if (sc == 0 || platform::isReservedScancode(sc)) {
                // Alt and GUI have names of their own, so the line says why they are refused.
                (sc == 0 ? unknown : reserved).push_back(key + "=" + v);
                continue;
            }
            good.push_back({p, a, sc});
            ++uses[sc];
        }
    // Defaults first, then every key read: each read one keeps its key, and an action
    // whose default another one took gets what that one held.
    for (const Read& r : good) {
        if (uses[r.scancode] > 1) twice.push_back(controlKeyName(r.player, r.action));
        else b.bind(r.player, r.action, r.scancode);
    }
    for (int p = 1; p <= 2; ++p) {
        std::string v = platform::getPrivateProfileString(kControlsSection, deviceKeyName(p),
                                                          kMissing, kControlsBuffer, path);
        if (v == kMissing) continue;  // auto
        if (auto d = parseDeviceChoice(v)) b.device(p) = *d;
        else badDevice.push_back(deviceKeyName(p) + "=" + v);
    }
    std::vector<std::string> why;
    bool noSection = missing.size() == 2 * play::kActionCount;
    if (noSection) {
        // A first start has no game.ini at all: nothing to say then.
        if (std::filesystem::exists(path)) why.push_back("no keys in [ovladani]");
    } else if (!missing.empty()) {
        why.push_back("missing " + joined(missing));
    }
    if (!unknown.empty()) why.push_back("no such key " + joined(unknown));
    if (!reserved.empty())
        why.push_back("Alt and GUI are never bound (the game takes Alt+Enter, the system "
                      "Alt+Tab, Alt+F4 and the GUI key) " + joined(reserved));
    if (!twice.empty()) why.push_back("one key for " + joined(twice));
    if (!badDevice.empty()) why.push_back("no such controller choice " + joined(badDevice));
    if (!why.empty())
        std::fprintf(stderr, "kelove: %s: %s; default keys for those (controllers: auto)\n",
                     path.c_str(), joined(why).c_str());
    return b;
}

bool writeControls(const std::string& path, const play::KeyBindings& b) {
    std::vector<std::string> entries;
    for (int p = 1; p <= 2; ++p)
        for (match::Action a : play::kActions)
            entries.push_back(controlKeyName(p, a) + "=" + platform::scancodeName(b.key(p, a)));
    for (int p = 1; p <= 2; ++p) entries.push_back(deviceKeyName(p) + "=" + deviceChoiceText(b.device(p)));
    return reportFailedWrite(platform::writePrivateProfileSection(kControlsSection, entries, path),
                             kControlsSection, path);
}

}  // namespace shell
