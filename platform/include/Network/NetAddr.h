#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Network {

// A host address text and a 16-bit port. The text is kept as given (a dotted IPv4 address or a
// host name); getAddrV4 gives the socket address when the text is a dotted IPv4 address.
class BASE_API NetAddr {
public:
    NetAddr() = default;
    NetAddr(const std::string& ip, int port);
    // "a.b.c.d" or "a.b.c.d:port" (a port outside 0 to 65535 or not a number leaves the port 0 and
    // keeps the whole text as the address).
    explicit NetAddr(const std::string& addr);

    std::string getIP() const { return ip_; }
    uint16_t getPort() const { return port_; }
    // The IPv4 socket address (port in network byte order); null when the text is no dotted IPv4
    // address.
    const sockaddr_in* getAddrV4() const { return v4_ ? &addr_ : nullptr; }

    // Orders IPv4 addresses by their value, before other texts (ordered as texts); then by port.
    bool operator<(const NetAddr& other) const;
    bool operator==(const NetAddr& other) const { return ip_ == other.ip_ && port_ == other.port_; }
    bool operator!=(const NetAddr& other) const { return !(*this == other); }

private:
    void resolve();

    std::string ip_;
    uint16_t port_ = 0;
    bool v4_ = false;
    sockaddr_in addr_{};
};

// 32-bit byte order.
class BASE_API Socket {
public:
    static uint32_t _htonl(uint32_t v);
    static uint32_t _ntohl(uint32_t v);
};

}  // namespace Network
}  // namespace Public
