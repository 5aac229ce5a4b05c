// Dashboard records: the recording state with its float delay and unused 8 and 9, event counts,
// the one required server id, repeated speeds, and the server load that embeds the disk-usage list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotodashboard.pb.h"
#include "qvprotodashboard.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

// Fields left at zero are still written, so this form serves both as the plain default encoding
// and as the tail of the re-encoding check below. The tag jumps from 38 (field 7, varint) to 55,
// which is 10 * 8 + 5: field 10 as a four-byte fixed value, hence the four zero bytes at the end.
const std::string kRecordStatusDefault =
    "0A 04 08 00 10 00 12 00 1A 00 20 00 28 00 30 00 38 00 55 00 00 00 00";

// The macro takes C++ identifiers, so the mixed spellings (Dashboard, DashBoard, Uesr) have to
// match the declarations exactly. A record without a row here is not handed to the type check.
const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoDashboardRecordStatusInfo),   QV_TYPE_CHECK(QVProtoDashboardRecordStatusInfos),
    QV_TYPE_CHECK(QVProtoDashBoardStorageInfo),        QV_TYPE_CHECK(QVProtoDashBoardStorageInfos),
    QV_TYPE_CHECK(QVProtoDashBoardStorageByServerInfo), QV_TYPE_CHECK(QVProtoDashBoardStorageByServerInfos),
    QV_TYPE_CHECK(QVProtoDashBoardCameraConnection),   QV_TYPE_CHECK(QVProtoDashBoardCameraConnections),
    QV_TYPE_CHECK(QVProtoDashBoardUesrInfo),           QV_TYPE_CHECK(QVProtoDashBoardUesrInfos),
    QV_TYPE_CHECK(QVProtoNetworkUsageInfo),            QV_TYPE_CHECK(QVProtoNetworkUsageInfos),
    QV_TYPE_CHECK(QVProtoServerHealthyUsage),          QV_TYPE_CHECK(QVProtoServerHealthyInfo),
    QV_TYPE_CHECK(QVProtoDashBoardEventInfo),          QV_TYPE_CHECK(QVProtoDashBoardStorageToFullInfo),
    QV_TYPE_CHECK(QVProtoDashBoardStorageToFullInfos),
};

TEST(QVProtoDashboardTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) { expectEveryTypeChecked(kTypes); }

