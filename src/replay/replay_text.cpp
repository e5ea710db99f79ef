/*
 * Converts a Replay to and from its text form. The text has a "kelove-replay N" line, key and
 * value header lines, a "--" line, then the events, one per line. In version 1 each line is an
 * action, clock tick, escape, sum or end at a frame and phase point such as "12a", and runs of
 * cloud ticks fold into "*count/step". In version 2 each line holds one frame's whole input or a
 * check, and runs of identical frames fold into "*count". parseText checks the version range and
 * the header's required keys, reads the body with that version's reader, and needs an End as the
 * last event, reporting failures as line-numbered text.
 */
#include "replay/replay_text.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "match/level_loader.h"
#include "match/match_checksum.h"
#include "replay/first_format_checksum.h"

namespace replay {
namespace {

using match::Action;
using match::Clock;

// Far beyond any match (999 seconds at 50 frames are 50,000 frames): a file claiming more
// is damaged, and reading it must not take the machine's memory.
constexpr int kLastFrame = 1'000'000;
// This caps the total number of events the body may expand to, counting each run at its full
// length.
constexpr std::size_t kMostEvents = 1'000'000;

// Indexed by the Action and Clock values; the readers turn an index back into the enum with
// Action(i) or Clock(i), and Fire is last, at index 4.
constexpr const char* kActionNames[] = {"up", "down", "left", "right", "fire"};
constexpr const char* kClockNames[] = {"second", "reload", "pickup", "cloud"};

std::string hex(std::uint64_t v, int digits) {
    char buf[17];
    // The value is zero-padded to `digits`, so hex(0x2a, 4) is "002a". Sixteen digits and the
    // terminator fill the 17-byte buffer exactly.
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}

std::string modeName(const match::MatchOptions& o) {
    // Sniper is checked first, so it wins if both flags are set; reading a mode line always sets
    // at most one of them.
    return o.sniper ? "sniper" : o.ctf ? "ctf" : "classic";
}

std::string sumFields(const Event& e, int version) {
    std::string s = hex(e.checksum, 16);
    // After the 16-digit total come groupCount(version) groups, each four hex digits.
    for (int i = 0; i < groupCount(version); ++i) s += " " + hex(e.groups[std::size_t(i)], 4);
    return s;
}

std::string firstFormatLine(const Event& e) {
    // "a" marks BeforeDraw and "b" marks AfterUpdate, for every other phase value too.
    std::string s = std::to_string(e.frame) + (e.phase == Phase::BeforeDraw ? "a " : "b ");
    switch (e.kind) {
        case Event::Kind::Action:
            s += std::to_string(e.action.player) + " " + kActionNames[int(e.action.action)];
            // Fire is written bare, and only steering keys carry "+" (pressed) or "-" (released).
            if (e.action.action != Action::Fire) s += e.action.pressed ? "+" : "-";
            break;
        case Event::Kind::Tick: s += std::string("tick ") + kClockNames[int(e.clock)]; break;
        case Event::Kind::Escape: s += "escape"; break;
        case Event::Kind::Sum: s += "sum " + sumFields(e, 1); break;
        case Event::Kind::Frame: break;  // not in this format
        case Event::Kind::End:
            s += "end " + sumFields(e, 1) + " " + std::to_string(e.result.blue) + " " +
                 std::to_string(e.result.yellow);
            break;
    }
    return s;
}

// The cloud clock ticks every 10 ms, so nearly every frame has one, at the same point of
// each frame or at both: a run of them one or two points apart, with nothing else between,
// is written as one line with the count and the step ("3a tick cloud *40/2").
int pointOf(const Event& e) { return 2 * e.frame + (e.phase == Phase::AfterUpdate ? 1 : 0); }

// pointOf numbers the two points of each frame in order: frame 3 before drawing is point 6, and
// after its update it is point 7.
bool isCloudTick(const Event& e) { return e.kind == Event::Kind::Tick && e.clock == Clock::Cloud; }

struct Run {
    std::size_t count = 1;
    int step = 0;
};

// The run stays at count 1 and step 0 unless this cloud tick is followed by another one or two
// points later. It then grows while each next event is a cloud tick exactly count × step points
// after the first. Ticks at 3a, 3b and 4a are points 6, 7 and 8, giving count 3 and step 1.
Run cloudRun(const std::vector<Event>& events, std::size_t first) {
    Run run;
    if (!isCloudTick(events[first]) || first + 1 >= events.size()) return run;
    const Event& next = events[first + 1];
    run.step = pointOf(next) - pointOf(events[first]);
    // A second tick at the same point (step 0), or more than two points away, is not folded.
    if (!isCloudTick(next) || (run.step != 1 && run.step != 2)) return {1, 0};
    while (first + run.count < events.size() && isCloudTick(events[first + run.count]) &&
           pointOf(events[first + run.count]) == pointOf(events[first]) + int(run.count) * run.step)
        ++run.count;
    return run;
}

// --- reading -------------------------------------------------------------------------

std::vector<std::string_view> words(std::string_view line) {
    // Only spaces separate words; runs of spaces add no empty words, and tabs stay inside words.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

template <typename T>
std::optional<T> number(std::string_view w, int base = 10) {
    T v{};
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v, base);
    // The whole word must parse with nothing left over. Overflow, an empty word, a leading "+" or
    // a "0x" prefix all fail, and unsigned types also refuse "-".
    if (ec != std::errc() || end != w.data() + w.size() || w.empty()) return std::nullopt;
    return v;
}

struct Reader {
    std::string_view text;
    std::size_t pos = 0;
    int lineNo = 0;
    std::optional<std::string_view> next() {
        // Lines split at '\n', and a last line without one is still returned. A final '\n' adds no
        // empty line, because pos then reaches the text's end.
        if (pos >= text.size()) return std::nullopt;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // This strips one '\r' so files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }
};

bool readFlag(std::string_view w, bool& out) {
    // Only the exact words "0" and "1" are flags.
    if (w != "0" && w != "1") return false;
    out = w == "1";
    return true;
}

// One header line "key value..."; false with a reason for anything unexpected.
bool readHeaderLine(const std::vector<std::string_view>& w, Header& h, unsigned& seen,
                    std::string& error) {
    // The count includes the key itself, so "game X" needs exactly 2 words.
    auto need = [&](std::size_t n) {
        if (w.size() == n) return true;
        error = "header line '" + std::string(w[0]) + "' has the wrong number of fields";
        return false;
    };
    const std::string_view key = w[0];
    // The hash must be exactly 16 hex digits; `bit` records which of level or picture was seen.
    auto fileAndHash = [&](std::string& file, std::uint64_t& hash, unsigned bit) {
        if (!need(3)) return false;
        auto v = number<std::uint64_t>(w[2], 16);
        // The comma operator stores the message and still returns false.
        if (!v || w[2].size() != 16) return error = "bad hash in '" + std::string(key) + "'", false;
        file = std::string(w[1]);
        hash = *v;
        seen |= bit;
        return true;
    };
    // Each required key sets its own bit: game 1, level 2, picture 4, mode 8, guided 16, clouds
    // 32, limit 64, seed 128 and date 256. A repeated key overwrites the earlier value.
    if (key == "game") {
        if (!need(2)) return false;
        h.gameVersion = std::string(w[1]);
        seen |= 1;
    } else if (key == "level") {
        return fileAndHash(h.setup.levelFile, h.setup.levelHash, 2);
    } else if (key == "picture") {
        return fileAndHash(h.setup.pictureFile, h.setup.pictureHash, 4);
    } else if (key == "mode") {
        if (!need(2)) return false;
        if (w[1] != "sniper" && w[1] != "classic" && w[1] != "ctf")
            return error = "unknown mode '" + std::string(w[1]) + "'", false;
        // For "classic" both flags are cleared, so the last mode line alone decides.
        h.setup.options.sniper = w[1] == "sniper";
        h.setup.options.ctf = w[1] == "ctf";
        seen |= 8;
    } else if (key == "guided" || key == "clouds") {
        if (!need(2)) return false;
        if (!readFlag(w[1], key == "guided" ? h.setup.options.guided : h.setup.options.clouds))
            return error = "'" + std::string(key) + "' must be 0 or 1", false;
        seen |= key == "guided" ? 16 : 32;
    } else if (key == "limit") {
        if (!need(2)) return false;
        auto v = number<int>(w[1]);
        // Only whole numbers from 1 to match::kMaxTimeLimit are accepted.
        if (!v || *v < 1 || *v > match::kMaxTimeLimit) return error = "the time limit must be 1 to 999", false;
        h.setup.options.timeLimit = *v;
        seen |= 64;
    } else if (key == "seed") {
        if (!need(2)) return false;
        // The seed is decimal here, unlike the hexadecimal hashes.
        auto v = number<std::uint64_t>(w[1]);
        if (!v) return error = "bad seed", false;
        h.setup.seed = *v;
        seen |= 128;
    } else if (key == "date") {
        if (!need(2)) return false;
        h.date = std::string(w[1]);
        seen |= 256;
    }
    // Unknown keys are skipped: a later version may add some without changing the format.
    return true;
}

bool readSum(const std::vector<std::string_view>& w, std::size_t first, int groups, Event& e) {
    // The caller's exact word count is what rejects extra words; this only needs enough of them.
    // With first 2 and 2 groups it reads the total from word 2 and groups from words 3 and 4.
    if (w.size() < first + 1 + std::size_t(groups)) return false;
    auto total = number<std::uint64_t>(w[first], 16);
    // The total must be exactly 16 hex digits and each group exactly 4, as hex() writes them.
    if (!total || w[first].size() != 16) return false;
    e.checksum = *total;
    for (int i = 0; i < groups; ++i) {
        const std::string_view word = w[first + 1 + std::size_t(i)];
        auto g = number<std::uint16_t>(word, 16);
        if (!g || word.size() != 4) return false;
        e.groups[std::size_t(i)] = *g;
    }
    return true;
}

bool readAction(const std::vector<std::string_view>& w, Event& e) {
    // The player word must be literally "1" or "2"; "01" is refused.
    if (w.size() != 3 || (w[1] != "1" && w[1] != "2")) return false;
    e.action.player = w[1] == "1" ? 1 : 2;
    std::string_view a = w[2];
    if (a == "fire") {
        e.action.action = Action::Fire;
        return true;
    }
    // Steering keys need a trailing sign. "fire+" fails: removing the "+" leaves "fire", which the
    // loop over the first four names never matches.
    if (a.size() < 2 || (a.back() != '+' && a.back() != '-')) return false;
    e.action.pressed = a.back() == '+';
    a.remove_suffix(1);
    for (int i = 0; i < 4; ++i)
        if (a == kActionNames[i]) {
            e.action.action = Action(i);
            return true;
        }
    return false;
}

bool readFirstFormatEvent(std::string_view line, Event& e, int& repeat, int& step) {
    // A line with no "*n/s" suffix is one event, so the caller gets repeat 1 and step 1.
    repeat = 1;
    step = 1;
    const auto w = words(line);
    if (w.size() < 2) return false;
    std::string_view where = w[0];
    // The word needs at least one digit before the phase letter.
    if (where.size() < 2) return false;
    const char phase = where.back();
    if (phase != 'a' && phase != 'b') return false;
    auto frame = number<int>(where.substr(0, where.size() - 1));
    if (!frame || *frame < 0 || *frame > kLastFrame) return false;
    e.frame = *frame;
    e.phase = phase == 'a' ? Phase::BeforeDraw : Phase::AfterUpdate;
    const std::string_view verb = w[1];
    if (verb == "tick") {
        e.kind = Event::Kind::Tick;
        // The folded form is "tick cloud *N/S"; longer than three characters means at least
        // "*n/s".
        if (w.size() == 4 && w[2] == "cloud" && w[3].size() > 3 && w[3][0] == '*') {
            const std::size_t slash = w[3].find('/');
            if (slash == std::string_view::npos) return false;
            auto n = number<int>(w[3].substr(1, slash - 1));
            auto s = number<int>(w[3].substr(slash + 1));
            // Only steps 1 and 2 are accepted, the same steps cloudRun folds.
            if (!n || *n < 1 || *n > kLastFrame || !s || (*s != 1 && *s != 2)) return false;
            e.clock = Clock::Cloud;
            repeat = *n;
            step = *s;
            return true;
        }
        // A single tick is "tick <clock>", naming any of the four clocks.
        if (w.size() != 3) return false;
        for (int i = 0; i < 4; ++i)
            if (w[2] == kClockNames[i]) {
                e.clock = Clock(i);
                return true;
            }
        return false;
    }
    if (verb == "escape") {
        e.kind = Event::Kind::Escape;
        return w.size() == 2;
    }
    if (verb == "sum") {
        e.kind = Event::Kind::Sum;
        return w.size() == 3 + kFirstFormatGroups && readSum(w, 2, kFirstFormatGroups, e);
    }
    if (verb == "end") {
        e.kind = Event::Kind::End;
        // An end line holds the sum's fields followed by two signed 16-bit scores, blue then
        // yellow.
        if (w.size() != 5 + kFirstFormatGroups || !readSum(w, 2, kFirstFormatGroups, e)) return false;
        auto b = number<std::int16_t>(w[3 + kFirstFormatGroups]);
        auto y = number<std::int16_t>(w[4 + kFirstFormatGroups]);
        if (!b || !y) return false;
        e.result = {*b, *y};
        return true;
    }
    // Any other verb is taken as a player number starting an action line.
    e.kind = Event::Kind::Action;
    return readAction(w, e);
}

// Events must come in the order they took effect.
bool before(const Event& a, const Event& b) {
    // Events order by frame, then by Phase's value within a frame. Equal points are not "before",
    // so several events may share one point.
    return a.frame < b.frame || (a.frame == b.frame && a.phase < b.phase);
}

void writeFirstFormat(const Replay& r, std::string& s) {
    for (std::size_t i = 0; i < r.events.size();) {
        const Run run = cloudRun(r.events, i);
        s += firstFormatLine(r.events[i]);
        // The suffix follows the first tick's line, e.g. "3a tick cloud *3/1" for the run of three
        // ticks traced at cloudRun.
        if (run.count > 1) s += " *" + std::to_string(run.count) + "/" + std::to_string(run.step);
        s += "\n";
        i += run.count;
    }
}

// --- version 2: one line per frame input --------------------------------------------

constexpr char kActionLetters[] = {'U', 'D', 'L', 'R', 'F'};

std::string playerInputText(const match::PlayerInput& p) {
    std::string s;
    // The count is capped at kCapacity so no code is read past the array.
    for (int i = 0; i < p.count && i < match::PlayerInput::kCapacity; ++i) {
        const std::uint8_t code = p.codes[std::size_t(i)];
        if (i) s += ',';
        // Fire is "F" (a release of it, which does nothing, "F-"); a steering key has its
        // "+" or "-" always.
        const bool pressed = match::PlayerInput::pressedOf(code);
        s += kActionLetters[int(match::PlayerInput::actionOf(code))];
        if (match::PlayerInput::actionOf(code) != Action::Fire) s += pressed ? '+' : '-';
        else if (!pressed) s += '-';
    }
    return s;
}

// Player 1 pressing Left and firing, with the second tick and two cloud ticks, gives "1:L+,F s
// c2". A frame with no input is written "-".
std::string frameInputText(const match::FrameInput& in) {
    std::string s;
    auto word = [&](const std::string& w) { s += (s.empty() ? "" : " ") + w; };
    for (int player : {1, 2})
        if (!in.of(player).empty()) word(std::to_string(player) + ":" + playerInputText(in.of(player)));
    if (in.has(Clock::Second)) word("s");
    if (in.has(Clock::Reload)) word("r");
    if (in.has(Clock::Pickup)) word("p");
    if (in.cloudTicks) word("c" + std::to_string(in.cloudTicks));
    return s.empty() ? "-" : s;
}

std::string frameFormatLine(const Event& e) {
    const std::string at = std::to_string(e.frame) + " ";
    switch (e.kind) {
        case Event::Kind::Frame: return at + frameInputText(e.input);
        case Event::Kind::Sum: return at + "sum " + sumFields(e, 2);
        case Event::Kind::Escape: return at + "escape";
        case Event::Kind::End:
            return at + "end " + sumFields(e, 2) + " " + std::to_string(e.result.blue) + " " +
                   std::to_string(e.result.yellow);
        // Action and Tick events have no form in this version.
        default: return at + "-";
    }
}

// Frames in a row with the same input (nearly always: no key, two cloud ticks) are one line.
std::size_t sameFramesFrom(const std::vector<Event>& events, std::size_t first) {
    // Only Frame events fold, and only while frame numbers rise by one and the input is equal.
    std::size_t n = 1;
    const Event& e = events[first];
    if (e.kind != Event::Kind::Frame) return 1;
    while (first + n < events.size()) {
        const Event& next = events[first + n];
        if (next.kind != Event::Kind::Frame || next.frame != e.frame + int(n) || !(next.input == e.input))
            break;
        ++n;
    }
    return n;
}

void writeFrameFormat(const Replay& r, std::string& s) {
    for (std::size_t i = 0; i < r.events.size();) {
        const std::size_t n = sameFramesFrom(r.events, i);
        s += frameFormatLine(r.events[i]);
        // Two hundred frames from 51 with only two cloud ticks each give "51 c2 *200".
        if (n > 1) s += " *" + std::to_string(n);
        s += "\n";
        i += n;
    }
}

// Codes are comma-separated, and a comma at the end is rejected. More codes than the input holds,
// or none at all, fail.
bool readPlayerInput(std::string_view text, match::PlayerInput& p) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (p.full()) return false;
        int action = -1;
        for (int a = 0; a < 5; ++a)
            if (text[i] == kActionLetters[a]) action = a;
        if (action < 0) return false;
        ++i;
        bool pressed = true;
        if (action != int(Action::Fire)) {
            if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
            pressed = text[i++] == '+';
        } else if (i < text.size() && text[i] == '-') {
            pressed = false;
            ++i;
        }
        p.push(Action(action), pressed);
        if (i < text.size()) {
            if (text[i] != ',' || i + 1 == text.size()) return false;
            ++i;
        }
    }
    return !p.empty();
}

bool readFrameInput(const std::vector<std::string_view>& w, std::size_t from, std::size_t to,
                    match::FrameInput& in) {
    // A lone "-" is the empty input that frameInputText writes.
    if (to == from + 1 && w[from] == "-") return true;
    for (std::size_t k = from; k < to; ++k) {
        const std::string_view t = w[k];
        // rfind at position 0 is a prefix test; each player's word may appear only once.
        if ((t.rfind("1:", 0) == 0 || t.rfind("2:", 0) == 0) && t.size() > 2) {
            match::PlayerInput& p = in.of(t[0] == '1' ? 1 : 2);
            if (!p.empty() || !readPlayerInput(t.substr(2), p)) return false;
        } else if (t == "s" || t == "r" || t == "p") {
            const Clock c = t == "s" ? Clock::Second : t == "r" ? Clock::Reload : Clock::Pickup;
            if (in.has(c)) return false;
            in.add(c);
        } else if (t.size() == 2 && t[0] == 'c' && t[1] >= '1' && t[1] <= '0' + match::kMaxCloudTicks) {
            if (in.cloudTicks) return false;
            in.cloudTicks = std::uint8_t(t[1] - '0');
        } else {
            return false;
        }
    }
    // A line with only a repeat suffix and no input words fails here. "-" mixed with other words
    // fails in the loop.
    return to > from;
}

bool readFrameFormatEvent(std::string_view line, Event& e, int& repeat) {
    repeat = 1;
    const auto w = words(line);
    if (w.size() < 2) return false;
    auto frame = number<int>(w[0]);
    if (!frame || *frame < 0 || *frame > kLastFrame) return false;
    e.frame = *frame;
    // Every version-2 event is placed after the frame's update.
    e.phase = Phase::AfterUpdate;
    const std::string_view verb = w[1];
    constexpr std::size_t groups = match::kChecksumGroups;
    if (verb == "sum") {
        e.kind = Event::Kind::Sum;
        return w.size() == 3 + groups && readSum(w, 2, int(groups), e);
    }
    if (verb == "escape") {
        e.kind = Event::Kind::Escape;
        return w.size() == 2;
    }
    if (verb == "end") {
        e.kind = Event::Kind::End;
        if (w.size() != 5 + groups || !readSum(w, 2, int(groups), e)) return false;
        auto b = number<std::int16_t>(w[3 + groups]);
        auto y = number<std::int16_t>(w[4 + groups]);
        if (!b || !y) return false;
        e.result = {*b, *y};
        return true;
    }
    e.kind = Event::Kind::Frame;
    // Frame lines start at frame 1, while a check may carry frame 0 before any frame.
    if (e.frame < 1) return false;
    std::size_t to = w.size();
    // A trailing "*N" repeats the line N times and is removed before the input is read.
    if (w.back().size() > 1 && w.back()[0] == '*') {
        auto n = number<int>(w.back().substr(1));
        if (!n || *n < 1 || *n > kLastFrame) return false;
        repeat = *n;
        --to;
    }
    return readFrameInput(w, 1, to, e.input);
}

// Frames come one after the other; a check stands after the frame it checks.
bool followsInFrameFormat(const Event& e, const std::vector<Event>& events) {
    // Frames must run 1, 2, 3 and so on. A check carries the number of the frame just played:
    // after frame 50, "50 sum" is accepted and the next frame must be 51.
    const int last = events.empty() ? 0 : events.back().frame;
    if (e.kind == Event::Kind::Frame) return e.frame == last + 1;
    return e.frame == last;
}

bool parseFrameFormat(Reader& in, ParseResult& out) {
    auto& events = out.replay.events;
    while (auto line = in.next()) {
        if (line->empty()) continue;
        Event e;
        int repeat = 1;
        const std::string where = "line " + std::to_string(in.lineNo);
        if (!readFrameFormatEvent(*line, e, repeat)) return out.error = where + " is not an event", false;
        if (!followsInFrameFormat(e, events))
            return out.error = where + " is out of order (frames must follow one another)", false;
        if (events.size() + std::size_t(repeat) > kMostEvents)
            return out.error = where + ": more events than any match has", false;
        // A run expands with rising frame numbers, so its last event is first + repeat − 1, and
        // the next line's order check follows from that.
        for (int i = 0; i < repeat; ++i, ++e.frame) events.push_back(e);
        // Lines after the first end line are not read.
        if (e.kind == Event::Kind::End) break;
    }
    return true;
}

bool parseFirstFormat(Reader& in, ParseResult& out) {
    while (auto line = in.next()) {
        if (line->empty()) continue;
        Event e;
        int repeat = 1, step = 1;
        if (!readFirstFormatEvent(*line, e, repeat, step))
            return out.error = "line " + std::to_string(in.lineNo) + " is not an event", false;
        if (!out.replay.events.empty() && before(e, out.replay.events.back()))
            return out.error = "line " + std::to_string(in.lineNo) + " goes back in time", false;
        if (out.replay.events.size() + std::size_t(repeat) > kMostEvents)
            return out.error = "line " + std::to_string(in.lineNo) + ": more events than any match has", false;
        for (int i = 0; i < repeat; ++i) {
            out.replay.events.push_back(e);
            // One point on: after this frame's update, then before the next one's drawing.
            for (int k = 0; k < step; ++k) {
                // Each step moves one point on. With step 2, "3a tick cloud *3/2" gives ticks at
                // 3a, 4a and 5a.
                if (e.phase == Phase::BeforeDraw) e.phase = Phase::AfterUpdate;
                else e.phase = Phase::BeforeDraw, ++e.frame;
            }
        }
        if (e.kind == Event::Kind::End) break;
    }
    return true;
}

}  // namespace

