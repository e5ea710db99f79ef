// Records the regression replays under tests/replays/: each mode on each shipped level,
// played by the autopilot on the real game screen, headless, with its test clock and a
// fixed seed, so every key reaches the match (and the recording) as a player's would.
// Each match must show what it was written for (deaths, a reload, the guided shot, a
// capture, a return, the Escape question); the program says what each file holds, checks
// that each recording replays to the same checksums, and fails otherwise.
//
//   record_replays [PROGRAM_FOLDER [OUT_FOLDER]]
//
// PROGRAM_FOLDER holds data/ and gfx/ (default: the source tree); OUT_FOLDER defaults to
// its tests/replays.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "play/game_screen.h"
#include "match/geometry.h"
#include "platform/atomic_file.h"
#include "platform/headless/headless_backend.h"
#include "replay/replay_text.h"
#include "replay/replay_verify.h"
#include "replay_autopilot.h"

namespace {

namespace fs = std::filesystem;
using namespace autopilot;
using match::MatchState;

struct Scenario {
    std::string name;   // the file is tests/replays/<name>.kelrep
    std::string level;  // icybridge, oldfarm
    bool sniper = false, ctf = false;
    int limit = 30;
    std::uint64_t seed = 1;
    std::function<void(Autopilot&)> script;
    // What the match must have shown; a line per fault.
    std::function<std::vector<std::string>(const Facts&)> expect;
};

// ---- conditions the steps wait for ---------------------------------------------------------

std::function<bool(const Frame&)> secondsLeftAtMost(int s) {
    return [s](const Frame& f) { return f.next.secondsLeft <= s; };
}
std::function<bool(const Frame&)> isDead(int player) {
    return [player](const Frame& f) { return f.next.player(player).dead; };
}
std::function<bool(const Frame&)> carriesFlag(int player) {
    return [player](const Frame& f) { return f.next.player(player).hasFlag; };
}
std::function<bool(const Frame&)> carriesNoFlag(int player) {
    return [player](const Frame& f) { return !f.next.player(player).hasFlag; };
}
std::function<bool(const Frame&)> never() {
    return [](const Frame&) { return false; };
}

// ---- goals that move with the flags ----------------------------------------------------------

std::function<Goal(const Frame&)> ontoBlueFlag() {
    return [](const Frame& f) { return contact(f.next.blueFlagX, f.next.blueFlagY, match::kFlagW, match::kFlagH); };
}
std::function<Goal(const Frame&)> ontoYellowFlag() {
    return [](const Frame& f) {
        return contact(f.next.yellowFlagX, f.next.yellowFlagY, match::kFlagW, match::kFlagH);
    };
}
std::function<Goal(const Frame&)> intoZone(int player) {
    const int x = player == 1 ? match::kBlueZoneX : match::kYellowZoneX;
    const int y = player == 1 ? match::kBlueZoneY : match::kYellowZoneY;
    return [x, y](const Frame&) { return contact(x, y, match::kZoneSize, match::kZoneSize); };
}

// ---- expectations --------------------------------------------------------------------------

struct Expect {
    const Facts& f;
    std::vector<std::string> faults;
    void atLeast(const char* what, int have, int need) {
        if (have < need)
            faults.push_back(std::string(what) + ": " + std::to_string(have) + ", wanted at least " +
                             std::to_string(need));
    }
    void is(const char* what, bool have, bool want) {
        if (have != want) faults.push_back(std::string(what) + (want ? " missing" : " unexpected"));
    }
};

int both(const std::array<int, 3>& v) { return v[1] + v[2]; }

std::vector<Scenario> scenarios() {
    std::vector<Scenario> all;

    // Both hunt each other; yellow first empties his magazine into the sky and refills.
    all.push_back({"icybridge_classic", "icybridge", false, false, 30, 101,
                   [](Autopilot& a) {
                       a.blue.steps = {hunt(never())};
                       a.yellow.steps = {volley(Action::Up, match::kMagazine), hunt(never())};
                   },
                   [](const Facts& f) {
                       Expect e{f, {}};
                       e.atLeast("deaths", both(f.deaths), 2);
                       e.atLeast("respawns", both(f.respawns), 1);
                       e.atLeast("yellow's reloads", f.reloadsShown[2], 1);
                       e.is("Escape", f.escaped, false);
                       return e.faults;
                   }});

    // A duel, then blue takes the guided shot on the bridge and steers it round to yellow,
    // who waits upstream on the far bank; then blue ends the match with Escape.
    all.push_back({"icybridge_sniper", "icybridge", true, false, 40, 202,
                   [](Autopilot& a) {
                       a.blue.steps = {hunt(secondsLeftAtMost(26)), walkNear({300, 250}), takePickup(),
                                       fireGuided(Action::Right), waitFrames(100), escape()};
                       a.yellow.steps = {hunt(secondsLeftAtMost(26)), walkNear({620, 20}),
                                         waitUntil(never())};
                   },
                   [](const Facts& f) {
                       Expect e{f, {}};
                       e.atLeast("blue's pickups", f.pickups[1], 1);
                       e.atLeast("blue's guided turns", f.guidedTurns[1], 1);
                       e.atLeast("blue's guided kills", f.guidedKills[1], 1);
                       e.is("Escape", f.escaped, true);
                       return e.faults;
                   }});

    // Yellow takes the blue flag; blue shoots him on his way home, waits for him to come
    // back to life, sends his flag home, then takes the yellow flag and scores.
    all.push_back({"icybridge_ctf", "icybridge", false, true, 45, 303,
                   [](Autopilot& a) {
                       a.yellow.steps = {walkTo(ontoBlueFlag()), until(isDead(2), walkTo(intoZone(2))),
                                         waitUntil(never())};
                       a.blue.steps = {walkNear({40, 250}), waitUntil(carriesFlag(2)), hunt(isDead(2)),
                                       waitUntil(carriesNoFlag(2)), walkTo(ontoBlueFlag()),
                                       walkTo(ontoYellowFlag()), walkTo(intoZone(1)), waitUntil(never())};
                   },
                   [](const Facts& f) {
                       Expect e{f, {}};
                       e.atLeast("yellow's flags taken", f.flagsTaken[2], 1);
                       e.atLeast("yellow's deaths", f.deaths[2], 1);
                       e.atLeast("blue's returns", f.returns[1], 1);
                       e.atLeast("blue's captures", f.captures[1], 1);
                       return e.faults;
                   }});

    // Blue empties his magazine along the top edge, then both hunt; blue asks to end.
    all.push_back({"oldfarm_classic", "oldfarm", false, false, 30, 404,
                   [](Autopilot& a) {
                       a.blue.steps = {volley(Action::Right, match::kMagazine), hunt(secondsLeftAtMost(8)),
                                       escape()};
                       a.yellow.steps = {hunt(never())};
                   },
                   [](const Facts& f) {
                       Expect e{f, {}};
                       e.atLeast("deaths", both(f.deaths), 2);
                       e.atLeast("respawns", both(f.respawns), 1);
                       e.atLeast("blue's reloads", f.reloadsShown[1], 1);
                       e.is("Escape", f.escaped, true);
                       return e.faults;
                   }});

    // A duel, then yellow takes the guided shot above the pond and steers it down and
    // across to blue, who waits by the woodpile; the clock ends the match.
    all.push_back({"oldfarm_sniper", "oldfarm", true, false, 40, 505,
                   [](Autopilot& a) {
                       a.yellow.steps = {hunt(secondsLeftAtMost(26)), takePickup(), fireGuided(Action::Down),
                                         waitUntil(never())};
                       a.blue.steps = {hunt(secondsLeftAtMost(26)), walkNear({120, 420}), waitUntil(never())};
                   },
                   [](const Facts& f) {
                       Expect e{f, {}};
                       e.atLeast("yellow's pickups", f.pickups[2], 1);
                       e.atLeast("yellow's guided turns", f.guidedTurns[2], 1);
                       e.atLeast("yellow's guided kills", f.guidedKills[2], 1);
                       e.is("Escape", f.escaped, false);
                       return e.faults;
                   }});

    // Blue takes the yellow flag; yellow shoots him from below, sends his own flag home,
    // then fetches the blue flag and scores.
    all.push_back({"oldfarm_ctf", "oldfarm", false, true, 45, 606,
                   [](Autopilot& a) {
                       a.blue.steps = {walkTo(ontoYellowFlag()), until(isDead(1), walkTo(intoZone(1))),
                                       waitUntil(never())};
                       a.yellow.steps = {waitUntil(carriesFlag(1)), hunt(isDead(1)), waitUntil(carriesNoFlag(1)),
                                         walkTo(ontoYellowFlag()), walkTo(ontoBlueFlag()), walkTo(intoZone(2)),
                                         waitUntil(never())};
                   },
                   [](const Facts& f) {
                       Expect e{f, {}};
                       e.atLeast("blue's flags taken", f.flagsTaken[1], 1);
                       e.atLeast("blue's deaths", f.deaths[1], 1);
                       e.atLeast("yellow's returns", f.returns[2], 1);
                       e.atLeast("yellow's captures", f.captures[2], 1);
                       return e.faults;
                   }});
    return all;
}

struct Recorded {
    bool started = false;
    Facts facts;
    replay::Replay replay;
    int frames = 0;
};

// Plays one scenario on the game screen, which (as in the program) plays one match after
// another, and hands back its recording.
Recorded playScenario(const Scenario& sc, headless::Session& session, play::GameScreen& game,
              const std::string& programFolder) {
    play::MatchSetup setup;
    setup.levelPath = programFolder + "/data/" + sc.level + ".kel";
    setup.options.sniper = sc.sniper;
    setup.options.ctf = sc.ctf;
    setup.options.guided = true;
    setup.options.clouds = true;
    setup.options.timeLimit = sc.limit;
    setup.seed = sc.seed;
    game.beatFrames = {0, 0};  // the pilot's frames are the match's from the first
    Autopilot pilot(session);
    sc.script(pilot);
    // The pilot looks at the match after each frame; its keys reach the next one.
    game.onFrameEnd = [&](int frame) { pilot.onFrame(frame, game.match); };

    Recorded out;
    out.started = game.restart(setup);
    // The match runs in the event loop; it cannot outlast its limit by more than a little.
    for (int s = 0; out.started && game.running() && s <= sc.limit + 5; ++s) session.runFor(1000);
    game.onFrameEnd = nullptr;
    out.facts = pilot.facts;
    out.replay = game.lastRecording();
    out.frames = game.match.frameNumber();
    return out;
}

// The recording, written out and read back, must replay to every checksum it holds.
std::string replayFault(const std::string& text, const std::string& programFolder) {
    replay::ParseResult parsed = replay::parseText(text);
    if (!parsed.ok) return "the recording does not read back: " + parsed.error;
    match::Match m;
    replay::Verdict v = replay::verifyReplay(parsed.replay, programFolder, m);
    return v.kind == replay::Verdict::Kind::Agrees ? "" : "the recording does not replay: " + v.reason;
}

// The players' actions in a recording: each frame holds those of both players.
int actions(const replay::Replay& r) {
    int n = 0;
    for (const replay::Event& e : r.events)
        if (e.kind == replay::Event::Kind::Frame) n += e.input.players[0].count + e.input.players[1].count;
    return n;
}

// Between them the files must hold every situation the regression replays stand for.
std::vector<std::string> coverageFaults(const Facts& all) {
    Expect e{all, {}};
    e.atLeast("deaths", both(all.deaths), 1);
    e.atLeast("respawns", both(all.respawns), 1);
    e.atLeast("reloads", both(all.reloadsShown), 1);
    e.atLeast("guided pickups", both(all.pickups), 1);
    e.atLeast("guided turns", both(all.guidedTurns), 1);
    e.atLeast("captures", both(all.captures), 1);
    e.atLeast("returns", both(all.returns), 1);
    e.is("a match ended by Escape", all.escaped, true);
    return e.faults;
}

void addUp(Facts& sum, const Facts& f) {
    for (auto [to, from] : {std::pair{&sum.deaths, &f.deaths}, {&sum.respawns, &f.respawns},
                            {&sum.reloadsShown, &f.reloadsShown}, {&sum.pickups, &f.pickups},
                            {&sum.guidedTurns, &f.guidedTurns}, {&sum.captures, &f.captures},
                            {&sum.returns, &f.returns}})
        for (int p : {1, 2}) (*to)[p] += (*from)[p];
    sum.escaped = sum.escaped || f.escaped;
}

}  // namespace

