// Resource records: layout node sources, layout nodes, views and tours, web pages, client
// statistics and event audio files; wire bytes, required fields, failed elements and JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoresource.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// A source with camera 0/0, publish with three empty texts and stringId with an empty text.
std::string sourceHex(const std::string& typeField) {
    return joinHex({typeField, "12 06 0A 04 08 00 10 00 1A 06 0A 00 12 00 1A 00 2A 02 0A 00"});
}
const std::string kSourceDefault = sourceHex("08 00");  // 22 bytes

// A layout node after its source: rect, stream display, fisheye, audio, angle, streamType (field 7)
// and the last two records at their defaults (72 bytes when all three are).
const std::string kRectDefault = "12 08 08 00 10 00 18 00 20 00";
std::string nodeAfterSource(const std::string& rectField, const std::string& angleField,
                            const std::string& streamTypeField) {
    return joinHex({rectField, "1A 10 08 00 10 00 1A 0A 0D 00 00 00 00 15 00 00 00 00", "22 08 08 00 10 00 18 00 22 00",
                    "2A 02 08 00", angleField, streamTypeField, "42 06 08 00 10 00 18 00",
                    "4A 0B 08 00 15 00 00 00 00 18 00 20 00"});
}
const std::string kNodeDefault =  // 94 bytes
    joinHex({"0A 16", kSourceDefault, nodeAfterSource(kRectDefault, "35 00 00 00 00", "38 00")});

const std::string kTourNodeDefault = joinHex({"0A 16", kSourceDefault, "1A 0A 0A 08 08 00 10 00 18 00 22 00"});
const std::string kWebPageDefault = "0A 00 12 00 1A 00 20 00 28 00";  // 10 bytes

