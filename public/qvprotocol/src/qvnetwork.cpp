#include "qvprotocol/qvnetwork.h"

#include <algorithm>

#include "Base/StringEx.h"
#include "Base/Value.h"

using Public::Base::Host;
using Public::Base::IPInfo;
using Public::Base::StringEx;
using Public::Base::Value;
using Public::Network::NetAddr;
using namespace Quorvel::Protocol;

namespace {

using Octets = std::vector<int32_t>;

// The numbers between the dots, padded with zeros to at least four.
Octets octetsOf(const std::string& text) {
    Octets out;
    for (const std::string& part : StringEx::split(text, ".")) out.push_back(Value(part).toInt());
    while (out.size() < 4) out.push_back(0);
    return out;
}

// The masked octets up to the first zero octet of the mask.
Octets prefixOf(const std::string& addr, const std::string& mask) {
    const Octets a = octetsOf(addr);
    const Octets m = octetsOf(mask);
    Octets out;
    for (size_t i = 0; i < 4 && m[i] != 0; ++i) out.push_back(a[i] & m[i]);
    return out;
}

// Agreement up to the shorter length; an empty list matches every list.
bool prefixMatch(const Octets& a, const Octets& b) {
    const size_t n = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

bool same24(const std::string& a, const std::string& b) {
    const Octets x = octetsOf(a);
    const Octets y = octetsOf(b);
    return std::equal(x.begin(), x.begin() + 3, y.begin());
}

}  // namespace

QVNetwork::LocalAddrs QVNetwork::upAddrs() {
    LocalAddrs local;
    for (const auto& [name, info] : Host::getNetworkInfos())
        if (info.up)
            for (const auto& [addr, entry] : info.ipAddrs) local[addr] = entry;
    return local;
}

bool QVNetwork::isLocalIp(const NetAddrs& addrs) {
    const LocalAddrs local = upAddrs();
    for (const NetAddr& a : addrs) {
        const std::string ip = a.getIP();
        if (isLoopback(ip) || local.count(ip) != 0) return true;
    }
    return false;
}

bool QVNetwork::isSameGateway(const std::string& a, const std::string& b) { return same24(a, b); }

bool QVNetwork::isMySameGatewayIp(const std::string& ip) {
    const Octets target = octetsOf(ip);
    for (const auto& [name, info] : Host::getNetworkInfos())
        for (const auto& [addr, entry] : info.ipAddrs)
            if (prefixMatch(prefixOf(entry.ip, entry.mask), target)) return true;
    return false;
}

bool QVNetwork::isSameGatewayNetinfo(const QVProtoNetworkInfo& info, const LocalAddrs& local) {
    const Octets theirs = prefixOf(info.ipaddr, info.netmask);
    for (const auto& [addr, entry] : local)
        if (prefixMatch(theirs, prefixOf(entry.ip, entry.mask))) return true;
    return false;
}

bool QVNetwork::isMySameGatewayNetinfo(const NetworkInfos& infos) {
    for (const auto& [name, info] : Host::getNetworkInfos())
        for (const QVProtoNetworkInfo& n : infos)
            if (isSameGatewayNetinfo(n, info.ipAddrs)) return true;
    return false;
}

NetAddr QVNetwork::getServerSmpeGatewayByNetInfos(const NetworkInfos& infos, uint32_t port, const NetAddrs& candidates,
                                                  const LocalAddrs& local) {
    if (!portFits(port)) return NetAddr();
    for (const QVProtoNetworkInfo& n : infos) {
        if (n.ipaddr.empty() || isLoopback(n.ipaddr)) continue;
        const NetAddr a(n.ipaddr, static_cast<int>(port));
        if (candidates.count(a) != 0 && isSameGatewayNetinfo(n, local)) return a;
    }
    return NetAddr();
}

NetAddr QVNetwork::getServerSmpeGatewayByRecvAddr(const std::vector<std::string>& addrs, uint32_t port,
                                                  const NetAddrs& candidates, const LocalAddrs& local) {
    if (!portFits(port)) return NetAddr();
    const auto nearLocal = [&local](const std::string& text) {
        return std::any_of(local.begin(), local.end(), [&text](const auto& e) { return same24(e.second.ip, text); });
    };
    for (bool wantNear : {true, false})
        for (const std::string& text : addrs) {
            if (text.empty() || isLoopback(text)) continue;
            const NetAddr a(text, static_cast<int>(port));
            if (candidates.count(a) != 0 && (!wantNear || nearLocal(text))) return a;
        }
    return NetAddr();
}

NetAddr QVNetwork::getLocalServerSameGatewayAddr(const std::vector<std::string>& addrs, uint32_t port) {
    if (!portFits(port)) return NetAddr();
    std::vector<NetAddr> list;
    list.reserve(addrs.size());
    for (const std::string& text : addrs) list.emplace_back(text, static_cast<int>(port));
    return getLocalServerSameGatewayAddr(list);
}

NetAddr QVNetwork::getLocalServerSameGatewayAddr(const std::vector<NetAddr>& addrs) {
    if (addrs.empty()) return NetAddr();
    for (const NetAddr& a : addrs)
        if (isLoopback(a.getIP())) return NetAddr(std::string("127.0.0.1"));
    const Host::NetworkInfos interfaces = Host::getNetworkInfos();
    for (const NetAddr& a : addrs)
        for (const auto& [name, info] : interfaces)
            for (const auto& [addr, entry] : info.ipAddrs)
                if (same24(a.getIP(), entry.ip)) return a;
    return addrs.front();
}

namespace {

void takeIdentity(QVProtoClientLoginSystemInfo& out, const QVServerInfo& server) {
    out.systemName = server.notify.systemInfo.systemName;
    out.systemId = server.notify.systemInfo.systemId;
    out.masterServerName = server.notify.serverInfo.serverName;
    out.masterServerId = server.notify.serverInfo.serverId;
}

void takeAddr(QVProtoClientLoginSystemInfo& out, const QVServerInfo& server) {
    const NetAddr a = server.getServerAddr();
    out.masterServerIp = a.getIP();
    out.masterServerPort = a.getPort();
}

}  // namespace

QVProtoClientLoginSystemInfo QVNetwork::QVServerToSystemInfo(const QVServerInfo& server) {
    QVProtoClientLoginSystemInfo out;
    takeIdentity(out, server);
    takeAddr(out, server);
    out.recvServerInfos.push_back(static_cast<const QVProtoServerRecvInfo&>(server));
    return out;
}

QVProtoClientLoginSystemInfo QVNetwork::QVServerMapToSystemInfo(const std::map<std::string, QVServerInfo>& servers) {
    QVProtoClientLoginSystemInfo out;
    const auto leads = [&servers](std::map<std::string, QVServerInfo>::const_iterator it) {
        return it == servers.begin() || it->second.notify.serverRunInfo.isMasterServer;
    };
    for (auto it = servers.begin(); it != servers.end(); ++it) {
        if (leads(it)) {
            takeIdentity(out, it->second);
            if (!it->second.recvaddrs.empty()) takeAddr(out, it->second);
        }
        out.recvServerInfos.push_back(static_cast<const QVProtoServerRecvInfo&>(it->second));
    }
    if (out.masterServerIp.empty()) {
        const auto first = std::find_if(servers.begin(), servers.end(),
                                        [](const auto& s) { return !s.second.recvaddrs.empty(); });
        if (first != servers.end()) takeAddr(out, first->second);
    }
    if (out.masterServerIp.empty())
        for (auto it = servers.begin(); it != servers.end(); ++it)
            if (leads(it)) takeAddr(out, it->second);
    return out;
}

std::string QVNetwork::converMQMasterAddr(const std::map<std::string, QVServerInfo>& servers,
                                          const std::string& masterKey, const std::string& address) {
    if (!address.empty() && !isLoopback(address)) return address;
    if (!masterKey.empty()) {
        const auto it = servers.find(masterKey);
        if (it != servers.end()) {
            const std::string ip = it->second.getServerAddr().getIP();
            if (!ip.empty()) return ip;
        }
    }
    return address;
}
