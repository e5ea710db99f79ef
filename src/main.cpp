// Kelové: two soldiers, one keyboard. The program starts at the main menu and runs the
// toolkit's event loop until the player quits.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_services.h"
#include "platform/startup.h"
#include "platform/toolkit.h"
#include "shell/direct_start.h"
#include "shell/replay_commands.h"
#include "shell/shell.h"

namespace {

// The developers' pacing switches: KELOVE_SPIN_WAIT=1 and KELOVE_FRAME_LOG=file.
match::Pacing pacingFromEnvironment() {
    match::Pacing p;
    const char* spin = std::getenv("KELOVE_SPIN_WAIT");
    p.spinWait = spin && *spin && *spin != '0';
    if (const char* log = std::getenv("KELOVE_FRAME_LOG")) p.frameLogPath = log;
    return p;
}

}  // namespace

int main(int argc, char** argv) {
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
    // Checking replays needs no window and no sound.
    if (!replays.verify.empty()) return shell::verifyReplays(replays.verify, tk::programFolder());

    platform::SdlSession sdl(argc, argv);
    if (!sdl.ok()) {
        std::fprintf(stderr, "kelove: %s\n", sdl.error().c_str());
        return 1;
    }
    if (direct) return shell::runDirectStart(*direct, tk::programFolder(), pacingFromEnvironment());
    if (!replays.watch.empty()) return shell::watchReplay(replays.watch, tk::programFolder());

    // Declared after the platform, so the screens go before what they were drawn on.
    shell::Shell kely(tk::programFolder());
    kely.pacing = pacingFromEnvironment();
    kely.start();
    tk::app().run();
    return 0;
}
