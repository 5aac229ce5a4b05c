#include "qvprotocol/qvserverinfo.h"

#include "Base/Compress.h"
#include "Base/Host.h"
#include "failsafe.h"
#include "qvprotocol/qvnetwork.h"

using Public::Base::Compress;
using Public::Base::SharedBuffer;
using Public::Network::NetAddr;
using namespace Quorvel::Protocol;

namespace {

SharedBuffer compressedForm(const QVPacket& record) {
    const SharedBuffer plain = QVPacket::serializeAsBytes(record);
    if (plain.empty()) return plain;
    SharedBuffer out;
    return Compress::encode(plain, out, Compress::Algorithm_Zlib) ? out : SharedBuffer();
}

// The compressed form first, then the bytes as they are; each attempt reads into a fresh record,
// which replaces the target only when it parses. Running out of memory fails the read.
template <class Record>
bool parseCompressedForm(const SharedBuffer& buffer, Record& target) {
    if (buffer.empty()) return false;
    return orFailure(false, [&] {
        SharedBuffer plain;
        if (Compress::decode(buffer, plain, Compress::Algorithm_Zlib)) {
            Record read;
            if (QVPacket::parseFromPtr(plain.empty() ? nullptr : plain.buf(), plain.size(), read, false)) {
                target = std::move(read);
                return true;
            }
        }
        Record read;
        if (!QVPacket::parseFromBytes(buffer, read, false)) return false;
        target = std::move(read);
        return true;
    });
}

// The key that orders addresses by their fourth octet first (128 to 255 before 0 to 127), then the
// third, second and first.
int32_t orderKey(const sockaddr_in& a) {
    const uint32_t v = Public::Network::Socket::_ntohl(a.sin_addr.s_addr);
    const uint32_t swapped = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return static_cast<int32_t>(swapped);
}

// The address of the smallest key among the IPv4 texts.
template <class Texts, class TextOf>
std::string smallestByKey(const Texts& texts, TextOf textOf) {
    std::map<int32_t, std::string> byKey;
    for (const auto& element : texts) {
        const std::string& text = textOf(element);
        if (text.empty()) continue;
        const NetAddr a(text);
        if (const sockaddr_in* v4 = a.getAddrV4()) byKey[orderKey(*v4)] = a.getIP();
    }
    return byKey.empty() ? std::string() : byKey.begin()->second;
}

}  // namespace

QVServerInfo::QVServerInfo(const QVProtoServerRecvInfo& info) { QVProtoServerRecvInfo::operator=(info); }

QVServerInfo::QVServerInfo(const QVProtoVMSSystemNotify_v2& n) {
    notify.systemInfo = n.systemInfo;
    notify.serverInfo = n.serverInfo;
    notify.serverRunInfo = n.serverRunInfo;
    notify.otherServers = n.otherServers;
}

bool QVServerInfo::working() const {
    return notify.serverRunInfo.serverOnline && notify.serverInfo.machineInfo.versionCompatible;
}

std::set<NetAddr> QVServerInfo::recvAddrs() const {
    std::set<NetAddr> out;
    for (const QVProtoAddr& a : recvaddrs)
        if (QVNetwork::portFits(a.port)) out.insert(NetAddr(a.ip, static_cast<int>(a.port)));
    return out;
}

NetAddr QVServerInfo::getServerAddr() const {
    const QVProtoServerInfo& server = notify.serverInfo;
    const uint32_t port = server.mqWorkPort;
    // Every address made here but the receiving one carries the announced port: when that port does
    // not fit, only a receiving address can be given.
    const bool portOk = QVNetwork::portFits(port);
    const QVNetwork::LocalAddrs local = QVNetwork::upAddrs();
    const std::set<NetAddr> addrs = recvAddrs();
    if (portOk && QVNetwork::isLocalIp(addrs)) return NetAddr("Localhost", static_cast<int>(port));

    std::set<NetAddr> candidates;
    for (const NetAddr& a : addrs)
        if (!a.getIP().empty()) candidates.insert(a);
    const NetAddr chosen =
        !server.netinfos.empty()
            ? QVNetwork::getServerSmpeGatewayByNetInfos(server.netinfos, port, candidates, local)
            : QVNetwork::getServerSmpeGatewayByRecvAddr(server.ipAddrs, port, candidates, local);
    if (!chosen.getIP().empty()) return chosen;
    if (!candidates.empty()) return *candidates.begin();
    if (!portOk) return NetAddr();

    std::string ip = smallestByKey(server.ipAddrs, [](const std::string& t) -> const std::string& { return t; });
    if (ip.empty())
        ip = smallestByKey(server.netinfos,
                           [](const QVProtoNetworkInfo& n) -> const std::string& { return n.ipaddr; });
    return ip.empty() ? NetAddr() : NetAddr(ip, static_cast<int>(port));
}

SharedBuffer QVServerInfo::toBuffer() const { return compressedForm(notify); }

bool QVServerInfo::parseBuffer(const SharedBuffer& buffer) { return parseCompressedForm(buffer, notify); }

SharedBuffer QVServerConnectedInfo::toBuffer() const { return compressedForm(*this); }

bool QVServerConnectedInfo::parseBuffer(const SharedBuffer& buffer) {
    return parseCompressedForm(buffer, static_cast<QVProtoServerConnectedInfo&>(*this));
}
