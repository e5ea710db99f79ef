// The full tournament tables for the computer player: seeded matches per level, mode and
// pairing, printed as win rates. Run by hand (build/tests/ai_tournament <source dir>
// [matches] [seconds] [levels] [modes] [pairings]; the last three are comma-separated
// lists that narrow the table, "all" or nothing for all of them); the test command runs a
// short form of the same matches. For a look at single matches: KELOVE_AI_TOURNAMENT_EACH
// prints each score, KELOVE_AI_TOURNAMENT_TRACE each death and flag move with where both
// soldiers stood and their cartridges (KELOVE_AI_TOURNAMENT_SHOTS adds the shots).
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ai/tournament.h"
#include "match/level_loader.h"
#include "platform/headless/headless_services.h"

namespace {

using ai::Difficulty;

// Maps the mode index to its table name: 2 is ctf, 1 sniper, and any other number classic.
const char* modeName(int mode) { return mode == 2 ? "ctf" : mode == 1 ? "sniper" : "classic"; }

// The opponent kinds; opponentOf turns each into a player.
enum class Against { Random, Passive, Camper, Dodger, Easy, Medium };

// `name` is both the row label and the word matched by the pairings argument.
struct Pairing {
    const char* name;
    Difficulty computer;
    Against against;
};
// The rows are printed in this order within each level and mode.
constexpr Pairing kPairings[] = {
    {"hard-camper", Difficulty::Hard, Against::Camper},     {"hard-dodger", Difficulty::Hard, Against::Dodger},
    {"medium-camper", Difficulty::Medium, Against::Camper}, {"medium-dodger", Difficulty::Medium, Against::Dodger},
    {"easy-camper", Difficulty::Easy, Against::Camper},     {"easy-dodger", Difficulty::Easy, Against::Dodger},
    {"hard-medium", Difficulty::Hard, Against::Medium},     {"medium-easy", Difficulty::Medium, Against::Easy},
    {"hard-easy", Difficulty::Hard, Against::Easy},         {"hard-random", Difficulty::Hard, Against::Random},
    {"easy-random", Difficulty::Easy, Against::Random},     {"hard-passive", Difficulty::Hard, Against::Passive},
};

// Medium leaves the switch and reaches the last return, so the function returns a player for every
// value.
tournament::Player opponentOf(Against a, std::uint64_t seed, int side) {
    switch (a) {
        case Against::Random: return tournament::random(seed);
        case Against::Passive: return tournament::passive();
        case Against::Camper: return tournament::camper(side);
        case Against::Dodger: return tournament::dodger(side);
        case Against::Easy: return tournament::computer(Difficulty::Easy, seed, side);
        case Against::Medium: break;
    }
    return tournament::computer(Difficulty::Medium, seed, side);
}

// Whether `name` is in the comma-separated list of argument `arg` (none or "all": yes).
bool chosen(int argc, char** argv, int arg, const std::string& name) {
    // A missing argument, or "all", selects everything.
    if (argc <= arg || std::string(argv[arg]) == "all") return true;
    std::stringstream list(argv[arg]);
    // Items are compared exactly, with no trimming, so "a, b" does not select "b".
    for (std::string item; std::getline(list, item, ',');)
        if (item == name) return true;
    return false;
}

}  // namespace

