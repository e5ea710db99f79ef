// Kelové: two soldiers, one keyboard. The program starts at the main menu and runs the
// toolkit's event loop until the player quits.
#include <cstdio>
#include <string>

#include "match/direct_start.h"
#include "platform/arguments.h"
#include "platform/startup.h"
#include "platform/toolkit.h"
#include "shell/shell.h"

int main(int rawArgc, char** rawArgv) {
    platform::Utf8Arguments args(rawArgc, rawArgv);
    const int argc = args.argc();
    char** argv = args.argv();
    // Developers: --match LEVEL MODE [SECONDS] plays one match without the menus.
    std::string directError;
    auto direct = match::parseDirectStart(argc, argv, directError);
    if (!directError.empty()) {
        std::fprintf(stderr, "kelove: %s\n", directError.c_str());
        return 2;
    }
    platform::SdlSession sdl(argc, argv);
    if (!sdl.ok()) {
        std::fprintf(stderr, "kelove: %s\n", sdl.error().c_str());
        return 1;
    }
    if (direct) return match::runDirectStart(*direct, tk::programFolder());

    // Declared after the platform, so the screens go before what they were drawn on.
    shell::Shell kely(tk::programFolder());
    kely.start();
    tk::app().run();
    return 0;
}
