// The full tournament tables for the computer player: seeded matches per level, mode and
// pairing, printed as win rates. Run by hand (build/tests/ai_tournament <source dir>
// [matches] [seconds] [level] [mode] [pairing]; the last three narrow the table to one
// level, mode or pairing); the test command runs a short form of the same matches.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/tournament.h"
#include "match/level_loader.h"
#include "platform/headless/headless_services.h"

namespace {

const char* modeName(bool sniper, bool ctf) { return ctf ? "ctf" : sniper ? "sniper" : "classic"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ai_tournament <source dir> [matches] [seconds] [level] [mode] [pairing]\n");
        return 2;
    }
    headless::installHeadlessServices();
    const std::string source = argv[1];
    const int matches = argc > 2 ? std::atoi(argv[2]) : 50;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 60;
    auto chosen = [&](int arg, const char* name) { return argc <= arg || std::string(argv[arg]) == name; };
    using ai::Difficulty;
    struct Pairing {
        const char* name;
        Difficulty computer;
        int against;  // 0 random, 1 passive, 2 easy computer
    };
    const Pairing pairings[] = {{"hard-random", Difficulty::Hard, 0},   {"medium-random", Difficulty::Medium, 0},
                                {"easy-random", Difficulty::Easy, 0},   {"hard-easy", Difficulty::Hard, 2},
                                {"medium-easy", Difficulty::Medium, 2}, {"hard-passive", Difficulty::Hard, 1}};
    std::printf("%-10s %-8s %-14s %6s %6s %6s %10s\n", "level", "mode", "pairing", "wins", "draws", "losses",
                "max still");
    for (const char* name : {"icybridge", "oldfarm", "maze"}) {
        if (!chosen(4, name)) continue;
        std::shared_ptr<const match::Level> level;
        if (std::string(name) == "maze") {
            level = tournament::mazeLevel();
        } else {
            match::LevelLoadResult r = match::nacti(source + "/data/" + name + ".kel", source);
            if (!r.ok) {
                std::fprintf(stderr, "%s\n", r.message.c_str());
                return 1;
            }
            level = r.level;
        }
        for (int mode = 0; mode < 3; ++mode)
            for (const Pairing& p : pairings) {
                if (!chosen(5, modeName(mode == 1, mode == 2)) || !chosen(6, p.name)) continue;
                match::MatchOptions o;
                o.level = name, o.sniper = mode == 1, o.ctf = mode == 2, o.timeLimit = seconds;
                int wins = 0, draws = 0, still = 0;
                for (int i = 0; i < matches; ++i) {
                    const std::uint64_t seed = 5000 + std::uint64_t(i);
                    const int side = i % 2 == 0 ? 2 : 1, otherSide = 3 - side;
                    auto me = tournament::computer(p.computer, seed, side);
                    auto other = p.against == 0   ? tournament::random(seed * 17)
                                 : p.against == 1 ? tournament::passive()
                                                  : tournament::computer(Difficulty::Easy, seed * 17, otherSide);
                    const tournament::Outcome out = side == 1 ? tournament::play(level, o, seed, me, other)
                                                              : tournament::play(level, o, seed, other, me);
                    if (std::getenv("KELOVE_AI_TOURNAMENT_EACH"))
                        std::printf("  seed %llu computer as %s: %d:%d\n", (unsigned long long)seed,
                                    side == 1 ? "blue" : "yellow", out.result.blue, out.result.yellow);
                    wins += out.winner() == side;
                    draws += out.winner() == 0;
                    still = std::max(still, out.longestStill[side - 1]);
                }
                std::printf("%-10s %-8s %-14s %5d%% %5d%% %5d%% %8.1f s\n", name, modeName(o.sniper, o.ctf), p.name,
                            100 * wins / matches, 100 * draws / matches, 100 * (matches - wins - draws) / matches,
                            still / 50.0);
                std::fflush(stdout);
            }
    }
    return 0;
}
