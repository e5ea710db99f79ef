// Two transports joined in memory, with a seeded schedule of delay, jitter (which
// reorders), loss and duplication. Reliable packets are never lost: a "lost" one arrives a
// round trip later, as a resend would, and still in order.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "net/transport.h"

namespace nettest {

struct LinkConditions {
    std::uint32_t oneWayMs = 0;
    std::uint32_t jitterMs = 0;  // each packet later by 0..jitterMs
    double loss = 0;
    double duplicate = 0;
};

class MemoryLink {
public:
    class End : public net::Transport {
    public:
        void send(std::span<const std::uint8_t> bytes, net::Delivery d) override {
            link_->post(side_, {bytes.begin(), bytes.end()}, d);
        }
        bool receive(std::vector<std::uint8_t>& bytes) override {
            auto& q = link_->inbox_[side_];
            if (q.empty()) return false;
            bytes = std::move(q.front());
            q.pop_front();
            return true;
        }
        bool connected() const override {
            return link_->up_[1 - side_] || link_->now_ < link_->downAt_[1 - side_];
        }

    private:
        friend class MemoryLink;
        MemoryLink* link_ = nullptr;
        int side_ = 0;
    };

    MemoryLink(LinkConditions c, std::uint64_t seed) : c_(c), rng_(seed) {
        for (int s = 0; s < 2; ++s) {
            ends_[s].link_ = this;
            ends_[s].side_ = s;
        }
    }
    End& end(int side) { return ends_[side]; }
    // The side sends nothing more; the other hears of it after what is on its way, as
    // after a polite disconnect.
    void hangUp(int side) {
        up_[side] = false;
        downAt_[side] = std::max(now_ + c_.oneWayMs, lastReliable_[side]) + 1;
    }
    // From now on nothing sent by `side` arrives, reliable or not (a link dead that way).
    void deafen(int side) { dead_[side] = true; }
    void setNow(std::uint32_t now) {
        now_ = now;
        std::stable_sort(flight_.begin(), flight_.end(),
                         [](const Flight& a, const Flight& b) { return a.at < b.at; });
        while (!flight_.empty() && flight_.front().at <= now_) {
            if (up_[flight_.front().to] || now_ < downAt_[flight_.front().to]) inbox_[flight_.front().to].push_back(std::move(flight_.front().bytes));
            flight_.pop_front();
        }
    }
    long bytesSent(int side) const { return bytes_[side]; }
    long packetsSent(int side) const { return packets_[side]; }

private:
    struct Flight {
        std::uint32_t at;
        int to;
        std::vector<std::uint8_t> bytes;
    };
    void post(int from, std::vector<std::uint8_t> bytes, net::Delivery d) {
        if (!up_[from] || dead_[from]) return;
        bytes_[from] += long(bytes.size());
        ++packets_[from];
        std::uniform_real_distribution<double> chance(0, 1);
        std::uniform_int_distribution<std::uint32_t> jitter(0, c_.jitterMs);
        std::uint32_t at = now_ + c_.oneWayMs + jitter(rng_);
        if (d == net::Delivery::Reliable) {
            if (chance(rng_) < c_.loss) at += 2 * c_.oneWayMs + 10;
            at = std::max(at, lastReliable_[from]);
            lastReliable_[from] = at;
            flight_.push_back({at, 1 - from, std::move(bytes)});
            return;
        }
        if (chance(rng_) < c_.loss) return;
        if (chance(rng_) < c_.duplicate)
            flight_.push_back({now_ + c_.oneWayMs + jitter(rng_), 1 - from, bytes});
        flight_.push_back({at, 1 - from, std::move(bytes)});
    }

    LinkConditions c_;
    std::mt19937_64 rng_;
    End ends_[2];
    bool up_[2] = {true, true};
    bool dead_[2] = {false, false};
    std::uint32_t downAt_[2] = {0, 0};
    std::uint32_t now_ = 0;
    std::deque<Flight> flight_;
    std::deque<std::vector<std::uint8_t>> inbox_[2];
    std::uint32_t lastReliable_[2] = {0, 0};
    long bytes_[2] = {0, 0};
    long packets_[2] = {0, 0};
};

}  // namespace nettest
