// Profile (INI) files read and written the way the Windows profile functions do it, so
// that game.ini and the level files written for the original read the same here.
// Files are streamed line by line with a cap on what is held of each line, so a file of
// any size or content costs bounded memory.
#include "platform/profile_file.h"

#include "platform/file_names.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// What is kept of one line. Longer lines are still read (and copied whole when a section is
// rewritten), but only this much of them is looked at; the profile functions themselves
// read no value longer than 65535 characters.
constexpr std::size_t kLineCap = 65536;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openForReading(const fs::path& path) { return File(openFile(path, "rb")); }

// One line as read: the first kLineCap bytes, its line end included when it fits.
struct RawLine {
    std::string head;
    bool cut = false;  // more bytes of this line follow in the file
};

class LineReader {
public:
    explicit LineReader(std::FILE* f) : f_(f) {}

    // The next line, or false at the end of the file. A cut line must be finished with
    // skipRest() or copyRest() before the next call.
    bool next(RawLine& line) {
        line.head.clear();
        line.cut = false;
        int c;
        while ((c = std::getc(f_)) != EOF) {
            line.head.push_back(char(c));
            if (c == '\n') return true;
            if (line.head.size() >= kLineCap) {
                line.cut = true;
                return true;
            }
        }
        return !line.head.empty();
    }
    void skipRest() {
        int c;
        while ((c = std::getc(f_)) != EOF && c != '\n') {}
    }
    // Copies the rest of a cut line; true when it ended with a line break.
    bool copyRest(std::FILE* out) {
        int c;
        while ((c = std::getc(f_)) != EOF) {
            std::putc(c, out);
            if (c == '\n') return true;
        }
        return false;
    }

private:
    std::FILE* f_;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\r' || c == '\n'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The names a caller passes lose their surrounding spaces (only spaces, as the profile
// functions do it).
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// The section a line opens, if it is a section line: blanks before '[' are allowed, the
// name ends at the first ']' (or the end of the line) and loses its surrounding blanks.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    return trimBlanks(line.substr(0, line.find(']')));
}

// A key line's key and value, or nothing for a comment or a line without '='.
struct Entry {
    std::string_view key, value;
};
std::optional<Entry> keyLine(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() == ';') return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Entry{trimBlanks(line.substr(0, eq)), trimBlanks(line.substr(eq + 1))};
}

// A value in matching single or double quotes loses the outermost pair.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The raw value of a key in the first section of that name, or nothing when the file, the
// section or the key is missing.
std::optional<std::string> lookUp(const std::string& section, const std::string& key,
                                  const std::string& path) {
    const std::string_view wantSection = trimSpaces(section);
    const std::string_view wantKey = trimSpaces(key);
    if (!wantKey.empty() && wantKey.front() == ';') return std::nullopt;
    // Only a plain file is read: a device or a pipe could feed lines for ever.
    const fs::path file = pathFromUtf8(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    File f = openForReading(file);
    if (!f) return std::nullopt;
    LineReader reader(f.get());
    RawLine line;
    bool first = true, inSection = false;
    while (reader.next(line)) {
        if (line.cut) reader.skipRest();
        std::string_view text = line.head;
        // A byte-order mark from an editor would otherwise hide the first section.
        if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        first = false;
        if (auto name = sectionName(text)) {
            // Only the first section of a name counts; a later copy is never read.
            if (inSection) return std::nullopt;
            inSection = sameName(*name, wantSection);
            continue;
        }
        if (!inSection) continue;
        if (auto e = keyLine(text); e && sameName(e->key, wantKey))
            return std::string(unquote(e->value));
    }
    return std::nullopt;
}

std::string fitBuffer(std::string s, int bufferSize) {
    // The caller's buffer holds C strings: the answer ends at a zero byte as well.
    if (const auto zero = s.find('\0'); zero != std::string::npos) s.resize(zero);
    if (bufferSize <= 0) return {};
    if (s.size() > std::size_t(bufferSize - 1)) s.resize(std::size_t(bufferSize - 1));
    return s;
}

// The leading valid part of an integer: an optional sign, then decimal digits or, after
// a lowercase "0x", hexadecimal ones. Nothing valid reads as 0; too large saturates.
int leadingInteger(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == '0' && s[1] == 'x') {
        base = 16;
        s.remove_prefix(2);
    }
    std::int64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        v = std::min<std::int64_t>(v * base + d, std::int64_t(INT_MAX) + 1);
    }
    if (negative) v = -v;
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

int getPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& path) {
    const auto value = lookUp(section, key, path);
    if (!value || value->empty()) return def;
    return leadingInteger(*value);
}

std::string getPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, int bufferSize,
                                    const std::string& path) {
    if (auto value = lookUp(section, key, path)) return fitBuffer(std::move(*value), bufferSize);
    std::string_view d = def;
    while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
    return fitBuffer(std::string(d), bufferSize);
}

namespace {

// Writing: the file is copied line by line into a temporary file beside it, with the
// section's old lines left out and the new ones put in their place.
class SectionRewriter {
public:
    SectionRewriter(std::FILE* out, std::string_view section, const std::vector<std::string>& entries,
                    std::string eol)
        : out_(out), section_(section), entries_(entries), eol_(std::move(eol)) {}

