/*
 * Runs both halves of the agreement before a match over a Transport, one poll at a time. The host
 * sends its Hello in start(), then polls until the joiner's Accept, Refuse or Goodbye arrives and
 * checks that Accept against its own offer. The joiner polls for the Hello, checks it against its
 * program and local file hashes, and answers with Accept or Refuse. Both sides read through next()
 * and build every Refused result through refused(), so the player's text always comes from
 * refusalMessage. Once a result leaves Waiting, poll() returns it unchanged and reads nothing
 * more.
 */
#include "net/handshake.h"

namespace net {
namespace {

using Status = HandshakeResult::Status;

void send(Transport& link, const Packet& p) {
    // When encode gives nothing, nothing is sent and no error is recorded, so the other side keeps
    // waiting.
    if (auto bytes = encode(p)) link.send(*bytes, Delivery::Reliable);
}

// The next handshake packet, skipping early inputs and pings (which the session will
// have again); undecodable ones are counted.
std::optional<Packet> next(Transport& link, int& bad) {
    std::vector<std::uint8_t> bytes;
    // Stops at the first handshake packet, so anything queued after it is left for the next poll.
    while (link.receive(bytes)) {
        auto p = decode(bytes);
        if (!p) {
            ++bad;
            continue;
        }
        if (std::holds_alternative<Hello>(*p) || std::holds_alternative<Accept>(*p) ||
            std::holds_alternative<Refuse>(*p) || std::holds_alternative<Goodbye>(*p))
            return p;
    }
    return std::nullopt;
}

// `here` marks a refusal this side found. shownDetail goes into the message, while r.detail is
// what travelled on the wire, so the two can differ: for a version mismatch this side shows the
// other's program but sends its own.
HandshakeResult refused(const Refuse& r, bool here, const std::string& shownDetail) {
    HandshakeResult res;
    res.status = Status::Refused;
    res.refusal = r;
    res.refusedHere = here;
    res.message = refusalMessage(r.reason, shownDetail, here);
    return res;
}

}  // namespace

std::string refusalMessage(RefuseReason reason, const std::string& detail, bool here) {
    switch (reason) {
        case RefuseReason::Protocol:
        case RefuseReason::Program:
            // For both version reasons the detail is the other side's program string, which it
            // sent as its own sentDetail.
            return "Soupeř má jinou verzi hry (" + detail + "). Hrát spolu lze jen se stejnou verzí.";
        case RefuseReason::LevelMissing:
            return here ? "Chybí mapa " + detail + ", kterou soupeř zvolil."
                        : "Soupeř nemá mapu " + detail + ".";
        case RefuseReason::LevelDiffers:
            return here ? "Mapa " + detail + " se liší od soupeřovy."
                        : "Soupeř má jinou podobu mapy " + detail + ".";
        case RefuseReason::PictureMissing:
            return here ? "Chybí obrázek " + detail + " ke zvolené mapě."
                        : "Soupeř nemá obrázek " + detail + ".";
        case RefuseReason::PictureDiffers:
            return here ? "Obrázek " + detail + " se liší od soupeřova."
                        : "Soupeř má jiný obrázek " + detail + ".";
        case RefuseReason::Busy: return "Hostitel už hraje s jiným soupeřem.";
        case RefuseReason::BadHandshake: break;
    }
    // Reached for BadHandshake and for any value outside the enum.
    return "Soupeř odpověděl nesrozumitelně; spojení bylo ukončeno.";
}

// ---- the host ------------------------------------------------------------------------------

void HostHandshake::start() { send(link_, offer_); }

const HandshakeResult& HostHandshake::poll() {
    // A settled result is final: later packets stay unread by the handshake.
    if (result_.status != Status::Waiting) return result_;
    auto p = next(link_, bad_);
    if (!p) return result_;
    if (auto* r = std::get_if<Refuse>(&*p)) {
        // The joiner sends its own program as the detail for a version refusal, so the host shows
        // the joiner's version here.
        std::string detail = r->detail;
        result_ = refused(*r, false, detail);
    } else if (auto* a = std::get_if<Accept>(&*p)) {
        // The joiner checked the same things, but what it says is checked here again.
        if (a->protocol != offer_.protocol)
            refuse(RefuseReason::Protocol, a->program, offer_.program);
        else if (a->program != offer_.program)
            refuse(RefuseReason::Program, a->program, offer_.program);
        else if (a->levelHash != offer_.setup.levelHash)
            refuse(RefuseReason::LevelDiffers, offer_.setup.levelFile, offer_.setup.levelFile);
        else if (a->pictureHash != offer_.setup.pictureHash)
            refuse(RefuseReason::PictureDiffers, offer_.setup.pictureFile, offer_.setup.pictureFile);
        else {
            // Reached only when protocol, program, level hash and picture hash all match. Checks
            // run in that order, and the first mismatch found is the one refused.
            result_.status = Status::Agreed;
            result_.setup = offer_.setup;
        }
    } else if (std::holds_alternative<Goodbye>(*p)) {
        // A Goodbye means the joiner left without a reason. refused() is used directly, so nothing
        // is sent back.
        result_ = refused({RefuseReason::BadHandshake, ""}, false, "");
    } else {
        // next() returns only four kinds, so this is a Hello sent to the host. It is answered with
        // a BadHandshake refusal.
        refuse(RefuseReason::BadHandshake, "", "");
    }
    return result_;
}

void HostHandshake::refuse(RefuseReason reason, const std::string& shownDetail,
                           const std::string& sentDetail) {
    // The refusal is sent reliably before the local result changes. The link itself stays open
    // here.
    Refuse r{reason, sentDetail};
    send(link_, r);
    result_ = refused(r, true, shownDetail);
}

// ---- the joiner ----------------------------------------------------------------------------

const HandshakeResult& JoinHandshake::poll() {
    if (result_.status != Status::Waiting) return result_;
    auto p = next(link_, bad_);
    if (!p) return result_;
    if (auto* h = std::get_if<Hello>(&*p)) check(*h);
    else if (auto* r = std::get_if<Refuse>(&*p)) result_ = refused(*r, false, r->detail);
    else if (std::holds_alternative<Goodbye>(*p))
        result_ = refused({RefuseReason::BadHandshake, ""}, false, "");
    else refuse(RefuseReason::BadHandshake, "", "");
    return result_;
}

void JoinHandshake::check(const Hello& h) {
    const match::MatchDescription& s = h.setup;
    // Versions are checked before files, so a mismatched program never reaches the hash callbacks.
    if (h.protocol != kProtocolVersion) return refuse(RefuseReason::Protocol, h.program, program_);
    if (h.program != program_) return refuse(RefuseReason::Program, h.program, program_);
    // Nothing from the callback means the file is missing (LevelMissing). A different value means
    // LevelDiffers.
    auto level = levelHash_(s.levelFile);
    if (!level) return refuse(RefuseReason::LevelMissing, s.levelFile, s.levelFile);
    if (*level != s.levelHash) return refuse(RefuseReason::LevelDiffers, s.levelFile, s.levelFile);
    auto picture = pictureHash_(s.pictureFile);
    if (!picture) return refuse(RefuseReason::PictureMissing, s.pictureFile, s.pictureFile);
    if (*picture != s.pictureHash)
        return refuse(RefuseReason::PictureDiffers, s.pictureFile, s.pictureFile);
    // The Accept carries this side's own hashes, which the host compares with its offer again.
    send(link_, Accept{kProtocolVersion, program_, *level, *picture});
    result_.status = Status::Agreed;
    result_.setup = s;
}

void JoinHandshake::refuse(RefuseReason reason, const std::string& shownDetail,
                           const std::string& sentDetail) {
    Refuse r{reason, sentDetail};
    send(link_, r);
    result_ = refused(r, true, shownDetail);
}

}  // namespace net
