#include "qvprotocol/qvprotoaddr.h"

Public::Network::NetAddr _A(const Quorvel::Protocol::QVProtoAddr& addr) {
    return Public::Network::NetAddr(addr.ip, static_cast<int>(addr.port));
}

Quorvel::Protocol::QVProtoAddr _A(const Public::Network::NetAddr& addr) {
    Quorvel::Protocol::QVProtoAddr result;
    result.ip = addr.getIP();
    result.port = static_cast<uint32_t>(addr.getPort());
    return result;
}
