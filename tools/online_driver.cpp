// One side of a real online match without a window, for the tests across routers: the
// real ENet link, the room code through the introduction server, the real handshake and
// OnlineMatch, a seeded random player pressing keys. The host writes its room code to a
// file for the joiner; each side writes its replay and one line of what happened:
//   outcome=finished path=direct connect_ms=212 first_frame_ms=260 result=3:5 frames=1503
//
//   kelove_online_driver PROGRAM_FOLDER SERVER --host CODE_FILE REPLAY [SECONDS] [SEED]
//   kelove_online_driver PROGRAM_FOLDER SERVER --join CODE REPLAY
// PROGRAM_FOLDER holds data/ and gfx/; SERVER is address[:port]. Every wait is bounded.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "match/match.h"
#include "net/enet_link.h"
#include "net/handshake.h"
#include "net/introduction_client.h"
#include "net/room_code.h"
#include "platform/sdl/sdl_services.h"
#include "play/online_match.h"
#include "replay/replay.h"
#include "replay/replay_recorder.h"
#include "replay/replay_text.h"

namespace {

using Clock = std::chrono::steady_clock;
// kStart is taken at static initialisation, so every time here counts from program start; nowMs
// truncates to 32 bits, and the loops compare unsigned differences such as nowMs() - start, which
// stay correct even if the count wraps.
const Clock::time_point kStart = Clock::now();
std::uint32_t nowMs() {
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kStart).count());
}

// On about 12 of every 100 calls this pushes one of the five actions, pressed or released with
// equal chance; otherwise the input is empty, so the random player changes keys only now and then.
match::PlayerInput randomInput(std::mt19937& rng) {
    match::PlayerInput in;
    std::uniform_int_distribution<int> pct(0, 99), action(0, 4), pressed(0, 1);
    if (pct(rng) < 12) in.push(match::Action(action(rng)), pressed(rng) == 1);
    return in;
}

// The presence of code alone decides the role: main, meet and playMatch all treat an empty code as
// hosting.
struct Args {
    std::string folder, server, codeFile, replayPath;
    std::optional<std::uint32_t> code;  // joiner
    int seconds = 20;
    std::uint64_t seed = 7;
};

// The level is loaded into a throwaway Match only to learn its picture path and any load error;
// the description is built even on failure, and meet refuses when error is set.
net::Hello makeOffer(const Args& a, std::string& error) {
    net::Hello h;
    h.program = "kelove-online-driver";
    match::MatchOptions options;  // classic
    options.level = "icybridge";
    options.timeLimit = a.seconds;
    const std::string path = a.folder + "/data/icybridge.kel";
    match::Match probe;
    match::LevelLoadResult level = probe.setUp(path, a.folder, {}, a.seed);
    if (!level.ok) error = level.message;
    h.setup = replay::describeMatch(path, level.picturePath, options, a.seed);
    return h;
}

