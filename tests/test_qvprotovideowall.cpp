// Video-wall records: stated encodings, required checks that reach through nested records only,
// missing-field texts, fields numbered 10 after a gap, and the keys that differ between records.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotovideowall.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

const std::string kRect = "08 00 10 00 18 00 20 00";
const std::string kRectInfo = "0A 08 08 00 10 00 18 00 20 00 15 00 00 00 00";  // default rect, scale 0
const std::string kNetworkEmpty = "0A 00 10 00";
const std::string kRender = "08 00 10 00";
const std::string kScreenAB = "0A 01 61 12 01 62";  // configured screen "a" described "b"

QVProtoVideoWallHost host(const std::string& id) {
    QVProtoVideoWallHost h;
    h.basicInfo.id = id;
    return h;
}

QVProtoVideoWallConfigScreen configScreen(const std::string& id, const std::string& describe) {
    QVProtoVideoWallConfigScreen s;
    s.id = id;
    s.describe = describe;
    return s;
}

QVProtoVideoWallVirtualScreen virtualScreen(const std::string& id, const std::string& describe) {
    QVProtoVideoWallVirtualScreen v;
    v.screenInfo = configScreen(id, describe);
    return v;
}

QVProtoVideoWallMonitor monitor(const std::string& id, const std::string& name) {
    QVProtoVideoWallMonitor m;
    m.id = id;
    m.name = name;
    return m;
}

QVProtoVirtualScreenStatusInfo screenStatus(const std::string& screenId) {
    QVProtoVirtualScreenStatusInfo s;
    s.screenId = screenId;
    return s;
}

// The basic info of host "h": id, status, machine facts.
std::string basicInfoH(const std::string& statusHex = "00") {
    return joinHex({"0A 01 68 10", statusHex, nestedHex("1A", QVProtoServerMachineInfo())});
}

// The handler's JSON object, also for records that the entry points refuse as incomplete.
JsonValue handlerJson(const QVPacket& record) { return getQVPacketOBjectBase(&record)->toJson(record); }

// ---------------------------------------------------------------------------------------------
// Wire form of complete records built in memory; the bytes read back into a fresh record, which
// writes them again with nothing left over.

