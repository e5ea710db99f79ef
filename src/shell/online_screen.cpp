/*
 * Runs the online play screen as four steps: Choice, the address form (JoinForm), Joining and
 * Hosting, each showing only its own controls. Hosting probes the level, listens on the configured
 * port, answers LAN discovery and, with a server set, opens a coded room. Joining by address, by a
 * found LAN game or by room code opens a link and a JoinHandshake. The poll timer drives pollHost
 * or pollJoin according to the step. An agreed handshake hands the link to the game screen in
 * startMatch, and closeLink or back tear the link down.
 */
#include "shell/online_screen.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>

#include "match/level_loader.h"
#include "match/match.h"
#include "net/local_addresses.h"
#include "net/room_code.h"
#include "play/game_screen.h"
#include "platform/clock.h"
#include "replay/replay.h"
#include "shell/config_file.h"
#include "shell/main_menu.h"
#include "shell/screen_look.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"
#include "version.h"

namespace shell {
namespace {

// A port as typed: a plain decimal whole number, or nothing.
std::optional<int> wholeNumber(const std::string& text) {
    // Example: "8080" gives 8080, while "8080x" and "" give nothing. A leading '-' parses, so
    // callers check the range themselves.
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A joiner that hears nothing from the address for this long gives up.
constexpr std::uint32_t kConnectTimeoutMs = 10000;
// By a code: the server, the punches and, when they do not get through, the relay.
constexpr std::uint32_t kCodeConnectTimeoutMs = 16000;
// While a LAN search is open, pollJoin sends a new discovery query this often.
constexpr std::uint32_t kAskEveryMs = 2000;
// How long the LAN search says it is searching before it says it found nothing.
constexpr std::uint32_t kSearchingMs = 3000;

// The tick count is cut to 32 bits. Elapsed times are computed as unsigned differences such as now
// - lastAskMs_, so they stay right when the counter wraps.
std::uint32_t nowMs() { return std::uint32_t(platform::tickCount()); }

std::uint64_t freshSeed() {
    std::random_device entropy;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The first draw fills the high half and the second is xored into the low half. The clock
    // count is mixed in as well, so the seed varies even if the device repeats its values.
    return (std::uint64_t(entropy()) << 32) ^ std::uint64_t(entropy()) ^ std::uint64_t(now);
}

// Classic breaks out to the shared return, which also covers any value outside the three listed
// modes.
const char* modeName(match::Mode m) {
    switch (m) {
        case match::Mode::Sniper: return "odstřelovač";
        case match::Mode::Ctf: return "vlajky";
        case match::Mode::Classic: break;
    }
    return "klasická hra";
}

// Level 2 is oldfarm, and any other number is icybridge. Likewise, mode 1 is Sniper, 3 is Ctf and
// anything else (the stored 2) is Classic.
const char* levelFileOf(int kolo) { return kolo == 2 ? "oldfarm.kel" : "icybridge.kel"; }
match::Mode modeOf(int mod) {
    return mod == 1 ? match::Mode::Sniper : mod == 3 ? match::Mode::Ctf : match::Mode::Classic;
}

}  // namespace

OnlineScreen::OnlineScreen(Shell& shell)
    : ShellScreen("Kelové - Hra po síti", "screens/online.png"), shell_(shell) {
    build();
    // Runs at each load. A stored kolo other than 2 becomes level 1. A stored mod outside 1..3
    // becomes 2, which modeOf maps to Classic.
    onLoad = [this] {
        const LastGame g = readLastGame(shell_.configPath());
        level_ = g.kolo == 2 ? 2 : 1;
        mode_ = g.mod >= 1 && g.mod <= 3 ? g.mod : 2;
        showChoices();
        setStep(Step::Choice);
    };
    // Leaving the screen drops any link, room, handshake and LAN search.
    onUnload = [this] {
        closeLink();
        search_.reset();
    };
    // Captions are filled now so the two choice buttons have text before the first load.
    showChoices();
}

OnlineScreen::~OnlineScreen() = default;

// Laid out on the board in design positions (its corner at 176, 152), as the painted
// screens are, and moved onto the centred board at the end.
void OnlineScreen::build() {
    // These labels are turned off. Only the two field captions are turned back on below, so that a
    // click on them reaches their fields.
    for (tk::Label* l : {&stav, &adresaPopis, &portPopis, &nalezenePopis, &info[0], &info[1],
                         &info[2], &info[3], &info[4]}) {
        l->font = {platform::FontFace::UiBold, 12};
        l->foreColour = tk::look::kInk;
        l->enabled = false;
    }
    // Info rows sit 34 apart from y 248, so row 4 is at 384.
    for (int i = 0; i < kInfoLines; ++i)
        add(info[i], {208, 248 + 34 * i, 576, 30}, "info(" + std::to_string(i) + ")");
    add(stav, {208, 540, 576, 30}, "stav");
    add(zpet, {176, 576, 65, 57}, "zpet");
    roundSpot(zpet, 27);
    zpet.onClick = [this] { back(); };
    zalozit.caption = "Založit hru";
    pripojit.caption = "Připojit se";
    pripojitAdresa.caption = "Připojit";
    hledat.caption = "Hledat v místní síti";
    for (tk::PushButton* b : {&zalozit, &pripojit, &pripojitAdresa, &hledat}) b->font = {platform::FontFace::UiBold, 14};
    add(hledat, {488, 292, 250, 40}, "hledat");
    hledat.onClick = [this] { searchLan(); };
    add(zalozit, {208, 276, 260, 56}, "zalozit");
    add(pripojit, {208, 356, 260, 56}, "pripojit");
    for (tk::PushButton* b : {&mapa, &mod}) b->font = {platform::FontFace::UiBold, 12};
    add(mapa, {488, 276, 250, 40}, "mapa");
    add(mod, {488, 326, 250, 40}, "mod");
    // The level toggles between 1 and 2. The mode cycles 1→2→3→1 through mode_ % 3 + 1 (3 % 3 + 1
    // = 1).
    mapa.onClick = [this] {
        level_ = level_ == 1 ? 2 : 1;
        showChoices();
    };
    mod.onClick = [this] {
        mode_ = mode_ % 3 + 1;
        showChoices();
    };
    kod.font = {platform::FontFace::UiBold, 40};
    kod.foreColour = tk::look::kInk;
    kod.enabled = false;
    add(kod, {208, 430, 576, 60}, "kod");
    klavesy.font = {platform::FontFace::UiBold, 12};
    klavesy.foreColour = tk::look::kInk;
    klavesy.enabled = false;
    add(klavesy, {330, 590, 470, 28}, "klavesy");  // beside the painted "zpět"
    adresaPopis.caption = "Adresa:";
    portPopis.caption = "Port:";
    add(adresaPopis, {208, 252, 100, 24}, "adresaPopis");
    add(adresa, {308, 248, 260, 28}, "adresa");
    add(portPopis, {588, 252, 60, 24}, "portPopis");
    add(port, {648, 248, 90, 28}, "port");
    adresa.maxLength = 100;
    port.maxLength = 5;
    // The words are part of their fields: a click on "Adresa:" puts the caret in the address.
    adresaPopis.enabled = portPopis.enabled = true;
    adresaPopis.partOf = &adresa;
    portPopis.partOf = &port;
    // Enter in either field connects; not while a connection is being made already.
    for (tk::TextBox* t : {&adresa, &port})
        t->onEnter = [this] {
            if (step_ == Step::JoinForm) connectTyped();
        };
    add(pripojitAdresa, {308, 292, 160, 40}, "pripojitAdresa");
    nalezenePopis.caption = "Hry nalezené v místní síti:";
    add(nalezenePopis, {208, 352, 500, 24}, "nalezenePopis");
    for (int i = 0; i < kFoundShown; ++i) {
        nalezene[i].font = {platform::FontFace::Ui, 11};
        add(nalezene[i], {208, 382 + 38 * i, 576, 34}, "nalezene(" + std::to_string(i) + ")");
        // i is captured by value. A click is ignored when the search is gone or has fewer hosts
        // than this row's index.
        nalezene[i].onClick = [this, i] {
            if (!search_ || i >= int(search_->hosts().size())) return;
            const net::FoundHost& h = search_->hosts()[std::size_t(i)];
            join(h.address, h.answer.port);
        };
    }
    zalozit.onClick = [this] { host(); };
    pripojit.onClick = [this] { showJoin(); };
    pripojitAdresa.onClick = [this] { connectTyped(); };
    // The form polls too, so the LAN list keeps updating. In Choice the timer is off (setStep
    // disables it).
    poll.onTimer = [this] {
        const std::uint32_t now = nowMs();
        if (step_ == Step::Hosting) pollHost(now);
        else if (step_ == Step::JoinForm || step_ == Step::Joining) pollJoin(now);
    };
    add(poll, 20, false, "poll");
    // Hosting's level and mode beside "Založit hru" before "Připojit se"; the address
    // form top to bottom.
    focusOrder({&zalozit, &mapa, &mod, &pripojit, &adresa, &port, &pripojitAdresa, &hledat,
                &nalezene[0], &nalezene[1], &nalezene[2], &nalezene[3], &zpet});
    // Comes last, because it moves every control added above from its design position.
    placeOnBoard();
}

// Each step shows its own controls and nothing else.
void OnlineScreen::setStep(Step s) {
    step_ = s;
    // Joining's timeout in pollJoin counts from this value, as restarted by startJoining.
    stepStartMs_ = nowMs();
    const bool choice = s == Step::Choice, form = s == Step::JoinForm || s == Step::Joining;
    zalozit.visible = pripojit.visible = mapa.visible = mod.visible = choice;
    // Info rows show only while hosting, the one step that is neither the choice nor the form.
    for (tk::Label& l : info) l.visible = !choice && !form;
    kod.visible = s == Step::Hosting;
    klavesy.visible = s == Step::Hosting || form;
    if (s == Step::Hosting || form) klavesy.caption = keysText(s == Step::Hosting);
    for (tk::Control* c : std::initializer_list<tk::Control*>{&adresaPopis, &adresa, &portPopis, &port,
                                                              &pripojitAdresa, &hledat})
        c->visible = form;
    // The heading shows only once searchLan has opened a search. Rows are hidden here, and
    // listFound shows the current hosts on the next poll.
    nalezenePopis.visible = form && search_;
    for (auto& b : nalezene) b.visible = false;
    stav.caption.clear();
    // The timer runs in every step except Choice.
    poll.setEnabled(!choice);
    // Where the focus goes: the first choice; on the host's wait the only control, back;
    // in the form the address, unless the focus is on one of the form's controls already.
    if (choice) zalozit.setFocus();
    else if (s == Step::Hosting) zpet.setFocus();
    else if (!focus() || !focus()->visible) adresa.setFocus();
    invalidate();
}

void OnlineScreen::host() {
    // Settings are read again at each hosting, so changes made in the settings screen apply.
    const NetSettings n = readNetSettings(shell_.configPath());
    const LastGame g = readLastGame(shell_.configPath());
    const std::string levelFile = levelFileOf(level_);
    match::MatchOptions options;
    match::setMode(options, modeOf(mode_));
    options.guided = g.rstrela != 0;
    options.clouds = shell_.settings().mraky.value != 0;
    options.timeLimit = shell_.settings().matchLimit();
    options.level = match::levelName(levelFile);
    // The probe and the offer use one seed, so the match described to the joiner is the one that
    // just loaded here.
    const std::uint64_t seed = freshSeed();
    // The level is tried here first: a host that cannot play it offers nothing.
    const std::string path = shell_.programFolder() + "/data/" + levelFile;
    match::Match probe;
    // The probe match is only loaded as a check. Its load result supplies the message on failure
    // and the picture path for the offer.
    match::LevelLoadResult level = probe.setUp(path, shell_.programFolder(), {}, seed);
    if (!level.ok) {
        tk::app().messageBox(level.message, caption, tk::MsgButtons::Ok, tk::MsgIcon::Information);
        return;
    }
    offer_.setup = replay::describeMatch(path, level.picturePath, options, seed);
    const match::MatchDescription& s = offer_.setup;
    offer_.program = kelove::kVersion;
    std::string error;
    link_ = net::EnetLink::listen(std::uint16_t(n.port), "", error);
    if (!link_) {
        tk::app().messageBox("Hru nelze založit: port " + std::to_string(n.port) +
                                 " je obsazený nebo nedostupný.",
                             caption, tk::MsgButtons::Ok, tk::MsgIcon::Information);
        std::fprintf(stderr, "kelove: %s\n", error.c_str());
        return;
    }
    std::string name = net::machineName();
    // The name goes into every discovery answer. When it is too long or not printable UTF-8, a
    // fixed name is used instead.
    if (name.size() > net::kMaxNameBytes || !net::printableUtf8(name)) name = "Kelové";
    net::DiscoveryAnswer answer{net::kProtocolVersion, std::uint16_t(n.port), name, s.levelFile,
                                  match::modeOf(s.options)};
    // A responder that fails only costs LAN discovery. Hosting goes on, reachable by address or
    // code.
    responder_ = net::DiscoveryResponder::open(net::discoveryPort(std::uint16_t(n.port)), "", answer, error);
    if (!responder_) std::fprintf(stderr, "kelove: no LAN discovery: %s\n", error.c_str());
    info[0].caption = "Čekám na soupeře…";
    info[1].caption = "Mapa: " + match::levelName(s.levelFile) + ", " + modeName(match::modeOf(s.options)) + ", " +
                      std::to_string(s.options.timeLimit) + " s";
    info[2].caption = "Port: " + std::to_string(n.port) + " (UDP), v místní síti: " + name;
    std::string addresses = "Adresy tohoto počítače:";
    const std::vector<std::string> local = net::localAddresses();
    for (const std::string& a : local) addresses += " " + a;
    info[3].caption = local.empty() ? "Tento počítač není připojen k žádné síti." : addresses;
    server_ = n.server;
    // setStep makes kod and info[4] visible. Their captions for the internet case are filled after
    // it.
    setStep(Step::Hosting);
    if (!server_.empty()) {
        info[4].caption = "Soupeři přes internet řekněte kód hry:";
        openRoom();
    } else {
        // Without a server, what a friend elsewhere needs: the router's public address and
        // the port sent on to this machine.
        info[4].caption = "Přes internet: soupeř zadá veřejnou adresu vašeho routeru,";
        // kod shrinks to hold a sentence instead of a code; openRoom sets the large font again.
        kod.font = {platform::FontFace::UiBold, 12};
        kod.caption = "kde port " + std::to_string(n.port) + " (UDP) přesměrujete na tento počítač.";
    }
}

void OnlineScreen::openRoom() {
    std::string error;
    // The font is reset because an earlier failure or a hosting without a server left it small.
    // "…" shows until the server hands out a code.
    kod.font = {platform::FontFace::UiBold, 40};
    kod.caption = "…";
    // The room shares the listening link's ENet host.
    room_ = net::RoomClient::hostRoom(link_->enetHost(), server_, error);
    if (!room_) {
        std::fprintf(stderr, "kelove: %s\n", error.c_str());
        kod.font = {platform::FontFace::UiBold, 12};
        kod.caption = "Server pro kódy „" + server_ + "“ nelze najít.";
    }
    invalidate();
}

// The room's code shown once the server gives it; a failure said where the code would be
// (the address and the local network still work).
void OnlineScreen::pollRoom(std::uint32_t now) {
    // There is no room without a server, or after a failure has reset it.
    if (!room_) return;
    room_->poll(now, link_->connected());
    std::string shown = kod.caption;
    // The failure text takes the code's place in the small font. The room is dropped, so later
    // polls return at once.
    if (room_->state() == net::RoomClient::State::Failed) {
        kod.font = {platform::FontFace::UiBold, 12};
        shown = room_->failure();
        room_.reset();
    } else if (room_->code()) {
        shown = net::roomCodeText(*room_->code());
    }
    // Redraws only when the text changes, since this runs on every timer tick.
    if (shown != kod.caption) {
        kod.caption = shown;
        invalidate();
    }
}

void OnlineScreen::pollHost(std::uint32_t now) {
    link_->service(0);
    if (responder_) responder_->poll(now);
    pollRoom(now);
    // While nobody is connected, any handshake is dropped. If one had begun and the room is no
    // longer Waiting, its code counts as used.
    if (!link_->connected()) {
        if (hostShake_ && hostShake_->badPackets() > 0)
            std::fprintf(stderr, "kelove: the joiner left; %d bad packets from it were dropped\n",
                         hostShake_->badPackets());
        if (hostShake_ && room_ && room_->state() != net::RoomClient::State::Waiting) {
            room_->close();  // its code was used: a new room for the next joiner
            openRoom();
        }
        hostShake_.reset();  // the joiner left before the match: wait for the next
        return;
    }
    // The handshake starts on the first poll that sees a connected joiner, and shakeStartMs_
    // starts its answer timeout.
    if (!hostShake_) {
        hostShake_ = std::make_unique<net::HostHandshake>(*link_, offer_);
        hostShake_->start();
        shakeStartMs_ = now;
    }
    const net::HandshakeResult& r = hostShake_->poll();
    // The host plays as local player 0; the joiner passes 1.
    if (r.status == net::HandshakeResult::Status::Agreed) return startMatch(r.setup, 0);
    if (r.status == net::HandshakeResult::Status::Waiting) {
        // A joiner that never answers would keep every other player out.
        if (now - shakeStartMs_ <= kConnectTimeoutMs) return;
        std::fprintf(stderr, "kelove: the joiner at %s did not answer the offer; let go\n",
                     link_->peerAddress().c_str());
        link_->dropPeer();
        hostShake_.reset();
        return;
    }
    // r is a reference returned by the handshake, so the message is copied before the handshake is
    // destroyed.
    const std::string message = r.message;
    std::fprintf(stderr, "kelove: %s (%d bad packets dropped)\n", message.c_str(),
                 hostShake_->badPackets());
    link_->service(50);  // the refusal on its way before the joiner is let go
    link_->dropPeer();
    hostShake_.reset();
    // The step stays Hosting, so the next joiner can connect after the box closes.
    tk::app().messageBox(message, caption, tk::MsgButtons::Ok, tk::MsgIcon::Information);
}

void OnlineScreen::showJoin() {
    const NetSettings n = readNetSettings(shell_.configPath());
    // The port is filled from the settings only when the field is empty, so a typed port survives
    // reopening the form.
    if (port.text.empty()) port.setText(std::to_string(n.port));
    server_ = n.server;
    // The caption mentions a code only when a server is set.
    adresaPopis.caption = server_.empty() ? "Adresa:" : "Adresa/kód:";
    setStep(Step::JoinForm);
    adresa.setFocus();
}

// Only when asked: a query goes to every machine of the local network, and a player who
// types an address has no need of one.
void OnlineScreen::searchLan() {
    std::string error;
    // The search is opened once and reused. Each click still resets lastAskMs_ to force a query on
    // the next poll, and restarts the "searching" wording.
    if (!search_) search_ = net::DiscoverySearch::open(error);
    if (!search_) {
        std::fprintf(stderr, "kelove: no LAN discovery: %s\n", error.c_str());
        stav.caption = "Hledání v místní síti není dostupné.";
    }
    lastAskMs_ = 0;
    searchStartMs_ = nowMs();
    nalezenePopis.visible = bool(search_);
    nalezenePopis.caption = "Hledám hry v místní síti…";
    invalidate();
}

// An address and port, or (with a server set) a room code.
void OnlineScreen::connectTyped() {
    const NetSettings n = readNetSettings(shell_.configPath());
    server_ = n.server;
    // With a server set, text that parses as a room code joins by code. Anything else falls
    // through to address and port.
    if (!server_.empty())
        if (const std::optional<std::uint32_t> code = net::parseRoomCode(adresa.text))
            return joinByCode(*code);
    const std::optional<int> p = wholeNumber(port.text);
    // Examples: port "0", "70000" or "abc" is rejected, as is an empty address, and the step stays
    // JoinForm.
    if (!p || *p < 1 || *p > 65535 || adresa.text.empty()) {
        stav.caption = server_.empty() ? "Zadejte adresu a port (1 až 65535)."
                                       : "Zadejte kód hry, nebo adresu a port (1 až 65535).";
        invalidate();
        return;
    }
    join(adresa.text, std::uint16_t(*p));
}

void OnlineScreen::joinByCode(std::uint32_t code) {
    std::string error;
    link_ = net::EnetLink::listen(0, "", error);
    if (link_) room_ = net::RoomClient::joinRoom(link_->enetHost(), server_, code, error);
    // On failure, whatever was opened is dropped and the form stays as it was, with the message in
    // stav.
    if (!link_ || !room_) {
        std::fprintf(stderr, "kelove: %s\n", error.c_str());
        link_.reset();
        stav.caption = "Server pro kódy „" + server_ + "“ nelze najít.";
        invalidate();
        return;
    }
    startJoining("Hledám hru " + net::roomCodeText(code) + "…");
}

void OnlineScreen::join(const std::string& address, std::uint16_t gamePort) {
    std::string error;
    link_ = net::EnetLink::connect(address, gamePort, error);
    if (!link_) {
        stav.caption = "Adresu „" + address + "“ nelze najít.";
        std::fprintf(stderr, "kelove: %s\n", error.c_str());
        invalidate();
        return;
    }
    startJoining("Připojuji se k " + address + ":" + std::to_string(gamePort) + "…");
}

// The link is open (straight to the host or through the server): the joiner's side of the
// handshake checks the host's offer against this machine's own files.
void OnlineScreen::startJoining(const std::string& status) {
    const std::string folder = shell_.programFolder();
    // The handshake checks the offer with hashes of this machine's files: the level under data/
    // and its picture under gfx/. Each lambda captures the folder string by value rather than
    // this.
    joinShake_ = std::make_unique<net::JoinHandshake>(
        *link_, kelove::kVersion,
        [folder](const std::string& f) { return replay::hashFile(folder + "/data/" + f); },
        [folder](const std::string& f) { return replay::hashFile(folder + "/gfx/" + f); });
    // The step is set directly rather than through setStep, which would clear stav and move the
    // focus. The controls shown are the same for JoinForm and Joining.
    step_ = Step::Joining;
    stepStartMs_ = nowMs();
    stav.caption = status;
    invalidate();
}

void OnlineScreen::pollJoin(std::uint32_t now) {
    if (search_) {
        // lastAskMs_ == 0 forces the first query. Example: after a query at 4000, none is sent at
        // 5999, and the next is sent at 6000.
        if (now - lastAskMs_ >= kAskEveryMs || lastAskMs_ == 0) {
            const std::optional<int> p = wholeNumber(port.text);
            // The typed port chooses the discovery port only when it lies in 1..65534; otherwise
            // the default port is used.
            const int gamePort = p && *p > 0 && *p < 65535 ? *p : net::kDefaultPort;
            search_->ask(net::discoveryPort(std::uint16_t(gamePort)));
            lastAskMs_ = now;
        }
        search_->poll();
        listFound();
    }
    // In the plain form only the LAN search runs.
    if (step_ != Step::Joining) return;
    link_->service(0);
    if (room_) {
        room_->poll(now, link_->connected());
        using S = net::RoomClient::State;
        // A failed room ends the attempt the same way a refusal does.
        if (room_->state() == S::Failed) return refused(room_->failure());
        const char* how = room_->state() == S::Punching ? "Spojuji se se soupeřem…"
                          : room_->state() == S::Relaying || room_->state() == S::Relayed
                              ? "Přímé spojení nejde, hraji přes server…"
                              : nullptr;
        // Only shown before the link connects, and only assigned when the text changes.
        if (how && !link_->connected() && stav.caption != how) {
            stav.caption = how;
            invalidate();
        }
    }
    const net::HandshakeResult& r = joinShake_->poll();
    if (r.status == net::HandshakeResult::Status::Agreed) return startMatch(r.setup, 1);
    if (r.status == net::HandshakeResult::Status::Refused) return refused(r.message);
    // A code join waits 16 s instead of 10 s. Both limits count from stepStartMs_, and apply only
    // while the link is not connected; a departed peer ends the attempt at once.
    const std::uint32_t limit = room_ ? kCodeConnectTimeoutMs : kConnectTimeoutMs;
    if (link_->peerGone() || (!link_->connected() && now - stepStartMs_ > limit))
        return refused("Spojení s hrou se nepodařilo navázat.");
}

void OnlineScreen::listFound() {
    const auto& hosts = search_->hosts();
    // The heading says the search is running for the first 3000 ms after searchLan with no hosts.
    // After that it says nothing was found, while queries keep going.
    const std::string heading = !hosts.empty() ? "Hry nalezené v místní síti:"
                                : nowMs() - searchStartMs_ < kSearchingMs
                                    ? "Hledám hry v místní síti…"
                                    : "V místní síti nic nenalezeno (hledám dál).";
    if (nalezenePopis.caption != heading) {
        nalezenePopis.caption = heading;
        invalidate();
    }
    // Only the first kFoundShown hosts get rows; any more are not listed.
    for (int i = 0; i < kFoundShown; ++i) {
        const bool shown = i < int(hosts.size());
        std::string caption;
        if (shown) {
            const net::FoundHost& h = hosts[std::size_t(i)];
            caption = h.answer.name + " (" + h.address + ") – " + match::levelName(h.answer.levelFile) +
                      ", " + modeName(h.answer.mode);
        }
        // The comparison runs before the assignments, since it needs the old values.
        if (nalezene[i].visible != shown || nalezene[i].caption != caption) invalidate();
        nalezene[i].visible = shown;
        nalezene[i].caption = caption;
    }
}

void OnlineScreen::refused(std::string message) {
    std::fprintf(stderr, "kelove: %s\n", message.c_str());
    // service(50) gives pending packets a moment to go out before closeLink closes the link.
    link_->service(50);  // a refusal of ours on its way
    closeLink();
    // setStep(JoinForm) turns the timer back on, so a running LAN search continues behind the
    // message box.
    setStep(Step::JoinForm);
    tk::app().messageBox(message, caption, tk::MsgButtons::Ok, tk::MsgIcon::Information);
}

void OnlineScreen::startMatch(match::MatchDescription setup, int localPlayer) {
    const NetSettings n = readNetSettings(shell_.configPath());
    net::SessionConfig config;
    config.localPlayer = localPlayer;
    config.inputDelay = n.zpozdeni;
    config.maxRollback = n.rollback;
    poll.setEnabled(false);
    responder_.reset();
    search_.reset();
    hostShake_.reset();
    joinShake_.reset();
    // The room is reset before the link is moved into the game screen.
    room_.reset();  // paired: the server keeps the relay while the match uses it
    play::GameScreen& game = shell_.game();
    setStep(Step::Choice);  // as the screen is found again after the match
    poll.setEnabled(false);
    hide();
    const std::string path = shell_.programFolder() + "/data/" + setup.levelFile;
    // link_ is moved out, so this screen owns no link afterwards. If the game screen cannot start,
    // switchScreen brings this screen back.
    if (!game.playOnline(std::move(link_), setup, path, config)) switchScreen(*this, nullptr);
}

// The handshakes, responder and room are dropped before the link closes, since they hold the link
// or its ENet host.
void OnlineScreen::closeLink() {
    poll.setEnabled(false);
    hostShake_.reset();
    joinShake_.reset();
    responder_.reset();
    if (room_) room_->close();
    room_.reset();
    if (link_) link_->close(100);
    link_.reset();
}

// Back goes up one step: Choice to the menu, Hosting to Choice, Joining to the form, and the form
// to Choice. Leaving the form drops its LAN search.
void OnlineScreen::back() {
    switch (step_) {
        case Step::Choice: switchScreen(shell_.menu(), this); return;
        case Step::Hosting:
            closeLink();
            setStep(Step::Choice);
            return;
        case Step::Joining:
            closeLink();
            setStep(Step::JoinForm);
            poll.setEnabled(true);
            return;
        case Step::JoinForm:
            search_.reset();
            setStep(Step::Choice);
            pripojit.setFocus();  // where the form was opened from
            return;
    }
}

}  // namespace shell

namespace shell {

// Called at construction, on load and after each toggle, so the buttons always name level_ and
// mode_.
void OnlineScreen::showChoices() {
    mapa.caption = std::string("Mapa: ") + match::levelName(levelFileOf(level_));
    mod.caption = std::string("Mód: ") + modeName(modeOf(mode_));
    invalidate();
}

// Online each player plays with the blue player's keys (the ones set in "Ovládání").
std::string OnlineScreen::keysText(bool host) const {
    // Both sides show key set 1. Only the colour named differs: the host plays blue, the joiner
    // yellow. The four directions are listed with spaces between, followed by the fire key.
    const play::KeyBindings& b = shell_.bindings();
    std::string keys;
    for (match::Action a : {match::Action::Up, match::Action::Down, match::Action::Left,
                            match::Action::Right})
        keys += (keys.empty() ? "" : " ") + tk::app().keyName(b.key(1, a));
    return std::string(host ? "Hrajete za modrého" : "Hrajete za žlutého") + ": " + keys +
           ", střelba " + tk::app().keyName(b.key(1, match::Action::Fire));
}

}  // namespace shell
