// Profile (INI) files read and written with the observable rules of the Windows profile
// functions, which game.ini and the level files rely on. Paths are ordinary file paths.
// Lines may end in LF, CRLF or CR alone. A file saved as UTF-16 with its byte-order mark
// is read as text; a section written into it turns the file into UTF-8 with the UTF-8
// mark, which every editor that wrote UTF-16 reads as well.
#pragma once
#include <string>
#include <string_view>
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

// The same three on a file's bytes held in memory (the file functions above are thin
// shells around them): a missing file reads like an empty text.
int profileIntFromText(std::string_view text, const std::string& section, const std::string& key,
                       int def);
std::string profileStringFromText(std::string_view text, const std::string& section,
                                  const std::string& key, const std::string& def, int bufferSize);
// The text with the section replaced as writePrivateProfileSection would leave the file.
std::string rewriteProfileSection(std::string_view text, const std::string& section,
                                  const std::vector<std::string>& entries);

}  // namespace platform