std::vector<EncodeCase> encodeCases() {
    return {
        // Layout node sources: field 4 is unused, every member is written.
        enc<QVProtoLayoutNodeSource>("default source, 22 bytes", kSourceDefault),
        enc<QVProtoLayoutNodeSource>(
            "source with a published stream and a text id",
            [](QVProtoLayoutNodeSource& m) {
                m.type = static_cast<QVProtoLayoutNodeSourceType>(2);
                m.publish.publishId = "p";
                m.publish.publishServerId = "s";
                m.stringId.id = "i";
            },
            "08 02 12 06 0A 04 08 00 10 00 1A 08 0A 01 70 12 01 73 1A 00 2A 03 0A 01 69"),
        enc<QVProtoLayoutNodeSource_Camera>("camera source", "0A 04 08 00 10 00"),
        enc<QVProtoLayoutNodeSource_Publish>(
            "published stream",
            [](QVProtoLayoutNodeSource_Publish& m) {
                m.publishId = "p";
                m.publishServerId = "s";
            },
            "0A 01 70 12 01 73 1A 00"),
        enc<QVProtoLayoutNodeSource_IntId>(
            "numeric id", [](QVProtoLayoutNodeSource_IntId& m) { m.id = 4294967295u; }, "08 FF FF FF FF 0F"),
        enc<QVProtoLayoutNodeSource_StringId>("text id", [](QVProtoLayoutNodeSource_StringId& m) { m.id = "s"; },
                                              "0A 01 73"),

        // Layout nodes and layouts.
        enc<QVProtoLayoutNode>("default node, 94 bytes", kNodeDefault),
        enc<QVProtoLayoutNode>(
            "node streamType -1 and angle 90",
            [](QVProtoLayoutNode& m) {
                m.streamType = -1;
                m.angle = 90.0f;
            },
            joinHex({"0A 16", kSourceDefault, nodeAfterSource(kRectDefault, "35 00 00 B4 42", "38 " + kMinusOne)})),
        enc<QVProtoLayoutInfo>("default layout", "08 00 10 00"),
        enc<QVProtoLayoutInfo>(
            "layout with one default node", [](QVProtoLayoutInfo& m) { m.nodes.emplace_back(); },
            joinHex({"08 00 10 00 1A 5E", kNodeDefault})),
        enc<QVProtoLayoutInfo>(
            "rows and columns are unsigned",
            [](QVProtoLayoutInfo& m) {
                m.totalRow = 2147483648u;
                m.totalCol = 4;
            },
            "08 80 80 80 80 08 10 04"),
        enc<QVProtoLayoutRect>(
            "negative grid rectangle",
            [](QVProtoLayoutRect& m) {
                m.spanRow = -1;
                m.startCol = 3;
            },
            joinHex({"08", kMinusOne, "10 00 18 00 20 03"})),
        enc<QVProtoViewDigitalZoom>(
            "digital zoom",
            [](QVProtoViewDigitalZoom& m) {
                m.digitalEnable = true;
                m.digitalZoom = 1.5f;
                m.digitaly = -2;
            },
            joinHex({"08 01 15 00 00 C0 3F 18 00 20", "FE FF FF FF FF FF FF FF FF 01"})),

        // Views and tours.
        enc<QVProtoViewInfo>(
            "view v, 21 bytes", [](QVProtoViewInfo& m) { m.viewname = "v"; },
            "0A 00 12 01 76 1A 04 08 00 10 00 22 00 28 00 32 00 38 00 42 00"),
        enc<QVProtoViewInfos>(
            "view list does not check its views", [](QVProtoViewInfos& m) { m.infos.emplace_back(); },
            "0A 14 0A 00 12 00 1A 04 08 00 10 00 22 00 28 00 32 00 38 00 42 00"),
        enc<QVProtoViewIds>(
            "view ids", [](QVProtoViewIds& m) { m.ids = {"a", ""}; }, "0A 01 61 0A 00"),
        enc<QVProtoViewOptResult>("default view result: both records written", "0A 00 12 00"),
        enc<QVProtoViewOptResult>(
            "view result: a succeeded, b failed",
            [](QVProtoViewOptResult& m) {
                m.success.ids = {"a"};
                m.failed.ids = {"b"};
            },
            "0A 03 0A 01 61 12 03 0A 01 62"),
        enc<QVProtoTourPlanNodeInfo>("default tour node, 36 bytes, no field 2", kTourNodeDefault),
        enc<QVProtoTourPlanInfo>("default tour, 18 bytes, no field 7",
                                 "0A 00 12 00 18 00 20 00 28 00 42 00 4A 00 50 00 5A 00"),
        enc<QVProtoTourPlanInfo>(
            "tour with one node, the largest channel count and opttype -1",
            [](QVProtoTourPlanInfo& m) {
                m.channelCount = 4294967295u;
                m.opttype = -1;
                m.sources.emplace_back();
            },
            joinHex({"0A 00 12 00 18 00 20", kMaxUint32, "28 00 32 24", kTourNodeDefault, "42 00 4A 00 50", kMinusOne,
                     "5A 00"})),
        enc<QVProtoTourPlanInfos>("empty tour list", ""),

        // Web pages.
        enc<QVProtoWebPageInfo>("default page, 10 bytes", kWebPageDefault),
        enc<QVProtoWebPageInfo>(
            "unsigned zoom level, operation -1",
            [](QVProtoWebPageInfo& m) {
                m.zoomLevel = 2147483648u;
                m.operationType = -1;
            },
            joinHex({"0A 00 12 00 1A 00 20 80 80 80 80 08 28", kMinusOne})),
        enc<QVProtoWebPageInfos>(
            "pages switched on", [](QVProtoWebPageInfos& m) { m.enable = true; }, "10 01 18 00"),
        enc<QVProtoWebPageInfos>(
            "one default page first",
            [](QVProtoWebPageInfos& m) {
                m.enable = true;
                m.infos.emplace_back();
            },
            joinHex({"0A 0A", kWebPageDefault, "10 01 18 00"})),
        enc<QVProtoWebPageUpdateInfo>(
            "page update from -1", [](QVProtoWebPageUpdateInfo& m) { m.from = -1; },
            joinHex({"0A 0A", kWebPageDefault, "10", kMinusOne})),

        // Client usage statistics and hardware.
        enc<QVProtoClientLivePageStatistics>(
            "live pages",
            [](QVProtoClientLivePageStatistics& m) {
                m.enable = true;
                m.usePageCount = 3;
            },
            "08 01 10 03"),
        enc<QVProtoClientMultiScreenStatistics>("screen use, 18 bytes",
                                                "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00"),
        enc<QVProtoHardwareInfo>(
            "one monitor 1920 x 1080",
            [](QVProtoHardwareInfo& m) {
                m.monitorResulution.emplace_back();
                m.monitorResulution[0].width = 1920;
                m.monitorResulution[0].height = 1080;
            },
            "0A 00 10 00 1A 06 08 80 0F 10 B8 08"),
        enc<QVProtoGpuInfo>(
            "adapter memory above 32 bits", [](QVProtoGpuInfo& m) { m.memorySize = 1ull << 33; },
            "0A 00 10 80 80 80 80 20"),
        enc<QVProtoClientCollectData>(
            "report of client c: fields 16 to 18 with two-byte tags",
            [](QVProtoClientCollectData& m) { m.clientId = "c"; },
            "0A 01 63 12 00 1A 00 28 00 30 00 38 00 40 00 48 00 52 04 08 00 10 00 5A 04 08 00 10 00 "
            "62 04 08 00 10 00 6A 04 08 00 10 00 72 04 08 00 10 00 7A 04 08 00 10 00 82 01 04 08 00 10 00 "
            "8A 01 12 08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 92 01 04 0A 00 10 00"),
        enc<QVProtoClientCollectData>(
            "report with two connected ids, one tag each",
            [](QVProtoClientCollectData& m) {
                m.clientId = "c";
                m.connectedIds = {"a", "b"};
                m.totalRunTime = 1ull << 40;
            },
            "0A 01 63 12 00 1A 00 22 01 61 22 01 62 28 00 30 80 80 80 80 80 20 38 00 40 00 48 00 "
            "52 04 08 00 10 00 5A 04 08 00 10 00 62 04 08 00 10 00 6A 04 08 00 10 00 72 04 08 00 10 00 "
            "7A 04 08 00 10 00 82 01 04 08 00 10 00 8A 01 12 08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 "
            "92 01 04 0A 00 10 00"),
        enc<QVProtoColletionData>("default collected data", "0A 00 10 00"),

        // Event audio files.
        enc<QVProtoEventAudioDataInfo>("default audio file, 6 bytes", "0A 00 12 00 1A 00"),
        enc<QVProtoEventAudioDataInfo>(
            "audio bytes with zeros",
            [](QVProtoEventAudioDataInfo& m) { m.data = SharedBuffer(std::string("\x00\x01\x00", 3)); },
            "0A 00 12 00 1A 03 00 01 00"),
        enc<QVProtoEventAudioInfo>("default audio description, 6 bytes", "0A 00 12 00 1A 00"),
        enc<QVProtoEventAudioOptResult>("default audio result", "0A 00 10 00"),
        enc<QVProtoEventAudioOptResult>(
            "audio result errCode -1", [](QVProtoEventAudioOptResult& m) { m.errCode = -1; },
            joinHex({"0A 00 10", kMinusOne})),
        enc<QVProtoEventAudioNotify>("audio notice: the empty list record is written", "0A 00 10 00"),
        enc<QVProtoEventAudioNotify>(
            "audio notice with one description",
            [](QVProtoEventAudioNotify& m) {
                m.infos.infos.emplace_back();
                m.type = 2;
            },
            "0A 08 0A 06 0A 00 12 00 1A 00 10 02"),
        enc<QVProtoEventAudioOptResults>("empty audio results", ""),
    };
}

