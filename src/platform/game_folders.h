// Where the game finds its levels, pictures and sounds, and where it keeps the player's own
// files. A portable copy (the build folder, an unpacked zip: data/ beside a program folder
// the player may write) keeps everything beside the program. An installed game reads
// data/, gfx/ and SFX/ from the installed share folder and keeps each player's files in
// that player's XDG folders, so that no two players share one game.ini.
#pragma once
#include <string>

namespace platform {

struct GameFolders {
    std::string dataRoot;       // holds data/ (levels), gfx/ and SFX/; never written
    std::string settingsFile;   // game.ini; empty when there is no home folder to keep it in
    std::string replaysFolder;  // empty likewise
    std::string logFolder;      // empty likewise
    bool installed = false;     // the player's files live in the XDG folders
};

// Everything the choice depends on, gathered from the system by findGameFolders and made
// up by the tests. Environment values are as found: empty when unset.
struct FolderFacts {
    std::string programFolder;
    bool dataBesideProgram = false;   // programFolder/data is a folder
    bool programFolderWritable = false;  // the program's folder and its data/ both are
    std::string installedDataFolder;  // the share folder relative to the program, when it
                                      // holds data/; empty otherwise
    std::string home;                 // $HOME, or the account's home when that is unset
    std::string xdgConfigHome;
    std::string xdgDataHome;
    std::string xdgStateHome;
};

// The rules, on given facts. XDG values that are not absolute paths are ignored, as the
// XDG base directory rules ask, and the usual folders under home are used instead.
GameFolders chooseGameFolders(const FolderFacts& facts);

// The facts about this system for the program in programFolder.
FolderFacts gatherFolderFacts(const std::string& programFolder);

// chooseGameFolders(gatherFolderFacts(programFolder)).
GameFolders findGameFolders(const std::string& programFolder);

// The folders of this run: the program chooses them once at start-up, before anything
// is read; tests set their own. Until then every path is empty (nothing is written).
void useGameFolders(GameFolders folders);
const GameFolders& gameFolders();
// Where this run's replays go; empty when there is nowhere to keep them.
inline const std::string& replaysFolder() { return gameFolders().replaysFolder; }

// Creates the folder and any missing parents, each new one readable by its owner only
// (0700). False, with the reason in `error`, when it does not exist afterwards.
bool makePrivateFolders(const std::string& folder, std::string& error);

// An installed game's settings folder must exist before game.ini can be saved into it.
// Reports a failure on stderr; the game goes on and saves nothing.
void prepareGameFolders(const GameFolders& folders);

}  // namespace platform
