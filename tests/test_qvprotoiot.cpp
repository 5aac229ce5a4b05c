// IoT and access-control records: wire bytes, required fields, failed list elements,
// unknown fields, two-byte tags and the JSON keys that differ between records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoiot.pb.h"
#include "qvprotocol/qvprotothirdparty.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// Default QVProtoIotGatewayInfo: fields 1 to 14, then the two-byte tags of 20, 23 and 24.
const std::string kGatewayDefault =
    "0A 00 12 00 1A 00 20 00 2A 00 32 00 38 00 42 00 4A 00 50 00 58 00 62 00 68 00 70 00 "
    "A2 01 00 B8 01 00 C0 01 00";
const std::string kSensorInfoDefault = "0A 04 0A 00 12 00 12 00 18 00 22 00 28 00 30 00 38 00 40 00 48 00";
const std::string kSensorItemDefault = "0A 04 0A 00 12 00 12 00 18 00 20 00";
const std::string kReportRowDefault = "08 00 10 00 18 00 20 00 28 00 30 00";
const std::string kServiceNA = "0A 00 12 01 6E 18 00 22 01 61 28 00 32 00 3A 00 40 00";

QVProtoIotGatewayRunServerInfo runServer(const std::string& gateway, const std::string& server) {
    QVProtoIotGatewayRunServerInfo r;
    r.gatewayId = gateway;
    r.runServerid = server;
    return r;
}

QVProtoIotGatewayFailoverInfo failover(const std::string& gateway, int32_t priority) {
    QVProtoIotGatewayFailoverInfo f;
    f.gatewayId = gateway;
    f.priority = static_cast<QVProtoFailoverPriority>(priority);
    return f;
}

