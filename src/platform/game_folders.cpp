#include "platform/game_folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_names.h"

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Where the installed levels, pictures and sounds lie, seen from the installed program's
// folder. The build sets it from the install folders, so a prefix moved as a whole still
// finds its data.
#ifndef KELOVE_DATA_FROM_PROGRAM
#define KELOVE_DATA_FROM_PROGRAM "../share/kelove"
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {

GameFolders& current() {
    static GameFolders folders;
    return folders;
}

bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// $XDG_..._HOME when it is an absolute path, else home + fallback; empty without either.
std::string xdgBase(const std::string& value, const std::string& home, const char* fallback) {
    if (absolute(value)) return value;
    if (absolute(home)) return home + fallback;
    return {};
}

std::string under(const std::string& base, const char* rest) {
    return base.empty() ? std::string() : base + rest;
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

#ifndef _WIN32
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool writable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

std::string accountHome() {
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}
#endif

}  // namespace

GameFolders chooseGameFolders(const FolderFacts& facts) {
    GameFolders f;
    const bool portable = facts.dataBesideProgram && facts.programFolderWritable;
    if (facts.dataBesideProgram || facts.installedDataFolder.empty())
        f.dataRoot = facts.programFolder;
    else
        f.dataRoot = facts.installedDataFolder;

    if (portable) {
        f.settingsFile = facts.programFolder + "/data/game.ini";
        f.replaysFolder = facts.programFolder + "/replays";
        f.logFolder = facts.programFolder;
        return f;
    }
    f.installed = true;
    f.settingsFile = under(xdgBase(facts.xdgConfigHome, facts.home, "/.config"), "/kelove/game.ini");
    const std::string data = xdgBase(facts.xdgDataHome, facts.home, "/.local/share");
    f.replaysFolder = under(data, "/kelove/replays");
    f.logFolder = under(xdgBase(facts.xdgStateHome, facts.home, "/.local/state"), "/kelove");
    return f;
}

FolderFacts gatherFolderFacts(const std::string& programFolder) {
    FolderFacts facts;
    facts.programFolder = programFolder;
    // UTF-8 names: on Windows a narrow path would be read in the system code page, and a
    // folder such as "Hry Jiří" would not be found.
    const fs::path program = pathFromUtf8(programFolder);
    facts.dataBesideProgram = isFolder(program / "data");
    const fs::path installed = (program / KELOVE_DATA_FROM_PROGRAM).lexically_normal();
    if (isFolder(installed / "data")) facts.installedDataFolder = utf8FromPath(installed);
#ifdef _WIN32
    // The Windows build is a zip unpacked wherever the player likes: always portable.
    facts.programFolderWritable = true;
#else
    facts.programFolderWritable = writable(program) && writable(program / "data");
    facts.home = environment("HOME");
    if (facts.home.empty()) facts.home = accountHome();
    facts.xdgConfigHome = environment("XDG_CONFIG_HOME");
    facts.xdgDataHome = environment("XDG_DATA_HOME");
    facts.xdgStateHome = environment("XDG_STATE_HOME");
#endif
    return facts;
}

GameFolders findGameFolders(const std::string& programFolder) {
    return chooseGameFolders(gatherFolderFacts(programFolder));
}

void useGameFolders(GameFolders folders) { current() = std::move(folders); }

const GameFolders& gameFolders() { return current(); }

bool makePrivateFolders(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = "no folder given";
        return false;
    }
#ifdef _WIN32
    std::error_code ec;
    fs::create_directories(pathFromUtf8(folder), ec);
    if (ec) error = ec.message();
    return isFolder(pathFromUtf8(folder));
#else
    // Each missing step is made with 0700 (less the umask), so a new ~/.config or
    // ~/.local/share is no more open than the player's own files.
    fs::path step;
    for (const fs::path& part : fs::path(folder)) {
        step /= part;
        if (isFolder(step)) continue;
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            error = step.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!isFolder(step)) {
        error = step.string() + ": not a folder";
        return false;
    }
    return true;
#endif
}

void prepareGameFolders(const GameFolders& folders) {
    if (!folders.installed) return;
    if (folders.settingsFile.empty()) {
        std::fprintf(stderr, "kelove: no home folder; settings will not be saved\n");
        return;
    }
    std::string error;
    if (!makePrivateFolders(utf8FromPath(pathFromUtf8(folders.settingsFile).parent_path()), error))
        std::fprintf(stderr, "kelove: cannot make the settings folder: %s\n", error.c_str());
}

}  // namespace platform
