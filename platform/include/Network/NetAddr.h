#pragma once

#include <cstdint>
#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Network {

// A host address text and a 16-bit port.
class BASE_API NetAddr {
public:
    NetAddr() = default;
    NetAddr(const std::string& ip, int port);

    std::string getIP() const { return ip_; }
    uint16_t getPort() const { return port_; }

private:
    std::string ip_;
    uint16_t port_ = 0;
};

}  // namespace Network
}  // namespace Public