std::vector<EncodeCase> encodeCases() {
    return {
        // Hosts and monitors.
        enc<QVProtoVideoWallNetworkInfo>(
            "address abc port 1 (7 bytes)",
            [](QVProtoVideoWallNetworkInfo& n) {
                n.addr = "abc";
                n.port = 1;
            },
            "0A 03 61 62 63 10 01"),
        enc<QVProtoVideoWallBasicInfo>(
            "basic info with status -1 in ten bytes",
            [](QVProtoVideoWallBasicInfo& b) {
                b.id = "h";
                b.status = static_cast<QVProtoVideoWallStatus>(-1);
            },
            basicInfoH(kMinusOne)),
        enc<QVProtoVideoWallMonitor>(
            "monitor index 2^32-1 in five bytes",
            [](QVProtoVideoWallMonitor& m) {
                m = monitor("m", "n");
                m.index = 4294967295u;
            },
            joinHex({"0A 01 6D 10", kMaxUint32, "1A 01 6E 22 08", kRect})),
        enc("host with an empty address still written", host("h"),
            joinHex({nestedHex("0A", host("h").basicInfo), "12 04", kNetworkEmpty})),
        enc<QVProtoVideoWallHost>(
            "host with one monitor",
            [](QVProtoVideoWallHost& h) {
                h = host("h");
                h.networkInfo.port = 80;
                h.monitorInfos.push_back(monitor("m", "n"));
            },
            joinHex({nestedHex("0A", host("h").basicInfo), "12 04 0A 00 10 50 1A 12 0A 01 6D 10 00 1A 01 6E 22 08",
                     kRect})),
        enc<QVProtoVideoWallHosts>("no hosts: no bytes", ""),
        enc<QVProtoVirtualScreenMonitor>(
            "monitor placed in a screen",
            [](QVProtoVirtualScreenMonitor& v) {
                v.monitorInfo = monitor("m", "n");
                v.rect.right = 1920;
            },
            joinHex({"0A 12 0A 01 6D 10 00 1A 01 6E 22 08", kRect, "12 09 08 00 10 00 18 80 0F 20 00"})),
        enc("configured screen without monitors", configScreen("a", "b"), kScreenAB),
        enc<QVProtoVideoWallClientInfo>(
            "client info: sortIndex under tag 50 after the screens",
            [](QVProtoVideoWallClientInfo& c) {
                c.host = host("h");
                c.configScreens.push_back(configScreen("a", "b"));
                c.sortIndex = 300;
            },
            joinHex({nestedHex("0A", host("h")), "12 06", kScreenAB, "50 AC 02"})),
        enc<QVProtoVideoWallRenderConfig>(
            "render settings: stream level -1 (13 bytes)",
            [](QVProtoVideoWallRenderConfig& r) { r.streamLevel = -1; }, joinHex({"08", kMinusOne, "10 00"})),
        enc<QVProtoVideoWallClientInfos>("client list: only its render settings", "12 04 08 00 10 00"),

        // Virtual screens and configurations.
        enc("virtual screen: tags 0A, 12, 1A, 22, 50", virtualScreen("a", "b"),
            joinHex({"0A 06", kScreenAB, "12 08", kRect, "1A 00 22 04", kNetworkEmpty, "50 00"})),
        enc<QVProtoVideoWallVirtualScreens>("screen list: only its martrixId", "12 00"),
        enc<QVProtoVideoWallRectInfo>(
            "rect info with scale 1.5 (15 bytes)", [](QVProtoVideoWallRectInfo& r) { r.scale = 1.5f; },
            joinHex({"0A 08", kRect, "15 00 00 C0 3F"})),
        enc<QVProtoVideoWallConfig>(
            "configuration named a (41 bytes)", [](QVProtoVideoWallConfig& c) { c.name = "a"; },
            joinHex({"0A 00 12 01 61 1A 0F", kRectInfo, "22 02 12 00 2A 06 12 04 08 00 10 00 35 00 00 00 00 50 00"})),
        enc<QVProtoVideoWallConfigs>("no configurations: no bytes", ""),
        enc<QVProtoVideoWallStartStopInfo>(
            "start/stop holds a screen list",
            [](QVProtoVideoWallStartStopInfo& s) {
                s.videowallId = "w";
                s.virtualScreens.martrixId = "m";
            },
            "0A 01 77 12 03 12 01 6D"),
        enc<QVProtoVirtualScreenStatusInfo>(
            "screen state: status -1 in ten bytes",
            [](QVProtoVirtualScreenStatusInfo& s) {
                s = screenStatus("s");
                s.status = static_cast<QVProtoVirtualScreenStatus>(-1);
            },
            joinHex({"0A 01 73 12 00 18", kMinusOne, "22 00"})),
        enc<QVProtoVirtualScreenInfo>(
            "screen with its state",
            [](QVProtoVirtualScreenInfo& v) {
                v.info = virtualScreen("a", "b");
                v.status = screenStatus("s");
            },
            joinHex({nestedHex("0A", virtualScreen("a", "b")), "12 09 0A 01 73 12 00 18 00 22 00"})),

        // Matrix layouts and video walls.
        enc<QVProtoVideoWallMartrixLayoutTourDetail>("default tour detail (10 bytes)", "0A 00 12 00 18 00 20 00 28 00"),
        enc<QVProtoVideoWallMartrixLayoutTourDetail>(
            "tour detail with type -1", [](QVProtoVideoWallMartrixLayoutTourDetail& t) { t.type = -1; },
            joinHex({"0A 00 12 00 18", kMinusOne, "20 00 28 00"})),
        enc<QVProtoVideoWallMartrixLayoutViewDetail>("default view detail: number 2 unused", "0A 00 18 00 20 00"),
        enc<QVProtoVideoWallMartrixLayout>(
            "matrix layout on screen 1 (37 bytes)", [](QVProtoVideoWallMartrixLayout& l) { l.screenId = "1"; },
            "0A 01 31 12 20 0A 0A 0A 00 12 00 18 00 20 00 28 00 12 06 0A 00 18 00 20 00 1A 0A 08 00 10 00 18 00 "
            "20 00 28 00"),
        enc<QVProtoVideoWallMartrixLayout>(
            "matrix layout with one cell",
            [](QVProtoVideoWallMartrixLayout& l) {
                l.screenId = "1";
                l.nodes.resize(1);
            },
            joinHex({"0A 01 31 12 20 0A 0A 0A 00 12 00 18 00 20 00 28 00 12 06 0A 00 18 00 20 00 1A 0A 08 00 10 00 "
                     "18 00 20 00 28 00",
                     nestedHex("1A", QVProtoLayoutNode())})),
        enc<QVProtoVideoWallMartrixInfo>(
            "default matrix: defualt flag under tag 20", "0A 00 12 00 1A 00 20 00"),
        enc<QVProtoVideoWallMartrixInfos>("no matrices: no bytes", ""),
        enc<QVProtoVideoWallInfo>(
            "video wall: sortIndex 50 and render settings 5A after the gap",
            [](QVProtoVideoWallInfo& w) {
                w.notifyType = -1;
                w.sortIndex = 2;
            },
            joinHex({"0A 00 12 00 1A 08", kRect, "22 02 12 00 2A 00 30", kMinusOne, "50 02 5A 04", kRender})),
        enc<QVProtoVideoWallInfos>("no video walls: no bytes", ""),
        enc<QVProtoVideoWallDetail>(
            "video-wall detail: status is field 4 here",
            [](QVProtoVideoWallDetail& d) { d.status = 3; },
            joinHex({nestedHex("0A", QVProtoVideoWallInfo()), "12 00 18 00 20 03"})),
        enc<QVProtoVideoWallDetailInfo>(
            "short form: sortIndex 4, status 5",
            [](QVProtoVideoWallDetailInfo& d) {
                d.sortIndex = 2;
                d.status = 3;
            },
            joinHex({"0A 00 12 00 1A 08", kRect, "20 02 28 03"})),
        enc<QVProtoVideoWallDetails>("no details: no bytes", ""),
        enc<QVProtoVideoWallWindowInfos>("window grid", nestedHex("0A", QVProtoLayoutInfo())),

        // Commands and notices.
        enc<QVProtoScreenControl>("screen control off", "0A 00 10 00"),
        enc<QVProtoScreenControl>(
            "screen control on", [](QVProtoScreenControl& s) { s.startControl = true; }, "0A 00 10 01"),
        enc<QVProtoVideoCommand>(
            "command 3 with empty texts and body",
            [](QVProtoVideoCommand& c) { c.cmd = static_cast<QVProtoPlayerCmd>(3); }, "08 03 12 00 1A 00 22 00"),
        enc<QVProtoVideoCommand>(
            "command body carried unread",
            [](QVProtoVideoCommand& c) {
                c.cmd = static_cast<QVProtoPlayerCmd>(-1);
                c.body = SharedBuffer(std::string("\x00\xFF", 2));
                c.screenId = "s";
            },
            joinHex({"08", kMinusOne, "12 00 1A 02 00 FF 22 01 73"})),
        enc<QVProtoVideoWallCreateVirtualScreen>(
            "create screens: recover flag under field 3",
            [](QVProtoVideoWallCreateVirtualScreen& c) {
                c.isRecover = true;
                c.martrixId = "m";
            },
            joinHex({nestedHex("0A", QVProtosNewSystemInfo()), "12 02 12 00 18 01 22 01 6D 2A 04", kRender})),
        enc<QVProtoVideoWallCreateInfo>(
            "create one screen: number 3 unused",
            [](QVProtoVideoWallCreateInfo& c) { c.virtualScreen = virtualScreen("a", "b"); },
            joinHex({nestedHex("0A", QVProtosNewSystemInfo()), nestedHex("12", virtualScreen("a", "b")), "22 00 2A 04",
                     kRender})),
        enc<QVProtoVideoWallLivePlayInfos>(
            "live sources", [](QVProtoVideoWallLivePlayInfos& l) { l.sourceinfos.resize(2); },
            joinHex({nestedHex("0A", QVProtoLayoutNodeSource()), nestedHex("0A", QVProtoLayoutNodeSource())})),
        enc<QVProtoClientProjectionInfo>(
            "desktop projection",
            [](QVProtoClientProjectionInfo& p) {
                p.screeninfo = virtualScreen("a", "b");
                p.desktopname = "d";
            },
            joinHex({nestedHex("0A", virtualScreen("a", "b")), "12 01 64"})),
        enc<QVProtoVideoWallVersionNotify>(
            "version notice",
            [](QVProtoVideoWallVersionNotify& v) {
                v.id = "i";
                v.isCompatibleSystem = true;
                v.version = "1";
            },
            "0A 01 69 10 01 1A 01 31"),
        enc<QVProtoVideoWallConnectInfos>(
            "connection list does not check its elements",
            [](QVProtoVideoWallConnectInfos& l) { l.infos.resize(1); }, "0A 04 0A 00 10 00"),
    };
}

