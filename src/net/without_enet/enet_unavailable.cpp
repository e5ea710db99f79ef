// The network link where the game is built without ENet (the Windows zip: Debian's
// source package of ENet cannot be had where that zip is built). Everything else of online
// play is there; opening a link says, in the player's language, that this copy has no
// network play, and the screens show that instead of a connection.
#include <string>

#include "net/enet_link.h"
#include "net/lan_discovery.h"

namespace net {
namespace {

const char* const kUnavailable = "Tato verze hry neumí hrát po síti.";

}  // namespace

std::unique_ptr<EnetLink> EnetLink::listen(std::uint16_t, const std::string&, std::string& error) {
    error = kUnavailable;
    return nullptr;
}

std::unique_ptr<EnetLink> EnetLink::connect(const std::string&, std::uint16_t, std::string& error) {
    error = kUnavailable;
    return nullptr;
}

// No link is ever made, so none of these runs; they are here for the linker.
EnetLink::~EnetLink() = default;
void EnetLink::service(std::uint32_t) {}
void EnetLink::send(std::span<const std::uint8_t>, Delivery) {}
bool EnetLink::receive(std::vector<std::uint8_t>&) { return false; }
void EnetLink::dropPeer() {}
void EnetLink::close(std::uint32_t) {}
std::string EnetLink::peerAddress() const { return {}; }
std::uint16_t EnetLink::localPort() const { return 0; }
EnetTraffic EnetLink::traffic() const { return {}; }
bool enetReady() { return false; }

std::unique_ptr<DiscoveryResponder> DiscoveryResponder::open(std::uint16_t, const std::string&,
                                                             const DiscoveryAnswer&, std::string& error) {
    error = kUnavailable;
    return nullptr;
}
DiscoveryResponder::~DiscoveryResponder() = default;
void DiscoveryResponder::poll(std::uint32_t) {}

std::unique_ptr<DiscoverySearch> DiscoverySearch::open(std::string& error) {
    error = kUnavailable;
    return nullptr;
}
DiscoverySearch::~DiscoverySearch() = default;
bool DiscoverySearch::ask(std::uint16_t, const std::string&) { return false; }
void DiscoverySearch::poll() {}

}  // namespace net
