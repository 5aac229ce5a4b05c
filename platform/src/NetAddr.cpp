#include "Network/NetAddr.h"

#include <arpa/inet.h>

#include <cstring>
#include <tuple>

namespace Public {
namespace Network {

NetAddr::NetAddr(const std::string& ip, int port) : ip_(ip), port_(static_cast<uint16_t>(port)) { resolve(); }

NetAddr::NetAddr(const std::string& addr) : ip_(addr) {
    const size_t colon = addr.rfind(':');
    if (colon != std::string::npos && addr.find(':') == colon && colon + 1 < addr.size() && colon + 6 >= addr.size()) {
        unsigned port = 0;
        bool digits = true;
        for (size_t i = colon + 1; i < addr.size(); ++i) {
            if (addr[i] < '0' || addr[i] > '9') digits = false;
            port = port * 10 + static_cast<unsigned>(addr[i] - '0');
        }
        if (digits && port <= 65535) {
            ip_ = addr.substr(0, colon);
            port_ = static_cast<uint16_t>(port);
        }
    }
    resolve();
}

void NetAddr::resolve() {
    std::memset(&addr_, 0, sizeof addr_);
    in_addr a;
    v4_ = inet_pton(AF_INET, ip_.c_str(), &a) == 1;
    if (v4_) {
        addr_.sin_family = AF_INET;
        addr_.sin_addr = a;
        addr_.sin_port = htons(port_);
    }
}

bool NetAddr::operator<(const NetAddr& other) const {
    if (v4_ != other.v4_) return v4_;
    if (v4_) {
        const uint32_t a = ntohl(addr_.sin_addr.s_addr);
        const uint32_t b = ntohl(other.addr_.sin_addr.s_addr);
        return std::tie(a, port_) < std::tie(b, other.port_);
    }
    return std::tie(ip_, port_) < std::tie(other.ip_, other.port_);
}

uint32_t Socket::_htonl(uint32_t v) { return htonl(v); }
uint32_t Socket::_ntohl(uint32_t v) { return ntohl(v); }

}  // namespace Network
}  // namespace Public