TEST(QVProtoResourceWire, EncodesAndReadsBack) {
    expectCases(encodeCases());
}

// Unused numbers are kept and written back first; fields in another order come back in declaration order.
TEST(QVProtoResourceWire, ForeignFieldsWrittenBackFirst) {
    const ReencodeCase cases[] = {
        {"source field 4", &reencodeHex<QVProtoLayoutNodeSource>, "08 00 22 01 78",
         normHex(joinHex({"22 01 78", kSourceDefault}))},
        {"tour node field 2", &reencodeHex<QVProtoTourPlanNodeInfo>, "12 01 78",
         normHex(joinHex({"12 01 78", kTourNodeDefault}))},
        {"tour field 7", &reencodeHex<QVProtoTourPlanInfo>, "3A 01 78",
         "3A 01 78 0A 00 12 00 18 00 20 00 28 00 42 00 4A 00 50 00 5A 00"},
        {"node: rect before source", &reencodeHex<QVProtoLayoutNode>, "12 08 08 01 10 01 18 00 20 00 0A 02 08 03",
         normHex(joinHex({"0A 16", sourceHex("08 03"),
                          nodeAfterSource("12 08 08 01 10 01 18 00 20 00", "35 00 00 00 00", "38 00")}))},
        {"view ids field 2", &reencodeHex<QVProtoViewIds>, "0A 01 61 12 00", "12 00 0A 01 61"},
    };
    for (const ReencodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reencode(hexBytes(c.input)), c.output);
    }
}

