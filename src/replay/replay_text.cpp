#include "replay/replay_text.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace replay {
namespace {

using match::Action;
using match::Clock;

// Far beyond any match (999 seconds at 50 frames are 50,000 frames): a file claiming more
// is damaged, and reading it must not take the machine's memory.
constexpr int kLastFrame = 1'000'000;
constexpr std::size_t kMostEvents = 1'000'000;

constexpr const char* kActionNames[] = {"up", "down", "left", "right", "fire"};
constexpr const char* kClockNames[] = {"second", "reload", "pickup", "cloud"};

std::string hex(std::uint64_t v, int digits) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}

std::string modeName(const match::MatchOptions& o) {
    return o.sniper ? "sniper" : o.ctf ? "ctf" : "classic";
}

std::string sumFields(const Event& e) {
    std::string s = hex(e.checksum, 16);
    for (std::uint16_t g : e.groups) s += " " + hex(g, 4);
    return s;
}

std::string eventLine(const Event& e) {
    std::string s = std::to_string(e.frame) + (e.phase == Phase::BeforeDraw ? "a " : "b ");
    switch (e.kind) {
        case Event::Kind::Action:
            s += std::to_string(e.action.player) + " " + kActionNames[int(e.action.action)];
            if (e.action.action != Action::Fire) s += e.action.pressed ? "+" : "-";
            break;
        case Event::Kind::Tick: s += std::string("tick ") + kClockNames[int(e.clock)]; break;
        case Event::Kind::Escape: s += "escape"; break;
        case Event::Kind::Sum: s += "sum " + sumFields(e); break;
        case Event::Kind::End:
            s += "end " + sumFields(e) + " " + std::to_string(e.result.blue) + " " +
                 std::to_string(e.result.yellow);
            break;
    }
    return s;
}

// The cloud clock ticks every 10 ms, so nearly every frame has one, at the same point of
// each frame or at both: a run of them one or two points apart, with nothing else between,
// is written as one line with the count and the step ("3a tick cloud *40/2").
int pointOf(const Event& e) { return 2 * e.frame + (e.phase == Phase::AfterUpdate ? 1 : 0); }

bool isCloudTick(const Event& e) { return e.kind == Event::Kind::Tick && e.clock == Clock::Cloud; }

struct Run {
    std::size_t count = 1;
    int step = 0;
};

Run cloudRun(const std::vector<Event>& events, std::size_t first) {
    Run run;
    if (!isCloudTick(events[first]) || first + 1 >= events.size()) return run;
    const Event& next = events[first + 1];
    run.step = pointOf(next) - pointOf(events[first]);
    if (!isCloudTick(next) || (run.step != 1 && run.step != 2)) return {1, 0};
    while (first + run.count < events.size() && isCloudTick(events[first + run.count]) &&
           pointOf(events[first + run.count]) == pointOf(events[first]) + int(run.count) * run.step)
        ++run.count;
    return run;
}

// --- reading -------------------------------------------------------------------------

std::vector<std::string_view> words(std::string_view line) {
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
    if (ec != std::errc() || end != w.data() + w.size() || w.empty()) return std::nullopt;
    return v;
}

struct Reader {
    std::string_view text;
    std::size_t pos = 0;
    int lineNo = 0;
    std::optional<std::string_view> next() {
        if (pos >= text.size()) return std::nullopt;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }
};

bool readFlag(std::string_view w, bool& out) {
    if (w != "0" && w != "1") return false;
    out = w == "1";
    return true;
}

// One header line "key value..."; false with a reason for anything unexpected.
bool readHeaderLine(const std::vector<std::string_view>& w, Header& h, unsigned& seen,
                    std::string& error) {
    auto need = [&](std::size_t n) {
        if (w.size() == n) return true;
        error = "header line '" + std::string(w[0]) + "' has the wrong number of fields";
        return false;
    };
    const std::string_view key = w[0];
    auto fileAndHash = [&](std::string& file, std::uint64_t& hash, unsigned bit) {
        if (!need(3)) return false;
        auto v = number<std::uint64_t>(w[2], 16);
        if (!v || w[2].size() != 16) return error = "bad hash in '" + std::string(key) + "'", false;
        file = std::string(w[1]);
        hash = *v;
        seen |= bit;
        return true;
    };
    if (key == "game") {
        if (!need(2)) return false;
        h.gameVersion = std::string(w[1]);
        seen |= 1;
    } else if (key == "level") {
        return fileAndHash(h.levelFile, h.levelHash, 2);
    } else if (key == "picture") {
        return fileAndHash(h.pictureFile, h.pictureHash, 4);
    } else if (key == "mode") {
        if (!need(2)) return false;
        if (w[1] != "sniper" && w[1] != "classic" && w[1] != "ctf")
            return error = "unknown mode '" + std::string(w[1]) + "'", false;
        h.options.sniper = w[1] == "sniper";
        h.options.ctf = w[1] == "ctf";
        seen |= 8;
    } else if (key == "guided" || key == "clouds") {
        if (!need(2)) return false;
        if (!readFlag(w[1], key == "guided" ? h.options.guided : h.options.clouds))
            return error = "'" + std::string(key) + "' must be 0 or 1", false;
        seen |= key == "guided" ? 16 : 32;
    } else if (key == "limit") {
        if (!need(2)) return false;
        auto v = number<int>(w[1]);
        if (!v || *v < 1 || *v > 999) return error = "the time limit must be 1 to 999", false;
        h.options.timeLimit = *v;
        seen |= 64;
    } else if (key == "seed") {
        if (!need(2)) return false;
        auto v = number<std::uint64_t>(w[1]);
        if (!v) return error = "bad seed", false;
        h.seed = *v;
        seen |= 128;
    } else if (key == "date") {
        if (!need(2)) return false;
        h.date = std::string(w[1]);
        seen |= 256;
    }
    // Unknown keys are skipped: a later version may add some without changing the format.
    return true;
}