TEST(QVProtoVideoWallWire, EncodesEveryFieldAndReadsBack) {
    expectCases(encodeCases());
}

// ---------------------------------------------------------------------------------------------
// Required checks reach through required nested records only; numbers, rectangles and records
// without required fields are never named.

TEST(QVProtoVideoWallRequired, MissingFieldTexts) {
    const RequiredCase cases[] = {
        {"network info", fresh<QVProtoVideoWallNetworkInfo>(), "addr"},
        {"basic info", fresh<QVProtoVideoWallBasicInfo>(), "id"},
        {"monitor", fresh<QVProtoVideoWallMonitor>(), "id,name"},
        {"monitor with its name only",
         built<QVProtoVideoWallMonitor>([](QVProtoVideoWallMonitor& m) { m = monitor("", "n"); }), "id"},
        {"host", fresh<QVProtoVideoWallHost>(), "basicInfo->id"},
        {"monitor in a screen", fresh<QVProtoVirtualScreenMonitor>(), "monitorInfo->id,name"},
        {"configured screen", fresh<QVProtoVideoWallConfigScreen>(), "id,describe"},
        {"client info", fresh<QVProtoVideoWallClientInfo>(), "host->basicInfo->id"},
        {"virtual screen", fresh<QVProtoVideoWallVirtualScreen>(), "screenInfo->id,describe"},
        {"virtual screen described only",
         built<QVProtoVideoWallVirtualScreen>([](QVProtoVideoWallVirtualScreen& v) { v = virtualScreen("", "b"); }),
         "screenInfo->id"},
        {"configuration", fresh<QVProtoVideoWallConfig>(), "name"},
        {"configuration with an id but no name",
         built<QVProtoVideoWallConfig>([](QVProtoVideoWallConfig& c) { c.id = "i"; }), "name"},
        {"screen state", fresh<QVProtoVirtualScreenStatusInfo>(), "screenId"},
        {"screen with its state", fresh<QVProtoVirtualScreenInfo>(), "info->screenInfo->id,describe,status->screenId"},
        {"complete screen, state without screen id",
         built<QVProtoVirtualScreenInfo>([](QVProtoVirtualScreenInfo& v) { v.info = virtualScreen("a", "b"); }),
         "status->screenId"},
        {"matrix layout", fresh<QVProtoVideoWallMartrixLayout>(), "screenId"},
        {"version notice", fresh<QVProtoVideoWallVersionNotify>(), "id,version"},
        {"connection", fresh<QVProtoVideoWallConnectInfo>(), "ip"},
        {"create one screen", fresh<QVProtoVideoWallCreateInfo>(), "virtualScreen->screenInfo->id,describe"},

        // Complete records.
        {"rect info", fresh<QVProtoVideoWallRectInfo>(), ""},
        {"render settings", fresh<QVProtoVideoWallRenderConfig>(), ""},
        {"host with an empty address: networkInfo is not looked into",
         built<QVProtoVideoWallHost>([](QVProtoVideoWallHost& h) { h = host("h"); }), ""},
        {"host with an incomplete monitor",
         built<QVProtoVideoWallHost>([](QVProtoVideoWallHost& h) {
             h = host("h");
             h.monitorInfos.resize(1);
         }),
         ""},
        {"hosts with an incomplete host",
         built<QVProtoVideoWallHosts>([](QVProtoVideoWallHosts& l) { l.infos.resize(1); }), ""},
        {"client list with an incomplete client",
         built<QVProtoVideoWallClientInfos>([](QVProtoVideoWallClientInfos& l) { l.infos.resize(1); }), ""},
        {"virtual screen with an empty address",
         built<QVProtoVideoWallVirtualScreen>([](QVProtoVideoWallVirtualScreen& v) { v = virtualScreen("a", "b"); }),
         ""},
        {"configuration with incomplete screens",
         built<QVProtoVideoWallConfig>([](QVProtoVideoWallConfig& c) {
             c.name = "a";
             c.virtualScreens.infos.resize(1);
             c.clientInfos.infos.resize(1);
         }),
         ""},
        {"screen states with an incomplete state",
         built<QVProtoVirtualScreenStatusInfos>([](QVProtoVirtualScreenStatusInfos& l) { l.infos.resize(1); }), ""},
        {"matrix layout on screen 1",
         built<QVProtoVideoWallMartrixLayout>([](QVProtoVideoWallMartrixLayout& l) { l.screenId = "1"; }), ""},
        {"matrix with an incomplete layout",
         built<QVProtoVideoWallMartrixInfo>([](QVProtoVideoWallMartrixInfo& m) { m.layouts.resize(1); }), ""},
        {"video-wall detail", fresh<QVProtoVideoWallDetail>(), ""},
        {"view detail: numbers only", fresh<QVProtoVideoWallMartrixLayoutViewDetail>(), ""},
        {"command", fresh<QVProtoVideoCommand>(), ""},
        {"create screens: nested records without required fields", fresh<QVProtoVideoWallCreateVirtualScreen>(), ""},
        {"connections without ip",
         built<QVProtoVideoWallConnectInfos>([](QVProtoVideoWallConnectInfos& l) { l.infos.resize(2); }), ""},
        {"projection of an incomplete screen", fresh<QVProtoClientProjectionInfo>(), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.make();
        LogCapture cap;
        expectRefusedOnlyWhenMissing(*p, c.missing);
        EXPECT_EQ(getQVPacketOBjectBase(p.get())->isInitialized(*p), c.missing.empty());
        if (c.missing.empty()) continue;
        EXPECT_EQ(QVPacket::serializeAsBytes(*p).size(), 0u);
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Serialize", p->typeName(), c.missing)));
    }
}

// ---------------------------------------------------------------------------------------------
// Input as peers may send it.

std::vector<InputCase> inputCases() {
    const std::string hostBytes = nestedHex("0A", host("h"));
    return {
        {"network info reversed", fresh<QVProtoVideoWallNetworkInfo>(), "10 01 0A 03 61 62 63", true,
         "0A 03 61 62 63 10 01", {}},
        {"network info without port", fresh<QVProtoVideoWallNetworkInfo>(), "0A 03 61 62 63", false, "", {}},
        {"client info: sortIndex under number 3 is kept", fresh<QVProtoVideoWallClientInfo>(),
         joinHex({hostBytes, "18 07"}), true, joinHex({"18 07", hostBytes, "50 00"}), {{1, 3}}},
        {"client info: sortIndex under number 10", fresh<QVProtoVideoWallClientInfo>(),
         joinHex({"50 07", hostBytes}), true, joinHex({hostBytes, "50 07"}), {}},
        {"configuration: scale as a varint is kept", fresh<QVProtoVideoWallConfig>(),
         joinHex({"12 01 61 1A 0A 0A 08", kRect, "30 01"}), true,
         joinHex({"30 01 0A 00 12 01 61 1A 0F", kRectInfo,
                  "22 02 12 00 2A 06 12 04 08 00 10 00 35 00 00 00 00 50 00"}),
         {{1, 6}}},
        {"configuration without rect info", fresh<QVProtoVideoWallConfig>(), "12 01 61", false, "", {}},
        {"rect info without its rectangle", fresh<QVProtoVideoWallRectInfo>(), "15 00 00 C0 3F", false, "", {}},
        {"rect info: rectangle lacks bottom", fresh<QVProtoVideoWallRectInfo>(), "0A 06 08 00 10 00 18 00", false, "",
         {}},
        {"matrix view detail without totalCol", fresh<QVProtoVideoWallMartrixLayoutViewDetail>(), "0A 00 18 05",
         false, "", {}},
        {"matrix view detail: number 2 is kept", fresh<QVProtoVideoWallMartrixLayoutViewDetail>(),
         "10 09 18 00 20 00", true, "10 09 0A 00 18 00 20 00", {{1, 2}}},
        {"video wall: varints under 7, 8 and 9 kept", fresh<QVProtoVideoWallInfo>(), "38 01 40 02 48 03", true,
         joinHex({"38 01 40 02 48 03 0A 00 12 00 1A 08", kRect, "22 02 12 00 2A 00 30 00 50 00 5A 04", kRender}),
         {{1, 7}, {1, 8}, {1, 9}}},
        {"command without its code", fresh<QVProtoVideoCommand>(), "12 00 1A 00 22 00", false, "", {}},
        {"command reversed", fresh<QVProtoVideoCommand>(), "22 00 1A 00 12 00 08 03", true,
         "08 03 12 00 1A 00 22 00", {}},
        {"connection without status", fresh<QVProtoVideoWallConnectInfo>(), "0A 01 31", false, "", {}},
        {"connection with status", fresh<QVProtoVideoWallConnectInfo>(), "10 02 0A 01 31", true, "0A 01 31 10 02",
         {}},
        {"version notice without its flag", fresh<QVProtoVideoWallVersionNotify>(), "0A 01 69 1A 01 31", false, "", {}},
        {"create one screen: field 3 is kept", fresh<QVProtoVideoWallCreateInfo>(),
         joinHex({"0A 00 12 08 0A 06", kScreenAB, "18 01"}), true,
         joinHex({"18 01", nestedHex("0A", QVProtosNewSystemInfo()), nestedHex("12", virtualScreen("a", "b")),
                  "22 00 2A 04", kRender}),
         {{1, 3}}},
        {"create one screen without its screen", fresh<QVProtoVideoWallCreateInfo>(), "0A 00", false, "", {}},
        {"create screens: field 3 is isRecover", fresh<QVProtoVideoWallCreateVirtualScreen>(), "0A 00 12 00 18 01",
         true, joinHex({nestedHex("0A", QVProtosNewSystemInfo()), "12 02 12 00 18 01 22 00 2A 04", kRender}), {}},
        {"create screens without the list", fresh<QVProtoVideoWallCreateVirtualScreen>(), "0A 00 18 01", false, "",
         {}},
        {"screen state without status", fresh<QVProtoVirtualScreenStatusInfo>(), "0A 01 73 22 00", false, "", {}},
        {"video-wall detail needs its wall on the wire", fresh<QVProtoVideoWallDetail>(), "18 01 20 02", false, "",
         {}},
    };
}

TEST(QVProtoVideoWallWire, ReadsPeersInput) {
    expectCases(inputCases());
}

// A record whose required numbers did not all arrive is refused by the parse, although the part
// read counts as complete in memory.
TEST(QVProtoVideoWallWire, PartlyReadViewDetailIsCompleteInMemory) {
    QVProtoVideoWallMartrixLayoutViewDetail detail;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 00 18 05"), detail, false));
    EXPECT_EQ(detail.totalRow, 5u);
    EXPECT_TRUE(getQVPacketOBjectBase(&detail)->isInitialized(detail));
    EXPECT_EQ(missingFieldsOf(detail), "");
}

// An optional address with an empty addr is written whole and read whole on the other side.
TEST(QVProtoVideoWallWire, OptionalNestedRecordsAreNotChecked) {
    QVProtoVideoWallVirtualScreen screen = virtualScreen("a", "b");
    screen.networkInfo.port = 5;
    screen.hostId = "h";
    QVProtoVideoWallVirtualScreen back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(screen), back, false));
    EXPECT_EQ(back.networkInfo.port, 5u);
    EXPECT_EQ(back.networkInfo.addr, "");
    EXPECT_EQ(back.hostId, "h");

    QVProtoVideoWallHost withAddressless = host("h");
    withAddressless.networkInfo.port = 8;
    QVProtoVideoWallHost hostBack;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(withAddressless), hostBack, false));
    EXPECT_EQ(hostBack.networkInfo.port, 8u);
}

