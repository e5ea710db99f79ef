// Room codes need the ENet socket as well: without ENet, opening a room says so.
#include "net/introduction_client.h"

namespace net {

std::unique_ptr<RoomClient> RoomClient::hostRoom(ENetHost*, const std::string&, std::string& error) {
    error = "Tato verze hry neumí hrát po síti.";
    return nullptr;
}
std::unique_ptr<RoomClient> RoomClient::joinRoom(ENetHost*, const std::string&, std::uint32_t,
                                                 std::string& error) {
    error = "Tato verze hry neumí hrát po síti.";
    return nullptr;
}
// No client is ever made, so none of these runs; they are here for the linker.
RoomClient::~RoomClient() = default;
void RoomClient::poll(std::uint32_t, bool) {}
void RoomClient::close() {}
std::optional<std::uint32_t> RoomClient::connectMs() const { return std::nullopt; }
std::string introRefusalText(IntroRefusal, std::uint32_t) { return {}; }

}  // namespace net
