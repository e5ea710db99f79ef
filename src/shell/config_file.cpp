#include "shell/config_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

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
    {"limit", &Settings::limit, 160, 1, 999, R::Fallback, 160, "nastav.limit"},
}};

const std::array<IntKey<LastGame>, 3> kLastGameKeys{{
    {"kolo", &LastGame::kolo, 1, 1, 2, R::Fallback, 1, "Form1.aktkolo"},
    {"mod", &LastGame::mod, 2, 1, 3, R::Fallback, 3, "Form1.Option1..3"},
    {"rstrela", &LastGame::rstrela, 1, 0, 1, R::CheckBox, 0, "Form1.Check1"},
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

}  // namespace shell
