// What the music file chooser shows of a folder: its sub-folders and the files of the
// kinds asked for, sorted for a person, with UTF-8 names on every system. A folder that
// cannot be read gives its reason instead of a list, never an exception.
#pragma once
#include <string>
#include <vector>

namespace shell {

struct FolderEntry {
    std::string name;  // UTF-8, without the folder
    bool folder = false;
};

struct FolderListing {
    std::string folder;  // the folder listed, absolute
    std::vector<FolderEntry> entries;  // folders first, then files, each by name
    std::string error;   // empty when the folder could be read
};

// Lists `folder` (UTF-8): sub-folders and the files whose extension (any case) is one of
// `extensions` (lower-case, without the dot). Hidden entries (a leading dot) are left out;
// names compare without regard to case, and Czech letters sort beside their plain ones.
FolderListing listFolder(const std::string& folder, const std::vector<std::string>& extensions);

// The folder above, or empty at the top of the file system.
std::string parentFolder(const std::string& folder);
// The folder and a name in it.
std::string childPath(const std::string& folder, const std::string& name);
// Where the chooser starts: the folder of `file` when it exists, else the player's home
// folder, else the current folder.
std::string startFolder(const std::string& file);

}  // namespace shell