    // Copies `in` (none for a new file) with the section replaced or added at the end.
    void copyFrom(std::FILE* in) {
        if (in) copyLines(in);
        flushHeldBlanks();
        if (!replaced_) {
            endLine();
            put("[" + std::string(section_) + "]" + eol_);
            putEntries();
        }
    }

private:
    void copyLines(std::FILE* in) {
        LineReader reader(in);
        RawLine line;
        bool first = true;
        while (reader.next(line)) {
            std::string_view text = line.head;
            if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
            first = false;
            handle(text, line, reader);
        }
    }
    void handle(std::string_view text, const RawLine& line, LineReader& reader) {
        const auto name = sectionName(text);
        if (name) {
            if (inTarget_) flushHeldBlanks();
            inTarget_ = false;
        }
        if (inTarget_) {
            // The old lines of the section go; blank lines are held back so that the gap
            // before the next section stays, but not the gaps between the old keys.
            if (line.cut) reader.skipRest();
            if (trimBlanks(text).empty()) heldBlanks_.push_back(line.head);
            else heldBlanks_.clear();
            return;
        }
        put(line.head);
        if (line.cut) lastEndedLine_ = reader.copyRest(out_);
        // The name is judged on the same part of the line that a read looks at.
        if (name && !replaced_ && sameName(*name, section_)) {
            endLine();
            putEntries();
            inTarget_ = replaced_ = true;
        }
    }
    void flushHeldBlanks() {
        for (const std::string& b : heldBlanks_) put(b);
        heldBlanks_.clear();
    }
    void putEntries() {
        for (const std::string& e : entries_) {
            // One entry is one line: a line break or zero byte inside it could otherwise
            // start a section of its own. An empty entry would end the list in the
            // zero-separated form, so it is left out.
            const std::string_view line = std::string_view(e).substr(0, e.find_first_of(std::string_view("\r\n\0", 3)));
            if (!line.empty()) put(std::string(line) + eol_);
        }
    }
    void endLine() {
        if (!lastEndedLine_) put(eol_);
        lastEndedLine_ = true;
    }
    void put(std::string_view s) {
        std::fwrite(s.data(), 1, s.size(), out_);
        if (!s.empty()) lastEndedLine_ = s.back() == '\n';
    }

    std::FILE* out_;
    std::string_view section_;
    const std::vector<std::string>& entries_;
    std::string eol_;
    std::vector<std::string> heldBlanks_;
    bool inTarget_ = false, replaced_ = false, lastEndedLine_ = true;
};

// The line end the file already uses: that of its first line, or CRLF for a new file.
std::string lineEndOf(std::FILE* f) {
    if (!f) return "\r\n";
    char prev = 0;
    int c;
    std::string eol = "\r\n";
    while ((c = std::getc(f)) != EOF) {
        if (c == '\n') {
            eol = prev == '\r' ? "\r\n" : "\n";
            break;
        }
        prev = char(c);
    }
    std::rewind(f);
    return eol;
}

// A new file beside `target` that nothing else holds, or nothing.
File createTemporary(const fs::path& target, fs::path& tmpPath) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 16; ++attempt) {
        tmpPath = target;
        tmpPath += ".tmp" + std::to_string(std::uint64_t(stamp) % 1000000007u) + "-" +
                   std::to_string(counter++);
        // "x": fail rather than reuse a file that is already there.
        if (File f{createNewFile(tmpPath)}) return f;
    }
    return nullptr;
}

bool finish(File f) {
    const bool ok = syncFile(f.get()) && !std::ferror(f.get());
    return std::fclose(f.release()) == 0 && ok;
}

}  // namespace

bool writePrivateProfileSection(const std::string& section,
                                const std::vector<std::string>& entries,
                                const std::string& path) {
    std::error_code ec;
    const fs::path target = pathFromUtf8(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return false;
    const fs::file_status was = fs::status(target, ec);
    const bool existed = fs::exists(was);
    if (existed && !fs::is_regular_file(was)) return false;

    // The section name is written on one line of its own, like the entries.
    std::string name(trimSpaces(section));
    name.resize(std::min(name.find_first_of(std::string_view("\r\n\0", 3)), name.size()));

    // A file that is there but cannot be read is left alone rather than replaced by a
    // file that holds only this section.
    File in = existed ? openForReading(target) : nullptr;
    if (existed && !in) return false;
    fs::path tmpPath;
    File tmp = createTemporary(target, tmpPath);
    if (!tmp) return false;
    SectionRewriter rewriter(tmp.get(), name, entries, lineEndOf(in.get()));
    rewriter.copyFrom(in.get());
    const bool readOk = !in || !std::ferror(in.get());
    in.reset();
    if (!finish(std::move(tmp)) || !readOk) {
        fs::remove(tmpPath, ec);
        return false;
    }
    // The new file keeps the permissions the player gave the old one.
    if (existed) fs::permissions(tmpPath, was.permissions(), ec);
    // The file is at every moment either the old one or the new one, never half written.
    if (!replaceFile(tmpPath, target)) {
        fs::remove(tmpPath, ec);
        return false;
    }
    return true;
}

}  // namespace platform