bool readSum(const std::vector<std::string_view>& w, std::size_t first, Event& e) {
    if (w.size() < first + 1 + match::kChecksumGroups) return false;
    auto total = number<std::uint64_t>(w[first], 16);
    if (!total || w[first].size() != 16) return false;
    e.checksum = *total;
    for (int i = 0; i < match::kChecksumGroups; ++i) {
        auto g = number<std::uint16_t>(w[first + 1 + i], 16);
        if (!g || w[first + 1 + i].size() != 4) return false;
        e.groups[i] = *g;
    }
    return true;
}

bool readAction(const std::vector<std::string_view>& w, Event& e) {
    if (w.size() != 3 || (w[1] != "1" && w[1] != "2")) return false;
    e.action.player = w[1] == "1" ? 1 : 2;
    std::string_view a = w[2];
    if (a == "fire") {
        e.action.action = Action::Fire;
        return true;
    }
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

bool readEvent(std::string_view line, Event& e, int& repeat, int& step) {
    repeat = 1;
    step = 1;
    const auto w = words(line);
    if (w.size() < 2) return false;
    std::string_view where = w[0];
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
        if (w.size() == 4 && w[2] == "cloud" && w[3].size() > 3 && w[3][0] == '*') {
            const std::size_t slash = w[3].find('/');
            if (slash == std::string_view::npos) return false;
            auto n = number<int>(w[3].substr(1, slash - 1));
            auto s = number<int>(w[3].substr(slash + 1));
            if (!n || *n < 1 || *n > kLastFrame || !s || (*s != 1 && *s != 2)) return false;
            e.clock = Clock::Cloud;
            repeat = *n;
            step = *s;
            return true;
        }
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
        return w.size() == 3 + match::kChecksumGroups && readSum(w, 2, e);
    }
    if (verb == "end") {
        e.kind = Event::Kind::End;
        if (w.size() != 5 + match::kChecksumGroups || !readSum(w, 2, e)) return false;
        auto b = number<std::int16_t>(w[3 + match::kChecksumGroups]);
        auto y = number<std::int16_t>(w[4 + match::kChecksumGroups]);
        if (!b || !y) return false;
        e.result = {*b, *y};
        return true;
    }
    e.kind = Event::Kind::Action;
    return readAction(w, e);
}

// Events must come in the order they took effect.
bool before(const Event& a, const Event& b) {
    return a.frame < b.frame || (a.frame == b.frame && a.phase < b.phase);
}

}  // namespace

std::string toText(const Replay& r) {
    const Header& h = r.header;
    std::string s = "kelove-replay " + std::to_string(kFormatVersion) + "\n";
    s += "game " + h.gameVersion + "\n";
    s += "level " + h.levelFile + " " + hex(h.levelHash, 16) + "\n";
    s += "picture " + h.pictureFile + " " + hex(h.pictureHash, 16) + "\n";
    s += "mode " + modeName(h.options) + "\n";
    s += std::string("guided ") + (h.options.guided ? "1" : "0") + "\n";
    s += std::string("clouds ") + (h.options.clouds ? "1" : "0") + "\n";
    s += "limit " + std::to_string(h.options.timeLimit) + "\n";
    s += "seed " + std::to_string(h.seed) + "\n";
    s += "date " + h.date + "\n--\n";
    for (std::size_t i = 0; i < r.events.size();) {
        const Run run = cloudRun(r.events, i);
        s += eventLine(r.events[i]);
        if (run.count > 1) s += " *" + std::to_string(run.count) + "/" + std::to_string(run.step);
        s += "\n";
        i += run.count;
    }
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
    if (*version != kFormatVersion)
        return out.error = "replay format version " + std::string(first->substr(14)) +
                           ", this game reads version " + std::to_string(kFormatVersion),
               out;
    Header& h = out.replay.header;
    unsigned seen = 0;
    for (;;) {
        auto line = in.next();
        if (!line) return out.error = "the file ends inside its header (truncated)", out;
        if (*line == "--") break;
        const auto w = words(*line);
        if (w.empty()) continue;
        if (!readHeaderLine(w, h, seen, out.error)) {
            out.error = "line " + std::to_string(in.lineNo) + ": " + out.error;
            return out;
        }
    }
    if (seen != 511) return out.error = "the header lacks a required line", out;
    h.options.level = h.levelFile.substr(0, h.levelFile.rfind('.'));
    while (auto line = in.next()) {
        if (line->empty()) continue;
        Event e;
        int repeat = 1, step = 1;
        if (!readEvent(*line, e, repeat, step))
            return out.error = "line " + std::to_string(in.lineNo) + " is not an event", out;
        if (!out.replay.events.empty() && before(e, out.replay.events.back()))
            return out.error = "line " + std::to_string(in.lineNo) + " goes back in time", out;
        if (out.replay.events.size() + std::size_t(repeat) > kMostEvents)
            return out.error = "line " + std::to_string(in.lineNo) + ": more events than any match has", out;
        for (int i = 0; i < repeat; ++i) {
            out.replay.events.push_back(e);
            // One point on: after this frame's update, then before the next one's drawing.
            for (int k = 0; k < step; ++k) {
                if (e.phase == Phase::BeforeDraw) e.phase = Phase::AfterUpdate;
                else e.phase = Phase::BeforeDraw, ++e.frame;
            }
        }
        if (e.kind == Event::Kind::End) break;
    }
    if (out.replay.events.empty() || out.replay.events.back().kind != Event::Kind::End)
        return out.error = "the replay has no end line (truncated)", out;
    out.ok = true;
    return out;
}

}  // namespace replay