// Argument 1 is the source folder; 2 and 3 are the match count and time limit; 4 to 6 narrow the
// levels, modes and pairings through chosen().
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ai_tournament <source dir> [matches] [seconds] [levels] [modes] [pairings]\n");
        return 2;
    }
    // Installed before any level is built or loaded and before any match is played.
    headless::installHeadlessServices();
    const std::string source = argv[1];
    // atoi gives 0 for text that is not a number; the defaults are 50 matches of 60 seconds.
    const int matches = argc > 2 ? std::atoi(argv[2]) : 50;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 60;
    // KELOVE_AI_TOURNAMENT_SEED starts the seeds elsewhere: one match of a table looked at alone.
    const char* seedFrom = std::getenv("KELOVE_AI_TOURNAMENT_SEED");
    // Seeds run from firstSeed to firstSeed + matches - 1, so with the default 5000 and 50 matches
    // they are 5000 to 5049.
    const std::uint64_t firstSeed = seedFrom ? std::strtoull(seedFrom, nullptr, 10) : 5000;
    std::printf("%-10s %-8s %-14s %6s %6s %6s %10s %8s\n", "level", "mode", "pairing", "wins", "draws", "losses",
                "max still", "dither");
    for (const char* name : {"icybridge", "oldfarm", "field", "rooms", "maze"}) {
        if (!chosen(argc, argv, 4, name)) continue;
        // A level built in code comes first; only when there is none is data/<name>.kel read from
        // the source folder. A failed load ends the whole run with 1.
        std::shared_ptr<const match::Level> level = tournament::madeLevel(name);
        if (!level) {
            match::LevelLoadResult r = match::nacti(source + "/data/" + name + ".kel", source);
            if (!r.ok) {
                std::fprintf(stderr, "%s\n", r.message.c_str());
                return 1;
            }
            level = r.level;
        }
        for (int mode = 0; mode < 3; ++mode)
            for (const Pairing& p : kPairings) {
                if (!chosen(argc, argv, 5, modeName(mode)) || !chosen(argc, argv, 6, p.name)) continue;
                match::MatchOptions o;
                // Comma operators: four fields are set in one statement.
                o.level = name, o.sniper = mode == 1, o.ctf = mode == 2, o.timeLimit = seconds;
                int wins = 0, draws = 0, still = 0, dither = 0;
                for (int i = 0; i < matches; ++i) {
                    const std::uint64_t seed = firstSeed + std::uint64_t(i);
                    // Even seeds put the computer on yellow (2), odd seeds on blue (1), so each
                    // side is played about equally often; 3 - side gives the other of 1 and 2.
                    // Seed 5000 gives side 2 and otherSide 1.
                    const int side = seed % 2 == 0 ? 2 : 1, otherSide = 3 - side;
                    auto me = tournament::computer(p.computer, seed, side);
                    // The opponent gets seed * 17, so its random choices differ from the
                    // computer's, which uses the plain seed.
                    auto other = opponentOf(p.against, seed * 17, otherSide);
                    // KELOVE_AI_TOURNAMENT_TRACE: each death and flag move, with where both stood.
                    tournament::Trace trace;
                    // Without the variable, `trace` stays empty.
                    if (std::getenv("KELOVE_AI_TOURNAMENT_TRACE"))
                        trace = [side](const match::GameEvent& e, const match::MatchState& st) {
                            // Indexed by int(e.kind), so the order of these names must follow the
                            // order of EventKind.
                            static const char* kinds[] = {"shot", "empty", "death", "revival", "taken", "returned", "captured"};
                            // Revivals are never printed; shots are printed only when
                            // KELOVE_AI_TOURNAMENT_SHOTS is set too.
                            if (e.kind == match::EventKind::Revival || (e.kind == match::EventKind::Shot && !std::getenv("KELOVE_AI_TOURNAMENT_SHOTS"))) return;
                            // The soldier opposite e.player; it is read only to mark a death
                            // caused by a guided shot.
                            const match::Soldier& shooter = st.other(e.player);
                            std::printf("    %5d %-8s %-8s computer %d,%d c%d%s  other %d,%d c%d%s%s\n", e.frame, kinds[int(e.kind)],
                                        e.player == side ? "computer" : "other", st.player(side).soldierX,
                                        st.player(side).soldierY, st.player(side).cartridges, st.player(side).reloading ? "r" : "",
                                        st.other(side).soldierX, st.other(side).soldierY, st.other(side).cartridges,
                                        st.other(side).reloading ? "r" : "",
                                        e.kind == match::EventKind::Death && shooter.guided ? "  (guided)" : "");
                        };
                    // play takes the blue player first and the yellow one second, so the argument
                    // order follows the computer's side.
                    const tournament::Outcome out = side == 1 ? tournament::play(level, o, seed, me, other, trace)
                                                              : tournament::play(level, o, seed, other, me, trace);
                    if (std::getenv("KELOVE_AI_TOURNAMENT_EACH"))
                        std::printf("  seed %llu computer as %s: %d:%d, dithered %d frames from frame %d at %d,%d\n",
                                    (unsigned long long)seed, side == 1 ? "blue" : "yellow", out.result.blue,
                                    out.result.yellow, out.dithering[side - 1], out.ditherFrame[side - 1],
                                    out.ditherX[side - 1], out.ditherY[side - 1]);
                    // winner() of 0 is a draw; losses are what remains, matches - wins - draws.
                    wins += out.winner() == side;
                    draws += out.winner() == 0;
                    // `still` keeps the longest still spell of any single match, while `dither`
                    // adds up all matches.
                    still = std::max(still, out.longestStill[side - 1]);
                    dither += out.dithering[side - 1];
                }
                // Integer percentages, rounded down: 37 wins in 50 matches print 74%. Frame counts
                // are divided by 50 to give seconds, so 150 frames print as 3.0 s.
                std::printf("%-10s %-8s %-14s %5d%% %5d%% %5d%% %8.1f s %6.1f s\n", name, modeName(mode), p.name,
                            100 * wins / matches, 100 * draws / matches, 100 * (matches - wins - draws) / matches,
                            still / 50.0, dither / 50.0);
                // Flushed so each row appears as soon as its matches end, even when output goes to
                // a pipe.
                std::fflush(stdout);
            }
    }
    return 0;
}