QVProtoThirdPartyServiceInfo service(const std::string& name, const std::string& addr) {
    QVProtoThirdPartyServiceInfo s;
    s.name = name;
    s.addr = addr;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Every type is registered under the hash of its name.

TEST(QVProtoIotRegistry, EveryTypeHasItsHandler) {
    const TypeCase types[] = {
        {"QVProtoIotGatewayInfo", fresh<QVProtoIotGatewayInfo>()},
        {"QVProtoIotGatewayInfos", fresh<QVProtoIotGatewayInfos>()},
        {"QVProtoIotGatewayOptResult", fresh<QVProtoIotGatewayOptResult>()},
        {"QVProtoIotGatewayOptResults", fresh<QVProtoIotGatewayOptResults>()},
        {"QVProtoIotSensorItem", fresh<QVProtoIotSensorItem>()},
        {"QVProtoIotGatewayItem", fresh<QVProtoIotGatewayItem>()},
        {"QVProtoIotGatewayItems", fresh<QVProtoIotGatewayItems>()},
        {"QVProtoIotDoorGatewayInfo", fresh<QVProtoIotDoorGatewayInfo>()},
        {"QVProtoIotDoorGatewayInfos", fresh<QVProtoIotDoorGatewayInfos>()},
        {"QVProtoIotGatewayFailoverInfo", fresh<QVProtoIotGatewayFailoverInfo>()},
        {"QVProtoIotGatewayFailoverInfos", fresh<QVProtoIotGatewayFailoverInfos>()},
        {"QVProtoIotGatewayRunStatusInfo", fresh<QVProtoIotGatewayRunStatusInfo>()},
        {"QVProtoIotGatewayRunStatusInfos", fresh<QVProtoIotGatewayRunStatusInfos>()},
        {"QVProtoIotGatewayRunServerInfo", fresh<QVProtoIotGatewayRunServerInfo>()},
        {"QVProtoIotGatewayRunServerInfos", fresh<QVProtoIotGatewayRunServerInfos>()},
        {"QVProtoIotSensorInfo", fresh<QVProtoIotSensorInfo>()},
        {"QVProtoIotSensorInfos", fresh<QVProtoIotSensorInfos>()},
        {"QVProtoIotOccupancyStatus", fresh<QVProtoIotOccupancyStatus>()},
        {"QVProtoIotPeopleCountSatatus", fresh<QVProtoIotPeopleCountSatatus>()},
        {"QVProtoIotDoorSensorStatus", fresh<QVProtoIotDoorSensorStatus>()},
        {"QVProtoIotSmokeDetectorStatus", fresh<QVProtoIotSmokeDetectorStatus>()},
        {"QVProtoIotElectronicSwitchStatus", fresh<QVProtoIotElectronicSwitchStatus>()},
        {"QVProtoIotElectronicSwitchStatusInfos", fresh<QVProtoIotElectronicSwitchStatusInfos>()},
        {"QVProtoIotSmartButtonStatus", fresh<QVProtoIotSmartButtonStatus>()},
        {"QVProtoIotPeopleCountControl", fresh<QVProtoIotPeopleCountControl>()},
        {"QVProtoIotSmokeDetectorClean", fresh<QVProtoIotSmokeDetectorClean>()},
        {"QVProtoIotElectronicSwitchControlInfo", fresh<QVProtoIotElectronicSwitchControlInfo>()},
        {"QVProtoIotSensorControl", fresh<QVProtoIotSensorControl>()},
        {"QVProtoIotSensorControls", fresh<QVProtoIotSensorControls>()},
        {"QVProtoIotSensorControlResponse", fresh<QVProtoIotSensorControlResponse>()},
        {"QVProtoIotSensorControlsResponse", fresh<QVProtoIotSensorControlsResponse>()},
        {"QVProtoIotPeopleCountReportRequest", fresh<QVProtoIotPeopleCountReportRequest>()},
        {"QVProtoIotPeopleCountReportResult", fresh<QVProtoIotPeopleCountReportResult>()},
        {"QVProtoIotPeopleCountReportResults", fresh<QVProtoIotPeopleCountReportResults>()},
        {"QVProtoThirdPartyServiceInfo", fresh<QVProtoThirdPartyServiceInfo>()},
        {"QVProtoThirdPartyServiceInfos", fresh<QVProtoThirdPartyServiceInfos>()},
        {"QVProtoThirdPartyAreaInfo", fresh<QVProtoThirdPartyAreaInfo>()},
        {"QVProtoThirdPartyAreaInfos", fresh<QVProtoThirdPartyAreaInfos>()},
        {"QVProtoThirdPartyAccessInfo", fresh<QVProtoThirdPartyAccessInfo>()},
        {"QVProtoThirdPartyAccessInfos", fresh<QVProtoThirdPartyAccessInfos>()},
        {"QVProtoThirdAccessControlInfo", fresh<QVProtoThirdAccessControlInfo>()},
        {"QVProtoThirdAccessControlInfos", fresh<QVProtoThirdAccessControlInfos>()},
        {"QVProtoThirdAccessStatusInfo", fresh<QVProtoThirdAccessStatusInfo>()},
        {"QVProtoThirdAccessStatusNotify", fresh<QVProtoThirdAccessStatusNotify>()},
        {"QVProtoThirdPartyServiceInstallInfo", fresh<QVProtoThirdPartyServiceInstallInfo>()},
    };
    for (const TypeCase& t : types) {
        SCOPED_TRACE(t.name);
        expectRegisteredAs(*t.make(), t.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory; the bytes parse back into a fresh record and give the
// same bytes again, with nothing left over as unknown fields.

TEST(QVProtoIotWire, EncodesEveryFieldAndReadsBack) {
    const EncodeCase cases[] = {
        // Gateway records: every field written, fields 20, 23 and 24 with two-byte tags.
        enc<QVProtoIotGatewayInfo>("default gateway (37 bytes)", kGatewayDefault),
        enc<QVProtoIotGatewayInfo>(
            "gateway with errcode -1 and the largest ports",
            [](QVProtoIotGatewayInfo& g) {
                g.port = 4294967295u;
                g.errcode = -1;
                g.loginport = 4294967295u;
            },
            "0A 00 12 00 1A 00 20 " + kMaxUint32 + " 2A 00 32 00 38 00 42 00 4A 00 50 00 58 " + kMinusOne +
                " 62 00 68 00 70 00 A2 01 00 B8 01 " + kMaxUint32 + " C0 01 00"),
        enc<QVProtoIotGatewayInfo>(
            "gateway with every field set",
            [](QVProtoIotGatewayInfo& g) {
                g.id = "i";
                g.name = "n";
                g.addr = "a";
                g.port = 80;
                g.username = "u";
                g.password = "p";
                g.type = 2;
                g.serverId = "s";
                g.runServerId = "r";
                g.online = true;
                g.errcode = 3;
                g.errmsg = "e";
                g.opttype = 4;
                g.lastUpdateTime = 4294967296ull;
                g.macaddr = "m";
                g.loginport = 300;
                g.loginusedhttps = true;
            },
            "0A 01 69 12 01 6E 1A 01 61 20 50 2A 01 75 32 01 70 38 02 42 01 73 4A 01 72 50 01 58 03 62 01 65 "
            "68 04 70 80 80 80 80 10 A2 01 01 6D B8 01 AC 02 C0 01 01"),
        enc<QVProtoIotGatewayOptResult>("default operation result (15 bytes)",
                                        "0A 00 12 00 18 00 20 00 2A 00 32 00 A2 01 00"),
        enc<QVProtoIotGatewayOptResult>(
            "operation result numbered unlike the gateway",
            [](QVProtoIotGatewayOptResult& r) {
                r.addr = "a";
                r.port = 80;
                r.name = "n";
                r.macaddr = "m";
            },
            "0A 00 12 01 61 18 50 20 00 2A 00 32 01 6E A2 01 01 6D"),
        enc<QVProtoIotGatewayInfos>("gateway list: no elements, update time still written", "10 00"),
        enc("run server g1 -> s1", runServer("g1", "s1"), "0A 02 67 31 12 02 73 31"),
        enc<QVProtoIotGatewayRunServerInfos>(
            "run server list with updatetime 5",
            [](QVProtoIotGatewayRunServerInfos& l) {
                l.infos.push_back(runServer("g1", "s1"));
                l.updatetime = 5;
            },
            "0A 08 0A 02 67 31 12 02 73 31 10 05"),
        enc<QVProtoIotGatewayRunStatusInfo>(
            "run status g1",
            [](QVProtoIotGatewayRunStatusInfo& r) {
                r.gatewayId = "g1";
                r.errcode = -1;
            },
            "0A 02 67 31 12 00 18 " + kMinusOne + " 22 00"),
        enc("failover g1 priority 0", failover("g1", 0), "0A 02 67 31 10 00"),
        enc("failover priority -1 (no named value)", failover("g1", -1), "0A 02 67 31 10 " + kMinusOne),
        enc("failover priority 7 (no named value)", failover("g1", 7), "0A 02 67 31 10 07"),
        enc<QVProtoIotGatewayFailoverInfos>(
            "failover list does not check its element",
            [](QVProtoIotGatewayFailoverInfos& l) { l.infos.push_back(failover("", 0)); },
            "0A 04 0A 00 10 00"),
        enc<QVProtoIotGatewayItem>(
            "gateway item with one default sensor item",
            [](QVProtoIotGatewayItem& g) { g.items.emplace_back(); },
            "0A 00 12 00 1A 00 20 00 28 00 30 00 3A 0C " + kSensorItemDefault),
        enc<QVProtoIotGatewayItems>(
            "gateway items holding that item",
            [](QVProtoIotGatewayItems& l) {
                l.items.emplace_back();
                l.items.back().items.emplace_back();
            },
            "0A 1A 0A 00 12 00 1A 00 20 00 28 00 30 00 3A 0C " + kSensorItemDefault),
        enc<QVProtoIotDoorGatewayInfo>(
            "door gateway with one default sensor record",
            [](QVProtoIotDoorGatewayInfo& d) { d.infos.emplace_back(); },
            "0A 00 10 00 1A 16 " + kSensorInfoDefault),

        // Sensor records and status records.
        enc<QVProtoIotSensorInfo>("default sensor record (22 bytes)", kSensorInfoDefault),
        enc<QVProtoIotSensorInfo>(
            "sensor record with sensorType 300 and lastUpdateTime 2^32",
            [](QVProtoIotSensorInfo& s) {
                s.sensorType = 300;
                s.lastUpdateTime = 4294967296ull;
            },
            "0A 04 0A 00 12 00 12 00 18 00 22 00 28 00 30 80 80 80 80 10 38 00 40 00 48 AC 02"),
        enc<QVProtoIotSensorInfo>(
            "sensor record with identity and parameter bytes",
            [](QVProtoIotSensorInfo& s) {
                s.sensorId.gatewayId = "g";
                s.sensorId.euiId = "e";
                s.param = SharedBuffer(std::string("abc"));
                s.gwfromdelete = true;
            },
            "0A 06 0A 01 67 12 01 65 12 00 18 00 22 03 61 62 63 28 00 30 00 38 00 40 01 48 00"),
        enc<QVProtoIotElectronicSwitchControlInfo>(
            "switch command 0, 2 on (never packed)",
            [](QVProtoIotElectronicSwitchControlInfo& c) {
                c.indexs = {0, 2};
                c.turnOn = true;
            },
            "08 00 08 02 10 01"),
        enc<QVProtoIotElectronicSwitchControlInfo>("switch command without switches", "10 00"),
        enc<QVProtoIotElectronicSwitchStatusInfos>(
            "switch states",
            [](QVProtoIotElectronicSwitchStatusInfos& l) {
                l.infos.emplace_back();
                l.infos.back().index = 1;
                l.infos.back().turnOn = true;
            },
            "0A 04 08 01 10 01"),
        enc<QVProtoIotPeopleCountSatatus>("people counter numbered from 2", "10 00 18 00 20 00 28 00"),
        enc<QVProtoIotSmokeDetectorStatus>(
            "smoke detector: alarm, 1.5, -1 (18 bytes)",
            [](QVProtoIotSmokeDetectorStatus& s) {
                s.alarmStatus = true;
                s.smokeDenisty = 1.5f;
                s.temperature = -1;
            },
            "08 01 15 00 00 C0 3F 18 " + kMinusOne),
        enc<QVProtoIotOccupancyStatus>("default occupancy", "08 00"),
        enc<QVProtoIotDoorSensorStatus>("default door sensor", "08 00"),
        enc<QVProtoIotSmartButtonStatus>("default smart button", "08 00"),
        enc<QVProtoIotSmokeDetectorClean>("default smoke clean", "08 00"),
        enc<QVProtoIotPeopleCountControl>("default people-count control", "08 00 10 00 18 00 20 00"),

        // Controls and people-count reports.
        enc<QVProtoIotSensorControl>("default sensor control (8 bytes)", "0A 04 0A 00 12 00 12 00"),
        enc<QVProtoIotSensorControlResponse>("default control response (10 bytes)", "0A 04 0A 00 12 00 12 00 18 00"),
        enc<QVProtoIotSensorControlResponse>(
            "control response with errcode -1 (19 bytes)",
            [](QVProtoIotSensorControlResponse& r) { r.errcode = -1; },
            "0A 04 0A 00 12 00 12 00 18 " + kMinusOne),
        enc<QVProtoIotSensorControls>("no controls: no bytes", ""),
        enc<QVProtoIotPeopleCountReportRequest>("default report request", "08 00 10 00 1A 04 0A 00 12 00"),
        enc<QVProtoIotPeopleCountReportResult>("default report row", kReportRowDefault),
        enc<QVProtoIotPeopleCountReportResult>(
            "report row with time 2^32",
            [](QVProtoIotPeopleCountReportResult& r) {
                r.time = 4294967296ull;
                r.capacityCount = 1;
                r.sumCount = 2;
            },
            "08 00 10 80 80 80 80 10 18 00 20 00 28 01 30 02"),

        // External access control.
        enc<QVProtoThirdPartyAccessInfo>("default access point (14 bytes)",
                                         "0A 00 12 00 1A 00 22 00 2A 00 30 00 38 00"),
        enc<QVProtoThirdAccessControlInfo>(
            "door command (11 bytes)",
            [](QVProtoThirdAccessControlInfo& c) {
                c.accessId = "7";
                c.cmd = 1;
                c.keepOpenTime = 5;
            },
            "0A 01 37 10 01 18 05 22 00 2A 00"),
        enc<QVProtoThirdAccessControlInfo>(
            "door command with cmd -1",
            [](QVProtoThirdAccessControlInfo& c) {
                c.accessId = "7";
                c.cmd = -1;
                c.keepOpenTime = 5;
            },
            "0A 01 37 10 " + kMinusOne + " 18 05 22 00 2A 00"),
        enc<QVProtoThirdAccessControlInfos>("door commands without commands", "10 00"),
        enc<QVProtoThirdAccessStatusNotify>(
            "status notice with one door",
            [](QVProtoThirdAccessStatusNotify& n) {
                n.infos.emplace_back();
                n.infos.back().accessId = "12";
                n.infos.back().status = 1;
            },
            "0A 06 0A 02 31 32 10 01"),
        enc("service with one-letter name and address (18 bytes)", service("n", "a"), kServiceNA),
        enc<QVProtoThirdPartyServiceInfo>(
            "service with an unnamed type value",
            [](QVProtoThirdPartyServiceInfo& s) {
                s = service("n", "a");
                s.type = static_cast<QVProtoThirdPartyServiceType>(-1);
                s.port = 8080;
            },
            "0A 00 12 01 6E 18 " + kMinusOne + " 22 01 61 28 90 3F 32 00 3A 00 40 00"),
        enc<QVProtoThirdPartyServiceInstallInfo>(
            "install notice q / 2",
            [](QVProtoThirdPartyServiceInstallInfo& i) {
                i.mqId = "q";
                i.installStatus = 2;
            },
            "0A 01 71 10 02"),
        enc<QVProtoThirdPartyAreaInfos>(
            "area list",
            [](QVProtoThirdPartyAreaInfos& l) {
                l.infos.emplace_back();
                l.infos.back().name = "n";
            },
            "0A 05 0A 00 12 01 6E"),
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Required fields in memory: the missing-field text and the failure of every serializer.

TEST(QVProtoIotRequired, MissingFieldTextsAndSerializeFailures) {
    const RequiredCase cases[] = {
        {"default run server", fresh<QVProtoIotGatewayRunServerInfo>(), "gatewayId"},
        {"run server with only its server",
         built<QVProtoIotGatewayRunServerInfo>([](QVProtoIotGatewayRunServerInfo& r) { r = runServer("", "s1"); }),
         "gatewayId"},
        {"default run status", fresh<QVProtoIotGatewayRunStatusInfo>(), "gatewayId"},
        {"failover without gateway: priority never named",
         built<QVProtoIotGatewayFailoverInfo>([](QVProtoIotGatewayFailoverInfo& f) { f = failover("", -1); }),
         "gatewayId"},
        {"default service", fresh<QVProtoThirdPartyServiceInfo>(), "name,addr"},
        {"service without address",
         built<QVProtoThirdPartyServiceInfo>([](QVProtoThirdPartyServiceInfo& s) { s = service("n", ""); }), "addr"},
        {"service without name",
         built<QVProtoThirdPartyServiceInfo>([](QVProtoThirdPartyServiceInfo& s) { s = service("", "a"); }), "name"},
        {"default area", fresh<QVProtoThirdPartyAreaInfo>(), "name"},
        {"default install notice", fresh<QVProtoThirdPartyServiceInstallInfo>(), "mqId"},
        // Complete records: numbers always count as present, optional identities are not looked into,
        // and list wrappers do not check their elements.
        {"failover g1 with any priority",
         built<QVProtoIotGatewayFailoverInfo>([](QVProtoIotGatewayFailoverInfo& f) { f = failover("g1", 99); }), ""},
        {"default report row", fresh<QVProtoIotPeopleCountReportResult>(), ""},
        {"sensor record with empty identity", fresh<QVProtoIotSensorInfo>(), ""},
        {"report request with empty identity", fresh<QVProtoIotPeopleCountReportRequest>(), ""},
        {"failover list with incomplete elements",
         built<QVProtoIotGatewayFailoverInfos>([](QVProtoIotGatewayFailoverInfos& l) {
             l.infos.push_back(failover("", 0));
             l.infos.push_back(failover("", 1));
         }),
         ""},
        {"run server list with incomplete element",
         built<QVProtoIotGatewayRunServerInfos>([](QVProtoIotGatewayRunServerInfos& l) {
             l.infos.push_back(runServer("", "s"));
         }),
         ""},
        {"service list with incomplete element",
         built<QVProtoThirdPartyServiceInfos>([](QVProtoThirdPartyServiceInfos& l) { l.infos.emplace_back(); }), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.make();
        QVPacketOBjectBase* handler = getQVPacketOBjectBase(p.get());
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->missingRequiredFields(*p), c.missing);
        EXPECT_EQ(handler->isInitialized(*p), c.missing.empty());
        if (c.missing.empty()) {
            EXPECT_GT(QVPacket::serializeBytesLen(*p), 0u);
            EXPECT_FALSE(QVPacket::serializeAsJson(*p).isNull());
            continue;
        }
        const std::string logText = checkFailedText("Serialize", p->typeName(), c.missing);
        {
            LogCapture cap;
            EXPECT_EQ(QVPacket::serializeAsString(*p), "");
            EXPECT_TRUE(hasWarning(cap, logText));
        }
        {
            LogCapture cap;
            EXPECT_EQ(QVPacket::serializeBytesLen(*p), 0u);
            EXPECT_TRUE(hasWarning(cap, logText));
        }
        {
            LogCapture cap;
            EXPECT_TRUE(QVPacket::serializeAsJson(*p).isNull());
            EXPECT_TRUE(hasWarning(cap, logText));
        }
        EXPECT_EQ(QVPacket::serializeAsBytes(*p).size(), 0u);
        unsigned char room[64];
        std::fill(std::begin(room), std::end(room), 0xEE);
        EXPECT_EQ(QVPacket::serializeAsBuffer(*p, room, sizeof(room)), 0u);
        EXPECT_EQ(room[0], 0xEE);
    }
}

// ---------------------------------------------------------------------------------------------
// Required fields on the wire: each required number must arrive with its own wire type, and a
// required text that arrives empty passes the loop but fails the check that follows it.

TEST(QVProtoIotRequired, RequiredNumbersOnTheWire) {
    const ParseOutcomeCase cases[] = {
        {"failover complete", fresh<QVProtoIotGatewayFailoverInfo>(), "0A 02 67 31 10 02", true,
         "0A 02 67 31 10 02", ""},
        {"failover fields reversed", fresh<QVProtoIotGatewayFailoverInfo>(), "10 02 0A 02 67 31", true,
         "0A 02 67 31 10 02", ""},
        {"failover without priority", fresh<QVProtoIotGatewayFailoverInfo>(), "0A 02 67 31", false, "", ""},
        {"failover without gateway", fresh<QVProtoIotGatewayFailoverInfo>(), "10 00", false, "", ""},
        {"failover priority as fixed32", fresh<QVProtoIotGatewayFailoverInfo>(), "0A 02 67 31 15 00 00 00 00", false,
         "", ""},
        {"failover with empty gateway text", fresh<QVProtoIotGatewayFailoverInfo>(), "0A 00 10 00", false, "",
         "gatewayId"},
        {"run server from nothing", fresh<QVProtoIotGatewayRunServerInfo>(), "", false, "", ""},
        {"run server without gateway", fresh<QVProtoIotGatewayRunServerInfo>(), "12 02 73 31", false, "", ""},
        {"run server with empty gateway", fresh<QVProtoIotGatewayRunServerInfo>(), "0A 00 12 02 73 31", false, "",
         "gatewayId"},
        {"run server gateway only", fresh<QVProtoIotGatewayRunServerInfo>(), "0A 02 67 31", true,
         "0A 02 67 31 12 00", ""},
        {"run status gateway only", fresh<QVProtoIotGatewayRunStatusInfo>(), "0A 02 67 31", true,
         "0A 02 67 31 12 00 18 00 22 00", ""},
        {"run status without gateway", fresh<QVProtoIotGatewayRunStatusInfo>(), "12 01 65 18 01 22 02 73 31", false,
         "", ""},
        {"report row index and time 0", fresh<QVProtoIotPeopleCountReportResult>(), "08 00 10 00", true,
         kReportRowDefault, ""},
        {"report row without time", fresh<QVProtoIotPeopleCountReportResult>(), "08 05", false, "", ""},
        {"report row without index", fresh<QVProtoIotPeopleCountReportResult>(), "10 00 18 01", false, "", ""},
        {"report row from nothing", fresh<QVProtoIotPeopleCountReportResult>(), "", false, "", ""},
        {"report row time as length-delimited", fresh<QVProtoIotPeopleCountReportResult>(), "08 00 12 00", false, "",
         ""},
        {"service without type", fresh<QVProtoThirdPartyServiceInfo>(), "12 01 6E 22 01 61 28 00", false, "", ""},
        {"service without port", fresh<QVProtoThirdPartyServiceInfo>(), "12 01 6E 18 00 22 01 61", false, "", ""},
        {"service complete", fresh<QVProtoThirdPartyServiceInfo>(), "12 01 6E 18 00 22 01 61 28 00", true,
         kServiceNA, ""},
        {"service with empty texts", fresh<QVProtoThirdPartyServiceInfo>(), "12 00 18 00 22 00 28 00", false, "",
         "name,addr"},
        {"area without name", fresh<QVProtoThirdPartyAreaInfo>(), "0A 01 31", false, "", ""},
        {"area with name", fresh<QVProtoThirdPartyAreaInfo>(), "12 01 6E", true, "0A 00 12 01 6E", ""},
        {"area with empty name", fresh<QVProtoThirdPartyAreaInfo>(), "0A 01 31 12 00", false, "", "name"},
        {"install notice without status", fresh<QVProtoThirdPartyServiceInstallInfo>(), "0A 01 71", false, "", ""},
        {"install notice without id", fresh<QVProtoThirdPartyServiceInstallInfo>(), "10 02", false, "", ""},
        {"install notice reversed", fresh<QVProtoThirdPartyServiceInstallInfo>(), "10 02 0A 01 71", true,
         "0A 01 71 10 02", ""},
        {"install notice with empty id", fresh<QVProtoThirdPartyServiceInstallInfo>(), "0A 00 10 02", false, "",
         "mqId"},
        {"wrapper from nothing", fresh<QVProtoIotGatewayFailoverInfos>(), "", true, "", ""},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Fields the records do not declare, fields with another wire type, packed lists, and the
// two-byte tags that only the gateway record and the operation result read as their own.

TEST(QVProtoIotWire, KeepsUndeclaredFieldsAndReadsTwoByteTags) {
    const KeptFieldsCase cases[] = {
        {"gateway: unused numbers 15, 21, 22, 19 kept; 20, 23, 24 read", fresh<QVProtoIotGatewayInfo>(),
         "78 05 AA 01 01 78 B5 01 01 02 03 04 98 01 07 A2 01 01 6D B8 01 05 C0 01 01",
         {{1, 15}, {2, 21}, {5, 22}, {1, 19}},
         "78 05 AA 01 01 78 B5 01 01 02 03 04 98 01 07 "
         "0A 00 12 00 1A 00 20 00 2A 00 32 00 38 00 42 00 4A 00 50 00 58 00 62 00 68 00 70 00 "
         "A2 01 01 6D B8 01 05 C0 01 01"},
        {"gateway: macaddr as a varint", fresh<QVProtoIotGatewayInfo>(), "A0 01 05", {{1, 20}},
         "A0 01 05 " + kGatewayDefault},
        {"operation result: 7 and 19 kept, 20 read", fresh<QVProtoIotGatewayOptResult>(), "38 01 9A 01 00 A2 01 01 6D",
         {{1, 7}, {2, 19}}, "38 01 9A 01 00 0A 00 12 00 18 00 20 00 2A 00 32 00 A2 01 01 6D"},
        {"gateway item: field 16 beyond its one-byte tags", fresh<QVProtoIotGatewayItem>(), "80 01 05", {{1, 16}},
         "80 01 05 0A 00 12 00 1A 00 20 00 28 00 30 00"},
        {"switch command: packed indexes kept whole", fresh<QVProtoIotElectronicSwitchControlInfo>(),
         "0A 02 00 02 10 01", {{2, 1}}, "0A 02 00 02 10 01"},
        {"people counter: field 1 is not declared", fresh<QVProtoIotPeopleCountSatatus>(), "08 05", {{1, 1}},
         "08 05 10 00 18 00 20 00 28 00"},
        {"report row: field 7 after the required fields", fresh<QVProtoIotPeopleCountReportResult>(),
         "08 01 10 02 38 09", {{1, 7}}, "38 09 08 01 10 02 18 00 20 00 28 00 30 00"},
        {"access point: open as fixed32", fresh<QVProtoThirdPartyAccessInfo>(), "3D 01 00 00 00", {{5, 7}},
         "3D 01 00 00 00 0A 00 12 00 1A 00 22 00 2A 00 30 00 38 00"},
    };
    expectCases(cases);

    // The values behind the two-byte tags land in their fields.
    QVProtoIotGatewayInfo gateway;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("A2 01 02 6D 31 B8 01 AC 02 C0 01 01 20 50"), gateway, false));
    EXPECT_EQ(gateway.macaddr, "m1");
    EXPECT_EQ(gateway.loginport, 300u);
    EXPECT_TRUE(gateway.loginusedhttps);
    EXPECT_EQ(gateway.port, 80u);
    EXPECT_TRUE(gateway.unknownFields.empty());

    QVProtoIotElectronicSwitchControlInfo packed;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 00 02"), packed, false));
    EXPECT_TRUE(packed.indexs.empty());
    ASSERT_EQ(packed.unknownFields.size(), 1u);
    EXPECT_EQ(toHex(packed.unknownFields[0].bytesValue), "00 02");
}

// ---------------------------------------------------------------------------------------------
// A list element that fails to parse is not appended; its bytes are kept as an unknown field of
// the wrapper and everything after it is still read.

TEST(QVProtoIotLists, FailedElementsAreKeptAndReadingGoesOn) {
    const KeptElementsCase cases[] = {
        {"failover list: middle element lacks priority", fresh<QVProtoIotGatewayFailoverInfos>(),
         "0A 06 0A 02 67 31 10 01 0A 02 0A 00 0A 06 0A 02 67 32 10 02",
         {"0A 00"},
         checkRecord<QVProtoIotGatewayFailoverInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 2u);
             EXPECT_EQ(l.infos[0].gatewayId, "g1");
             EXPECT_EQ(static_cast<int32_t>(l.infos[0].priority), 1);
             EXPECT_EQ(l.infos[1].gatewayId, "g2");
             EXPECT_EQ(static_cast<int32_t>(l.infos[1].priority), 2);
         }),
         "0A 02 0A 00 0A 06 0A 02 67 31 10 01 0A 06 0A 02 67 32 10 02"},
        {"failover list: first element lacks it, the second is read", fresh<QVProtoIotGatewayFailoverInfos>(),
         "0A 02 0A 00 0A 06 0A 02 67 31 10 01",
         {"0A 00"},
         checkRecord<QVProtoIotGatewayFailoverInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].gatewayId, "g1");
         }),
         "0A 02 0A 00 0A 06 0A 02 67 31 10 01"},
        {"failover list: empty gateway text is read, not a failure", fresh<QVProtoIotGatewayFailoverInfos>(),
         "0A 04 0A 00 10 00",
         {},
         checkRecord<QVProtoIotGatewayFailoverInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].gatewayId, "");
         }),
         "0A 04 0A 00 10 00"},
        {"run server list: update time after a failed element", fresh<QVProtoIotGatewayRunServerInfos>(),
         "0A 04 12 02 73 31 10 05",
         {"12 02 73 31"},
         checkRecord<QVProtoIotGatewayRunServerInfos>([](const auto& l) {
             EXPECT_TRUE(l.infos.empty());
             EXPECT_EQ(l.updatetime, 5u);
         }),
         "0A 04 12 02 73 31 10 05"},
        {"run status list", fresh<QVProtoIotGatewayRunStatusInfos>(), "0A 02 18 01 0A 04 0A 02 67 31",
         {"18 01"},
         checkRecord<QVProtoIotGatewayRunStatusInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].gatewayId, "g1");
         }),
         "0A 02 18 01 0A 0A 0A 02 67 31 12 00 18 00 22 00"},
        {"report rows: a row without time", fresh<QVProtoIotPeopleCountReportResults>(),
         "0A 02 08 05 0A 04 08 01 10 02",
         {"08 05"},
         checkRecord<QVProtoIotPeopleCountReportResults>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].index, 1u);
             EXPECT_EQ(l.infos[0].time, 2u);
         }),
         "0A 02 08 05 0A 0C 08 01 10 02 18 00 20 00 28 00 30 00"},
        {"services: one without type and port", fresh<QVProtoThirdPartyServiceInfos>(),
         "0A 06 12 01 6E 22 01 61 0A 0A 12 01 6E 18 00 22 01 61 28 00",
         {"12 01 6E 22 01 61"},
         checkRecord<QVProtoThirdPartyServiceInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].name, "n");
             EXPECT_EQ(l.infos[0].addr, "a");
         }),
         "0A 06 12 01 6E 22 01 61 0A 12 " + kServiceNA},
        {"areas: two failed elements around a good one", fresh<QVProtoThirdPartyAreaInfos>(),
         "0A 03 0A 01 31 0A 03 12 01 6E 0A 00",
         {"0A 01 31", ""},
         checkRecord<QVProtoThirdPartyAreaInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].name, "n");
         }),
         "0A 03 0A 01 31 0A 00 0A 05 0A 00 12 01 6E"},
    };
    expectCases(cases);
}

