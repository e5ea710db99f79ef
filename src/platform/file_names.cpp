// UTF-8 file names on every system: see file_names.h.
#include "platform/file_names.h"

#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

namespace fs = std::filesystem;

fs::path pathFromUtf8(const std::string& utf8) {
    // Built from a u8string, so the bytes are read as UTF-8 on every system and not in the Windows
    // code page.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const fs::path& path) {
    // u8string converts the native form, which is wide on Windows, back to UTF-8 bytes.
    const std::u8string u = path.u8string();
    return std::string(u.begin(), u.end());
}

#ifdef _WIN32

std::FILE* openFile(const fs::path& path, const char* mode) {
    std::wstring wmode;
    // Each byte of the mode is widened on its own, which holds for ASCII modes such as "rb".
    for (const char* c = mode; *c; ++c) wmode += wchar_t(static_cast<unsigned char>(*c));
    return _wfopen(path.c_str(), wmode.c_str());
}

std::FILE* createNewFile(const fs::path& path) {
    // The C library of older Windows has no "x" mode; _O_EXCL does the same.
    const int fd = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    // When the descriptor cannot be wrapped in a FILE it is closed here, so a failed call keeps no
    // descriptor open.
    if (!f) _close(fd);
    return f;
}

bool syncFile(std::FILE* file) {
    // fflush moves the C library's buffer to the system first; only after that does _commit send
    // the data to the disk.
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

bool replaceFile(const fs::path& from, const fs::path& to) {
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite the target, and MOVEFILE_WRITE_THROUGH
    // returns only once the move has reached the disk.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

std::FILE* openFile(const fs::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* createNewFile(const fs::path& path) { return std::fopen(path.c_str(), "wbx"); }

bool syncFile(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(fileno(file)) == 0; }

bool replaceFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // The error_code form reports a failure instead of throwing.
    fs::rename(from, to, ec);
    return !ec;
}

#endif

bool isRegularFile(const std::string& utf8) {
    std::error_code ec;
    // A missing or unreadable path gives false through the error code instead of an exception.
    return fs::is_regular_file(pathFromUtf8(utf8), ec);
}

bool plainFileName(std::string_view s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

bool portableFileName(std::string_view s, std::size_t maxBytes) {
    // plainFileName has already turned down an empty name, so front() always has a character to
    // read.
    if (!plainFileName(s) || s.size() > maxBytes || s.front() == '.') return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

namespace {
std::string inFolder(const std::string& programFolder, const char* folder, const std::string& file) {
    // With no program folder the path stays relative, as "data/a.lev" and not "/data/a.lev".
    return (programFolder.empty() ? std::string() : programFolder + "/") + folder + "/" + file;
}
}  // namespace

std::string levelPath(const std::string& programFolder, const std::string& levelFile) {
    return inFolder(programFolder, "data", levelFile);
}

std::string picturePath(const std::string& programFolder, const std::string& pictureFile) {
    return inFolder(programFolder, "gfx", pictureFile);
}

}  // namespace platform
