// Before the first frame: the host offers its match (versions, level and picture with
// their hashes, mode and options, seed), the joiner checks it against its own files and
// accepts or refuses, and the host checks the acceptance in turn. A refusal tells the other
// side why, and both show the reason in Czech.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/protocol.h"
#include "net/transport.h"

namespace net {

struct HandshakeResult {
    enum class Status : std::uint8_t { Waiting, Agreed, Refused };
    Status status = Status::Waiting;
    match::MatchDescription setup;  // Agreed: the match both sides set up
    Refuse refusal;       // Refused: the reason, as sent or received
    bool refusedHere = false;
    std::string message;  // Refused: the Czech text for the player
};

// The Czech text of a refusal. `detail` is the other side's version for a version
// mismatch, else the file in question; `here` when this side found the mismatch.
std::string refusalMessage(RefuseReason reason, const std::string& detail, bool here);

class HostHandshake {
public:
    HostHandshake(Transport& link, Hello offer) : link_(link), offer_(std::move(offer)) {}
    // Call once the joiner is connected: sends the offer.
    void start();
    const HandshakeResult& poll();
    int badPackets() const { return bad_; }

private:
    void refuse(RefuseReason reason, const std::string& shownDetail, const std::string& sentDetail);
    Transport& link_;
    Hello offer_;
    HandshakeResult result_;
    int bad_ = 0;
};

// The hash of a file of this machine by its name (inside data/ or gfx/); nothing when the
// file is missing.
using FileHash = std::function<std::optional<std::uint64_t>(const std::string& fileName)>;

class JoinHandshake {
public:
    JoinHandshake(Transport& link, std::string program, FileHash levelHash, FileHash pictureHash)
        : link_(link), program_(std::move(program)), levelHash_(std::move(levelHash)),
          pictureHash_(std::move(pictureHash)) {}
    const HandshakeResult& poll();
    int badPackets() const { return bad_; }

private:
    void check(const Hello& hello);
    void refuse(RefuseReason reason, const std::string& shownDetail, const std::string& sentDetail);
    Transport& link_;
    std::string program_;
    FileHash levelHash_, pictureHash_;
    HandshakeResult result_;
    int bad_ = 0;
};

}  // namespace net