// An optional identity that fails to parse does not fail its record, and the fields after it are
// read; a sensor record whose identity failed is still a good list element.
TEST(QVProtoIotLists, FailedOptionalIdentityDoesNotStopTheRecord) {
    QVProtoIotSensorItem item;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 03 0A 01 67 12 01 6E 18 02 20 01"), item, false));
    EXPECT_EQ(item.sensorId.gatewayId, "g");
    EXPECT_EQ(item.sensorId.euiId, "");
    EXPECT_EQ(item.name, "n");
    EXPECT_EQ(item.type, 2);
    EXPECT_TRUE(item.added);

    QVProtoIotSensorInfos sensors;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 08 0A 03 0A 01 67 12 01 6E 0A 02 12 00"), sensors, false));
    ASSERT_EQ(sensors.infos.size(), 2u);
    EXPECT_EQ(sensors.infos[0].name, "n");
    EXPECT_EQ(sensors.infos[0].sensorId.gatewayId, "g");
    EXPECT_EQ(sensors.infos[1].name, "");

    QVProtoIotPeopleCountReportRequest request;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("1A 02 12 00 08 03 10 07"), request, false));
    EXPECT_EQ(static_cast<int32_t>(request.type), 3);
    EXPECT_EQ(request.startTime, 7u);
}

