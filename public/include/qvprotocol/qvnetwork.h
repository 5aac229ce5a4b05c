#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Base/Host.h"
#include "Network/NetAddr.h"
#include "qvprotocol/qvprotoclient.pb.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotosystem.pb.h"
#include "qvprotocol/qvserverinfo.h"

// Choice of the address by which to reach a server, and login records filled from the servers of a
// system. Addresses are dotted IPv4 texts; "127.0.0.1" and "Localhost" (exactly so) are loopback.
// Every operation that needs the local interfaces asks for them anew. A port that does not fit 16
// bits gives no address.
struct QVPROTOCOL_API QVNetwork {
    using NetAddr = Public::Network::NetAddr;
    using NetAddrs = std::set<NetAddr>;
    using LocalAddrs = std::map<std::string, Public::Base::IPInfo>;
    using NetworkInfos = std::vector<Quorvel::Protocol::QVProtoNetworkInfo>;

    QVNetwork& operator=(const QVNetwork&) { return *this; }
    QVNetwork& operator=(QVNetwork&&) noexcept { return *this; }

    // Some address is a loopback text or an address of an interface that is up.
    static bool isLocalIp(const NetAddrs& addrs);
    // The first three octets agree.
    static bool isSameGateway(const std::string& a, const std::string& b);
    // ip lies in the network of some local address.
    static bool isMySameGatewayIp(const std::string& ip);
    // info's network and the network of some entry of local agree.
    static bool isSameGatewayNetinfo(const Quorvel::Protocol::QVProtoNetworkInfo& info, const LocalAddrs& local);
    static bool isMySameGatewayNetinfo(const NetworkInfos& infos);

    // The first non-loopback network of infos that is a candidate and shares a network with local.
    static NetAddr getServerSmpeGatewayByNetInfos(const NetworkInfos& infos, uint32_t port, const NetAddrs& candidates,
                                                  const LocalAddrs& local);
    // The first non-loopback candidate text sharing its first three octets with a local address,
    // else the first non-loopback candidate text.
    static NetAddr getServerSmpeGatewayByRecvAddr(const std::vector<std::string>& addrs, uint32_t port,
                                                  const NetAddrs& candidates, const LocalAddrs& local);
    static NetAddr getLocalServerSameGatewayAddr(const std::vector<std::string>& addrs, uint32_t port);
    // "127.0.0.1" when some address is loopback, else the first sharing a /24 with a local address,
    // else the first.
    static NetAddr getLocalServerSameGatewayAddr(const std::vector<NetAddr>& addrs);

    static Quorvel::Protocol::QVProtoClientLoginSystemInfo QVServerToSystemInfo(const QVServerInfo& server);
    // Names and ids from the master (else the first server); the address from the master or the
    // first server when they have receiving addresses, else from the first server that has them.
    static Quorvel::Protocol::QVProtoClientLoginSystemInfo QVServerMapToSystemInfo(
        const std::map<std::string, QVServerInfo>& servers);
    // address, unless it is empty or loopback and the master under masterKey has an address.
    static std::string converMQMasterAddr(const std::map<std::string, QVServerInfo>& servers,
                                          const std::string& masterKey, const std::string& address);

    // Whether a port taken from a record fits an address.
    static bool portFits(uint32_t port) { return port <= 0xFFFFu; }
    static bool isLoopback(const std::string& ip) { return ip == "127.0.0.1" || ip == "Localhost"; }
    // Addresses of the interfaces that are up; a later interface's entry replaces an earlier one.
    static LocalAddrs upAddrs();
};