// Until the handshake agrees (or fails): the room, the link and the handshake polled.
std::optional<match::MatchDescription> meet(const Args& a, net::EnetLink& link, net::RoomClient& room,
                                    std::string& why) {
    std::string error;
    net::Hello offer;
    // A joiner keeps a default Hello; only its program name is filled in below, so both roles
    // announce the same name.
    const bool hosting = !a.code;
    if (hosting) offer = makeOffer(a, error);
    if (!error.empty()) return why = error, std::nullopt;
    offer.program = "kelove-online-driver";
    std::unique_ptr<net::HostHandshake> hostShake;
    const std::string folder = a.folder;
    // The joiner's handshake is built for both roles but polled only when joining; the hash
    // functions capture the folder by value and look up files under data/ and gfx/.
    net::JoinHandshake joinShake(link, offer.program,
        [folder](const std::string& f) { return replay::hashFile(folder + "/data/" + f); },
        [folder](const std::string& f) { return replay::hashFile(folder + "/gfx/" + f); });
    bool codeWritten = false;
    for (std::uint32_t start = nowMs(); nowMs() - start < 30000;) {
        link.service(5);
        room.poll(nowMs(), link.connected());
        if (room.state() == net::RoomClient::State::Failed) return why = room.failure(), std::nullopt;
        if (hosting && room.code() && !codeWritten) {
            // Writing to a temporary file and renaming it means a joiner polling CODE_FILE sees
            // either no file or the whole code line.
            const std::string tmp = a.codeFile + ".tmp";
            std::ofstream(tmp) << net::roomCodeText(*room.code()) << "\n";
            std::filesystem::rename(tmp, a.codeFile);
            codeWritten = true;
        }
        // The room keeps being polled while the link is down; the handshake only starts once the
        // link is connected.
        if (!link.connected()) continue;
        if (hosting && !hostShake) {
            // Created once, on the first connected pass, so start() is sent only one time.
            hostShake = std::make_unique<net::HostHandshake>(link, offer);
            hostShake->start();
        }
        // Only Agreed and Refused end the wait; any other status keeps the loop going until the 30
        // s bound.
        const net::HandshakeResult& r = hosting ? hostShake->poll() : joinShake.poll();
        if (r.status == net::HandshakeResult::Status::Agreed) return r.setup;
        if (r.status == net::HandshakeResult::Status::Refused) return why = r.message, std::nullopt;
    }
    why = "no match within 30 s";
    return std::nullopt;
}

int playMatch(const Args& a, net::EnetLink& link, const match::MatchDescription& s,
              int localPlayer, const net::RoomClient& room, std::uint32_t introducedMs) {
    const std::string path = a.folder + "/data/" + s.levelFile;
    match::Match live;
    match::LevelLoadResult level = live.setUp(path, a.folder, s.options, s.seed);
    if (!level.ok) return std::fprintf(stderr, "%s\n", level.message.c_str()), 1;
    net::SessionConfig config;
    config.localPlayer = localPlayer;
    play::OnlineMatch m(live, link, config);
    m.record(path, level.picturePath, s.seed, replay::utcTimestamp());
    // Each side gets its own input stream from the agreed seed: with seed 7 the host (player 0)
    // uses 15 and the joiner 16.
    std::mt19937 rng(std::uint32_t(s.seed * 2 + std::uint64_t(localPlayer) + 1));
    std::optional<std::uint32_t> firstFrameMs, overAt;
    int maxRoundTrip = 0;
    bool fiveSeconds = false;
    // The bound is 60 s plus the match's time limit, e.g. 80 000 ms for a 20 s match.
    for (std::uint32_t next = nowMs(), start = next; nowMs() - start < 60000u + 1000u * std::uint32_t(s.options.timeLimit);) {
        link.service(0);
        const std::uint32_t now = nowMs();
        if (m.outcome() == play::OnlineOutcome::Playing) {
            // first_frame_ms is measured from the room's introduction, on the first tick that
            // reports a frame, and the path line is printed only then.
            if (m.tick(now, randomInput(rng)) && !firstFrameMs) {
                firstFrameMs = now - introducedMs;
                std::printf("playing path=%s\n", room.relayed() ? "relay" : "direct");
                std::fflush(stdout);
            }
            maxRoundTrip = std::max(maxRoundTrip, m.roundTripMs());
            // Printed once, so whoever reads the output sees a single marker.
            if (m.confirmedFrame() >= 250 && !fiveSeconds) {
                fiveSeconds = true;  // the tests kill the server from here on
                std::printf("confirmed 250\n");
                std::fflush(stdout);
            }
        } else if (m.outcome() == play::OnlineOutcome::Finished) {
            // After Finished the loop keeps ticking with empty input until the peer is done or
            // 2000 ms pass.
            if (!overAt) overAt = now;
            if (m.peerDone() || now - *overAt > 2000) break;
            m.tick(now, {});
        } else {
            // Any other outcome (interrupted, desync) ends the loop at once.
            break;
        }
        // The schedule is fixed at 20 ms steps from the start; when the loop is behind, it skips
        // the sleep and runs the next ticks back to back.
        next += 20;
        if (next > nowMs()) std::this_thread::sleep_for(std::chrono::milliseconds(next - nowMs()));
    }
    // The outcome is read before conclude(), and the link gets 200 ms to close after a finished
    // match but 50 ms otherwise.
    const play::OnlineOutcome outcome = m.outcome();
    const match::MatchResult result = m.conclude();
    link.close(outcome == play::OnlineOutcome::Finished ? 200 : 50);
    std::ofstream(a.replayPath) << replay::toText(m.recording());
    const char* name = outcome == play::OnlineOutcome::Finished      ? "finished"
                       : outcome == play::OnlineOutcome::Interrupted ? "interrupted"
                       : outcome == play::OnlineOutcome::Desync      ? "desync"
                                                                     : "unfinished";
    std::printf("outcome=%s path=%s connect_ms=%u first_frame_ms=%u round_trip_ms=%d "
                "result=%d:%d frames=%d\n",
                name, room.relayed() ? "relay" : "direct", room.connectMs().value_or(0),
                firstFrameMs.value_or(0), maxRoundTrip, int(result.blue), int(result.yellow),
                m.confirmedFrame());
    if (outcome == play::OnlineOutcome::Interrupted) std::printf("message=%s\n", play::kConnectionLostText);
    std::fflush(stdout);
    // Finished and interrupted matches exit 0; desync and unfinished ones exit 1.
    return outcome == play::OnlineOutcome::Finished || outcome == play::OnlineOutcome::Interrupted ? 0 : 1;
}

