#include "net/local_addresses.h"

#include <cstdlib>

#ifdef _WIN32
// Windows lists its interfaces only through the IP helper; the host screen shows the port
// and the name there, which LAN discovery finds.
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>
#endif

namespace net {

std::vector<std::string> localAddresses() {
    std::vector<std::string> out;
#ifndef _WIN32
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) out.emplace_back(text);
    }
    freeifaddrs(list);
#endif
    return out;
}

std::string machineName() {
#ifdef _WIN32
    const char* name = std::getenv("COMPUTERNAME");
    return name && *name ? name : "Kelové";
#else
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "Kelové";
    return name;
#endif
}

}  // namespace net