// ---------------------------------------------------------------------------------------------
// Required fields.

TEST(QVProtoResourceRequired, ParseNeedsEveryRequiredField) {
    const WireParseCase cases[] = {
        {"source without type", &parsesHex<QVProtoLayoutNodeSource>, "12 06 0A 04 08 00 10 00", false},
        {"source with type only", &parsesHex<QVProtoLayoutNodeSource>, "08 00", true},
        {"source whose camera member fails", &parsesHex<QVProtoLayoutNodeSource>, "08 00 12 04 0A 02 08 01", true},
        {"source whose publish member lacks its server", &parsesHex<QVProtoLayoutNodeSource>, "08 00 1A 03 0A 01 70",
         true},
        {"camera source from nothing", &parsesHex<QVProtoLayoutNodeSource_Camera>, "", false},
        {"camera source with a broken camera", &parsesHex<QVProtoLayoutNodeSource_Camera>, "0A 02 08 01", false},
        {"published stream without server", &parsesHex<QVProtoLayoutNodeSource_Publish>, "0A 01 70", false},
        {"published stream with an empty server", &parsesHex<QVProtoLayoutNodeSource_Publish>, "0A 01 70 12 00",
         false},
        {"published stream complete", &parsesHex<QVProtoLayoutNodeSource_Publish>, "0A 01 70 12 01 73", true},
        {"numeric id from nothing", &parsesHex<QVProtoLayoutNodeSource_IntId>, "", false},
        {"numeric id 0", &parsesHex<QVProtoLayoutNodeSource_IntId>, "08 00", true},
        {"text id empty", &parsesHex<QVProtoLayoutNodeSource_StringId>, "0A 00", false},
        {"grid rectangle without startCol", &parsesHex<QVProtoLayoutRect>, "08 01 10 01 18 00", false},
        {"node without rect", &parsesHex<QVProtoLayoutNode>, "0A 02 08 00", false},
        {"node with source and rect", &parsesHex<QVProtoLayoutNode>, "0A 02 08 00 12 08 08 00 10 00 18 00 20 00",
         true},
        {"node whose rect lacks a field", &parsesHex<QVProtoLayoutNode>, "0A 02 08 00 12 06 08 00 10 00 18 00", false},
        {"layout without columns", &parsesHex<QVProtoLayoutInfo>, "08 02", false},
        {"view without name", &parsesHex<QVProtoViewInfo>, "0A 01 69", false},
        {"view with an empty name", &parsesHex<QVProtoViewInfo>, "12 00", false},
        {"view named v", &parsesHex<QVProtoViewInfo>, "12 01 76", true},
        {"view list with an unnamed view", &parsesHex<QVProtoViewInfos>, "0A 02 12 00", true},
        {"tour from nothing", &parsesHex<QVProtoTourPlanInfo>, "", true},
        {"pages from nothing", &parsesHex<QVProtoWebPageInfos>, "", true},
        {"client report from nothing", &parsesHex<QVProtoClientCollectData>, "", false},
        {"client report with an empty id", &parsesHex<QVProtoClientCollectData>, "0A 00", false},
        {"client report c", &parsesHex<QVProtoClientCollectData>, "0A 01 63", true},
        {"audio notice from nothing", &parsesHex<QVProtoEventAudioNotify>, "", true},
    };
    expectCases(cases);
}

