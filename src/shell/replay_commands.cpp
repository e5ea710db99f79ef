/*
 * Turns the command line's replay options into a request, checks recordings one after another and
 * reads the one to be watched. parseReplayRequest only collects file names and an error message.
 * verifyReplays runs every file through replay::verifyReplayFile with one shared Match and folds
 * the verdicts into an exit status. readReplayToWatch reads and parses a file and reports any
 * failure on stderr itself.
 */
#include "shell/replay_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "match/match.h"
#include "replay/replay_files.h"
#include "replay/replay_text.h"
#include "replay/replay_verify.h"

namespace shell {

ReplayRequest parseReplayRequest(int argc, char** argv, std::string& error) {
    ReplayRequest r;
    error.clear();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify-replay") == 0) {
            while (i + 1 < argc && argv[i + 1][0] != '-') r.verify.push_back(argv[++i]);
            if (r.verify.empty()) error = "--verify-replay needs at least one FILE";
        } else if (std::strcmp(argv[i], "--replay") == 0) {
            // Parsing goes on after an error, and a later error replaces an earlier one; the
            // conflict check below overrides them all.
            if (i + 1 >= argc) error = "--replay needs a FILE";
            else r.watch = argv[++i];
        }
    }
    if (!r.verify.empty() && !r.watch.empty()) error = "--replay and --verify-replay exclude each other";
    return r;
}

int verifyReplays(const std::vector<std::string>& files, const std::string& programFolder) {
    // The same Match serves every file in turn.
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
                // Once 2 is set, a later difference cannot lower it: Differs, Unusable, Differs
                // gives max(2, 1) = 2.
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

std::optional<replay::Replay> readReplayToWatch(const std::string& file) {
    std::string text, error;
    replay::ParseResult parsed;
    // When reading fails, `error` keeps the read's message; otherwise it takes the parser's.
    if (replay::readReplayFile(file, text, error)) {
        parsed = replay::parseText(text);
        error = parsed.error;
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "kelove: %s: %s\n", file.c_str(), error.c_str());
        return std::nullopt;
    }
    return std::move(parsed.replay);
}

}  // namespace shell