// ---------------------------------------------------------------------------------------------
// JSON keys that differ between records: each record writes and reads only its own spelling.

TEST(QVProtoIotJson, KeySpellingsDifferBetweenRecords) {
    struct Case {
        const char* what;
        Factory make;
        const char* key;
        const char* otherSpelling;
    } cases[] = {
        {"gateway", fresh<QVProtoIotGatewayInfo>(), "runServerId", "runServerid"},
        {"run status",
         built<QVProtoIotGatewayRunStatusInfo>([](QVProtoIotGatewayRunStatusInfo& r) { r.gatewayId = "g"; }),
         "runServerid", "runServerId"},
        {"run server",
         built<QVProtoIotGatewayRunServerInfo>([](QVProtoIotGatewayRunServerInfo& r) { r = runServer("g", ""); }),
         "runServerid", "runServerId"},
        {"gateway list", fresh<QVProtoIotGatewayInfos>(), "updateTime", "updatetime"},
        {"run server list", fresh<QVProtoIotGatewayRunServerInfos>(), "updatetime", "updateTime"},
        {"smoke detector", fresh<QVProtoIotSmokeDetectorStatus>(), "smokeDenisty", "smokeDensity"},
        {"switch command", fresh<QVProtoIotElectronicSwitchControlInfo>(), "indexs", "indexes"},
        {"control responses", fresh<QVProtoIotSensorControlsResponse>(), "response", "responses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.make();
        const JsonValue json = QVPacket::serializeAsJson(*p);
        ASSERT_EQ(typeOf(json), 6);
        EXPECT_TRUE(hasKey(json, c.key));
        EXPECT_FALSE(hasKey(json, c.otherSpelling));
    }

    const JsonValue gateway = QVPacket::serializeAsJson(QVProtoIotGatewayInfo());
    EXPECT_EQ(keysOf(gateway),
              (std::vector<std::string>{"id", "name", "addr", "port", "username", "password", "type", "serverId",
                                        "runServerId", "online", "errcode", "errmsg", "opttype", "lastUpdateTime",
                                        "macaddr", "loginport", "loginusedhttps"}));
}

TEST(QVProtoIotJson, ReadsOtherSpellingsNonArraysAndRequiredTexts) {
    const JsonReadOutcomeCase cases[] = {
        {"run server list ignores updateTime", fresh<QVProtoIotGatewayRunServerInfos>(),
         jsonObject({{"updateTime", Value(uint32_t(7))}}), true, "",
         checkRecord<QVProtoIotGatewayRunServerInfos>([](const auto& r) { EXPECT_EQ(r.updatetime, 0u); })},
        {"gateway list ignores updatetime", fresh<QVProtoIotGatewayInfos>(),
         jsonObject({{"updatetime", Value(uint32_t(7))}}), true, "",
         checkRecord<QVProtoIotGatewayInfos>([](const auto& r) { EXPECT_EQ(r.updateTime, 0u); })},
        {"gateway ignores runServerid", fresh<QVProtoIotGatewayInfo>(),
         jsonObject({{"runServerid", text("s")}, {"macaddr", text("m")}}), true, "",
         checkRecord<QVProtoIotGatewayInfo>([](const auto& g) {
             EXPECT_EQ(g.runServerId, "");
             EXPECT_EQ(g.macaddr, "m");
         })},
        {"run server ignores runServerId", fresh<QVProtoIotGatewayRunServerInfo>(),
         jsonObject({{"gatewayId", text("g")}, {"runServerId", text("s")}}), true, "",
         checkRecord<QVProtoIotGatewayRunServerInfo>([](const auto& r) {
             EXPECT_EQ(r.gatewayId, "g");
             EXPECT_EQ(r.runServerid, "");
         })},
        {"run status reads runServerid", fresh<QVProtoIotGatewayRunStatusInfo>(),
         jsonObject({{"gatewayId", text("g")}, {"runServerid", text("s")}}), true, "",
         checkRecord<QVProtoIotGatewayRunStatusInfo>([](const auto& r) { EXPECT_EQ(r.runServerid, "s"); })},
        {"gateway list: infos not an array, update time still read",
         built<QVProtoIotGatewayInfos>([](QVProtoIotGatewayInfos& l) { l.infos.emplace_back(); }),
         jsonObject({{"infos", jsonObject({{"id", text("x")}})}, {"updateTime", Value(uint32_t(5))}}),
         true, "",
         checkRecord<QVProtoIotGatewayInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].id, "");
             EXPECT_EQ(l.updateTime, 5u);
         })},
        {"run server list: infos a number, updatetime still read", fresh<QVProtoIotGatewayRunServerInfos>(),
         jsonObject({{"infos", Value(uint32_t(7))}, {"updatetime", Value(uint32_t(5))}}), true, "",
         checkRecord<QVProtoIotGatewayRunServerInfos>([](const auto& l) {
             EXPECT_TRUE(l.infos.empty());
             EXPECT_EQ(l.updatetime, 5u);
         })},
        {"door commands: infos a text, type still read", fresh<QVProtoThirdAccessControlInfos>(),
         jsonObject({{"infos", text("nope")}, {"type", Value(int32_t(3))}}), true, "",
         checkRecord<QVProtoThirdAccessControlInfos>([](const auto& l) {
             EXPECT_TRUE(l.infos.empty());
             EXPECT_EQ(l.type, 3);
         })},
        {"failover list: elements are not checked", fresh<QVProtoIotGatewayFailoverInfos>(),
         jsonObject({{"infos",
                      jsonArray({jsonObject({{"priority", Value(int32_t(1))}}),
                                 jsonObject({{"gatewayId", text("g2")}, {"priority", Value(int32_t(-1))}})})}}),
         true, "",
         checkRecord<QVProtoIotGatewayFailoverInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 2u);
             EXPECT_EQ(l.infos[0].gatewayId, "");
             EXPECT_EQ(static_cast<int32_t>(l.infos[0].priority), 1);
             EXPECT_EQ(l.infos[1].gatewayId, "g2");
             EXPECT_EQ(static_cast<int32_t>(l.infos[1].priority), -1);
         })},
        {"run server from {}", fresh<QVProtoIotGatewayRunServerInfo>(), jsonObject(), false, "gatewayId", nullptr},
        {"failover with priority only", fresh<QVProtoIotGatewayFailoverInfo>(),
         jsonObject({{"priority", Value(int32_t(2))}}), false, "gatewayId",
         checkRecord<QVProtoIotGatewayFailoverInfo>([](const auto& r) { EXPECT_EQ(static_cast<int32_t>(r.priority), 2); })},
        {"service without address", fresh<QVProtoThirdPartyServiceInfo>(),
         jsonObject({{"name", text("n")}, {"type", Value(int32_t(3))}, {"port", Value(uint32_t(1))}}), false, "addr",
         nullptr},
        {"install notice without id", fresh<QVProtoThirdPartyServiceInstallInfo>(),
         jsonObject({{"installStatus", Value(uint32_t(2))}}), false, "mqId", nullptr},
        {"report row from {}: numbers always present", fresh<QVProtoIotPeopleCountReportResult>(),
         jsonObject(), true, "", nullptr},
    };
    expectCases(cases);
}