TEST(QVProtoResourceRequired, MissingFieldTextsAndSerialization) {
    QVProtoLayoutNodeSource_Publish noServer;
    noServer.publishId = "p";
    QVProtoLayoutNodeSource_Publish noName;
    noName.publishId = "p";
    noName.publishServerId = "s";
    QVProtoLayoutNodeSource emptyMembers;
    emptyMembers.publish.publishName = "n";
    QVProtoViewInfos views;
    views.infos.emplace_back();

    const RequiredCase cases[] = {
        {"default published stream", fresh<QVProtoLayoutNodeSource_Publish>(), "publishId,publishServerId"},
        {"published stream without server", copyOf(noServer), "publishServerId"},
        {"default text id", fresh<QVProtoLayoutNodeSource_StringId>(), "id"},
        {"default view", fresh<QVProtoViewInfo>(), "viewname"},
        {"default client report", fresh<QVProtoClientCollectData>(), "clientId"},
        // Never missing: members of a source, nested records whose required fields are numbers,
        // unchecked list elements.
        {"published stream without display name", copyOf(noName), ""},
        {"source whose members are empty", copyOf(emptyMembers), ""},
        {"default camera source", fresh<QVProtoLayoutNodeSource_Camera>(), ""},
        {"default numeric id", fresh<QVProtoLayoutNodeSource_IntId>(), ""},
        {"default node", fresh<QVProtoLayoutNode>(), ""},
        {"default layout", fresh<QVProtoLayoutInfo>(), ""},
        {"view list with an unnamed view", copyOf(views), ""},
        {"default view result", fresh<QVProtoViewOptResult>(), ""},
        {"default tour node", fresh<QVProtoTourPlanNodeInfo>(), ""},
        {"default page update", fresh<QVProtoWebPageUpdateInfo>(), ""},
        {"default hardware", fresh<QVProtoHardwareInfo>(), ""},
        {"default audio notice", fresh<QVProtoEventAudioNotify>(), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }

    LogCapture cap;
    EXPECT_TRUE(QVPacket::serializeAsString(noServer).empty());
    EXPECT_TRUE(hasWarning(cap, checkFailedText("Serialize", "QVProtoLayoutNodeSource_Publish", "publishServerId")));
    QVProtoViewInfo view;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("12 00 0A 01 69"), view, true));
    EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", "QVProtoViewInfo", "viewname")));
    EXPECT_EQ(view.viewId, "i");
}