// ---------------------------------------------------------------------------------------------
// JSON: keys in field order, spelled as declared.

TEST(QVProtoVideoWallJson, KeysInFieldOrder) {
    const KeysCase cases[] = {
        {"network info", handlerJson(QVProtoVideoWallNetworkInfo()), {"addr", "port"}},
        {"basic info", handlerJson(QVProtoVideoWallBasicInfo()), {"id", "status", "machineInfo"}},
        {"client info", handlerJson(QVProtoVideoWallClientInfo()), {"host", "configScreens", "sortIndex"}},
        {"virtual screen", handlerJson(QVProtoVideoWallVirtualScreen()),
         {"screenInfo", "rect", "hostId", "networkInfo", "sortIndex"}},
        {"screen list", handlerJson(QVProtoVideoWallVirtualScreens()), {"infos", "martrixId"}},
        {"configuration", handlerJson(QVProtoVideoWallConfig()),
         {"id", "name", "rectInfo", "virtualScreens", "clientInfos", "scale", "sortIndex"}},
        {"start/stop: lower-case w", handlerJson(QVProtoVideoWallStartStopInfo()), {"videowallId", "virtualScreens"}},
        {"screen state: upper-case W", handlerJson(QVProtoVirtualScreenStatusInfo()),
         {"screenId", "videoWallId", "status", "hostId"}},
        {"matrix layout detail", handlerJson(QVProtoVideoWallMartrixLayoutDetail()),
         {"tourDetail", "viewDetail", "contailerinfo"}},
        {"matrix view detail", handlerJson(QVProtoVideoWallMartrixLayoutViewDetail()), {"viewId", "totalRow", "totalCol"}},
        {"matrix", handlerJson(QVProtoVideoWallMartrixInfo()), {"id", "name", "videoWallId", "defualt", "layouts"}},
        {"video wall", handlerJson(QVProtoVideoWallInfo()),
         {"id", "name", "rect", "virtualScreens", "martrixInfos", "notifyType", "sortIndex", "renderConfig"}},
        {"video-wall detail", handlerJson(QVProtoVideoWallDetail()), {"info", "screenStatus", "notifyType", "status"}},
        {"command", handlerJson(QVProtoVideoCommand()), {"cmd", "windowPaneId", "body", "screenId"}},
        {"create screens", handlerJson(QVProtoVideoWallCreateVirtualScreen()),
         {"systemInfo", "virtualScreens", "isRecover", "martrixId", "renderConfig"}},
        {"create one screen", handlerJson(QVProtoVideoWallCreateInfo()),
         {"systemInfo", "virtualScreen", "martrixId", "renderConfig"}},
        {"live sources", handlerJson(QVProtoVideoWallLivePlayInfos()), {"sourceinfos"}},
        {"projection", handlerJson(QVProtoClientProjectionInfo()), {"screeninfo", "desktopname"}},
        {"version notice", handlerJson(QVProtoVideoWallVersionNotify()), {"id", "isCompatibleSystem", "version"}},
        {"connection list", handlerJson(QVProtoVideoWallConnectInfos()), {"infos"}},
    };
    expectCases(cases);
}