// The expected hex is the complete output, so a case pins the field order and the zero-valued
// fields as well as the values that were set.
TEST(QVProtoDashboardWire, EncodesEveryFieldAndReadsBack) {
    // An entry without a lambda encodes a default record; with one, the lambda changes the default
    // record first. Repeated numbers are written unpacked, a tag for each element: the speeds
    // {100, 1000, 0} become 20 64, 20 E8 07 and 20 00, so a zero inside a list is kept while an
    // empty list gives no bytes at all.
    const std::vector<EncodeCase> cases = {
        enc<QVProtoDashboardRecordStatusInfo>("default recording state (23 bytes)", kRecordStatusDefault),
        enc<QVProtoDashboardRecordStatusInfo>(
            "recording state with a negative error and a delay of 1.5",
            [](QVProtoDashboardRecordStatusInfo& r) {
                // The camera is a nested record: 0A 04 announces four bytes, then 08 03 is the
                // device and 10 01 the channel.
                r.cameraId = cam(3, 1);
                // A negative number is sign-extended to 64 bits before it is written as a varint,
                // so -1 takes ten bytes after tag 30 where a small positive value would take one.
                r.recordErrorCode = -1;
                // 4096 is 32 * 128: the low seven bits are zero, giving 80, and the remaining 32
                // gives 20.
                r.writeKpbs = 4096;
                // 1.5 is 3FC00000 as a 32-bit float and goes out low byte first, 00 00 C0 3F. It
                // is exact in binary, so comparing bytes is reliable.
                r.delayPerSec = 1.5f;
            },
            "0A 04 08 03 10 01 12 00 1A 00 20 00 28 00 30 " + kMinusOne + " 38 80 20 55 00 00 C0 3F"),
        enc<QVProtoDashBoardEventInfo>("event counts, both zero", "08 00 10 00"),
        enc<QVProtoDashBoardStorageInfo>("default volume", "0A 00 10 00 18 00 20 00 28 00 30 00 3A 00"),
        enc<QVProtoDashBoardStorageByServerInfos>(
            "storage of one camera with the server's totals",
            [](QVProtoDashBoardStorageByServerInfos& l) {
                // The one element stays at its defaults and still takes 16 bytes (the prefix 0A
                // 10): 6 for its camera and 2 for each of five empty or zero fields.
                l.infos.resize(1);
                // 2^40 leaves five groups of seven zero bits, then 2^5, so the varint is 80 five
                // times followed by 20. The shift needs the 64-bit literal; a plain int cannot
                // hold the result.
                l.totalStorage = 1ull << 40;
                l.recycleEnable = true;
            },
            "0A 10 0A 04 08 00 10 00 12 00 1A 00 20 00 28 00 30 00 10 80 80 80 80 80 20 18 00 20 00 28 01"),
        enc<QVProtoDashBoardCameraConnection>(
            "connection with a negative error", [](QVProtoDashBoardCameraConnection& c) { c.errorcode = -1; },
            "0A 04 08 00 10 00 12 00 1A 00 20 00 28 " + kMinusOne),
        enc<QVProtoDashBoardUesrInfo>(
            "logged-in owner",
            [](QVProtoDashBoardUesrInfo& u) {
                u.username = "u";
                u.roleType = QVProtoUserRoleType_Owner;
                // Each name gets its own tag 3A, in list order. The role type before it goes out
                // as its number, 30 01.
                u.roleNames = {"a", "b"};
            },
            "0A 00 12 01 75 1A 00 22 00 2A 00 30 01 3A 01 61 3A 01 62 40 00 48 00"),
        enc<QVProtoServerHealthyInfo>(
            "three Ethernet speeds, one field each",
            [](QVProtoServerHealthyInfo& h) { h.ethernetSpeed = {100, 1000, 0}; },
            "0A 00 10 00 18 00 20 64 20 E8 07 20 00 2A 00 32 00"),
        enc<QVProtoServerHealthyInfo>("no speeds: no field 4", "0A 00 10 00 18 00 2A 00 32 00"),
        enc<QVProtoServerHealthyUsage>(
            "server load with one network and one disk without id",
            [](QVProtoServerHealthyUsage& u) {
                u.cpuUsage = 50;
                // The list is a record of its own, so a default element is wrapped twice: 1A 06
                // for the list, 0A 04 for the element.
                u.networkUsages.infos.resize(1);
                u.diskUsages.infos.resize(1);
                // The disk keeps an empty id (0A 00) and is still written, because elements inside
                // the nested list are not checked when the load is serialized.
                u.diskUsages.infos[0].usage = 7;
            },
            "08 32 10 00 1A 06 0A 04 0A 00 10 00 22 06 0A 04 0A 00 10 07 28 00"),
        enc<QVProtoDashBoardStorageToFullInfo>(
            "time to full of server s", [](QVProtoDashBoardStorageToFullInfo& f) { f.serverId = "s"; },
            "08 00 12 01 73"),
        enc<QVProtoDashBoardStorageToFullInfos>(
            "times to full without server ids",
            [](QVProtoDashBoardStorageToFullInfos& l) { l.infos.resize(2); }, "0A 04 08 00 12 00 0A 04 08 00 12 00"),
    };
    expectCases(cases);

    // Fields 8 and 9 of a recording state are kept and written back first.
    const ReencodeCase kept[] = {
        {"recording state with 8 and 9", reencodeHex<QVProtoDashboardRecordStatusInfo>, "40 01 4A 01 78",
         "40 01 4A 01 78 " + kRecordStatusDefault},
    };
    // The input holds nothing but the two foreign fields: 40 01 is field 8 as a varint and 4A 01
    // 78 is field 9 with one byte. The known fields therefore come out at their defaults behind
    // them.
    expectCases(kept);
}