// A list element that fails is kept as foreign bytes of its list and the reading goes on.
TEST(QVProtoResourceLists, FailedElementsLoseNothingAfterThem) {
    // The first node lacks its rect; the second is complete; the columns come last.
    QVProtoLayoutInfo layout;
    ASSERT_TRUE(QVPacket::parseFromString(
        hexBytes("08 02 1A 04 0A 02 08 05 1A 0E 0A 02 08 01 12 08 08 01 10 01 18 00 20 00 10 03"), layout, false));
    ASSERT_EQ(layout.nodes.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(layout.nodes[0].source.type), 1);
    EXPECT_EQ(layout.nodes[0].rect.spanRow, 1);
    EXPECT_EQ(layout.totalCol, 3u);
    ASSERT_EQ(layout.unknownFields.size(), 1u);
    EXPECT_EQ(layout.unknownFields[0].fieldNumber, 3);
    EXPECT_EQ(toHex(layout.unknownFields[0].bytesValue), "0A 02 08 05");

    // An unnamed view inside a list is not a failure, a view without name field is.
    QVProtoViewInfos views;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 03 0A 01 61 0A 02 12 00 0A 03 12 01 76"), views, false));
    ASSERT_EQ(views.infos.size(), 2u);
    EXPECT_EQ(views.infos[0].viewname, "");
    EXPECT_EQ(views.infos[1].viewname, "v");
    ASSERT_EQ(views.unknownFields.size(), 1u);
    EXPECT_EQ(toHex(views.unknownFields[0].bytesValue), "0A 01 61");

    // A tour node's source without type: the node keeps what it read and the detail after it arrives.
    QVProtoTourPlanNodeInfo node;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 03 2A 01 00 1A 04 0A 02 08 01"), node, false));
    EXPECT_TRUE(node.detail.fisheye.fisheyeEnable);
    EXPECT_TRUE(node.unknownFields.empty());
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoResourceJson, KeysInDeclarationOrder) {
    const JsonValue sourceJson = jsonOf(QVProtoLayoutNodeSource());
    const JsonValue nodeJson = jsonOf(QVProtoLayoutNode());
    const JsonValue resultJson = jsonOf(QVProtoViewOptResult());
    QVProtoWebPageInfos pages;
    pages.infos.emplace_back();
    const JsonValue pagesJson = jsonOf(pages);
    QVProtoClientCollectData report;
    report.clientId = "c";
    const JsonValue reportJson = jsonOf(report);
    QVProtoViewInfo view;
    view.viewname = "v";
    QVProtoTourPlanInfo tour;
    tour.sources.emplace_back();
    const JsonValue tourJson = jsonOf(tour);

    const KeysCase cases[] = {
        {"source", sourceJson, {"type", "camera", "publish", "stringId"}},
        {"camera member", sourceJson["camera"], {"cameraId"}},
        {"publish member", sourceJson["publish"], {"publishId", "publishServerId", "publishName"}},
        {"text id member", sourceJson["stringId"], {"id"}},
        {"node", nodeJson,
         {"source", "rect", "streamDisplay", "fisheye", "audio", "angle", "streamType", "overlay", "digitalZoom"}},
        {"grid rectangle", nodeJson["rect"], {"spanRow", "spanCol", "startRow", "startCol"}},
        {"stream display", nodeJson["streamDisplay"], {"showStreamInfo", "streamShowType", "streamShowPoint"}},
        {"stream position", nodeJson["streamDisplay"]["streamShowPoint"], {"xPercent", "yPercent"}},
        {"fisheye: fisheyeDisPlay", nodeJson["fisheye"],
         {"fisheyeEnable", "fisheyeInstall", "fisheyeDisPlay", "fisheyePtz"}},
        {"audio", nodeJson["audio"], {"playAudio"}},
        {"overlay", nodeJson["overlay"], {"showEventOverlay", "eventType", "showType"}},
        {"digital zoom: digitaly", nodeJson["digitalZoom"], {"digitalEnable", "digitalZoom", "digitalX", "digitaly"}},
        {"layout", jsonOf(QVProtoLayoutInfo()), {"totalRow", "totalCol", "nodes"}},
        {"view", jsonOf(view),
         {"viewId", "viewname", "layout", "userRoleId", "opttype", "userRoleName", "userRoleType", "addBySession"}},
        {"view result", resultJson, {"success", "failed"}},
        {"its success record", resultJson["success"], {"ids"}},
        {"tour", tourJson,
         {"id", "name", "type", "channelCount", "tourInterval", "sources", "layout", "userRoleId", "opttype",
          "addBySession"}},
        {"tour node", tourJson["sources"][0], {"source", "detail"}},
        {"tour node detail", tourJson["sources"][0]["detail"], {"fisheye"}},
        {"pages", pagesJson, {"infos", "enable", "enableChanged"}},
        {"page", pagesJson["infos"][0], {"id", "name", "url", "zoomLevel", "operationType"}},
        {"page update", jsonOf(QVProtoWebPageUpdateInfo()), {"info", "from"}},
        {"client report", reportJson,
         {"clientId", "clientVersion", "operationSystem", "connectedIds", "crushCount", "totalRunTime",
          "devConfApplyClickCount", "devEventApplyClickCount", "splitPlaybackUseCount", "liveViewEnter",
          "playbackEnter", "smartAnalysisEnter", "EmapEnter", "logEnter", "settingEnter", "liveViewPageUse",
          "muiltScreenUse", "hardwareInfo"}},
        {"page entries", reportJson["EmapEnter"], {"enterCount", "enterTime"}},
        {"hardware", reportJson["hardwareInfo"], {"cpuModel", "memorySize", "monitorResulution", "gpuInfos", "nicInfos"}},
        {"screen use", reportJson["muiltScreenUse"],
         {"maxUseCount", "liveScreenTime", "playbackScreenTime", "smartAnalysisScreenTime", "emapScreenTime",
          "logScreenTime", "settingScreenTime", "fullScreenTime", "alarmScreenTime"}},
        {"network adapter", jsonOf(QVProtoNicInfo()), {"name", "bandWidth"}},
        {"collected data", jsonOf(QVProtoColletionData()), {"data", "validTime"}},
        {"audio file", jsonOf(QVProtoEventAudioDataInfo()), {"id", "name", "data"}},
        {"audio description", jsonOf(QVProtoEventAudioInfo()), {"id", "name", "sha1"}},
        {"audio result", jsonOf(QVProtoEventAudioOptResult()), {"id", "errCode"}},
        {"audio results", jsonOf(QVProtoEventAudioOptResults()), {"results"}},
        {"audio notice", jsonOf(QVProtoEventAudioNotify()), {"infos", "type"}},
        {"its list record", jsonOf(QVProtoEventAudioNotify())["infos"], {"infos"}},
    };
    expectCases(cases);
    EXPECT_EQ(typeOf(jsonOf(QVProtoTourPlanInfo())["sources"]), 5);
    EXPECT_EQ(jsonOf(QVProtoTourPlanInfo())["sources"].size(), 0u);
    EXPECT_EQ(typeOf(reportJson["connectedIds"]), 5);
}

