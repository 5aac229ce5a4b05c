// Address choice over a server's announced and receiving addresses, tested over fixed interface
// lists.

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "fakeinterfaces.h"
#include "qvprotocol/qvnetwork.h"

using Public::Base::IPInfo;
using Public::Network::NetAddr;
using Quorvel::Protocol::QVProtoAddr;
using Quorvel::Protocol::QVProtoClientLoginSystemInfo;
using Quorvel::Protocol::QVProtoNetworkInfo;

namespace {

using Addr = std::pair<std::string, uint32_t>;

// Reduces an address to a plain pair of text and port, so that EXPECT_EQ can compare it with the
// literals in the tables and print both sides on a mismatch.
Addr addrOf(const NetAddr& a) { return {a.getIP(), a.getPort()}; }

// The set sorts by the order of NetAddr and drops duplicates, so the order in which a case lists
// its candidates is lost. Where a case speaks of the first match, that order comes from the
// records or texts passed beside the set.
std::set<NetAddr> addrSet(const std::vector<Addr>& list) {
    std::set<NetAddr> out;
    for (const Addr& a : list) out.insert(NetAddr(a.first, static_cast<int>(a.second)));
    return out;
}

// Sets just the address and the mask. The other fields of the record keep their defaults, so the
// cases built on this helper cannot depend on them.
QVProtoNetworkInfo netinfo(const std::string& ip, const std::string& mask) {
    QVProtoNetworkInfo n;
    n.ipaddr = ip;
    n.netmask = mask;
    return n;
}

// The result is keyed by address, so a repeated address would keep the mask listed last. The third
// text of IPInfo is left empty.
QVNetwork::LocalAddrs localOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    QVNetwork::LocalAddrs out;
    for (const auto& [ip, mask] : entries) out[ip] = IPInfo{ip, mask, ""};
    return out;
}

// A server announcement with the fields the address choice reads.
struct ServerSpec {
    // A row has to give receiving addresses, port, address texts and network records. The master
    // flag and the name may be left out, as the address tests do; the login tests pass both.
    ServerSpec(std::vector<Addr> r, uint32_t port, std::vector<std::string> texts,
               std::vector<std::pair<std::string, std::string>> nets, bool m = false, std::string n = "")
        : recv(std::move(r)), mqWorkPort(port), ipAddrs(std::move(texts)), netinfos(std::move(nets)), master(m),
          name(std::move(n)) {}
    // Where the server was received, as address and port. These become recvaddrs, outside the
    // announcement, and are the candidates that announced addresses are checked against.
    std::vector<Addr> recv;
    // Holds 32 bits, so a row can announce a port such as 72536 and show that it is refused
    // instead of being cut to 72536 - 65536 = 7000.
    uint32_t mqWorkPort;
    std::vector<std::string> ipAddrs;
    std::vector<std::pair<std::string, std::string>> netinfos;
    bool master;
    std::string name;
};

// Receiving addresses go into the record itself, everything else into its notify part. The opttype
// and the online and compatible flags stay at their defaults; a test that needs them sets them
// afterwards.
QVServerInfo serverOf(const ServerSpec& s) {
    QVServerInfo info;
    for (const Addr& a : s.recv) {
        QVProtoAddr r;
        r.ip = a.first;
        r.port = a.second;
        info.recvaddrs.push_back(r);
    }
    info.notify.serverInfo.mqWorkPort = s.mqWorkPort;
    info.notify.serverInfo.ipAddrs = s.ipAddrs;
    for (const auto& [ip, mask] : s.netinfos) info.notify.serverInfo.netinfos.push_back(netinfo(ip, mask));
    info.notify.serverRunInfo.isMasterServer = s.master;
    // The four identity texts share the name and differ in prefix: name a gives id-a, server-a,
    // sys-a and system-a. A login field taken from the wrong server, or swapped with another
    // field, then shows up in the comparison.
    info.notify.serverInfo.serverId = "id-" + s.name;
    info.notify.serverInfo.serverName = "server-" + s.name;
    info.notify.systemInfo.systemId = "sys-" + s.name;
    info.notify.systemInfo.systemName = "system-" + s.name;
    return info;
}