TEST(QVProtoIotJson, ValuesOfListsNumbersAndBytes) {
    {
        QVProtoThirdAccessStatusNotify notify;
        notify.infos.emplace_back();
        notify.infos[0].accessId = "12";
        notify.infos[0].status = 1;
        const JsonValue json = QVPacket::serializeAsJson(notify);
        EXPECT_EQ(keysOf(json), (std::vector<std::string>{"infos"}));
        ASSERT_EQ(typeOf(json["infos"]), 5);
        ASSERT_EQ(json["infos"].size(), 1u);
        const JsonValue& door = json["infos"][0];
        EXPECT_EQ(keysOf(door), (std::vector<std::string>{"accessId", "status"}));
        EXPECT_EQ(door["accessId"]->toString(), "12");
        EXPECT_EQ(door["status"]->toInt(), 1);
    }
    {
        QVProtoIotElectronicSwitchControlInfo command;
        command.indexs = {0, 2};
        command.turnOn = true;
        const JsonValue json = QVPacket::serializeAsJson(command);
        ASSERT_EQ(typeOf(json["indexs"]), 5);
        ASSERT_EQ(json["indexs"].size(), 2u);
        EXPECT_EQ(json["indexs"][0]->toUint32(), 0u);
        EXPECT_EQ(json["indexs"][1]->toUint32(), 2u);
        EXPECT_EQ(typeOf(json["turnOn"]), 7);
        EXPECT_TRUE(json["turnOn"]->toBool());
    }
    {
        const JsonValue json = QVPacket::serializeAsJson(QVProtoIotSensorControls());
        EXPECT_EQ(keysOf(json), (std::vector<std::string>{"controls"}));
        EXPECT_EQ(typeOf(json["controls"]), 5);
        EXPECT_EQ(json["controls"].size(), 0u);
    }
    {
        QVProtoIotSensorControl control;
        control.param = SharedBuffer(std::string("abc"));
        const JsonValue json = QVPacket::serializeAsJson(control);
        EXPECT_EQ(json["param"]->toString(), "YWJj");
        EXPECT_EQ(typeOf(json["sensorId"]), 6);
        EXPECT_EQ(keysOf(json["sensorId"]), (std::vector<std::string>{"gatewayId", "euiId"}));
    }
    {
        QVProtoIotGatewayInfo gateway;
        gateway.errcode = -1;
        gateway.loginport = 4294967295u;
        gateway.lastUpdateTime = 4294967296ull;
        const JsonValue json = QVPacket::serializeAsJson(gateway);
        EXPECT_EQ(json["errcode"]->toInt(), -1);
        EXPECT_EQ(json["loginport"]->toUint32(), 4294967295u);
        EXPECT_EQ(json["lastUpdateTime"]->toUint64(), 4294967296ull);
        EXPECT_EQ(typeOf(json["loginusedhttps"]), 7);
    }
    {
        QVProtoIotSmokeDetectorStatus smoke;
        smoke.smokeDenisty = 1.5f;
        smoke.temperature = -40;
        const JsonValue json = QVPacket::serializeAsJson(smoke);
        EXPECT_EQ(json["smokeDenisty"]->toFloat(), 1.5f);
        EXPECT_EQ(json["temperature"]->toInt(), -40);
    }
}