std::string toText(const Replay& r) {
    const Header& h = r.header;
    // The first line names the format version that decides which body writer follows.
    std::string s = "kelove-replay " + std::to_string(r.version) + "\n";
    s += "game " + h.gameVersion + "\n";
    s += "level " + h.setup.levelFile + " " + hex(h.setup.levelHash, 16) + "\n";
    s += "picture " + h.setup.pictureFile + " " + hex(h.setup.pictureHash, 16) + "\n";
    s += "mode " + modeName(h.setup.options) + "\n";
    s += std::string("guided ") + (h.setup.options.guided ? "1" : "0") + "\n";
    s += std::string("clouds ") + (h.setup.options.clouds ? "1" : "0") + "\n";
    s += "limit " + std::to_string(h.setup.options.timeLimit) + "\n";
    s += "seed " + std::to_string(h.setup.seed) + "\n";
    // "--" closes the header; parseText reads header lines until this exact line.
    s += "date " + h.date + "\n--\n";
    if (r.version == 1) {
        writeFirstFormat(r, s);
        return s;
    }
    writeFrameFormat(r, s);
    return s;
}

ParseResult parseText(std::string_view text) {
    ParseResult out;
    Reader in{text};
    auto first = in.next();
    if (!first || first->rfind("kelove-replay ", 0) != 0)
        return out.error = "not a Kelové replay", out;
    auto version = number<int>(first->substr(14));
    if (!version) return out.error = "not a Kelové replay", out;
    // Versions outside kOldestVersion to kFormatVersion are refused with both the found and the
    // readable range named.
    if (*version < kOldestVersion || *version > kFormatVersion)
        return out.error = "replay format version " + std::string(first->substr(14)) +
                           ", this game reads versions " + std::to_string(kOldestVersion) +
                           " to " + std::to_string(kFormatVersion),
               out;
    out.replay.version = *version;
    Header& h = out.replay.header;
    unsigned seen = 0;
    for (;;) {
        auto line = in.next();
        // The header must be closed by "--" before the text ends.
        if (!line) return out.error = "the file ends inside its header (truncated)", out;
        if (*line == "--") break;
        const auto w = words(*line);
        // Blank or all-space header lines are skipped.
        if (w.empty()) continue;
        if (!readHeaderLine(w, h, seen, out.error)) {
            out.error = "line " + std::to_string(in.lineNo) + ": " + out.error;
            return out;
        }
    }
    // 511 is all nine key bits, so every required key appeared at least once.
    if (seen != 511) return out.error = "the header lacks a required line", out;
    // The level's name is not written in the text; it comes from the level file's name.
    h.setup.options.level = match::levelName(h.setup.levelFile);
    const bool read = *version == 1 ? parseFirstFormat(in, out) : parseFrameFormat(in, out);
    if (!read) return out;
    // Both body readers stop at the first end line, so this fails only when no end line was found.
    if (out.replay.events.empty() || out.replay.events.back().kind != Event::Kind::End)
        return out.error = "the replay has no end line (truncated)", out;
    out.ok = true;
    return out;
}

}  // namespace replay
