// A UDP relay on 127.0.0.1 that loses a given share of the datagrams each way, for ENet
// links under loss (the kernel here has no netem): the joiner connects to the relay's
// port, the relay forwards to the host's port from a socket of its own. No thread: the
// test calls pump() in its loop. A seeded generator decides each loss.
#pragma once
#include <enet/enet.h>

#include <cstdint>
#include <random>
#include <vector>

namespace nettest {

class LossRelay {
public:
    LossRelay(std::uint16_t hostPort, double loss, std::uint64_t seed)
        : loss_(loss), rng_(seed) {
        front_ = open();
        back_ = open();
        enet_address_set_host_ip(&host_, "127.0.0.1");
        host_.port = hostPort;
        ENetAddress bound{};
        enet_socket_get_address(front_, &bound);
        port_ = bound.port;
    }
    ~LossRelay() {
        enet_socket_destroy(front_);
        enet_socket_destroy(back_);
    }
    LossRelay(const LossRelay&) = delete;
    LossRelay& operator=(const LossRelay&) = delete;

    std::uint16_t port() const { return port_; }
    void setLoss(double loss) { loss_ = loss; }
    // Everything waiting, both ways, at most a bounded number per call.
    void pump() {
        for (int i = 0; i < 256 && forward(front_, back_, true); ++i) {}
        for (int i = 0; i < 256 && forward(back_, front_, false); ++i) {}
    }
    long passed() const { return passed_; }
    long lost() const { return lost_; }

private:
    static ENetSocket open() {
        ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress any{};
        enet_address_set_host_ip(&any, "127.0.0.1");
        any.port = 0;
        enet_socket_bind(s, &any);
        enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
        return s;
    }
    bool forward(ENetSocket from, ENetSocket to, bool towardsHost) {
        std::uint8_t data[2048];
        ENetBuffer b{data, sizeof data};
        ENetAddress sender{};
        int n = enet_socket_receive(from, &sender, &b, 1);
        if (n <= 0) return false;
        if (towardsHost) client_ = sender, haveClient_ = true;
        if (!towardsHost && !haveClient_) return true;
        if (std::uniform_real_distribution<double>(0, 1)(rng_) < loss_) {
            ++lost_;
            return true;
        }
        ENetBuffer out{data, std::size_t(n)};
        enet_socket_send(to, towardsHost ? &host_ : &client_, &out, 1);
        ++passed_;
        return true;
    }

    double loss_;
    std::mt19937_64 rng_;
    ENetSocket front_, back_;
    ENetAddress host_{}, client_{};
    bool haveClient_ = false;
    std::uint16_t port_ = 0;
    long passed_ = 0, lost_ = 0;
};

}  // namespace nettest