TEST(QVProtoResourceJson, ValuesKeepSignWidthAndBytes) {
    QVProtoLayoutNode node;
    node.streamType = -1;
    node.angle = 0.1f;
    node.digitalZoom.digitalZoom = 2.5f;
    JsonValue json = jsonOf(node);
    EXPECT_EQ(json["streamType"]->toInt(), -1);
    EXPECT_EQ(json["angle"]->toFloat(), 0.1f);
    EXPECT_EQ(json["angle"]->toDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(json["digitalZoom"]["digitalZoom"]->toFloat(), 2.5f);

    QVProtoLayoutInfo layout;
    layout.totalRow = 2147483648u;
    json = jsonOf(layout);
    EXPECT_EQ(typeOf(json["totalRow"]), 2);
    EXPECT_EQ(json["totalRow"]->toUint32(), 2147483648u);

    QVProtoWebPageInfo page;
    page.zoomLevel = 4294967295u;
    page.operationType = -1;
    json = jsonOf(page);
    EXPECT_EQ(json["zoomLevel"]->toUint32(), 4294967295u);
    EXPECT_EQ(json["operationType"]->toInt(), -1);

    QVProtoHardwareInfo hardware;
    hardware.memorySize = 1ull << 40;
    hardware.nicInfos.emplace_back();
    hardware.nicInfos[0].bandWidth = (1ull << 32) + 1;
    json = jsonOf(hardware);
    EXPECT_EQ(json["memorySize"]->toUint64(), 1ull << 40);
    EXPECT_EQ(json["nicInfos"][0]["bandWidth"]->toUint64(), (1ull << 32) + 1);

    // Audio bytes, zeros included, come back unchanged through the JSON text.
    QVProtoEventAudioDataInfo audio;
    audio.data = SharedBuffer(std::string("\x00RIFF\x00\xFF", 7));
    json = jsonOf(audio);
    EXPECT_EQ(typeOf(json["data"]), 4);
    EXPECT_EQ(json["data"]->toString(), "AFJJRkYA/w==");
    JsonValue text;
    ASSERT_TRUE(JsonValue::parse(json.toStyledString(), text));
    QVProtoEventAudioDataInfo back;
    ASSERT_TRUE(QVPacket::parseFromJson(text, &back, false));
    EXPECT_EQ(back.data.toStdString(), std::string("\x00RIFF\x00\xFF", 7));
    EXPECT_EQ(jsonOf(QVProtoEventAudioDataInfo())["data"]->toString(), "");
}

TEST(QVProtoResourceJson, ListsThatAreNotArraysStayAndTheReadGoesOn) {
    QVProtoLayoutInfo layout;
    layout.nodes.emplace_back();
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"nodes\": {\"angle\": 1}, \"totalCol\": 3}"), &layout, false));
    EXPECT_EQ(layout.nodes.size(), 1u);
    EXPECT_EQ(layout.totalCol, 3u);

    QVProtoTourPlanInfo tour;
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"sources\": 1, \"layout\": \"2x2\"}"), &tour, false));
    EXPECT_TRUE(tour.sources.empty());
    EXPECT_EQ(tour.layout, "2x2");

    QVProtoWebPageInfos pages;
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"infos\": \"x\", \"enable\": true}"), &pages, false));
    EXPECT_TRUE(pages.infos.empty());
    EXPECT_TRUE(pages.enable);

    QVProtoClientCollectData report;
    ASSERT_TRUE(QVPacket::parseFromJson(
        parseJson("{\"clientId\": \"c\", \"connectedIds\": \"a\", \"hardwareInfo\": {\"gpuInfos\": 2, "
                  "\"monitorResulution\": [{\"width\": 800}, {\"height\": 600}]}}"),
        &report, false));
    EXPECT_TRUE(report.connectedIds.empty());
    EXPECT_TRUE(report.hardwareInfo.gpuInfos.empty());
    ASSERT_EQ(report.hardwareInfo.monitorResulution.size(), 2u);
    EXPECT_EQ(report.hardwareInfo.monitorResulution[0].width, 800u);
    EXPECT_EQ(report.hardwareInfo.monitorResulution[1].height, 600u);

    QVProtoEventAudioOptResults results;
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"results\": {}}"), &results, false));
    EXPECT_TRUE(results.results.empty());
}

