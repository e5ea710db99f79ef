// Kelové: two soldiers, one keyboard. The program starts at the main menu (or, for
// developers, at a match or a replay) and runs the toolkit's event loop until the player
// quits.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/arguments.h"
#include "platform/game_folders.h"
#include "platform/sdl/sdl_services.h"
#include "toolkit/startup.h"
#include "toolkit/toolkit.h"
#include "shell/direct_start.h"
#include "shell/replay_commands.h"
#include "shell/shell.h"

namespace {

// The developers' pacing switches: KELOVE_SPIN_WAIT=1 and KELOVE_FRAME_LOG=file.
play::Pacing pacingFromEnvironment() {
    play::Pacing p;
    const char* spin = std::getenv("KELOVE_SPIN_WAIT");
    p.spinWait = spin && *spin && *spin != '0';
    if (const char* log = std::getenv("KELOVE_FRAME_LOG")) p.frameLogPath = log;
    return p;
}

// The developers' check KELOVE_CHECK_PRESENT=1: every frame sent is compared with a whole
// redraw, and the first difference ends the program with status 3.
void checkPresentsFromEnvironment() {
    const char* check = std::getenv("KELOVE_CHECK_PRESENT");
    if (!check || !*check || *check == '0') return;
    tk::app().checkPresents([](const std::string& what) {
        std::fprintf(stderr, "kelove: present check failed: %s\n", what.c_str());
        std::fflush(stderr);
        std::_Exit(3);
    });
    std::atexit([] {
        std::fprintf(stderr, "kelove: present check: %llu frames as a whole redraw shows them\n",
                     static_cast<unsigned long long>(tk::app().presentsChecked()));
    });
}

}  // namespace

int main(int rawArgc, char** rawArgv) {
    platform::Utf8Arguments args(rawArgc, rawArgv);
    const int argc = args.argc();
    char** argv = args.argv();
    platform::installSdlServices();
    // Developers: --match LEVEL MODE [SECONDS] plays one match without the menus.
    std::string directError, replayError;
    auto direct = shell::parseDirectStart(argc, argv, directError);
    shell::ReplayRequest replays = shell::parseReplayRequest(argc, argv, replayError);
    for (const std::string* e : {&directError, &replayError})
        if (!e->empty()) {
            std::fprintf(stderr, "kelove: %s\n", e->c_str());
            return 2;
        }
    // Beside the program for a portable copy; the share and XDG folders once installed.
    platform::useGameFolders(platform::findGameFolders(tk::programFolder()));
    const platform::GameFolders& folders = platform::gameFolders();
    // Checking replays needs no window, no sound and no folder of the player's.
    if (!replays.verify.empty()) return shell::verifyReplays(replays.verify, folders.dataRoot);
    platform::prepareGameFolders(folders);
    platform::SdlSession sdl(argc, argv);
    if (!sdl.ok()) {
        std::fprintf(stderr, "kelove: %s\n", sdl.error().c_str());
        return 1;
    }
    checkPresentsFromEnvironment();
    std::optional<replay::Replay> recording;
    if (!replays.watch.empty() && !(recording = shell::readReplayToWatch(replays.watch))) return 2;

    // Declared after the platform, so the screens go before what they were drawn on.
    shell::Shell kely(folders.dataRoot, folders.settingsFile);
    kely.replaysFolder = folders.replaysFolder;
    kely.pacing = pacingFromEnvironment();
    if (direct) {
        if (!kely.startMatch(shell::directSetup(*direct, folders.dataRoot))) return 1;
    } else if (recording) {
        if (!kely.startReplay(std::move(*recording))) return 2;
    } else {
        kely.start();
    }
    tk::app().run();
    return 0;
}
