// What the host's screen tells the player to give the other one: this machine's IPv4
// addresses and its name (which LAN discovery shows).
#pragma once
#include <string>
#include <vector>

namespace net {

// The addresses of this machine's interfaces that are up, loopback left out; empty where
// the system cannot list them.
std::vector<std::string> localAddresses();
// The machine's name, or "Kelové" when it has none.
std::string machineName();

}  // namespace net