// At least five arguments are required, and a join code that does not parse is refused; the
// joiner's match takes its seed and limit from the agreed description, not from its own arguments.
bool parse(int argc, char** argv, Args& a) {
    if (argc < 6) return false;
    a.folder = argv[1];
    a.server = argv[2];
    const std::string role = argv[3];
    if (role == "--host") a.codeFile = argv[4];
    else if (role == "--join") a.code = net::parseRoomCode(argv[4]);
    else return false;
    if (role == "--join" && !a.code) return false;
    a.replayPath = argv[5];
    // atoi gives 0 for non-numbers, which the range check below rejects.
    if (argc > 6) a.seconds = std::atoi(argv[6]);
    if (argc > 7) a.seed = std::strtoull(argv[7], nullptr, 10);
    return a.seconds >= 1 && a.seconds <= 999;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) {
        std::fprintf(stderr, "usage: kelove_online_driver FOLDER SERVER --host CODE_FILE REPLAY [SECONDS] [SEED]\n"
                             "       kelove_online_driver FOLDER SERVER --join CODE REPLAY\n");
        return 2;
    }
    platform::installSdlServices();
    std::string error;
    // The host listens on the default port; the joiner passes 0 instead.
    std::unique_ptr<net::EnetLink> link =
        net::EnetLink::listen(a.code ? 0 : net::kDefaultPort, "", error);
    if (!link) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    // The room client is given the link's ENet host, so introduction and play go through the same
    // host.
    std::unique_ptr<net::RoomClient> room =
        a.code ? net::RoomClient::joinRoom(link->enetHost(), a.server, *a.code, error)
               : net::RoomClient::hostRoom(link->enetHost(), a.server, error);
    if (!room) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    std::string why;
    const std::optional<match::MatchDescription> setup = meet(a, *link, *room, why);
    if (!setup) {
        // A failed meeting is reported on stdout in the same key=value form as a played match.
        std::printf("outcome=refused message=%s\n", why.c_str());
        return 1;
    }
    // The host plays as player 0 and the joiner as player 1; the introduction time is the baseline
    // for first_frame_ms.
    return playMatch(a, *link, *setup, a.code ? 1 : 0, *room, room->introducedAt());
}