// JSON written by a record reads back into the same record: same wire bytes afterwards.
TEST(QVProtoIotJson, RoundTripsThroughJson) {
    const JsonRoundTripCase cases[] = {
        jsonRoundTrip<QVProtoIotGatewayInfo>("gateway", [](QVProtoIotGatewayInfo& g) {
            g.id = "i";
            g.runServerId = "r";
            g.port = 4294967295u;
            g.errcode = -7;
            g.type = -2;
            g.opttype = 9;
            g.lastUpdateTime = 1ull << 40;
            g.macaddr = "m";
            g.loginport = 443;
            g.loginusedhttps = true;
        }),
        jsonRoundTrip<QVProtoIotDoorGatewayInfos>("door gateways", [](QVProtoIotDoorGatewayInfos& l) {
            l.infos.emplace_back();
            l.infos[0].id = "d";
            l.infos[0].infos.emplace_back();
            l.infos[0].infos[0].sensorId.gatewayId = "g";
            l.infos[0].infos[0].sensorId.euiId = "e";
            l.infos[0].infos[0].param = SharedBuffer(std::string("\x00\xFF\x10", 3));
            l.infos[0].infos[0].sensorType = 300;
        }),
        jsonRoundTrip<QVProtoIotGatewayItems>("gateway items", [](QVProtoIotGatewayItems& l) {
            l.items.emplace_back();
            l.items[0].gatewayId = "g";
            l.items[0].items.emplace_back();
            l.items[0].items[0].name = "s";
            l.items[0].items[0].added = true;
        }),
        jsonRoundTrip<QVProtoIotGatewayRunServerInfos>("run servers", [](QVProtoIotGatewayRunServerInfos& l) {
            l.infos.push_back(runServer("g1", "s1"));
            l.updatetime = 1ull << 33;
        }),
        jsonRoundTrip<QVProtoIotGatewayFailoverInfos>("failovers", [](QVProtoIotGatewayFailoverInfos& l) {
            l.infos.push_back(failover("g1", -1));
            l.infos.push_back(failover("g2", 2));
        }),
        jsonRoundTrip<QVProtoIotElectronicSwitchControlInfo>(
            "switch command", [](QVProtoIotElectronicSwitchControlInfo& c) {
                c.indexs = {3, 0, 4294967295u};
                c.turnOn = true;
            }),
        jsonRoundTrip<QVProtoIotSmokeDetectorStatus>("smoke detector", [](QVProtoIotSmokeDetectorStatus& s) {
            s.alarmStatus = true;
            s.smokeDenisty = 0.1f;
            s.temperature = -1;
        }),
        jsonRoundTrip<QVProtoIotPeopleCountReportRequest>("report request", [](QVProtoIotPeopleCountReportRequest& r) {
            r.type = static_cast<QVProtoPeopleCountReportType>(2);
            r.startTime = 1700000000000ull;
            r.sensorId.gatewayId = "g";
            r.sensorId.euiId = "e";
        }),
        jsonRoundTrip<QVProtoIotPeopleCountReportResults>("report rows", [](QVProtoIotPeopleCountReportResults& l) {
            l.infos.emplace_back();
            l.infos[0].index = 4;
            l.infos[0].time = 1ull << 35;
            l.infos[0].capacityCount = 9;
        }),
        jsonRoundTrip<QVProtoIotSensorControlsResponse>("control responses", [](QVProtoIotSensorControlsResponse& l) {
            l.response.emplace_back();
            l.response[0].errmsg = "busy";
            l.response[0].errcode = -3;
        }),
        jsonRoundTrip<QVProtoThirdPartyServiceInfos>("services", [](QVProtoThirdPartyServiceInfos& l) {
            l.infos.push_back(service("n", "a"));
            l.infos[0].type = static_cast<QVProtoThirdPartyServiceType>(5);
            l.infos[0].port = 65535;
            l.infos[0].online = true;
        }),
        jsonRoundTrip<QVProtoThirdAccessControlInfos>("door commands", [](QVProtoThirdAccessControlInfos& l) {
            l.infos.emplace_back();
            l.infos[0].accessId = "7";
            l.infos[0].cmd = -1;
            l.infos[0].keepOpenTime = 30;
            l.type = 2;
        }),
        jsonRoundTrip<QVProtoThirdPartyServiceInstallInfo>("install notice", [](QVProtoThirdPartyServiceInstallInfo& i) {
            i.mqId = "q";
            i.installStatus = 4294967295u;
        }),
    };
    expectCases(cases);
}

}  // namespace
