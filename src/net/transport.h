// What an online match needs of the network: packets to the other machine and back. The
// ENet connection is one; the tests join two sessions by an in-memory link instead.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace net {

enum class Delivery : std::uint8_t {
    Reliable,    // arrives once, in order (handshake, goodbye), maybe late
    Unreliable,  // may be lost, doubled or overtaken (inputs, pings, checksums): sent again
                 // anyway
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual void send(std::span<const std::uint8_t> bytes, Delivery delivery) = 0;
    // The next packet that arrived, if any.
    virtual bool receive(std::vector<std::uint8_t>& bytes) = 0;
    // False once the other side has gone (disconnected or timed out).
    virtual bool connected() const = 0;
};

}  // namespace net
