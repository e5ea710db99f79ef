// Kelové: two soldiers, one keyboard. The program starts at the main menu and runs the
// toolkit's event loop until the player quits.
#include <cstdio>
#include <string>

#include "match/direct_start.h"
#include "platform/startup.h"
#include "platform/toolkit.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    std::string error;
    auto direct = match::parseDirectStart(argc, argv, error);
    if (!error.empty()) {
        std::fprintf(stderr, "kelove: %s\n", error.c_str());
        return 2;
    }
    platform::SdlSession platform(argc, argv);
    if (!platform.ok()) {
        std::fprintf(stderr, "kelove: %s\n", platform.error().c_str());
        return 1;
    }
    // A developer's way straight into a match, without the menus.
    if (direct) return match::runDirectStart(*direct, tk::programFolder());

    // The shell goes before the platform it was drawn on.
    shell::Shell kely(tk::programFolder());
    kely.start();
    tk::app().run();
    return 0;
}