TEST(QVProtoDashboardRequired, OnlyTheTimeToFullNamesItsServer) {
    // The last column names the missing fields; an empty text means the record must be accepted.
    // The check does not descend into list elements, so a list holding an incomplete element still
    // passes.
    const RequiredCase cases[] = {
        {"time to full without server", fresh<QVProtoDashBoardStorageToFullInfo>(), "serverId"},
        {"times to full: elements not checked",
         built<QVProtoDashBoardStorageToFullInfos>([](QVProtoDashBoardStorageToFullInfos& l) { l.infos.resize(1); }),
         ""},
        {"server load with an incomplete disk",
         built<QVProtoServerHealthyUsage>([](QVProtoServerHealthyUsage& u) { u.diskUsages.infos.resize(1); }), ""},
        {"recording state", fresh<QVProtoDashboardRecordStatusInfo>(), ""},
    };
    expectCases(cases);
    // The server id must be present and not empty, whereas the time in field 1 may be absent, as
    // 12 01 73 shows. Inside the list the field has to be there, but an empty id is tolerated.
    const WireParseCase wire[] = {
        {"time to full without field 2", parsesHex<QVProtoDashBoardStorageToFullInfo>, "08 05", false},
        {"time to full with an empty server id", parsesHex<QVProtoDashBoardStorageToFullInfo>, "08 05 12 00",
         false},
        {"time to full", parsesHex<QVProtoDashBoardStorageToFullInfo>, "12 01 73", true},
        {"times to full with empty server ids", parsesHex<QVProtoDashBoardStorageToFullInfos>,
         "0A 04 08 00 12 00 0A 02 12 00", true},
    };
    expectCases(wire);

    QVProtoDashBoardStorageToFullInfos list;
    // Both elements carry field 2 with an empty text; the second has no time. Neither is dropped
    // from the list.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 04 08 01 12 00 0A 02 12 00"), list, false));
    ASSERT_EQ(list.infos.size(), 2u);
    EXPECT_EQ(list.infos[0].toFullTime, 1u);
}

TEST(QVProtoDashboardJson, KeysAndValues) {
    QVProtoDashboardRecordStatusInfo r;
    // Like 1.5 above, 0.25 has an exact binary form, so the JSON value can be compared with plain
    // equality.
    r.delayPerSec = 0.25f;
    r.recordErrorCode = -3;
    QVProtoServerHealthyInfo h;
    h.ethernetSpeed = {10, 20};
    QVProtoDashBoardUesrInfo u;
    u.roleType = QVProtoUserRoleType_Limited;
    // Keys appear for fields left at their defaults too, and their spelling follows the members,
    // including the lower-case streamtype and recordtype.
    const KeysCase keys[] = {
        {"recording state", jsonOf(r),
         {"cameraId", "cameraName", "cameraAddr", "streamtype", "recordtype", "recordErrorCode", "writeKpbs",
          "delayPerSec"}},
        {"server load", jsonOf(QVProtoServerHealthyUsage()),
         {"cpuUsage", "memoryUsage", "networkUsages", "diskUsages", "upTime"}},
        {"server", jsonOf(h), {"cpuModel", "memoryRam", "memoryTotal", "ethernetSpeed", "serverOs", "serverVersion"}},
        {"logged-in user", jsonOf(u),
         {"userId", "username", "clientIp", "clientType", "clientVersion", "roleType", "roleNames", "upTime",
          "loginTime"}},
    };
    expectCases(keys);
    EXPECT_EQ(jsonOf(r)["delayPerSec"]->toFloat(), 0.25f);
    EXPECT_EQ(jsonOf(r)["recordErrorCode"]->toInt(), -3);
    // The size is asserted first because the next check indexes the second element.
    ASSERT_EQ(jsonOf(h)["ethernetSpeed"].size(), 2u);
    EXPECT_EQ(jsonOf(h)["ethernetSpeed"][1]->toUint32(), 20u);
    // Enumerations are written to JSON as numbers, not names; Limited is 5.
    EXPECT_EQ(jsonOf(u)["roleType"]->toInt(), 5);

    QVProtoServerHealthyUsage load;
    load.diskUsages.infos.resize(1);
    load.diskUsages.infos[0].diskPhysicId = "d";
    load.networkUsages.infos.resize(2);
    // The largest 64-bit value shows any detour through a double, which would round it to 2^64.
    load.upTime = ~0ull;
    // The first case compares the wire bytes of the record read back with those of the original,
    // which covers the nested lists in one step. The lambda holds its own copy of the load. The
    // second case is expected to fail, so it has no follow-up check.
    const JsonReadOutcomeCase reads[] = {
        {"server load written and read back", fresh<QVProtoServerHealthyUsage>(), jsonOf(load), true, "",
         checkRecord<QVProtoServerHealthyUsage>([load](const auto& l) { EXPECT_EQ(hexOf(l), hexOf(load)); })},
        {"time to full without server", fresh<QVProtoDashBoardStorageToFullInfo>(),
         jsonObject({{"toFullTime", Value(uint64_t(5))}}), false, "serverId", nullptr},
    };
    expectCases(reads);
}

}  // namespace
