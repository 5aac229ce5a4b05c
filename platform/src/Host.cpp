/*
 * Reports the network interfaces by name with their IPv4 addresses, either from a replaceable
 * source function or, when none is set, from getifaddrs. The source is shared by the whole
 * process, and one mutex guards both reading and replacing it.
 */
#include "Base/Host.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <mutex>

namespace Public {
namespace Base {

namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

Host::NetworkInfoSource& source() {
    static Host::NetworkInfoSource s;
    return s;
}

std::string dotted(const sockaddr* sa) {
    if (sa == nullptr || sa->sa_family != AF_INET) return std::string();
    char text[INET_ADDRSTRLEN] = {0};
    const in_addr addr = reinterpret_cast<const sockaddr_in*>(sa)->sin_addr;
    return inet_ntop(AF_INET, &addr, text, sizeof text) != nullptr ? std::string(text) : std::string();
}

Host::NetworkInfos systemNetworkInfos() {
    Host::NetworkInfos infos;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return infos;
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_name == nullptr) continue;
        // The list has an entry per address, so a name can repeat and its addresses gather here;
        // an interface without IPv4 still appears, with no addresses.
        NetworkInfo& info = infos[it->ifa_name];
        info.up = (it->ifa_flags & IFF_UP) != 0 && (it->ifa_flags & IFF_RUNNING) != 0;
        const std::string ip = dotted(it->ifa_addr);
        if (ip.empty()) continue;
        IPInfo& entry = info.ipAddrs[ip];
        entry.ip = ip;
        entry.mask = dotted(it->ifa_netmask);
        // The broadcast field can share storage with the point-to-point peer address, so the flag
        // decides whether to read it.
        if ((it->ifa_flags & IFF_BROADCAST) != 0) entry.broadcast = dotted(it->ifa_broadaddr);
    }
    freeifaddrs(list);
    return infos;
}

}  // namespace

Host::NetworkInfos Host::getNetworkInfos() {
    // Copied under the lock but called after it is released, so a source may itself call
    // setNetworkInfoSource without deadlock.
    NetworkInfoSource s;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        s = source();
    }
    return s ? s() : systemNetworkInfos();
}

Host::NetworkInfoSource Host::setNetworkInfoSource(NetworkInfoSource s) {
    std::lock_guard<std::mutex> lock(sourceMutex());
    NetworkInfoSource old = std::move(source());
    source() = std::move(s);
    return old;
}

}  // namespace Base
}  // namespace Public
