// "Hra po síti": a match against a player on another machine. The host chooses the level
// and mode (the last game's by default) and waits, showing the port, this machine's
// addresses and, when a server is set in [sit], the room code to give a friend across the
// internet; the joiner types an address and port, or the code, or picks a host found on
// the local network. Once both sides agree, the game screen runs the match. Escape goes
// back a step at every step; a refused handshake shows its reason on both machines.
//
// Keys and controllers go by the toolkit's focus model: the arrows, Tab and the D-pad move
// between the buttons, Enter, Space and A press, Escape and B go back a step. In the
// address and port fields typing goes into the field and Left and Right move its caret;
// Up, Down, Tab and a controller's D-pad leave it, and Enter there connects.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/enet_link.h"
#include "net/handshake.h"
#include "net/introduction_client.h"
#include "net/lan_discovery.h"
#include "toolkit/toolkit.h"
#include "shell/screen_look.h"
#include "shell/shell_screen.h"

namespace shell {

class Shell;

class OnlineScreen : public ShellScreen {
public:
    explicit OnlineScreen(Shell& shell);
    ~OnlineScreen() override;

    static constexpr int kInfoLines = 5;
    tk::Label stav;  // what happens now, or why not
    tk::Picture zpet;  // the painted back button's click area
    tk::Label info[kInfoLines];  // the host's offer, port and addresses, a line each
    tk::PushButton zalozit, pripojit, pripojitAdresa;
    tk::PushButton mapa, mod;  // the host's level and mode, each click the next one
    tk::Label kod;      // the room code, large (or, without a server, what to give a friend)
    tk::Label klavesy;  // which soldier the player is and the keys he plays with
    tk::PushButton hledat;  // asks the local network for hosts (nothing is sent unasked)
    tk::Label adresaPopis, portPopis, nalezenePopis;
    tk::TextBox adresa, port;
    static constexpr int kFoundShown = 4;
    tk::PushButton nalezene[kFoundShown];  // hosts found on the local network
    tk::Timer poll;  // the link, the discovery and the handshake, 50 times a second

    void host();                 // "Založit hru"
    void showJoin();             // "Připojit se": the address form
    void searchLan();            // "Hledat v místní síti": lists the hosts that answer
    void join(const std::string& address, std::uint16_t gamePort);
    void startJoining(const std::string& status);
    void joinByCode(std::uint32_t code);  // through the server set in [sit]
    void connectTyped();                  // "Připojit" or Enter: an address or a code
    void back() override;        // Escape: one step back

private:
    enum class Step { Choice, Hosting, JoinForm, Joining };
    void build();
    void setStep(Step s);
    void pollHost(std::uint32_t now);
    void pollJoin(std::uint32_t now);
    // The setup by value: it comes from the handshake, which is let go before the match.
    void startMatch(match::MatchDescription setup, int localPlayer);
    // The message by value: it may come from the handshake that closing the link lets go.
    void refused(std::string message);
    void closeLink();
    void listFound();
    void openRoom();
    void pollRoom(std::uint32_t now);
    void showChoices();
    std::string keysText(bool host) const;

    Shell& shell_;
    Step step_ = Step::Choice;
    std::unique_ptr<net::EnetLink> link_;
    std::unique_ptr<net::DiscoveryResponder> responder_;
    std::unique_ptr<net::DiscoverySearch> search_;
    std::unique_ptr<net::HostHandshake> hostShake_;
    std::unique_ptr<net::JoinHandshake> joinShake_;
    std::unique_ptr<net::RoomClient> room_;  // the room on the server, while it is needed
    std::string server_;                     // [sit] server, read as hosting or joining starts
    int level_ = 1, mode_ = 2;               // as [posledhra] counts them: kolo, mod
    net::Hello offer_;
    std::uint32_t stepStartMs_ = 0, lastAskMs_ = 0, shakeStartMs_ = 0, searchStartMs_ = 0;
};

}  // namespace shell
