#include "shell/replay_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "match/match.h"
#include "platform/sound.h"
#include "toolkit/toolkit.h"
#include "replay/replay_files.h"
#include "replay/replay_text.h"
#include "replay/replay_verify.h"
#include "shell/match_flow.h"
#include "shell/results_screen.h"
#include "shell/screens.h"

namespace shell {

ReplayRequest parseReplayRequest(int argc, char** argv, std::string& error) {
    ReplayRequest r;
    error.clear();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify-replay") == 0) {
            while (i + 1 < argc && argv[i + 1][0] != '-') r.verify.push_back(argv[++i]);
            if (r.verify.empty()) error = "--verify-replay needs at least one FILE";
        } else if (std::strcmp(argv[i], "--replay") == 0) {
            if (i + 1 >= argc) error = "--replay needs a FILE";
            else r.watch = argv[++i];
        }
    }
    if (!r.verify.empty() && !r.watch.empty()) error = "--replay and --verify-replay exclude each other";
    return r;
}

int verifyReplays(const std::vector<std::string>& files, const std::string& programFolder) {
    match::Match m;
    int status = 0;
    for (const std::string& file : files) {
        replay::Verdict v = replay::verifyReplayFile(file, programFolder, m);
        switch (v.kind) {
            case replay::Verdict::Kind::Agrees:
                std::printf("%s: OK (%d:%d)\n", file.c_str(), v.result.blue, v.result.yellow);
                break;
            case replay::Verdict::Kind::Differs:
                std::printf("%s: FAILED, %s\n", file.c_str(), v.reason.c_str());
                status = std::max(status, 1);
                break;
            case replay::Verdict::Kind::Unusable:
                std::printf("%s: unusable, %s\n", file.c_str(), v.reason.c_str());
                status = 2;
                break;
        }
    }
    return status;
}

int watchReplay(const std::string& file, const std::string& programFolder,
                const std::string& replaysFolder, const play::Pacing& pacing) {
    std::string text, error;
    replay::ParseResult parsed;
    if (replay::readReplayFile(file, text, error)) {
        parsed = replay::parseText(text);
        error = parsed.error;
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "kelove: %s: %s\n", file.c_str(), error.c_str());
        return 2;
    }
    platform::prepareChannels();
    static ResultsScreen results;
    static play::GameScreen game;
    screens().results = []() -> ResultsScreen& { return results; };
    screens().game = []() -> play::GameScreen& { return game; };
    game.programFolder = programFolder;
    game.pacing = pacing;
    static MatchFlow flow(results, game, replaysFolder);
    static const replay::Replay recording = parsed.replay;
    if (!flow.watch(recording)) return 2;
    tk::app().run();
    return 0;
}

}  // namespace shell
