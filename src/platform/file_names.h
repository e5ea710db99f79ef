// File names travel through the game as UTF-8 strings. On Windows std::filesystem and the
// C library read a narrow string in the system's code page, which is not UTF-8, so a
// folder such as "C:\Users\Jiří" would not be found; every path meets the file system
// through these functions instead. Elsewhere they are the plain calls.
#pragma once
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path pathFromUtf8(const std::string& utf8);
std::string utf8FromPath(const std::filesystem::path& path);

// A name from outside (a replay's header, the command line, a level file) may only name a
// file directly inside its folder: not empty, not "." or "..", no separator, no drive, no
// control character.
bool plainFileName(std::string_view name);
// A name another machine sent (an online match's level and picture) is held to more: a
// plain file name that means the same file on every system and no hidden one, so ASCII
// letters, digits, '_', '-' and '.' only, not starting with a dot, at most maxBytes.
bool portableFileName(std::string_view name, std::size_t maxBytes);

// Where the game keeps a level's file and its pictures: programFolder/data/<file>,
// programFolder/gfx/<file> (programFolder empty: relative to the working folder).
std::string levelPath(const std::string& programFolder, const std::string& levelFile);
std::string picturePath(const std::string& programFolder, const std::string& pictureFile);

// fopen with a UTF-8 name; nullptr when the file cannot be opened.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// A new file opened for binary writing, or nullptr when the name is already taken (or the
// file cannot be created): never an existing file reused.
std::FILE* createNewFile(const std::filesystem::path& path);

// Flushes the file's data to the disk, so that a rename after it cannot leave an empty
// file behind a power cut.
bool syncFile(std::FILE* file);

// Puts `from` in the place of `to`, replacing it in one step: anyone reading `to` sees
// the old file or the new one, never a mix. Both must be in the same folder.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

bool isRegularFile(const std::string& utf8);

}  // namespace platform
