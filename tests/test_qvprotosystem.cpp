// System and server records: fixed sizes of new identity and run-state records, announcements that
// hold announcements (100 records deep in both forms), classes derived from the received
// announcement and the connected-server record, new-system versions read as each other, time
// synchronisation, applications and server links.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "Base/SharedBufferArray.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotosystem.pb.h"
#include "qvprotosystem.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

// Hex of a new machine record: ten fields, each a one-byte tag and a zero byte, 20 bytes in all.
// That 20 is the length 14 after the tag A2 01 in the server constant below. The strings here
// build on each other and are initialised from top to bottom, so one that uses another has to stay
// below it, and a change of size must be carried into every length byte that encloses it.
const std::string kMachineDefault = "0A 00 12 00 1A 00 20 00 28 00 32 00 38 00 42 00 4A 00 52 00";
// What follows id and name in a server record: eight two-byte fields, then field 20 with the
// machine record, 16 + 3 + 20 = 39 bytes. With the id "s" in front that makes 3 + 2 + 39 = 44
// bytes (2C), with an empty id 43 (2B). The lists in fields 5 and 21 are absent because an empty
// list writes nothing.
const std::string kServerTail = "1A 00 20 00 30 00 38 00 42 00 48 00 50 00 62 00 A2 01 14 " + kMachineDefault;
// A server whose id is "s" (44 bytes).
const std::string kServerS = "0A 01 73 12 00 " + kServerTail;
// 39 bytes (27). The first five fields and the last five take 10 and 11 bytes; between them sit
// the failover record (3A 08) and the clock record (42 06), written in full although nothing in
// them is set.
const std::string kRunDefault =
    "10 00 18 00 20 00 28 00 30 00 3A 08 08 00 10 00 18 00 20 00 42 06 08 00 10 00 18 00 48 00 50 00 58 00 70 00 "
    "80 01 00";
// An announcement of server "s" with nothing else set (93 bytes).
const std::string kNotifyS = "0A 04 0A 00 12 00 12 2C " + kServerS + " 22 27 " + kRunDefault;

// Sets only the server id, the one text the required check of an announcement asks for. Passing an
// empty string therefore gives a record that counts as incomplete when it is handed in itself, but
// may still stand as an element in otherServers.
QVProtoVMSSystemNotify_v2 announcement(const std::string& serverId) {
    QVProtoVMSSystemNotify_v2 n;
    n.serverInfo.serverId = serverId;
    return n;
}

// The port is 32 bits wide, so values above 65535 are legal here and elsewhere in these records.
QVProtoAddr addr(const std::string& ip, uint32_t port) {
    QVProtoAddr a;
    a.ip = ip;
    a.port = port;
    return a;
}

// The list for the copy, move and assignment check in the first test. The classes derived further
// down are left out, since they are coded under the type name of their base and have a copy and
// move test of their own.
const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoSystemInfo),
    QV_TYPE_CHECK(QVProtoServerMachineInfo),
    QV_TYPE_CHECK(QVProtoNetworkInfo),
    QV_TYPE_CHECK(QVProtoServerInfo),
    QV_TYPE_CHECK(QVProtoTimeInfo),
    QV_TYPE_CHECK(QVProtoServerOperationInfo),
    QV_TYPE_CHECK(QVProtoServerFailoverInfo),
    QV_TYPE_CHECK(QVProtoServerRunInfo),
    QV_TYPE_CHECK(QVProtoVMSSystemNotify_v2),
    QV_TYPE_CHECK(QVProtoServerInfoNotify_v2),
    QV_TYPE_CHECK(QVProtoServerRecvInfo),
    QV_TYPE_CHECK(QVProtoServerRecvInfos),
    QV_TYPE_CHECK(QVProtoServerStatusNotify_v2),
    QV_TYPE_CHECK(QVProtoHttpEventNotify),
    QV_TYPE_CHECK(QVProtoDetachServerInfo),
    QV_TYPE_CHECK(QVProtosNewSystemInfo),
    QV_TYPE_CHECK(QVProtosNewSystemInfoV2),
    QV_TYPE_CHECK(QVProtosNewSystemInfoV3),
    QV_TYPE_CHECK(QVProtoAddSystemInfo),
    QV_TYPE_CHECK(QVProtoEmptyServerInfo),
    QV_TYPE_CHECK(QVProtoSystemTimeSyncInfo),
    QV_TYPE_CHECK(QVProtoDeviceTimeSyncInfo),
    QV_TYPE_CHECK(QVProtoTimeSyncInfo),
    QV_TYPE_CHECK(QVProtoDeviceSyncRequest),
    QV_TYPE_CHECK(QVProtoSystemNtp),
    QV_TYPE_CHECK(QVProtoSysStorageRetentionTime),
    QV_TYPE_CHECK(QVProtoPushStream),
    QV_TYPE_CHECK(QVProtoApplicationInfo),
    QV_TYPE_CHECK(QVProtoApplicationInfos),
    QV_TYPE_CHECK(QVProtoApplicationEnbaleInfo),
    QV_TYPE_CHECK(QVProtoCompatibleInfo),
    QV_TYPE_CHECK(QVProtoServerConnectedInfo),
    QV_TYPE_CHECK(QVProtoCommunicationTimeout),
    QV_TYPE_CHECK(QVProtoUndefineServerInfo),
    QV_TYPE_CHECK(QVProtoUndefineServerInfos),
    QV_TYPE_CHECK(QVProtoAllUndefineServerInfos),
};

// The whole table goes to one helper, so a type gets these checks by being listed in kTypes and by
// nothing else in this file.
TEST(QVProtoSystemTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) { expectEveryTypeChecked(kTypes); }

// The second and third new-system versions are two entries that each find their own handler.
TEST(QVProtoSystemTypes, NewSystemVersionsHaveTheirOwnHandlers) {
    const QVProtosNewSystemInfoV2 second;
    const QVProtosNewSystemInfoV3 third;
    EXPECT_NE(second.typeHash(), third.typeHash());
    // If the second version had no handler, its null pointer would differ from the third version's
    // handler and the comparison below would pass. Asserting first rules that out.
    ASSERT_NE(getQVPacketOBjectBase(&second), nullptr);
    EXPECT_NE(getQVPacketOBjectBase(&second), getQVPacketOBjectBase(&third));
}

// ---------------------------------------------------------------------------------------------
// Wire form: every field is written, so new records have fixed sizes.

