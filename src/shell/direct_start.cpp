/*
 * Runs a match straight from the command line. parseDirectStart turns the arguments into a
 * DirectStart, and directSetup maps its level, mode, seconds and computer texts onto a MatchSetup.
 * runDirectStart builds the results and game screens, the match flow and the input router as
 * function statics, because they must outlive the call while the application loop runs. It then
 * starts the match and the application loop.
 */
#include "shell/direct_start.h"

#include "platform/file_names.h"

#include <cstdio>
#include <cstring>

#include "play/game_screen.h"
#include "toolkit/display.h"
#include "platform/sound.h"
#include "shell/config_file.h"
#include "shell/settings_screen.h"
#include "shell/results_screen.h"
#include "shell/match_flow.h"
#include "shell/screens.h"
#include "shell/shell.h"

namespace shell {

// Guided shots and clouds as a new player's settings have them; a limit that is not a whole
// number 1..999 is the default one.
play::MatchSetup directSetup(const DirectStart& request, const std::string& programFolder) {
    play::MatchSetup s;
    s.levelPath = platform::levelPath(programFolder, request.level + ".kel");
    // Only "sniper" (1) and "ctf" (3) are named; any other mode is 2, classic.
    const int mode = request.mode == "sniper" ? 1 : request.mode == "ctf" ? 3 : 2;
    const std::optional<int> limit = parseLimit(request.seconds);
    s.options = play::optionsForMode(mode, true, true, limit.value_or(match::kDefaultTimeLimit));
    if (!request.computer.empty())
        s.computer = play::computerLevel(
            true, request.computer == "easy" ? 1 : request.computer == "hard" ? 3 : 2);
    // Both sides get the same level, medium when no --computer was given.
    if (request.computerVsComputer) s.computerBlue = s.computer = s.computer.value_or(ai::Difficulty::Medium);
    return s;
}

std::optional<DirectStart> parseDirectStart(int argc, char** argv, std::string& error) {
    error.clear();
    for (int i = 1; i < argc; ++i) {
        // Only the first --match is used; the loop returns at its end.
        if (std::strcmp(argv[i], "--match") != 0) continue;
        if (i + 2 >= argc) {
            error = "--match needs LEVEL and MODE (sniper, classic or ctf)";
            return std::nullopt;
        }
        DirectStart d;
        d.level = argv[i + 1];
        d.mode = argv[i + 2];
        // Seconds are taken only when the next argument does not start with '-', so "--match
        // icybridge ctf --computer hard" keeps the default.
        if (i + 3 < argc && argv[i + 3][0] != '-') d.seconds = argv[i + 3];
        if (!platform::plainFileName(d.level)) error = "--match: not a level name: " + d.level;
        else if (d.mode != "sniper" && d.mode != "classic" && d.mode != "ctf")
            error = "--match: MODE must be sniper, classic or ctf, not " + d.mode;
        // Both computer options are searched over the whole command line, before or after --match,
        // and the search stops at the first error.
        for (int j = 1; j < argc && error.empty(); ++j) {
            if (std::strcmp(argv[j], "--computer-vs-computer") == 0) d.computerVsComputer = true;
            if (std::strcmp(argv[j], "--computer") != 0) continue;
            // A trailing "--computer" with no level gives an empty text, which fails the check
            // below.
            d.computer = j + 1 < argc ? argv[j + 1] : "";
            if (d.computer != "easy" && d.computer != "medium" && d.computer != "hard")
                error = "--computer: LEVEL must be easy, medium or hard";
        }
        if (!error.empty()) return std::nullopt;
        return d;
    }
    // No --match: nothing, and error stays empty, which tells the caller this apart from a
    // malformed request.
    return std::nullopt;
}

int runDirectStart(const DirectStart& request, const std::string& programFolder,
                   const std::string& replaysFolder, const play::Pacing& pacing) {
    // The channels are prepared as the main menu does at start-up.
    platform::prepareChannels();

    static ResultsScreen results;
    static play::GameScreen game;
    // The lambdas need no captures because they return function statics.
    screens().results = []() -> ResultsScreen& { return results; };
    screens().game = []() -> play::GameScreen& { return game; };
    static MatchFlow flow(results, game, replaysFolder);

    game.programFolder = programFolder;
    game.pacing = pacing;
    // The players' own keys and controllers, as in a match started from the menu.
    static play::KeyBindings keys = readControls(configPath(programFolder));
    static play::InputRouter router(keys);
    game.useInput(router);
    tk::app().onDeviceChange = trackControllers(router);
    // A match that cannot start gives exit code 1 before the loop is entered.
    if (!game.restart(directSetup(request, programFolder))) return 1;
    tk::app().run();
    return 0;
}

}  // namespace shell
