// Profile (INI) files read and written the way the Windows profile functions do it, so
// that game.ini and the level files written for the original read the same here.
// Files are streamed line by line with a cap on what is held of each line, so a file of
// any size or content costs bounded memory; the same reader and writer run on a text
// held in memory.
#include "platform/profile_file.h"

#include "platform/atomic_file.h"
#include "platform/file_names.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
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

// Where the bytes of a profile come from: a file, streamed, or a text held in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to n bytes into buf; 0 only at the end.
    virtual std::size_t read(char* buf, std::size_t n) = 0;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(std::FILE* f) : f_(f) {}
    std::size_t read(char* buf, std::size_t n) override { return std::fread(buf, 1, n, f_); }

private:
    std::FILE* f_;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t read(char* buf, std::size_t n) override {
        n = std::min(n, bytes_.size());
        std::memcpy(buf, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
};

// The text of a profile as UTF-8. A file that an editor saved as UTF-16 (it starts with
// the byte-order mark FF FE, or FE FF for big-endian) is decoded on the way, its mark
// becoming the UTF-8 one, which the reader skips and a rewrite keeps. Any other file
// passes byte for byte.
class TextSource : public ByteSource {
public:
    explicit TextSource(ByteSource& raw) : raw_(raw) {
        char mark[2];
        std::size_t got = raw_.read(mark, 2);
        if (got == 1) got += raw_.read(mark + 1, 1);
        const auto a = got > 0 ? static_cast<unsigned char>(mark[0]) : 0u;
        const auto b = got > 1 ? static_cast<unsigned char>(mark[1]) : 0u;
        if (got == 2 && a == 0xFF && b == 0xFE) order_ = Order::Little;
        else if (got == 2 && a == 0xFE && b == 0xFF) order_ = Order::Big;
        if (order_ != Order::Bytes) append(0xFEFF);
        else pending_.assign(mark, got);
    }
    std::size_t read(char* buf, std::size_t n) override {
        std::size_t done = takePending(buf, n);
        if (order_ == Order::Bytes) return done + (done < n ? raw_.read(buf + done, n - done) : 0);
        while (done < n) {
            const long unit = held_ >= 0 ? std::exchange(held_, -1) : readUnit();
            if (unit < 0) break;
            append(codePoint(unit));
            done += takePending(buf + done, n - done);
        }
        return done;
    }

private:
    enum class Order { Bytes, Little, Big };
    static constexpr long kReplacement = 0xFFFD;

    std::size_t takePending(char* buf, std::size_t n) {
        const std::size_t k = std::min(n, pending_.size() - next_);
        std::memcpy(buf, pending_.data() + next_, k);
        next_ += k;
        if (next_ == pending_.size()) pending_.clear(), next_ = 0;
        return k;
    }
    // One 16-bit unit; an odd last byte reads as a character that could not be decoded.
    long readUnit() {
        unsigned char u[2];
        const std::size_t got = raw_.read(reinterpret_cast<char*>(u), 2);
        if (got == 0) return -1;
        if (got == 1 && raw_.read(reinterpret_cast<char*>(u + 1), 1) == 0) return kReplacement;
        return order_ == Order::Little ? (long(u[1]) << 8 | u[0]) : (long(u[0]) << 8 | u[1]);
    }
    // A surrogate pair makes one character; a half without its partner is replaced.
    long codePoint(long unit) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) return kReplacement;
        if (unit < 0xD800 || unit > 0xDBFF) return unit;
        const long low = readUnit();
        if (low >= 0xDC00 && low <= 0xDFFF) return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        held_ = low;  // not a partner: read again as a character of its own
        return kReplacement;
    }
    void append(long cp) {
        auto put = [&](long byte) { pending_.push_back(static_cast<char>(byte)); };
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | cp >> 6);
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            put(0xE0 | cp >> 12);
            put(0x80 | (cp >> 6 & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | cp >> 18);
            put(0x80 | (cp >> 12 & 0x3F));
            put(0x80 | (cp >> 6 & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }

    ByteSource& raw_;
    Order order_ = Order::Bytes;
    std::string pending_;
    std::size_t next_ = 0;
    long held_ = -1;
};

// Where the rewritten bytes go: the temporary file, or a text in memory.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

class FileSink : public ByteSink {
public:
    explicit FileSink(std::FILE* f) : f_(f) {}
    void write(std::string_view bytes) override { std::fwrite(bytes.data(), 1, bytes.size(), f_); }

private:
    std::FILE* f_;
};

class StringSink : public ByteSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// One line as read: the first kLineCap bytes, its line end included when it fits.
struct RawLine {
    std::string head;
    bool cut = false;  // more bytes of this line follow in the file
};

// Lines end at LF, at CRLF, or at a CR alone (as files from old Mac editors do). The
// bytes are taken a block at a time and searched with memchr.
class LineReader {
public:
    explicit LineReader(ByteSource& in) : in_(in) {}

    // The next line, or false at the end of the file. A cut line must be finished with
    // skipRest() or copyRest() before the next call.
    bool next(RawLine& line) {
        line.head.clear();
        line.cut = false;
        while (true) {
            if (line.head.size() >= kLineCap) {
                line.cut = true;
                return true;
            }
            std::size_t taken = 0;
            const bool ended = take(kLineCap - line.head.size(), taken, line.head);
            if (!ended && taken == 0 && !more()) return !line.head.empty();
            if (ended) return true;
        }
    }
    // Reads past the rest of a cut line; its line end, or nothing at the end of the file.
    std::string skipRest() {
        std::string end;
        while (more()) {
            std::size_t taken = 0;
            end.clear();
            if (take(std::string::npos, taken, end)) return end;
        }
        return end;
    }
    // Copies the rest of a cut line; true when it ended with a line break.
    bool copyRest(ByteSink& out) {
        std::string chunk;
        while (more()) {
            chunk.clear();
            std::size_t taken = 0;
            const bool ended = take(std::string::npos, taken, chunk);
            out.write(chunk);
            if (ended) return true;
        }
        return false;
    }

private:
    // Whether a byte is waiting in the block, reading the next block when it is used up.
    bool more() {
        if (pos_ < size_) return true;
        size_ = in_.read(buf_, sizeof buf_);
        pos_ = 0;
        return size_ > 0;
    }
    // Appends to `to` up to `limit` bytes of the current line from the block, its line end
    // included; true when the line ended. `taken` counts the bytes taken.
    bool take(std::size_t limit, std::size_t& taken, std::string& to) {
        if (!more()) return false;
        const char* from = buf_ + pos_;
        const std::size_t avail = std::min(size_ - pos_, limit);
        const void* lf = std::memchr(from, '\n', avail);
        const void* cr = std::memchr(from, '\r', avail);
        const char* stop = static_cast<const char*>(lf && (!cr || lf < cr) ? lf : cr);
        const std::size_t n = stop ? std::size_t(stop - from) + 1 : avail;
        to.append(from, n);
        taken = n;
        pos_ += n;
        if (!stop) return false;
        // A CR followed by a LF is one line end; the LF may start the next block.
        if (*stop == '\r' && more() && buf_[pos_] == '\n') {
            to.push_back('\n');
            ++pos_;
        }
        return true;
    }

    ByteSource& in_;
    char buf_[512];  // the file itself is buffered by stdio; this is only the search window
    std::size_t pos_ = 0, size_ = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\r' || c == '\n'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The names a caller passes lose their surrounding spaces and tabs.
std::string_view trimSpaces(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// The section a line opens, if it is a section line: blanks before '[' are allowed, the
// name is what lies between the '[' and the last ']' ("[a]b]" opens "a]b"), without its
// surrounding blanks. A '[' with no ']' after it opens nothing.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const auto close = line.rfind(']');
    if (close == 0 || close == std::string_view::npos) return std::nullopt;
    return trimBlanks(line.substr(1, close - 1));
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

// The raw value of a key in the first section of that name, or nothing when the section
// or the key is missing.
std::optional<std::string> lookUpIn(ByteSource& raw, std::string_view section, std::string_view key) {
    const std::string_view wantSection = trimSpaces(section);
    const std::string_view wantKey = trimSpaces(key);
    if (!wantKey.empty() && wantKey.front() == ';') return std::nullopt;
    TextSource text(raw);
    LineReader reader(text);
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

// The same for a file; nothing when it is missing or not a plain file.
std::optional<std::string> lookUp(const std::string& section, const std::string& key,
                                  const std::string& path) {
    // Only a plain file is read: a device or a pipe could feed lines for ever.
    const fs::path file = pathFromUtf8(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    File f = openForReading(file);
    if (!f) return std::nullopt;
    FileSource source(f.get());
    return lookUpIn(source, section, key);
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

namespace {

int intAnswer(const std::optional<std::string>& value, int def) {
    if (!value || value->empty()) return def;
    return leadingInteger(*value);
}

std::string stringAnswer(std::optional<std::string> value, const std::string& def, int bufferSize) {
    if (value) return fitBuffer(std::move(*value), bufferSize);
    std::string_view d = def;
    while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
    return fitBuffer(std::string(d), bufferSize);
}

}  // namespace

int getPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& path) {
    return intAnswer(lookUp(section, key, path), def);
}

std::string getPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, int bufferSize,
                                    const std::string& path) {
    return stringAnswer(lookUp(section, key, path), def, bufferSize);
}

int profileIntFromText(std::string_view text, const std::string& section, const std::string& key,
                       int def) {
    MemorySource source(text);
    return intAnswer(lookUpIn(source, section, key), def);
}

std::string profileStringFromText(std::string_view text, const std::string& section,
                                  const std::string& key, const std::string& def, int bufferSize) {
    MemorySource source(text);
    return stringAnswer(lookUpIn(source, section, key), def, bufferSize);
}

namespace {

// Writing: the file is copied line by line into a temporary file beside it, with the
// section's old lines left out and the new ones put in their place.
class SectionRewriter {
public:
    SectionRewriter(ByteSink& out, std::string_view section, const std::vector<std::string>& entries,
                    std::string eol)
        : out_(out), section_(section), entries_(entries), eol_(std::move(eol)) {}

    // Copies `in` (none for a new file) with the section replaced or added at the end.
    void copyFrom(ByteSource* in) {
        if (in) copyLines(*in);
        flushHeldBlanks();
        if (!replaced_) {
            endLine();
            put("[" + std::string(section_) + "]" + eol_);
            putEntries();
        }
    }

private:
    void copyLines(ByteSource& in) {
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
        out_.write(s);
        if (!s.empty()) lastEndedLine_ = s.back() == '\n' || s.back() == '\r';
    }

    ByteSink& out_;
    std::string_view section_;
    const std::vector<std::string>& entries_;
    std::string eol_;
    std::vector<std::string> heldBlanks_;
    bool inTarget_ = false, replaced_ = false, lastEndedLine_ = true;
};

// The line end a line was read with ("\r\n", "\n" or "\r"), or nothing.
std::string lineEndOf(std::string_view line) {
    if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") return "\r\n";
    if (!line.empty() && (line.back() == '\n' || line.back() == '\r')) return std::string(1, line.back());
    return {};
}

// The line end the file already uses: that of its first line, or CRLF for a new file.
std::string lineEndOf(ByteSource& raw) {
    TextSource text(raw);
    LineReader reader(text);
    RawLine line;
    while (reader.next(line)) {
        if (line.cut) {
            const std::string eol = lineEndOf(reader.skipRest());
            return eol.empty() ? "\r\n" : eol;
        }
        if (auto eol = lineEndOf(std::string_view(line.head)); !eol.empty()) return eol;
    }
    return "\r\n";
}

// The whole rewrite: `raw` (none for a new file) copied into `out` with the section
// replaced. `reopen` gives the file's bytes afresh after the line end was looked for.
template <typename Reopen>
void rewrite(ByteSink& out, std::string_view section, const std::vector<std::string>& entries,
             ByteSource* raw, Reopen reopen) {
    std::string eol = "\r\n";
    if (raw) {
        eol = lineEndOf(*raw);
        raw = reopen();
    }
    std::optional<TextSource> text;
    if (raw) text.emplace(*raw);
    SectionRewriter rewriter(out, section, entries, eol);
    rewriter.copyFrom(text ? &*text : nullptr);
}

// The section name is written on one line of its own, like the entries.
std::string writtenName(const std::string& section) {
    std::string name(trimSpaces(section));
    name.resize(std::min(name.find_first_of(std::string_view("\r\n\0", 3)), name.size()));
    return name;
}

}  // namespace

std::string rewriteProfileSection(std::string_view text, const std::string& section,
                                  const std::vector<std::string>& entries) {
    StringSink sink;
    MemorySource source(text);
    rewrite(sink, writtenName(section), entries, &source, [&]() -> ByteSource* {
        source = MemorySource(text);
        return &source;
    });
    return std::move(sink.text);
}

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

    const std::string name = writtenName(section);

    // A file that is there but cannot be read is left alone rather than replaced by a
    // file that holds only this section.
    File in = existed ? openForReading(target) : nullptr;
    if (existed && !in) return false;
    std::optional<FileSource> source;
    if (in) source.emplace(in.get());
    std::string error;
    const bool written = writeFileAtomically(path, [&](std::FILE* tmp) {
        FileSink sink(tmp);
        rewrite(sink, name, entries, source ? &*source : nullptr, [&]() -> ByteSource* {
            std::rewind(in.get());
            return &*source;
        });
        const bool readOk = !in || !std::ferror(in.get());
        in.reset();  // closed before the rename: Windows renames no file that is open
        return readOk;
    }, error);
    return written;
}

}  // namespace platform