TEST(QVProtoSystemWire, NewRecordsHaveFixedSizes) {
    // The sizes follow from one rule: a scalar or text that is unset costs its tag and one zero
    // byte, and a nested record costs tag, length and its own full size. The time sync is (2 + 4)
    // + (2 + 14) = 22 bytes; the server is 4 bytes for id and name plus the 39 of kServerTail.
    const struct {
        const char* what;
        Factory make;
        uint32_t size;
    } cases[] = {
        {"clock", fresh<QVProtoTimeInfo>(), 6},
        {"machine", fresh<QVProtoServerMachineInfo>(), 20},
        {"server, its empty machine included", fresh<QVProtoServerInfo>(), 43},
        {"run state", fresh<QVProtoServerRunInfo>(), 39},
        {"failover switches", fresh<QVProtoServerFailoverInfo>(), 8},
        {"new system", fresh<QVProtosNewSystemInfo>(), 10},
        {"retention times", fresh<QVProtoSysStorageRetentionTime>(), 14},
        {"device time sync", fresh<QVProtoDeviceTimeSyncInfo>(), 14},
        {"device sync request", fresh<QVProtoDeviceSyncRequest>(), 8},
        {"NTP exchange", fresh<QVProtoSystemNtp>(), 10},
        {"time sync", fresh<QVProtoTimeSyncInfo>(), 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler is looked up from the object itself, so the size comes from the type the
        // factory made and the table needs no type of its own at this point.
        const PacketPtr p = c.make();
        EXPECT_EQ(getQVPacketOBjectBase(p.get())->byteSize(*p), c.size);
    }
    QVProtoServerFailoverInfo failover;
    // The varint of true is one byte, just like that of false, so switching on all four flags
    // leaves the size at 8.
    failover.failoverEnable = failover.failoverPriorityEnable = failover.failoverIotEnable =
        failover.failoverIotPriorityEnable = true;
    EXPECT_EQ(QVPacket::serializeBytesLen(failover), 8u);
}

TEST(QVProtoSystemWire, EncodesEveryFieldAndReadsBack) {
    // An entry gives its expected hex along with a finished record, a function that fills in a new
    // one, or nothing more when the new record itself is the case. Fields appear in ascending
    // number, whatever order the function sets them in.
    const std::vector<EncodeCase> cases = {
        // Identity and run state.
        enc<QVProtoTimeInfo>(
            "clock west of UTC with daylight saving",
            [](QVProtoTimeInfo& t) {
                // 2^63 has only bit 63 set. A varint carries seven bits a byte, so nine bytes of
                // 80 cover the 63 zero bits and a tenth byte, 01, holds the top one: the longest
                // form a varint can take.
                t.utcTimeMs = 1ull << 63;
                // A negative number is widened to 64 bits before it is written, so -1 takes ten
                // bytes and not five. The bytes are the same as those of ~0ull, which is why
                // kMinusOne also serves for the operation id of the server case below.
                t.timeZone = -1;
                t.isdst = true;
            },
            "08 80 80 80 80 80 80 80 80 80 01 10 " + kMinusOne + " 18 01"),
        enc<QVProtoServerMachineInfo>("new machine (20 bytes)", kMachineDefault),
        enc("server s: no field 5, machine under A2 01, no field 21", announcement("s").serverInfo, kServerS),
        enc<QVProtoServerInfo>(
            "server with addresses, large ports and ids",
            [](QVProtoServerInfo& s) {
                s.serverId = "s";
                s.serverOperationId = ~0ull;
                s.ipAddrs = {"a", "b"};
                // 70000 needs three varint bytes: the low seven bits are 70 hex, sent as F0; the
                // next seven are 22, sent as A2; the remaining 4 ends the number. A port cut to 16
                // bits would come out as 4464 and fail here.
                s.mqWorkPort = 70000;
                s.rtspWorkPort = 4294967295u;
                // One network record with nothing set still takes up an entry, AA 01 04 and its
                // four bytes. The number of elements survives even when their content is empty.
                s.netinfos.resize(1);
            },
            "0A 01 73 12 00 1A 00 20 " + kMinusOne + " 2A 01 61 2A 01 62 30 00 38 00 42 00 48 F0 A2 04 50 " +
                kMaxUint32 + " 62 00 A2 01 14 " + kMachineDefault + " AA 01 04 0A 00 12 00"),
        enc<QVProtoServerOperationInfo>(
            "run flag with operation id",
            [](QVProtoServerOperationInfo& o) {
                // Run flag and operation id belong together: both fields must be present when such
                // a pair is read, as the required cases further down show.
                o.serverRunFlagId = "f";
                o.serverOperationId = 5;
            },
            "0A 01 66 10 05"),
        enc<QVProtoServerRunInfo>("new run state (39 bytes): first field is 2", kRunDefault),
        enc<QVProtoServerRunInfo>(
            "run state with an incomplete pair, server ids and two addresses in order",
            [](QVProtoServerRunInfo& r) {
                // This pair has no run flag, yet the run state is written: the required check of a
                // run state does not descend into its lists. The element goes out as 62 04 0A 00
                // 10 00.
                r.serverOperationInfos.resize(1);
                r.needDeleteServerIds = {"x"};
                r.iotgatewayRunServerTime = 1;
                r.extendAddrs = {addr("a", 1), addr("b", 2)};
            },
            "10 00 18 00 20 00 28 00 30 00 3A 08 08 00 10 00 18 00 20 00 42 06 08 00 10 00 18 00 48 00 50 00 58 00 "
            "62 04 0A 00 10 00 70 00 7A 01 78 80 01 01 A2 01 05 0A 01 61 10 01 A2 01 05 0A 01 62 10 02"),

        // Announcements and notices.
        enc("announcement of s, empty system, no run state set", announcement("s"), kNotifyS),
        enc<QVProtoVMSSystemNotify_v2>(
            "announcement holding one without server id",
            [](QVProtoVMSSystemNotify_v2& n) {
                // The inner announcement has no server id and would be reported as incomplete by
                // itself. As an element it is written in full, 92 bytes (5C), one less than
                // kNotifyS because the letter of the id is gone.
                n = announcement("s");
                n.otherServers.push_back(announcement(""));
            },
            kNotifyS + " 2A 5C 0A 04 0A 00 12 00 12 2B 0A 00 12 00 " + kServerTail + " 22 27 " + kRunDefault),
        enc<QVProtoServerRecvInfo>("received announcement with an empty notify",
                                   "0A 5C 0A 04 0A 00 12 00 12 2B 0A 00 12 00 " + kServerTail + " 22 27 " +
                                       kRunDefault + " 10 00"),
        enc<QVProtoServerRecvInfo>(
            "received announcement with two addresses",
            [](QVProtoServerRecvInfo& r) {
                r.notify = announcement("s");
                r.opttype = -1;
                // 554 becomes AA 04: low seven bits 2A with the continuation bit, then 4. The
                // second address is entirely empty and is still written as 1A 04 0A 00 10 00, so
                // the two entries keep their count and order.
                r.recvaddrs = {addr("a", 554), addr("", 0)};
            },
            "0A 5D " + kNotifyS + " 10 " + kMinusOne + " 1A 06 0A 01 61 10 AA 04 1A 04 0A 00 10 00"),
        enc<QVProtoServerRecvInfos>("no received announcements: no bytes", ""),
        enc<QVProtoServerInfoNotify_v2>(
            "announcement list", [](QVProtoServerInfoNotify_v2& l) { l.infos.push_back(announcement("s")); },
            "0A 5D " + kNotifyS),
        enc<QVProtoServerStatusNotify_v2>("status without announcements", "08 00"),
        enc<QVProtoHttpEventNotify>("HTTP event, inactive: field 5 still written",
                                    "0A 00 12 00 1A 00 22 00 28 00 32 00 3A 00"),
        enc<QVProtoDetachServerInfo>(
            "detach s keeping its devices",
            [](QVProtoDetachServerInfo& d) {
                // The nested server is checked too: without this id the record would lack
                // serverInfo->serverId.
                d.serverInfo.serverId = "s";
                d.saveDevice = true;
            },
            "0A 2C " + kServerS + " 10 01"),

        // New systems.
        enc<QVProtosNewSystemInfo>("new system (10 bytes)", "0A 00 12 00 1A 00 22 00 2A 00"),
        enc<QVProtosNewSystemInfoV2>(
            "second version with the server address",
            [](QVProtosNewSystemInfoV2& v) { v.serverAddr = addr("a", 80); },
            "0A 0A 0A 00 12 00 1A 00 22 00 2A 00 12 05 0A 01 61 10 50"),
        enc<QVProtosNewSystemInfoV3>(
            "third version: 10, 11 and 12",
            [](QVProtosNewSystemInfoV3& v) {
                // The third version puts its own fields at 10, 11 and 12, while the second uses 2.
                // As the numbers do not overlap, a reader of either version takes the other's
                // fields as unknown and never as a value of the wrong meaning. The unset master
                // name appears as 5A 00.
                v.masterServerId = "m";
                v.masterServerAddr = addr("", 9);
            },
            "0A 0A 0A 00 12 00 1A 00 22 00 2A 00 52 01 6D 5A 00 62 04 0A 00 10 09"),
        enc<QVProtoAddSystemInfo>("system to add", "0A 04 0A 00 12 00 12 04 08 00 10 00"),
        enc<QVProtoEmptyServerInfo>(
            "server by address with a port above 65535", [](QVProtoEmptyServerInfo& e) { e.serverPort = 65536; },
            "0A 00 10 80 80 04 1A 00 22 00"),

        // Time synchronisation.
        enc<QVProtoSysStorageRetentionTime>("retention times (14 bytes)", "08 00 10 00 18 00 20 00 28 00 30 00 38 00"),
        enc<QVProtoDeviceTimeSyncInfo>(
            "device sync with a negative time zone",
            [](QVProtoDeviceTimeSyncInfo& d) {
                // -2 has every bit set but the lowest, so its first byte is FE, eight bytes of FF
                // follow and 01 closes the ten.
                d.syncType = -2;
                d.syncTimeZone = -1;
            },
            "08 FE FF FF FF FF FF FF FF FF 01 10 00 18 00 20 00 28 00 30 00 38 " + kMinusOne),
        enc<QVProtoTimeSyncInfo>("time sync (22 bytes)",
                                 "0A 04 08 00 12 00 12 0E 08 00 10 00 18 00 20 00 28 00 30 00 38 00"),
        enc<QVProtoDeviceSyncRequest>(
            "sync now to a time of 2^63", [](QVProtoDeviceSyncRequest& r) { r.synctime = 1ull << 63; },
            "08 00 10 80 80 80 80 80 80 80 80 80 01 18 00 20 00"),
        enc<QVProtoSystemNtp>(
            "NTP stamps in the order T1, T4, T2, T3",
            [](QVProtoSystemNtp& n) {
                // The four stamps get different values so that any swap shows in the bytes. Field
                // 3 carries T4, ahead of T2 and T3 in fields 4 and 5; putting the numbers into
                // chronological order would change the wire form.
                n.ntp_t1_req_send = 1;
                n.ntp_t4_req_recv = 4;
                n.ntp_t2_resp_recv = 2;
                n.ntp_t3_resp_send = 3;
            },
            "0A 00 10 01 18 04 20 02 28 03"),

        // Applications and server links.
        enc<QVProtoPushStream>(
            "push stream with an all-zero camera",
            [](QVProtoPushStream& p) {
                // The camera is left alone on purpose. It is a nested record and is written as 1A
                // 04 08 00 10 00, which satisfies a reader that insists on field 3.
                p.serverId = "s";
                p.streamGuid = "g";
            },
            "0A 01 73 12 01 67 1A 04 08 00 10 00"),
        enc<QVProtoApplicationInfos>("no applications: no bytes", ""),
        enc<QVProtoApplicationInfos>(
            "one application", [](QVProtoApplicationInfos& l) { l.infos.resize(1); },
            "0A 0A 08 00 12 00 18 00 20 00 28 00"),
        enc<QVProtoApplicationEnbaleInfo>(
            "application type switched on",
            [](QVProtoApplicationEnbaleInfo& a) {
                // The cast puts a chosen number into the enum, which goes out as the plain varint
                // 07.
                a.type = static_cast<QVProtoApplicationType>(7);
                a.enable = true;
            },
            "08 07 10 01"),
        enc<QVProtoCompatibleInfo>("empty compatible version", "0A 00"),
        enc<QVProtoCompatibleInfo>(
            "compatible version with zero bytes",
            [](QVProtoCompatibleInfo& c) { c.maxversion = SharedBuffer(std::string("\x00\x01\x00", 3)); },
            "0A 03 00 01 00"),
        enc<QVProtoServerConnectedInfo>(
            "no connected servers: fields 1 and 3 only", [](QVProtoServerConnectedInfo& c) { c.myServerId = "m"; },
            "0A 01 6D 18 00"),
        enc<QVProtoServerConnectedInfo>(
            "two connected servers",
            [](QVProtoServerConnectedInfo& c) {
                c.myServerId = "m";
                // A list of texts has one tag and length for each entry, 12 01 61 and 12 01 62,
                // with no count in front. With no entries field 2 vanishes altogether, as in the
                // case before.
                c.connectedServerId = {"a", "b"};
                c.notifyTimes = 3;
            },
            "0A 01 6D 12 01 61 12 01 62 18 03"),
        enc<QVProtoCommunicationTimeout>("time-out", "0A 00 10 00"),
        enc<QVProtoUndefineServerInfos>(
            "undefined servers, one without id",
            [](QVProtoUndefineServerInfos& l) {
                l.myserverid = "m";
                // The element has neither id nor name but a port. Only the reporter's id is
                // required of the outer record, so the element is written as 0A 00 12 00 18 F0 A2
                // 04, eight bytes.
                l.infos.resize(1);
                l.infos[0].serverPort = 70000;
            },
            "0A 01 6D 12 08 0A 00 12 00 18 F0 A2 04"),
        enc<QVProtoAllUndefineServerInfos>("no reports: no bytes", ""),
    };
    expectCases(cases);
}

// Fields a record does not declare are kept and written back first.
TEST(QVProtoSystemWire, KeepsUndeclaredFields) {
    // Each case reads the first hex string as the named record and writes it again. The result is
    // complete and may be longer than the input, because declared fields the sender omitted are
    // added with their empty values. It may also be reordered: serverAddr came second in the input
    // of the version case and leads the output, so bytes that pass through an older or newer
    // version need not come back identical.
    const ReencodeCase cases[] = {
        {"run state: field 1 is not declared", reencodeHex<QVProtoServerRunInfo>, "08 01", "08 01 " + kRunDefault},
        {"server: field 11", reencodeHex<QVProtoServerInfo>, "58 05 0A 01 73", "58 05 " + kServerS},
        {"announcement: field 3", reencodeHex<QVProtoVMSSystemNotify_v2>, "1A 00 0A 00 12 03 0A 01 73",
         "1A 00 " + kNotifyS},
        // The versions read each other: what one lacks is kept.
        {"second version read as the third: serverAddr kept", reencodeHex<QVProtosNewSystemInfoV3>,
         "0A 03 0A 01 69 12 05 0A 01 61 10 50",
         "12 05 0A 01 61 10 50 0A 0B 0A 01 69 12 00 1A 00 22 00 2A 00 52 00 5A 00 62 04 0A 00 10 00"},
        {"third version read as the second: 10 to 12 kept", reencodeHex<QVProtosNewSystemInfoV2>,
         "0A 03 0A 01 69 52 01 6D 5A 01 6E 62 02 10 09",
         "52 01 6D 5A 01 6E 62 02 10 09 0A 0B 0A 01 69 12 00 1A 00 22 00 2A 00 12 04 0A 00 10 00"},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Required fields.

TEST(QVProtoSystemRequired, MissingFieldTexts) {
    // The last column is the text listing what is missing: names joined by commas, a nested one
    // written with an arrow as in serverInfo->serverId, and an empty text when nothing is missing.
    // Announcement and detach look into their nested server, whereas list elements and the notify
    // of a received announcement are not looked into, which accounts for most of the empty texts.
    const RequiredCase cases[] = {
        {"server without id", fresh<QVProtoServerInfo>(), "serverId"},
        {"run flag pair without flag", fresh<QVProtoServerOperationInfo>(), "serverRunFlagId"},
        {"run state with an incomplete pair",
         built<QVProtoServerRunInfo>([](QVProtoServerRunInfo& r) { r.serverOperationInfos.resize(1); }), ""},
        {"new announcement", fresh<QVProtoVMSSystemNotify_v2>(), "serverInfo->serverId"},
        {"announcement of s holding one without id",
         built<QVProtoVMSSystemNotify_v2>([](QVProtoVMSSystemNotify_v2& n) {
             n = announcement("s");
             // Resizing adds an announcement whose server id is empty. Since the outer one has its
             // own id, the expected text is empty.
             n.otherServers.resize(1);
         }),
         ""},
        {"received announcement: notify not looked into", fresh<QVProtoServerRecvInfo>(), ""},
        {"announcement list", built<QVProtoServerInfoNotify_v2>([](QVProtoServerInfoNotify_v2& l) { l.infos.resize(1); }),
         ""},
        {"detach without server id", fresh<QVProtoDetachServerInfo>(), "serverInfo->serverId"},
        {"new-system records", fresh<QVProtosNewSystemInfoV3>(), ""},
        {"push stream without texts", fresh<QVProtoPushStream>(), "serverId,streamGuid"},
        {"push stream without guid", built<QVProtoPushStream>([](QVProtoPushStream& p) { p.serverId = "s"; }),
         "streamGuid"},
        {"push stream without server", built<QVProtoPushStream>([](QVProtoPushStream& p) { p.streamGuid = "g"; }),
         "serverId"},
        {"application: its type is always present", fresh<QVProtoApplicationInfo>(), ""},
        {"connected servers without reporter", fresh<QVProtoServerConnectedInfo>(), "myServerId"},
        {"undefined server without id", fresh<QVProtoUndefineServerInfo>(), "serverId"},
        {"undefined servers without reporter", fresh<QVProtoUndefineServerInfos>(), "myserverid"},
        {"undefined servers of m, elements not checked",
         built<QVProtoUndefineServerInfos>([](QVProtoUndefineServerInfos& l) {
             // With the reporter given, the element without an id is all that is left to complain
             // about, and it is not reported.
             l.myserverid = "m";
             l.infos.resize(1);
         }),
         ""},
        {"all reports", built<QVProtoAllUndefineServerInfos>([](QVProtoAllUndefineServerInfos& l) { l.infos.resize(1); }),
         ""},
    };
    expectCases(cases);
}

TEST(QVProtoSystemRequired, RequiredFieldsOnTheWire) {
    // Two things are asked of the input: the required field numbers must occur, and a required
    // text must not be empty. Thus 0A 00 is refused for a server, while the same bytes pass for
    // the system record of an announcement, which only has to be present. The order of fields is
    // free: the complete push stream arrives as 3, 2, 1.
    const WireParseCase cases[] = {
        {"server without field 1", parsesHex<QVProtoServerInfo>, "12 01 6E", false},
        {"server with an empty id", parsesHex<QVProtoServerInfo>, "0A 00", false},
        {"server with its id only", parsesHex<QVProtoServerInfo>, "0A 01 73", true},
        {"run flag pair without field 2", parsesHex<QVProtoServerOperationInfo>, "0A 01 66", false},
        {"run flag pair without field 1", parsesHex<QVProtoServerOperationInfo>, "10 05", false},
        {"announcement without field 1", parsesHex<QVProtoVMSSystemNotify_v2>, "12 03 0A 01 73", false},
        {"announcement with fields 1 and 2", parsesHex<QVProtoVMSSystemNotify_v2>, "0A 00 12 03 0A 01 73", true},
        {"detach without field 1", parsesHex<QVProtoDetachServerInfo>, "10 01", false},
        {"new system from nothing", parsesHex<QVProtosNewSystemInfo>, "", true},
        {"push stream without camera", parsesHex<QVProtoPushStream>, "0A 01 73 12 01 67", false},
        {"push stream without guid", parsesHex<QVProtoPushStream>, "0A 01 73 1A 04 08 00 10 00", false},
        {"push stream with an empty guid", parsesHex<QVProtoPushStream>, "0A 01 73 12 00 1A 04 08 00 10 00", false},
        {"push stream", parsesHex<QVProtoPushStream>, "1A 04 08 00 10 00 12 01 67 0A 01 73", true},
        {"application without field 1", parsesHex<QVProtoApplicationInfo>, "12 01 76", false},
        {"switch without field 1", parsesHex<QVProtoApplicationEnbaleInfo>, "10 01", false},
        {"connected servers without field 1", parsesHex<QVProtoServerConnectedInfo>, "12 01 61", false},
        {"undefined server without field 1", parsesHex<QVProtoUndefineServerInfo>, "18 01", false},
        {"undefined servers without field 1", parsesHex<QVProtoUndefineServerInfos>, "12 02 0A 00", false},
        {"applications from nothing", parsesHex<QVProtoApplicationInfos>, "", true},
        {"all reports from nothing", parsesHex<QVProtoAllUndefineServerInfos>, "", true},
    };
    expectCases(cases);

    // A nested announcement is read with its own required numbers: an element without field 2
    // fails alone, is kept, and the reading goes on.
    QVProtoServerInfoNotify_v2 list;
    // The list holds two elements. The first, 0A 02 0A 00, has a system record and no server; the
    // second has both and the id "s".
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 0A 00 0A 07 0A 00 12 03 0A 01 73"), list, false));
    ASSERT_EQ(list.infos.size(), 1u);
    EXPECT_EQ(list.infos[0].serverInfo.serverId, "s");
    // The rejected element is stored by its content, 0A 00, without the tag and length it had in
    // the list, so nothing the sender wrote is lost when the list is written again.
    ASSERT_EQ(list.unknownFields.size(), 1u);
    EXPECT_EQ(toHex(list.unknownFields[0].bytesValue), "0A 00");

    // An element with an empty server id is read unchanged.
    QVProtoVMSSystemNotify_v2 outer = announcement("s");
    outer.otherServers.push_back(announcement(""));
    // The name proves that the element was decoded into fields. Its empty id is on the wire as 0A
    // 00, so field 1 is present and the nested reading accepts it, unlike a server record that is
    // handed in directly with an empty id.
    outer.otherServers[0].serverInfo.serverName = "n";
    QVProtoVMSSystemNotify_v2 back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(outer), back, false));
    ASSERT_EQ(back.otherServers.size(), 1u);
    EXPECT_EQ(back.otherServers[0].serverInfo.serverName, "n");
    EXPECT_TRUE(back.unknownFields.empty());
}

// ---------------------------------------------------------------------------------------------
// Announcements hold announcements. Depth counts records from the one handed in (depth 0); an
// announcement's server and run state sit one level below it, the machine and clock records two,
// so a chain of 98 announcements below the top reaches depth 100.

QVProtoVMSSystemNotify_v2 announcementChain(int levels) {
    // Returns a top announcement with `levels` more below it, one inside the other, so levels = 98
    // makes 99 announcements. Each level carries its own number in the id, host name and clock,
    // which lets a test tell which level it has arrived at. The clock is level + 1 so that it is
    // not zero even at the top.
    QVProtoVMSSystemNotify_v2 top;
    QVProtoVMSSystemNotify_v2* at = &top;
    for (int level = 0;; ++level) {
        at->serverInfo.serverId = "s" + std::to_string(level);
        at->serverInfo.machineInfo.hostName = "h" + std::to_string(level);
        at->serverRunInfo.serverTime.utcTimeMs = static_cast<uint64_t>(level) + 1;
        if (level == levels) return top;
        at->otherServers.emplace_back();
        // The pointer stays valid because each list gets exactly one element and is never grown
        // again after its address has been taken.
        at = &at->otherServers[0];
    }
}

// The deepest announcement of a chain and the number of announcements below the top.
const QVProtoVMSSystemNotify_v2& deepest(const QVProtoVMSSystemNotify_v2& top, int& levels) {
    // Follows the first element of each list only, which is enough for chains with one
    // announcement per level. A record without inner announcements gives levels = 0 and is itself
    // returned. The result refers into `top`, which has to outlive it.
    const QVProtoVMSSystemNotify_v2* at = &top;
    for (levels = 0; !at->otherServers.empty(); ++levels) at = &at->otherServers[0];
    return *at;
}

TEST(QVProtoSystemNesting, WireFormReadsRecordsOneHundredDeep) {
    {
        // The largest chain that fits: the last announcement is at depth 98, its server at 99 and
        // the machine record at 100.
        const QVProtoVMSSystemNotify_v2 chain = announcementChain(98);
        const std::string bytes = QVPacket::serializeAsString(chain);
        QVProtoVMSSystemNotify_v2 back;
        ASSERT_TRUE(QVPacket::parseFromString(bytes, back, false));
        int levels = 0;
        const QVProtoVMSSystemNotify_v2& last = deepest(back, levels);
        EXPECT_EQ(levels, 98);
        EXPECT_EQ(last.serverInfo.machineInfo.hostName, "h98");  // depth 100
        // The last level is 98 and its clock was set to level + 1.
        EXPECT_EQ(last.serverRunInfo.serverTime.utcTimeMs, 99u);
        EXPECT_EQ(QVPacket::serializeAsString(back), bytes);
    }
    {
        // One level more is refused by every writer. Written by a peer, the announcement at depth 99
        // would put its machine and clock records at 101: it is kept whole as an unknown field of
        // the one above it, and what was read writes back and reads again to the same bytes.
        const QVProtoVMSSystemNotify_v2 chain = announcementChain(99);
        // Failure has no exception or flag here: the writer returns an empty string and the length
        // comes back as 0, never a shortened chain.
        EXPECT_TRUE(QVPacket::serializeAsString(chain).empty());
        EXPECT_EQ(QVPacket::serializeBytesLen(chain), 0u);
        // As the writer refuses the full chain, its bytes are put together by hand. The top alone
        // is writable, and so is the part below it, because taken separately that part has just 98
        // levels under its own first announcement.
        QVProtoVMSSystemNotify_v2 top = chain;
        top.otherServers.clear();
        const std::string inner = QVPacket::serializeAsString(chain.otherServers[0]);
        ASSERT_FALSE(inner.empty());
        std::string peerBytes = QVPacket::serializeAsString(top) + '\x2a';  // otherServers, field 5
        // Appends the length of the inner bytes as a varint: seven bits at a time, lowest first,
        // with 80 set on all but the last byte. A length of 300 gives AC 02. The test for n < 0x80
        // ends the loop.
        for (uint64_t n = inner.size(); ; n >>= 7) {
            if (n < 0x80) { peerBytes += static_cast<char>(n); break; }
            peerBytes += static_cast<char>((n & 0x7f) | 0x80);
        }
        peerBytes += inner;
        QVProtoVMSSystemNotify_v2 back;
        ASSERT_TRUE(QVPacket::parseFromString(peerBytes, back, false));
        int levels = 0;
        const QVProtoVMSSystemNotify_v2& last = deepest(back, levels);
        // Level 98 is the last one decoded. Its only child, s99, would start at depth 99 and is
        // found among the unknown fields instead, under the number 5 of otherServers.
        EXPECT_EQ(levels, 98);
        EXPECT_EQ(last.serverInfo.serverId, "s98");
        ASSERT_EQ(last.unknownFields.size(), 1u);
        EXPECT_EQ(last.unknownFields[0].fieldNumber, 5);
        EXPECT_EQ(last.unknownFields[0].kind, 2);
        const std::string written = QVPacket::serializeAsString(back);
        ASSERT_FALSE(written.empty());
        EXPECT_FALSE(QVPacket::serializeAsJson(back).isNull());
        QVProtoVMSSystemNotify_v2 again;
        ASSERT_TRUE(QVPacket::parseFromString(written, again, false));
        // The comparison is with the first rewrite and not with peerBytes: the kept field moves in
        // front of the declared ones in s98, so the first rewrite differs from what the peer sent.
        // From then on the bytes are stable.
        EXPECT_EQ(QVPacket::serializeAsString(again), written);
    }
}

TEST(QVProtoSystemNesting, JsonFormStopsAtTheSameDepth) {
    const QVProtoVMSSystemNotify_v2 chain = announcementChain(98);
    const JsonValue json = QVPacket::serializeAsJson(chain);
    ASSERT_FALSE(json.isNull());
    const JsonValue* at = &json;
    // Walks down the 98 nested lists by pointer and checks at each step that there is exactly one
    // element before taking it, so a chain that ends early fails at that level.
    for (int level = 0; level < 98; ++level) {
        ASSERT_EQ(typeOf((*at)["otherServers"]), 5);
        ASSERT_EQ((*at)["otherServers"].size(), 1u);
        at = &(*at)["otherServers"][0];
    }
    EXPECT_EQ((*at)["serverInfo"]["machineInfo"]["hostName"]->toString(), "h98");
    QVProtoVMSSystemNotify_v2 back;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
    // Both sides are compared in wire form, which covers all fields at all levels in one go.
    EXPECT_EQ(QVPacket::serializeAsString(back), QVPacket::serializeAsString(chain));

    // Depth 101: the writer fails cleanly, and so does the reader.
    EXPECT_TRUE(QVPacket::serializeAsJson(announcementChain(99)).isNull());
    // The writer gives no JSON for 99 levels, so the 98-level value is hung into one more
    // announcement by hand. JSON has no place to keep what is too deep, as the wire form does with
    // unknown fields, and the whole reading fails.
    JsonValue deeper = jsonOf(announcement("t"));
    deeper["otherServers"].append(json);
    QVProtoVMSSystemNotify_v2 fromDeeper;
    EXPECT_FALSE(QVPacket::parseFromJson(deeper, &fromDeeper, false));
}

// Hostile input nested far deeper: both forms fail or stop without exhausting the stack.
TEST(QVProtoSystemNesting, HostileNestingEndsCleanly) {
    // Builds from the inside out: each round puts a minimal valid announcement and the tag and
    // length of otherServers in front of everything made so far. The innermost list entry is
    // empty, 2A 00. The length has to be worked out anew each round because it covers all the
    // levels inside.
    std::string bytes;
    for (int i = 0; i < 10000; ++i) {
        std::string level = hexBytes("0A 00 12 03 0A 01 73");
        level += '\x2A';
        uint32_t n = static_cast<uint32_t>(bytes.size());
        while (n >= 0x80) {
            // The bits above the lowest eight fall away in the cast, so no mask is needed: 300 |
            // 80 hex is 1AC, which leaves AC, and the shifted 2 ends the number.
            level += static_cast<char>(n | 0x80);
            n >>= 7;
        }
        level += static_cast<char>(n);
        bytes = level + bytes;
    }
    QVProtoVMSSystemNotify_v2 wire;
    // Reading succeeds although almost all levels are dropped from the decoded chain, for the wire
    // reader sets aside what is too deep without going into it.
    ASSERT_TRUE(QVPacket::parseFromString(bytes, wire, false));
    int levels = 0;
    deepest(wire, levels);
    EXPECT_EQ(levels, 98);  // the announcement at depth 99 has no room for its machine record

    const JsonValue json = inOtherServers(JsonValue(JsonValue::objectValue), 2000);
    QVProtoVMSSystemNotify_v2 fromJson;
    EXPECT_FALSE(QVPacket::parseFromJson(json, &fromJson, false));
}

// ---------------------------------------------------------------------------------------------
// Hand-written classes derive from the received announcement and from the connected-server
// record and are coded as those records by every entry point.

struct DerivedRecvInfo : QVProtoServerRecvInfo {};
// Neither derived class adds members. The coding knows only the fields of the base, so a member
// added here would be neither written nor read.
struct DerivedConnectedInfo : QVProtoServerConnectedInfo {};

static_assert(!std::is_final<QVProtoServerRecvInfo>::value, "a helper class derives from it");
static_assert(!std::is_final<QVProtoServerConnectedInfo>::value, "a helper class derives from it");
// Checked at compile time: a record may be derived from only if it is left non-final, and these
// two stand for the rest that must not be.
static_assert(std::is_final<QVProtoServerRecvInfos>::value && std::is_final<QVProtoVMSSystemNotify_v2>::value,
              "records nothing derives from stay final");

// Every entry point gives for `derived` what it gives for the same record as its base type.
template <class Base, class Derived>
void expectCodedAsBase(const Base& base, const char* name) {
    // Both template arguments have to be spelled out by the caller, since Derived appears in no
    // parameter. The base record must be complete and give at least three bytes, because the
    // buffer road below splits the bytes at that point.
    Derived derived;
    // Assigning through a reference to the base fills the derived object with the record's fields;
    // there is no assignment from Base to Derived itself.
    static_cast<Base&>(derived) = base;
    EXPECT_STREQ(derived.typeName(), name);
    // Name and hash stay those of the base, and the handler is found by them. A derived class
    // reporting its own name would have no entry to be coded with.
    EXPECT_EQ(derived.typeHash(), typeNameHash(name));
    const std::string bytes = QVPacket::serializeAsString(base);
    // Refused records also give an empty string, and comparing two of those would prove nothing.
    // The assertion leaves this helper only; the calling test carries on with its next record.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(QVPacket::serializeAsString(derived), bytes);
    EXPECT_EQ(QVPacket::serializeBytesLen(derived), bytes.size());
    EXPECT_EQ(QVPacket::serializeAsBytes(derived).toStdString(), bytes);
    // The buffer has exactly the size of the record, so the writer must manage without spare room,
    // and the return value must be the number of bytes written.
    std::string room(bytes.size(), '\0');
    EXPECT_EQ(QVPacket::serializeAsBuffer(derived, &room[0], room.size()), bytes.size());
    EXPECT_EQ(room, bytes);
    const JsonValue json = QVPacket::serializeAsJson(derived);
    EXPECT_EQ(json.toStyledString(), QVPacket::serializeAsJson(base).toStyledString());

    // The ways to read, each filling an object it is given. The functions refer to `bytes` and
    // `json` of this call and must not be kept beyond it.
    const std::function<bool(Derived&)> roads[] = {
        [&](Derived& d) { return QVPacket::parseFromString(bytes, d, false); },
        [&](Derived& d) { return QVPacket::parseFromPtr(bytes.data(), bytes.size(), d, false); },
        [&](Derived& d) { return QVPacket::parseFromBytes(SharedBuffer(bytes), d, false); },
        [&](Derived& d) {
            // The input is split after three bytes to make the reader cross from one buffer into
            // the next. For the received announcement these are 0A BC 01, the tag and length of a
            // notify of 188 bytes, so the content starts in the second buffer. For the connected
            // servers the cut falls between fields 1 and 2.
            SharedBufferArray array;
            array.push_back(SharedBuffer(bytes.substr(0, 3)));
            array.push_back(SharedBuffer(bytes.substr(3)));
            return QVPacket::parseFromBytesArray(array, 0, bytes.size(), d, false);
        },
        [&](Derived& d) { return QVPacket::parseFromJson(json, &d, false); },
    };
    for (const auto& road : roads) {
        // A new object for each road, so nothing left over from one reading can hide a failure of
        // the next.
        Derived back;
        ASSERT_TRUE(road(back));
        EXPECT_EQ(QVPacket::serializeAsString(back), bytes);
    }
}

TEST(QVProtoSystemDerived, DerivedClassesAreCodedAsTheirRecords) {
    QVProtoServerRecvInfo recv;
    recv.notify = announcement("s");
    // A nested announcement makes sure that the derived class also passes through the recursive
    // part of the coding. It brings the notify to 93 + 2 + 93 = 188 bytes.
    recv.notify.otherServers.push_back(announcement("t"));
    recv.opttype = 2;
    recv.recvaddrs = {addr("10.0.0.1", 554)};
    expectCodedAsBase<QVProtoServerRecvInfo, DerivedRecvInfo>(recv, "QVProtoServerRecvInfo");

    QVProtoServerConnectedInfo connected;
    connected.myServerId = "m";
    connected.connectedServerId = {"a"};
    connected.notifyTimes = 9;
    expectCodedAsBase<QVProtoServerConnectedInfo, DerivedConnectedInfo>(connected, "QVProtoServerConnectedInfo");

    // The required check runs on the derived object too.
    DerivedConnectedInfo incomplete;
    EXPECT_EQ(missingFieldsOf(incomplete), "myServerId");
    // An empty string here means refused. Fields 1 and 3 of this record are written even when
    // unset, so a successful write could not be empty.
    EXPECT_TRUE(QVPacket::serializeAsString(incomplete).empty());
}

// Derived objects copy and move through the records' special members.
TEST(QVProtoSystemDerived, DerivedObjectsCopyAndMoveAsTheirRecords) {
    DerivedRecvInfo source;
    source.notify = announcement("s");
    source.recvaddrs = {addr("a", 1)};
    // Unknown fields are part of the record and have to travel with copies and moves; one is added
    // so that losing it would change the bytes.
    source.unknownFields.push_back(UnknownField{1, 5, "", 0, 60});
    const std::string bytes = QVPacket::serializeAsString(source);

    DerivedRecvInfo copy(source);
    EXPECT_EQ(QVPacket::serializeAsString(copy), bytes);
    DerivedRecvInfo moved(std::move(copy));
    EXPECT_EQ(QVPacket::serializeAsString(moved), bytes);
    // Reads the object that was moved from, which is intended: its lists must have been handed
    // over and not copied. The texts are not looked at, since the standard library leaves the
    // content of a moved-from string open.
    EXPECT_TRUE(copy.recvaddrs.empty());
    EXPECT_TRUE(copy.unknownFields.empty());
    // A second name for the same object turns the next line into a self-move. The record must come
    // out unchanged, which moving member by member does not promise: a vector moved onto itself
    // may end up empty.
    DerivedRecvInfo& same = moved;
    moved = std::move(same);
    EXPECT_EQ(QVPacket::serializeAsString(moved), bytes);
}

// ---------------------------------------------------------------------------------------------
// JSON.

TEST(QVProtoSystemJson, KeysAndValues) {
    QVProtoServerConnectedInfo connected;
    // Both records require the reporter's id, so it is set to have a complete record to turn into
    // JSON.
    connected.myServerId = "m";
    QVProtoUndefineServerInfos undefined;
    undefined.myserverid = "m";
    // The keys are the field names exactly as spelt, including case: myServerId in one record,
    // myserverid in the other. Lists have their key even when empty, such as recvInfos, although
    // the same empty list leaves no trace on the wire.
    const KeysCase cases[] = {
        {"server", jsonOf(announcement("s").serverInfo),
         {"serverId", "serverName", "version", "serverOperationId", "ipAddrs", "confVer", "type", "macAddr",
          "mqWorkPort", "rtspWorkPort", "serverRunFlagId", "machineInfo", "netinfos"}},
        {"machine", jsonOf(QVProtoServerMachineInfo()),
         {"serverVersion", "serverMachineId_Reserve", "compatibleVersionStr", "softwareSystemType",
          "softwareSystemBits", "versionBuildTime", "versionCompatible", "hostName", "sytseminfo", "serverMachineId"}},
        {"run state", jsonOf(QVProtoServerRunInfo()),
         {"isMasterServer", "serverOnline", "serverRunTime", "serverStartTime", "serverIsReady", "failoverInfo",
          "serverTime", "systemUtcTimeMs", "serverNtpTimeMs", "recvTimeMs", "serverOperationInfos",
          "deviceRunServerTime", "needDeleteServerIds", "iotgatewayRunServerTime", "extendAddrs"}},
        {"announcement", jsonOf(announcement("s")), {"systemInfo", "serverInfo", "serverRunInfo", "otherServers"}},
        {"received announcements", jsonOf(QVProtoServerRecvInfos()), {"recvInfos"}},
        {"first new-system version", jsonOf(QVProtosNewSystemInfo()),
         {"systemId", "systemName", "systemUserName", "systemPassword", "serverName"}},
        {"second version", jsonOf(QVProtosNewSystemInfoV2()), {"newSystemInfo", "serverAddr"}},
        {"third version", jsonOf(QVProtosNewSystemInfoV3()),
         {"newSystemInfo", "masterServerId", "masterServerName", "masterServerAddr"}},
        {"NTP exchange", jsonOf(QVProtoSystemNtp()),
         {"ntp_ServerId", "ntp_t1_req_send", "ntp_t4_req_recv", "ntp_t2_resp_recv", "ntp_t3_resp_send"}},
        {"connected servers", jsonOf(connected), {"myServerId", "connectedServerId", "notifyTimes"}},
        {"undefined servers", jsonOf(undefined), {"myserverid", "infos"}},
    };
    expectCases(cases);

    QVProtoServerInfo server = announcement("s").serverInfo;
    // 2^63 + 1 does not fit a signed 64-bit number, and a double would round the last 1 away.
    // Getting it back exactly shows that the value is held as an unsigned integer.
    server.serverOperationId = (1ull << 63) + 1;
    const JsonValue s = jsonOf(server);
    EXPECT_EQ(s["serverOperationId"]->toUint64(), (1ull << 63) + 1);
    EXPECT_EQ(typeOf(s["ipAddrs"]), 5);
    // An empty list is a value of size 0 under its key, so a reader can tell it from a key that is
    // missing.
    EXPECT_EQ(s["ipAddrs"].size(), 0u);
    EXPECT_EQ(typeOf(s["netinfos"]), 5);
    QVProtoTimeInfo clock;
    clock.timeZone = -480;
    clock.isdst = true;
    const JsonValue c = jsonOf(clock);
    EXPECT_EQ(c["timeZone"]->toInt(), -480);
    EXPECT_EQ(typeOf(c["isdst"]), 7);
    EXPECT_EQ(typeOf(jsonOf(connected)["connectedServerId"]), 5);
    QVProtoCompatibleInfo compatible;
    EXPECT_EQ(jsonOf(compatible)["maxversion"]->toString(), "");
    // The length is given because the text starts with a zero byte and would otherwise end there.
    // Bytes are carried in JSON as base64: 00 01 is split into the six-bit groups 0, 0 and 4,
    // giving A, A, E and one padding sign.
    compatible.maxversion = SharedBuffer(std::string("\x00\x01", 2));
    EXPECT_EQ(jsonOf(compatible)["maxversion"]->toString(), "AAE=");
    QVProtoEmptyServerInfo empty;
    empty.serverPort = 65536;
    EXPECT_EQ(jsonOf(empty)["serverPort"]->toUint32(), 65536u);
}

TEST(QVProtoSystemJson, ReadsListsThatAreMissingOrNotArrays) {
    // The columns are the record to read into, the JSON, whether reading succeeds, the
    // missing-field text and a check of the result; refused input has no check. A list that is
    // missing or is not an array is no error: the field keeps what it held before. An object that
    // is reused for reading can therefore still show old elements.
    const JsonReadOutcomeCase cases[] = {
        {"server: address lists missing", built<QVProtoServerInfo>([](QVProtoServerInfo& s) {
             s.ipAddrs = {"a"};
             s.netinfos.resize(1);
         }),
         jsonObject({{"serverId", text("s")}}), true, "",
         checkRecord<QVProtoServerInfo>([](const auto& s) {
             // The record had one address and one network entry before, the JSON names neither
             // list, and both are still there afterwards.
             EXPECT_EQ(s.ipAddrs.size(), 1u);
             EXPECT_EQ(s.netinfos.size(), 1u);
         })},
        {"server: address lists not arrays", fresh<QVProtoServerInfo>(),
         jsonObject({{"serverId", text("s")}, {"ipAddrs", text("a")}, {"netinfos", jsonObject()}}), true, "",
         checkRecord<QVProtoServerInfo>([](const auto& s) {
             // Here the keys exist but hold a text and an object. They are not taken as a single
             // element, so the new record's lists remain empty.
             EXPECT_TRUE(s.ipAddrs.empty());
             EXPECT_TRUE(s.netinfos.empty());
         })},
        {"applications: infos not an array",
         built<QVProtoApplicationInfos>([](QVProtoApplicationInfos& l) { l.infos.resize(1); }),
         jsonObject({{"infos", Value(int32_t(1))}}), true, "",
         checkRecord<QVProtoApplicationInfos>([](const auto& l) { EXPECT_EQ(l.infos.size(), 1u); })},
        {"announcement without server id", fresh<QVProtoVMSSystemNotify_v2>(), jsonObject(), false,
         "serverInfo->serverId", nullptr},
        {"push stream without guid", fresh<QVProtoPushStream>(), jsonObject({{"serverId", text("s")}}), false,
         "streamGuid", nullptr},
        {"clock with a negative zone", fresh<QVProtoTimeInfo>(),
         jsonObject({{"timeZone", Value(int32_t(-60))}, {"isdst", Value(true)}}), true, "",
         checkRecord<QVProtoTimeInfo>([](const auto& t) {
             EXPECT_EQ(t.timeZone, -60);
             EXPECT_TRUE(t.isdst);
         })},
    };
    expectCases(cases);

    QVProtoServerRecvInfo recv;
    // Puts three levels of announcements inside the received one, so that the JSON round trip goes
    // through notify as well as through the lists. The result is compared as wire hex.
    recv.notify = announcementChain(3);
    recv.recvaddrs = {addr("a", 1), addr("b", 2)};
    QVProtoServerRecvInfo back;
    ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(recv), &back, false));
    EXPECT_EQ(hexOf(back), hexOf(recv));
}

// ---------------------------------------------------------------------------------------------
// The account password of a new system is carried, never logged.

TEST(QVProtoSystemSecrets, NewSystemPasswordNeverLogged) {
    QVProtosNewSystemInfo system;
    system.systemUserName = "admin";
    system.systemPassword = "System-Secret-1";
    QVProtosNewSystemInfoV3 third;
    // The third version holds the first one as a nested record, so the password sits one level
    // down and the output has to leave it out there too.
    third.newSystemInfo = system;
    const SecretCase cases[] = {
        secretIn("account password of a new system", system, "System-Secret-1"),
        secretIn("the same in the third version", third, "System-Secret-1"),
    };
    expectSecretsNeverLogged(cases);
}

}  // namespace