TEST(QVNetwork, SameGatewayComparesThreeOctets) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"192.168.1.10", "192.168.1.200", true},
        {"192.168.1.10", "192.168.2.10", false},
        {"10.0.0.1", "10.0.0", true},        // the missing octet reads as 0, the fourth is not compared
        {"10.0.0.1.9", "10.0.0.77", true},   // parts past the fourth are never compared
        {"11.0.0.1", "10.0.0.1", false},
        {"10.0", "10.0.0.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(QVNetwork::isSameGateway(c.a, c.b), c.same);
        EXPECT_EQ(QVNetwork::isSameGateway(c.b, c.a), c.same);
    }
}

TEST(QVNetwork, AddressInALocalNetwork) {
    struct Case {
        const char* mask;
        const char* ip;
        bool inside;
    };
    const Case cases[] = {
        {"255.255.255.0", "192.168.1.77", true},
        {"255.255.255.0", "192.168.2.77", false},
        {"255.255.255.128", "192.168.1.77", false},  // the fourth octet must equal the masked one (0)
        {"255.255.255.128", "192.168.1.0", true},
        {"255.255.0.0", "192.168.200.9", true},
        {"255.255.0.0", "192.169.1.5", false},
        {"0.0.0.0", "8.8.8.8", true},  // an empty prefix matches every address
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.ip);
        // Interfaces count whether up or not.
        const FakeInterfaces fake{{"lo0", false, "", ""}, {"eth0", false, "192.168.1.5", c.mask}};
        EXPECT_EQ(QVNetwork::isMySameGatewayIp(c.ip), c.inside);
    }
    // The lists built in the loop are out of scope by now. Without interfaces there is no network
    // to be inside, so even the address that eth0 held gives false.
    const FakeInterfaces none{};
    EXPECT_FALSE(QVNetwork::isMySameGatewayIp("192.168.1.5"));
}