TEST(QVProtoVideoWallJson, ValueForms) {
    QVProtoVideoWallNetworkInfo network;
    network.addr = "abc";
    network.port = 1;
    const JsonValue n = jsonOf(network);
    EXPECT_EQ(n["addr"]->toString(), "abc");
    EXPECT_EQ(n["port"]->toUint32(), 1u);

    QVProtoVideoWallRenderConfig render;
    render.streamLevel = -1;
    EXPECT_EQ(jsonOf(render)["streamLevel"]->toInt(), -1);

    QVProtoVideoWallMonitor m = monitor("m", "n");
    m.index = 4294967295u;
    const JsonValue mj = jsonOf(m);
    EXPECT_EQ(typeOf(mj["index"]), 2);
    EXPECT_EQ(mj["index"]->toUint64(), 4294967295ull);
    EXPECT_EQ(typeOf(mj["rect"]), 6);

    QVProtoVideoCommand command;
    command.body = SharedBuffer(std::string("abc"));
    EXPECT_EQ(jsonOf(command)["body"]->toString(), "YWJj");

    QVProtoVideoWallMartrixInfo matrix;
    matrix.defualt = true;
    EXPECT_EQ(typeOf(jsonOf(matrix)["defualt"]), 7);

    const JsonValue lists[] = {jsonOf(QVProtoVideoWallHosts()), jsonOf(QVProtoVideoWallInfos()),
                               jsonOf(QVProtoVideoWallMartrixInfos()), jsonOf(QVProtoVideoWallDetails()),
                               jsonOf(QVProtoVideoWallConnectInfos()), jsonOf(QVProtoVideoWallConfigs())};
    for (const JsonValue& l : lists) {
        ASSERT_EQ(typeOf(l["infos"]), 5);
        EXPECT_EQ(l["infos"].size(), 0u);
    }
}