TEST(QVProtoResourceJson, RequiredChecksAfterTheRead) {
    const JsonValue empty(JsonValue::objectValue);
    const JsonParseCase cases[] = {
        {"view from {}", &parsesJson<QVProtoViewInfo>, empty, false},
        {"client report from {}", &parsesJson<QVProtoClientCollectData>, empty, false},
        {"published stream from {}", &parsesJson<QVProtoLayoutNodeSource_Publish>, empty, false},
        {"text id from {}", &parsesJson<QVProtoLayoutNodeSource_StringId>, empty, false},
        {"source from {}: members are not required", &parsesJson<QVProtoLayoutNodeSource>, empty, true},
        {"node from {}", &parsesJson<QVProtoLayoutNode>, empty, true},
        {"view list with an unnamed view", &parsesJson<QVProtoViewInfos>, parseJson("{\"infos\": [{}]}"), true},
        {"tour from {}", &parsesJson<QVProtoTourPlanInfo>, empty, true},
    };
    for (const JsonParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.parse(c.json), c.ok);
    }
}

// Filled records go to JSON text and back to the same bytes.
TEST(QVProtoResourceJson, RoundTripsThroughJson) {
    const std::vector<EncodeCase> records = {
        enc<QVProtoViewInfos>("views", [](QVProtoViewInfos& m) {
            m.infos.emplace_back();
            m.infos[0].viewId = "1";
            m.infos[0].viewname = "lobby";
            m.infos[0].layout.totalRow = 2;
            m.infos[0].layout.totalCol = 2;
            m.infos[0].layout.nodes.emplace_back();
            QVProtoLayoutNode& n = m.infos[0].layout.nodes[0];
            n.source.type = static_cast<QVProtoLayoutNodeSourceType>(1);
            n.source.camera.cameraId = cam(5, 1);
            n.rect.spanRow = 2;
            n.streamDisplay.streamShowPoint.xPercent = 12.5f;
            n.fisheye.fisheyePtz = "p";
            n.streamType = 1;
            m.infos[0].userRoleType = -2;
        }, ""),
        enc<QVProtoTourPlanInfos>("tours", [](QVProtoTourPlanInfos& m) {
            m.infos.emplace_back();
            m.infos[0].id = "t";
            m.infos[0].tourInterval = 30;
            m.infos[0].sources.emplace_back();
            m.infos[0].sources[0].source.publish.publishId = "p";
            m.infos[0].sources[0].detail.fisheye.fisheyeInstall = -1;
        }, ""),
        enc<QVProtoViewOptResult>("view result", [](QVProtoViewOptResult& m) {
            m.success.ids = {"a", "b"};
            m.failed.ids = {"c"};
        }, ""),
        enc<QVProtoWebPageUpdateInfo>("page update", [](QVProtoWebPageUpdateInfo& m) {
            m.info.url = "https://example.invalid/";
            m.info.zoomLevel = 125;
            m.from = 3;
        }, ""),
        enc<QVProtoClientCollectData>("client report", [](QVProtoClientCollectData& m) {
            m.clientId = "c";
            m.connectedIds = {"s1", "s2"};
            m.EmapEnter.enterCount = 4;
            m.muiltScreenUse.alarmScreenTime = 9;
            m.hardwareInfo.gpuInfos.emplace_back();
            m.hardwareInfo.gpuInfos[0].memorySize = 1ull << 34;
        }, ""),
        enc<QVProtoEventAudioNotify>("audio notice", [](QVProtoEventAudioNotify& m) {
            m.infos.infos.emplace_back();
            m.infos.infos[0].sha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
            m.type = -1;
        }, ""),
    };
    expectJsonTextRoundTrips(records);
}

}  // namespace