TEST(QVNetwork, NetworkAgainstLocalNetworks) {
    struct Case {
        const char* what;
        QVProtoNetworkInfo info;
        // The local side. One matching entry is enough, wherever it stands, and an empty list
        // matches nothing, even if the announced mask is 0.0.0.0.
        std::vector<std::pair<std::string, std::string>> local;
        bool same;
    };
    const std::vector<Case> cases = {
        {"same /24", netinfo("192.168.1.9", "255.255.255.0"), {{"192.168.1.5", "255.255.255.0"}}, true},
        {"other /24", netinfo("192.168.2.9", "255.255.255.0"), {{"192.168.1.5", "255.255.255.0"}}, false},
        {"shorter prefix of theirs", netinfo("192.168.7.9", "255.255.0.0"), {{"192.168.1.5", "255.255.255.0"}}, true},
        {"shorter prefix of ours", netinfo("10.1.2.3", "255.255.255.0"), {{"10.1.9.9", "255.255.0.0"}}, true},
        {"second entry", netinfo("10.1.2.3", "255.255.255.0"),
         {{"192.168.1.5", "255.255.255.0"}, {"10.1.2.200", "255.255.255.0"}}, true},
        {"their mask 0.0.0.0", netinfo("1.2.3.4", "0.0.0.0"), {{"192.168.1.5", "255.255.255.0"}}, true},
        {"our mask 0.0.0.0", netinfo("1.2.3.4", "255.255.255.0"), {{"192.168.1.5", "0.0.0.0"}}, true},
        {"no local entry", netinfo("1.2.3.4", "0.0.0.0"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QVNetwork::isSameGatewayNetinfo(c.info, localOf(c.local)), c.same);
    }

    // The calls below read the local side from the interfaces instead of an argument. eth0 is down
    // and eth1 is up, and both have to count.
    const FakeInterfaces fake{{"eth0", false, "192.168.1.5", "255.255.255.0"}, {"eth1", true, "10.0.0.5", "255.0.0.0"}};
    // The first record fits neither interface; the second shares 192.168.1 with eth0. One fitting
    // record in the list is enough.
    EXPECT_TRUE(QVNetwork::isMySameGatewayNetinfo({netinfo("172.16.0.1", "255.255.0.0"), netinfo("192.168.1.20", "255.255.255.0")}));
    EXPECT_TRUE(QVNetwork::isMySameGatewayNetinfo({netinfo("10.200.0.1", "255.255.0.0")}));
    EXPECT_FALSE(QVNetwork::isMySameGatewayNetinfo({netinfo("172.16.0.1", "255.255.0.0")}));
    EXPECT_FALSE(QVNetwork::isMySameGatewayNetinfo({}));
}

// Decides whether a set of addresses points at this machine. The loopback word is matched with its
// exact capital letter, so localhost in lower case is not recognised.
TEST(QVNetwork, LocalAddresses) {
    struct Case {
        const char* what;
        std::vector<Addr> addrs;
        bool local;
    };
    const std::vector<Case> cases = {
        {"loopback word", {{"Localhost", 0}}, true},
        {"loopback word in lower case", {{"localhost", 0}}, false},
        {"loopback address", {{"10.9.9.9", 1}, {"127.0.0.1", 80}}, true},
        {"address of an interface that is up", {{"192.168.1.5", 9}}, true},
        {"address of an interface that is down", {{"10.0.0.5", 9}}, false},
        {"no address", {}, false},
    };
    const FakeInterfaces fake{{"eth0", true, "192.168.1.5", "255.255.255.0"}, {"eth1", false, "10.0.0.5", "255.0.0.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QVNetwork::isLocalIp(addrSet(c.addrs)), c.local);
    }
    // The loopback word is recognised by its text, so it has to hold with an empty interface list
    // too.
    const FakeInterfaces none{};
    EXPECT_TRUE(QVNetwork::isLocalIp(addrSet({{"Localhost", 0}})));
}

// A record is chosen when its network matches a local one and its address, joined with the
// announced port, is among the candidates. Failing either condition gives an empty address with
// port 0, with no fallback to another candidate.
TEST(QVNetwork, ServerAddressFromNetworkRecords) {
    struct Case {
        const char* what;
        std::vector<QVProtoNetworkInfo> infos;
        uint32_t port;
        std::vector<Addr> candidates;
        Addr chosen;
    };
    const std::vector<std::pair<std::string, std::string>> local = {{"192.168.1.5", "255.255.255.0"}};
    const std::vector<Case> cases = {
        {"candidate in a local network", {netinfo("192.168.1.20", "255.255.255.0")}, 7000, {{"192.168.1.20", 7000}},
         {"192.168.1.20", 7000}},
        {"loopback skipped though a candidate",
         {netinfo("127.0.0.1", "0.0.0.0"), netinfo("192.168.1.20", "255.255.255.0")}, 7000,
         {{"127.0.0.1", 7000}, {"192.168.1.20", 7000}}, {"192.168.1.20", 7000}},
        {"candidate in another network", {netinfo("10.0.0.7", "255.255.255.0")}, 7000, {{"10.0.0.7", 7000}}, {"", 0}},
        {"in a local network but no candidate", {netinfo("192.168.1.20", "255.255.255.0")}, 7000,
         {{"192.168.1.20", 7001}}, {"", 0}},
        {"empty address skipped", {netinfo("", "0.0.0.0")}, 7000, {{"", 7000}}, {"", 0}},
        {"list order", {netinfo("192.168.1.30", "255.255.255.0"), netinfo("192.168.1.20", "255.255.255.0")}, 7000,
         {{"192.168.1.20", 7000}, {"192.168.1.30", 7000}}, {"192.168.1.30", 7000}},
        {"largest port", {netinfo("192.168.1.20", "255.255.255.0")}, 65535, {{"192.168.1.20", 65535}},
         {"192.168.1.20", 65535}},
        // 65536 + 7000 would read as 7000 if cut to 16 bits.
        {"port past 16 bits", {netinfo("192.168.1.20", "255.255.255.0")}, 72536, {{"192.168.1.20", 7000}}, {"", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The local networks go in as an argument, so this test needs no fake interfaces.
        EXPECT_EQ(addrOf(QVNetwork::getServerSmpeGatewayByNetInfos(c.infos, c.port, addrSet(c.candidates), localOf(local))),
                  c.chosen);
    }
}

// The choice prefers the first text that is a candidate and shares three octets with a local
// address, then falls back to the first text that is a candidate at all. Network records have no
// such fallback.
TEST(QVNetwork, ServerAddressFromAddressTexts) {
    struct Case {
        const char* what;
        std::vector<std::string> addrs;
        uint32_t port;
        std::vector<Addr> candidates;
        Addr chosen;
    };
    const std::vector<std::pair<std::string, std::string>> local = {{"10.1.1.5", "255.0.0.0"},
                                                                     {"192.168.1.5", "255.255.255.0"}};
    const std::vector<Case> cases = {
        {"candidate near a local address first", {"172.16.0.1", "192.168.1.20"}, 7000,
         {{"172.16.0.1", 7000}, {"192.168.1.20", 7000}}, {"192.168.1.20", 7000}},
        {"first candidate when none is near", {"172.16.0.9", "172.16.0.1"}, 7000,
         {{"172.16.0.1", 7000}, {"172.16.0.9", 7000}}, {"172.16.0.9", 7000}},
        {"masks not consulted: /24 only", {"10.2.2.2", "10.1.1.9"}, 7000, {{"10.1.1.9", 7000}, {"10.2.2.2", 7000}},
         {"10.1.1.9", 7000}},
        {"no text is a candidate", {"172.16.0.1"}, 7000, {{"172.16.0.1", 7001}}, {"", 0}},
        {"loopback and empty skipped", {"", "127.0.0.1", "Localhost"}, 7000,
         {{"127.0.0.1", 7000}, {"Localhost", 7000}, {"", 7000}}, {"", 0}},
        {"port past 16 bits", {"192.168.1.20"}, 65536 + 7000, {{"192.168.1.20", 7000}}, {"", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addrOf(QVNetwork::getServerSmpeGatewayByRecvAddr(c.addrs, c.port, addrSet(c.candidates), localOf(local))),
                  c.chosen);
    }
}

// Picks an address from texts without a candidate set. A loopback text comes first, then the first
// text sharing three octets with an interface, then simply the first text.
TEST(QVNetwork, LocalServerAddress) {
    struct Case {
        const char* what;
        std::vector<std::string> addrs;
        // Joined to the chosen text, except that a loopback result has port 0. A port of 65536
        // gives an empty address instead of port 0 on 172.16.0.1.
        uint32_t port;
        Addr chosen;
    };
    const std::vector<Case> cases = {
        {"loopback wins wherever it is, without a port", {"10.1.1.1", "127.0.0.1"}, 80, {"127.0.0.1", 0}},
        {"loopback word", {"Localhost"}, 80, {"127.0.0.1", 0}},
        {"first sharing a /24 with an interface (up or not)", {"172.16.0.1", "192.168.7.9", "10.0.0.9"}, 80,
         {"192.168.7.9", 80}},
        {"first when none shares a /24", {"172.16.0.1", "172.17.0.1"}, 80, {"172.16.0.1", 80}},
        {"texts are not filtered", {"not an address"}, 80, {"not an address", 80}},
        {"no address", {}, 80, {"", 0}},
        {"port past 16 bits", {"172.16.0.1"}, 65536, {"", 0}},
    };
    const FakeInterfaces fake{{"eth0", false, "192.168.7.5", "255.255.255.0"}, {"eth1", true, "10.0.1.5", "255.0.0.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addrOf(QVNetwork::getLocalServerSameGatewayAddr(c.addrs, c.port)), c.chosen);
    }
    // Over addresses, each keeps its own port.
    EXPECT_EQ(addrOf(QVNetwork::getLocalServerSameGatewayAddr(
                  std::vector<NetAddr>{NetAddr("172.16.0.1", 1), NetAddr("192.168.7.1", 2)})),
              (Addr{"192.168.7.1", 2}));
}

// Covers the order of the whole choice. A server received on this machine gives Localhost with the
// announced port. Otherwise network records, or address texts if there are no records, are matched
// against the receiving addresses, and the smallest receiving address is the fallback. With no
// receiving address, the announced texts and then the records are ranked among themselves.
TEST(QVServerInfo, ServerAddress) {
    struct Case {
        const char* what;
        ServerSpec server;
        Addr chosen;
    };
    const std::vector<Case> cases = {
        {"received on loopback", {{{"127.0.0.1", 5000}, {"192.168.1.20", 7000}}, 7000, {"192.168.1.20"}, {}},
         {"Localhost", 7000}},
        {"received on an own address", {{{"192.168.1.5", 5000}}, 7000, {}, {}}, {"Localhost", 7000}},
        {"network record in a local network",
         {{{"10.0.0.9", 7000}, {"192.168.1.20", 7000}}, 7000, {"10.0.0.9"}, {{"192.168.1.20", "255.255.255.0"}}},
         {"192.168.1.20", 7000}},
        {"network records present: address texts not used",
         {{{"10.0.0.9", 7000}, {"192.168.1.20", 7000}}, 7000, {"192.168.1.20"}, {{"172.16.0.1", "255.255.0.0"}}},
         {"10.0.0.9", 7000}},
        {"address texts without network records",
         {{{"10.0.0.9", 7000}, {"192.168.1.20", 7000}}, 7000, {"10.0.0.9", "192.168.1.20"}, {}},
         {"192.168.1.20", 7000}},
        {"no match: the smaller receiving address with its own port",
         {{{"172.16.0.9", 5001}, {"172.16.0.2", 5002}}, 7000, {"10.0.0.1"}, {}}, {"172.16.0.2", 5002}},
        {"no receiving address: fourth octet 128 and above first",
         {{}, 7000, {"10.0.0.5", "bad", "", "10.0.0.200"}, {}}, {"10.0.0.200", 7000}},
        {"no receiving address: then the third octet and on",
         {{}, 7000, {"192.168.1.6", "10.0.0.5"}, {}}, {"10.0.0.5", 7000}},
        {"no receiving address: an address with a port gives its address",
         {{}, 7000, {"10.0.0.5:80"}, {}}, {"10.0.0.5", 7000}},
        {"no receiving address: network records next",
         {{}, 7000, {"not an address"}, {{"172.16.0.9", "255.255.0.0"}, {"172.16.0.130", "255.255.0.0"}}},
         {"172.16.0.130", 7000}},
        {"nothing known", {{}, 7000, {}, {}}, {"", 0}},
        {"empty receiving address is no candidate", {{{"", 5000}}, 7000, {}, {}}, {"", 0}},
        {"receiving port past 16 bits left out", {{{"172.16.0.9", 70000}}, 7000, {}, {}}, {"", 0}},
        {"announced port past 16 bits: receiving address", {{{"172.16.0.9", 5000}}, 72536, {"172.16.0.9"}, {}},
         {"172.16.0.9", 5000}},
        {"announced port past 16 bits: no loopback word", {{{"127.0.0.1", 5000}}, 72536, {}, {}},
         {"127.0.0.1", 5000}},
        {"announced port past 16 bits: no address text", {{}, 72536, {"10.0.0.5"}, {}}, {"", 0}},
    };
    const FakeInterfaces fake{{"eth0", true, "192.168.1.5", "255.255.255.0"}, {"eth1", false, "10.0.0.7", "255.0.0.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addrOf(serverOf(c.server).getServerAddr()), c.chosen);
    }
}

TEST(QVServerInfo, ReceivingAddressesAndWorking) {
    QVServerInfo s = serverOf({{{"10.0.0.2", 5}, {"10.0.0.1", 9}, {"10.0.0.2", 5}, {"10.0.0.3", 65536}}, 0, {}, {}});
    std::vector<Addr> got;
    for (const NetAddr& a : s.recvAddrs()) got.push_back(addrOf(a));
    EXPECT_EQ(got, (std::vector<Addr>{{"10.0.0.1", 9}, {"10.0.0.2", 5}}));

    struct Case {
        bool online;
        bool compatible;
        bool working;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                          Case{true, true, true}}) {
        // The same record is reused for the four combinations, so both flags are written in each
        // round and nothing is left over from the round before.
        s.notify.serverRunInfo.serverOnline = c.online;
        s.notify.serverInfo.machineInfo.versionCompatible = c.compatible;
        EXPECT_EQ(s.working(), c.working) << c.online << c.compatible;
    }
}

// What a login record shows of its servers.
struct LoginView {
    // The names, the address and the server ids are compared together, so one mismatch shows the
    // whole record.
    std::string systemName, systemId, masterServerName, masterServerId, masterServerIp;
    uint32_t masterServerPort;
    std::vector<std::string> recvServerIds;
    // EXPECT_EQ needs this. The ids are compared as a list, so their order counts too.
    bool operator==(const LoginView& o) const {
        return std::tie(systemName, systemId, masterServerName, masterServerId, masterServerIp, masterServerPort,
                        recvServerIds) == std::tie(o.systemName, o.systemId, o.masterServerName, o.masterServerId,
                                                   o.masterServerIp, o.masterServerPort, o.recvServerIds);
    }
};

// Lets a failed comparison print readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const LoginView& v) {
    os << v.systemName << "|" << v.systemId << "|" << v.masterServerName << "|" << v.masterServerId << "|"
       << v.masterServerIp << ":" << v.masterServerPort << "|";
    for (const std::string& id : v.recvServerIds) os << id << ",";
    return os;
}

LoginView viewOf(const QVProtoClientLoginSystemInfo& info) {
    // Holds for the login records of both tests below. EXPECT is used because ASSERT can stand
    // only in a function that returns void.
    EXPECT_TRUE(info.serverName.empty());
    LoginView v{info.systemName,     info.systemId,         info.masterServerName, info.masterServerId,
                info.masterServerIp, info.masterServerPort, {}};
    for (const auto& r : info.recvServerInfos) v.recvServerIds.push_back(r.notify.serverInfo.serverId);
    return v;
}

TEST(QVNetwork, LoginRecordOfOneServer) {
    const FakeInterfaces fake{{"eth0", true, "192.168.1.5", "255.255.255.0"}};
    // The server is no master, yet its names fill the master fields. It announces neither texts
    // nor network records, so the address is the receiving one with port 5000, not the announced
    // 7000.
    QVServerInfo s = serverOf({{{"172.16.0.9", 5000}}, 7000, {}, {}, false, "a"});
    // A value other than the default shows that the whole server record is carried into the login
    // record, not just its ids.
    s.opttype = 4;
    const QVProtoClientLoginSystemInfo info = QVNetwork::QVServerToSystemInfo(s);
    EXPECT_EQ(viewOf(info), (LoginView{"system-a", "sys-a", "server-a", "id-a", "172.16.0.9", 5000, {"id-a"}}));
    ASSERT_EQ(info.recvServerInfos.size(), 1u);
    EXPECT_EQ(info.recvServerInfos[0].opttype, 4);
    EXPECT_EQ(info.recvServerInfos[0].recvaddrs.size(), 1u);
}

// Names and address are chosen separately and may come from different servers: in the first case b
// is the master and gives the names, while a gives the address because b has no receiving address.
TEST(QVNetwork, LoginRecordOfASystem) {
    struct Case {
        const char* what;
        // Sorted by key, so first and last in the case texts mean key order: of the masters a and
        // c, c wins.
        std::map<std::string, ServerSpec> servers;
        LoginView login;
    };
    const std::vector<Case> cases = {
        {"names from the master, address from the first with receiving addresses",
         {{"a", {{{"172.16.0.9", 5000}}, 7000, {}, {}, false, "a"}}, {"b", {{}, 7000, {}, {}, true, "b"}}},
         {"system-b", "sys-b", "server-b", "id-b", "172.16.0.9", 5000, {"id-a", "id-b"}}},
        {"the master's receiving address",
         {{"a", {{{"172.16.0.9", 5000}}, 7000, {}, {}, false, "a"}},
          {"b", {{{"172.16.0.8", 5001}}, 7000, {}, {}, true, "b"}}},
         {"system-b", "sys-b", "server-b", "id-b", "172.16.0.8", 5001, {"id-a", "id-b"}}},
        {"the last master wins",
         {{"a", {{}, 7000, {}, {}, true, "a"}}, {"b", {{}, 7000, {}, {}, false, "b"}},
          {"c", {{}, 7000, {}, {}, true, "c"}}},
         {"system-c", "sys-c", "server-c", "id-c", "", 0, {"id-a", "id-b", "id-c"}}},
        {"no master: the first entry",
         {{"a", {{}, 7000, {}, {}, false, "a"}}, {"b", {{{"172.16.0.9", 5000}}, 7000, {}, {}, false, "b"}}},
         {"system-a", "sys-a", "server-a", "id-a", "172.16.0.9", 5000, {"id-a", "id-b"}}},
        {"no receiving address: the leading servers' announced addresses, the last one wins",
         {{"a", {{}, 7000, {"10.0.0.1"}, {}, false, "a"}}, {"b", {{}, 7001, {"10.0.0.2"}, {}, false, "b"}},
          {"c", {{}, 7002, {"10.0.0.3"}, {}, true, "c"}}},
         {"system-c", "sys-c", "server-c", "id-c", "10.0.0.3", 7002, {"id-a", "id-b", "id-c"}}},
        {"no receiving address: the last leading server wins also without an address",
         {{"a", {{}, 7000, {"10.0.0.1"}, {}, false, "a"}}, {"b", {{}, 7001, {}, {}, true, "b"}}},
         {"system-b", "sys-b", "server-b", "id-b", "", 0, {"id-a", "id-b"}}},
        {"no server", {}, {"", "", "", "", "", 0, {}}},
    };
    const FakeInterfaces fake{{"eth0", true, "192.168.1.5", "255.255.255.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, QVServerInfo> servers;
        for (const auto& [key, fields] : c.servers) servers.emplace(key, serverOf(fields));
        EXPECT_EQ(viewOf(QVNetwork::QVServerMapToSystemInfo(servers)), c.login);
    }
}

// An empty or loopback address is replaced by that of the server stored under the key. If there is
// no such server, or it has no address, the given text stays.
TEST(QVNetwork, MessageQueueMasterAddress) {
    const FakeInterfaces fake{{"eth0", true, "192.168.1.5", "255.255.255.0"}};
    std::map<std::string, QVServerInfo> servers;
    servers.emplace("m", serverOf({{{"172.16.0.9", 5000}}, 7000, {}, {}, true, "m"}));
    servers.emplace("none", serverOf({{}, 7000, {}, {}, false, "none"}));
    struct Case {
        const char* key;
        const char* address;
        const char* result;
    };
    const Case cases[] = {
        {"m", "10.0.0.5", "10.0.0.5"},      // a given address stays whatever the map holds
        {"m", "", "172.16.0.9"},
        {"m", "127.0.0.1", "172.16.0.9"},
        {"m", "Localhost", "172.16.0.9"},
        {"m", "localhost", "localhost"},    // not a loopback text
        {"M", "127.0.0.1", "127.0.0.1"},    // no entry under exactly that key
        {"", "", ""},
        {"none", "127.0.0.1", "127.0.0.1"},  // the server has no address
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.address);
        EXPECT_EQ(QVNetwork::converMQMasterAddr(servers, c.key, c.address), c.result);
    }
}

}  // namespace