// ---------------------------------------------------------------------------------------------
// JSON reading: each record takes only its own spelling; lists that are not arrays stay.

std::vector<JsonInputCase> jsonInputCases() {
    return {
        {"start/stop ignores videoWallId",
         built<QVProtoVideoWallStartStopInfo>([](QVProtoVideoWallStartStopInfo& s) { s.videowallId = "old"; }),
         jsonObject({{"videoWallId", text("w")}}),
         checkRecord<QVProtoVideoWallStartStopInfo>([](const auto& s) { EXPECT_EQ(s.videowallId, ""); })},
        {"screen state ignores videowallId", fresh<QVProtoVirtualScreenStatusInfo>(),
         jsonObject({{"screenId", text("s")}, {"videowallId", text("w")}}),
         checkRecord<QVProtoVirtualScreenStatusInfo>([](const auto& s) { EXPECT_EQ(s.videoWallId, ""); })},
        {"screen state reads videoWallId", fresh<QVProtoVirtualScreenStatusInfo>(),
         jsonObject({{"screenId", text("s")}, {"videoWallId", text("w")}, {"status", Value(int32_t(-2))}}),
         checkRecord<QVProtoVirtualScreenStatusInfo>([](const auto& s) {
             EXPECT_EQ(s.videoWallId, "w");
             EXPECT_EQ(static_cast<int32_t>(s.status), -2);
         })},
        {"matrix: key default is not defualt",
         built<QVProtoVideoWallMartrixInfo>([](QVProtoVideoWallMartrixInfo& m) { m.defualt = true; }),
         jsonObject({{"default", Value(true)}}),
         checkRecord<QVProtoVideoWallMartrixInfo>([](const auto& m) { EXPECT_FALSE(m.defualt); })},
        {"matrix: layouts not an array",
         built<QVProtoVideoWallMartrixInfo>([](QVProtoVideoWallMartrixInfo& m) { m.layouts.resize(1); }),
         jsonObject({{"layouts", jsonObject({{"screenId", text("1")}})}, {"name", text("n")}}),
         checkRecord<QVProtoVideoWallMartrixInfo>([](const auto& m) {
             ASSERT_EQ(m.layouts.size(), 1u);
             EXPECT_EQ(m.layouts[0].screenId, "");
             EXPECT_EQ(m.name, "n");
         })},
        {"matrix: layouts appended",
         built<QVProtoVideoWallMartrixInfo>([](QVProtoVideoWallMartrixInfo& m) { m.layouts.resize(1); }),
         jsonObject({{"layouts", jsonArray({jsonObject({{"screenId", text("2")}})})}}),
         checkRecord<QVProtoVideoWallMartrixInfo>([](const auto& m) {
             ASSERT_EQ(m.layouts.size(), 2u);
             EXPECT_EQ(m.layouts[1].screenId, "2");
         })},
        {"screen list: infos not an array, martrixId still read",
         built<QVProtoVideoWallVirtualScreens>([](QVProtoVideoWallVirtualScreens& l) { l.infos.resize(1); }),
         jsonObject({{"infos", Value(int32_t(1))}, {"martrixId", text("m")}}),
         checkRecord<QVProtoVideoWallVirtualScreens>([](const auto& l) {
             EXPECT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.martrixId, "m");
         })},
        {"host: monitors not an array", fresh<QVProtoVideoWallHost>(),
         jsonObject({{"basicInfo", jsonObject({{"id", text("h")}})}, {"monitorInfos", text("x")}}),
         checkRecord<QVProtoVideoWallHost>([](const auto& h) {
             EXPECT_EQ(h.basicInfo.id, "h");
             EXPECT_TRUE(h.monitorInfos.empty());
         })},
        {"live sources not an array", fresh<QVProtoVideoWallLivePlayInfos>(),
         jsonObject({{"sourceinfos", jsonObject()}}),
         checkRecord<QVProtoVideoWallLivePlayInfos>([](const auto& l) { EXPECT_TRUE(l.sourceinfos.empty()); })},
        {"create one screen: the single screen", fresh<QVProtoVideoWallCreateInfo>(),
         jsonObject({{"virtualScreen", jsonObject({{"screenInfo", jsonObject({{"id", text("a")},
                                                                               {"describe", text("b")}})}})}}),
         checkRecord<QVProtoVideoWallCreateInfo>([](const auto& c) { EXPECT_EQ(c.virtualScreen.screenInfo.id, "a"); })},
        {"command body from Base64", fresh<QVProtoVideoCommand>(), jsonObject({{"body", text("AP8=")}}),
         checkRecord<QVProtoVideoCommand>([](const auto& c) { EXPECT_EQ(toHex(c.body.toStdString()), "00 FF"); })},
    };
}