int main(int argc, char** argv) {
    // No window and no audio device, whatever the machine has.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string programFolder = argc > 1 ? argv[1] : KELOVE_SOURCE_DIR;
    const std::string outFolder = argc > 2 ? argv[2] : programFolder + "/tests/replays";
    std::error_code ec;
    fs::create_directories(outFolder, ec);

    headless::Session session;
    play::GameScreen game;
    game.programFolder = programFolder;
    int faults = 0;
    Facts all;
    for (const Scenario& sc : scenarios()) {
        Recorded r = playScenario(sc, session, game, programFolder);
        std::vector<std::string> problems;
        if (!r.started) problems.push_back("the level was refused");
        for (const std::string& p : sc.expect(r.facts)) problems.push_back(p);
        const std::string text = replay::toText(r.replay);
        if (std::string f = replayFault(text, programFolder); !f.empty()) problems.push_back(f);

        const std::string path = outFolder + "/" + sc.name + ".kelrep";
        std::string error;
        if (problems.empty() && !platform::writeFileAtomically(path, text, error))
            problems.push_back("cannot write " + path + ": " + error);
        std::printf("%s: %d frames, %zu bytes, %d actions, result %s; %s\n", sc.name.c_str(),
                    r.frames, text.size(), actions(r.replay),
                    r.replay.events.empty() ? "-"
                                            : (std::to_string(r.replay.events.back().result.blue) + ":" +
                                               std::to_string(r.replay.events.back().result.yellow))
                                                  .c_str(),
                    r.facts.summary().c_str());
        for (const std::string& p : problems) std::printf("  FAULT: %s\n", p.c_str());
        faults += int(problems.size());
        addUp(all, r.facts);
    }
    for (const std::string& p : coverageFaults(all)) {
        std::printf("FAULT, all files together: %s\n", p.c_str());
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}
