// Profile (INI) files read and written with the observable rules of the Windows profile
// functions, which game.ini and the level files rely on. Paths are ordinary file paths.
#pragma once
#include <string>
#include <vector>

namespace platform {

// The integer value of `key` in `section`, or `def` when the file, the section or the
// key is missing or the value is empty. Reads the leading valid part of the value.
int getPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& path);

// The text value of `key` in `section`, or `def` when missing. The answer is cut to
// bufferSize - 1 characters, as a caller's buffer of that size would hold.
std::string getPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, int bufferSize,
                                    const std::string& path);

// Replaces every key of `section` with `entries` ("key=value" each), keeping every other
// section and its place; a missing section is added at the end, a missing file created.
// The write is atomic (temporary file beside it, then rename). Returns false, and
// changes nothing, when the folder does not exist or the file cannot be written.
bool writePrivateProfileSection(const std::string& section,
                                const std::vector<std::string>& entries,
                                const std::string& path);

}  // namespace platform