TEST(QVProtoVideoWallJson, ReadsOnlyItsOwnKeys) {
    expectCases(jsonInputCases());
}

// A read from {} succeeds down to the nested host; the required check after it is what refuses.
TEST(QVProtoVideoWallJson, EmptyObjectReadsAndFailsTheCheckAfterwards) {
    QVProtoVideoWallClientInfo client;
    client.host.basicInfo.id = "old";
    client.configScreens.resize(1);
    client.sortIndex = 4;
    EXPECT_TRUE(getQVPacketOBjectBase(&client)->fromJson(client, jsonObject()));
    EXPECT_EQ(client.host.basicInfo.id, "");
    EXPECT_EQ(client.sortIndex, 0u);
    EXPECT_EQ(client.configScreens.size(), 1u);

    LogCapture cap;
    QVProtoVideoWallClientInfo fresh;
    EXPECT_FALSE(QVPacket::parseFromJson(jsonObject(), &fresh, true));
    EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", "QVProtoVideoWallClientInfo", "host->basicInfo->id")));
}

// JSON written by a record reads back into the same record.
TEST(QVProtoVideoWallJson, RoundTripsThroughJson) {
    expectCases(std::vector<JsonRoundTripCase>{
        jsonRoundTrip<QVProtoVideoWallClientInfos>("client list", [](QVProtoVideoWallClientInfos& l) {
            l.infos.resize(1);
            l.infos[0].host = host("h");
            l.infos[0].host.basicInfo.status = static_cast<QVProtoVideoWallStatus>(-1);
            l.infos[0].host.monitorInfos.push_back(monitor("m", "n"));
            l.infos[0].host.monitorInfos[0].index = 4294967295u;
            l.infos[0].configScreens.push_back(configScreen("a", "b"));
            l.infos[0].sortIndex = 9;
            l.renderConfig.renderType = 2;
        }),
        jsonRoundTrip<QVProtoVideoWallConfig>("configuration", [](QVProtoVideoWallConfig& c) {
            c.name = "a";
            c.rectInfo.scale = 1.5f;
            c.rectInfo.rect.left = -10;
            c.virtualScreens.infos.push_back(virtualScreen("s", "d"));
            c.scale = 0.75f;
            c.sortIndex = 1;
        }),
        jsonRoundTrip<QVProtoVideoWallMartrixInfos>("matrices", [](QVProtoVideoWallMartrixInfos& l) {
            l.infos.resize(1);
            l.infos[0].defualt = true;
            l.infos[0].layouts.resize(1);
            l.infos[0].layouts[0].screenId = "1";
            l.infos[0].layouts[0].detail.tourDetail.type = -1;
            l.infos[0].layouts[0].detail.contailerinfo.displayInfoShow = static_cast<QVProtoStreamDisplayShow>(2);
            l.infos[0].layouts[0].nodes.resize(2);
        }),
        jsonRoundTrip<QVProtoVideoWallDetails>("video-wall details", [](QVProtoVideoWallDetails& l) {
            l.infos.resize(1);
            l.infos[0].info.sortIndex = 4294967295u;
            l.infos[0].screenStatus.infos.push_back(screenStatus("s"));
            l.infos[0].status = -3;
        }),
        jsonRoundTrip<QVProtoVideoCommand>("command", [](QVProtoVideoCommand& c) {
            c.cmd = static_cast<QVProtoPlayerCmd>(12);
            c.body = SharedBuffer(std::string("\x00\x01\xFE", 3));
        }),
        jsonRoundTrip<QVProtoVideoWallConnectInfos>("connections", [](QVProtoVideoWallConnectInfos& l) {
            l.infos.resize(1);
            l.infos[0].ip = "10.0.0.1";
            l.infos[0].status = static_cast<QVProtoVirtualScreenStatus>(-1);
        }),
    });
}

}  // namespace
