#pragma once

#include <functional>
#include <map>
#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// One IPv4 address of an interface.
struct IPInfo {
    std::string ip;         // dotted address
    std::string mask;       // dotted mask
    std::string broadcast;  // dotted broadcast address, empty when the interface has none
};

// One network interface.
struct NetworkInfo {
    std::map<std::string, IPInfo> ipAddrs;  // address text to its details
    bool up = false;                        // the interface is up and running
};

class BASE_API Host {
public:
    using NetworkInfos = std::map<std::string, NetworkInfo>;  // interface name to interface
    using NetworkInfoSource = std::function<NetworkInfos()>;

    // The local interfaces with their IPv4 addresses, fetched anew on every call.
    static NetworkInfos getNetworkInfos();

    // Replaces where getNetworkInfos takes the list from (tests use a fixed list); an empty source
    // restores the system's list. Returns the previous source.
    static NetworkInfoSource setNetworkInfoSource(NetworkInfoSource source);
};

}  // namespace Base
}  // namespace Public
