// Client records: export settings and their two-byte tags, the record without fields, the view
// node written out of number order, required numbers on the wire, JSON keys and list reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoclient.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::Value;

namespace {

const std::string kCameraDefault = "0A 04 08 00 10 00";
const std::string kGeneral = "0A 00 12 00 18 00 20 00 2A 00 30 00";
const std::string kOsd = "0A 00 10 00 18 00 20 00 2D 00 00 00 00 35 00 00 00 00 38 00";
const std::string kImg = "0A 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 28 00 30 00 38 00";
const std::string kTimeStamp = "0A 00 12 00 18 00 20 00 2A 00 35 00 00 00 00 3D 00 00 00 00 40 00";
const std::string kMask = "08 00 10 00 1D 00 00 00 00 25 00 00 00 00 2D 00 00 00 00 35 00 00 00 00 38 00";
const std::string kTranscode = "08 00 10 00 18 00 20 00 28 00 30 00";
// Fields 1 to 14 of a default export file; the settings lists follow.
const std::string kExportFileHead =
    joinHex({kCameraDefault, "12 00 1A 00 20 00 2A 00 32 00 38 00 40 00 48 00 55 00 00 00 00 58 00 62 00 68 00",
             "72 0C", kGeneral});
// 36 bytes: fields 1 to 15, then field 20 behind its two-byte tag.
const std::string kDownloadFile =
    "0A 00 12 00 18 00 20 00 28 00 35 00 00 00 00 3A 00 40 00 4A 00 50 00 5A 00 62 00 68 00 70 00 78 00 A0 01 00";
const std::string kDownloadVideo = joinHex({kCameraDefault, "10 00 18 00 20 00 2A 24", kDownloadFile, "30 00"});
const std::string kContainer = "08 00 10 00 18 00 20 00 28 00";
const std::string kLoginSystem = "0A 00 12 00 1A 00 22 00 2A 00 30 00 52 00";
const std::string kLoginOptions = "08 00 10 00 18 00 20 00 28 00";
const std::string kLoginUser = "0A 00 12 00 1A 00 22 00 42 00 48 00 52 00 58 00 62 00 6A 00 70 00 78 00";

QVProtoViewInfo namedView() {
    QVProtoViewInfo v;
    v.viewname = "v";
    return v;
}

QVProtoClientLoginUserPassword credentials(const std::string& user, const std::string& password) {
    QVProtoClientLoginUserPassword c;
    c.userName = user;
    c.password = password;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Names that are easy to get wrong are registered as written.

TEST(QVProtoClientRegistry, UnusualNamesAreRegisteredAsWritten) {
    const TypeCase cases[] = {
        {"QVProtoClientPlaybackExport_Protection", fresh<QVProtoClientPlaybackExport_Protection>()},
        {"QVProtoClientPlaybackExport_TimeStmap", fresh<QVProtoClientPlaybackExport_TimeStmap>()},
        {"QVProtoClientPlaybackExport_Transcodeing", fresh<QVProtoClientPlaybackExport_Transcodeing>()},
        {"QVProtoClientRunInfo_TourNode", fresh<QVProtoClientRunInfo_TourNode>()},
        {"QVProtoClientContailerInfo", fresh<QVProtoClientContailerInfo>()},
        {"QVProtoClientDBTAlarmFilter", fresh<QVProtoClientDBTAlarmFilter>()},
        {"QVProtoVideoSynopsisItemInfoFromUploadFile", fresh<QVProtoVideoSynopsisItemInfoFromUploadFile>()},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRegisteredAs(*c.make(), c.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory; the bytes read back into a fresh record, which writes
// them again with nothing left over as unknown fields.

std::vector<EncodeCase> encodeCases() {
    return {
        // Export settings sections.
        enc<QVProtoClientPlaybackExport_General>("default general settings (12 bytes)", kGeneral),
        enc<QVProtoClientPlaybackExport_General>(
            "general settings: repeat on, password carried as it is",
            [](QVProtoClientPlaybackExport_General& g) {
                g.exportPassword = "pw";
                g.exportRepeat = true;
            },
            "0A 00 12 00 18 00 20 00 2A 02 70 77 30 01"),
        enc<QVProtoClientPlaybackExport_OSD>("default text overlay (20 bytes)", kOsd),
        enc<QVProtoClientPlaybackExport_OSD>(
            "text overlay: osdZ -1 in ten bytes, colour above 2^31",
            [](QVProtoClientPlaybackExport_OSD& o) {
                o.osdColor = 0xFF00FF00u;
                o.osdX = 1.5f;
                o.osdZ = -1;
            },
            joinHex({"0A 00 10 80 FE 83 F8 0F 18 00 20 00 2D 00 00 C0 3F 35 00 00 00 00 38", kMinusOne})),
        enc<QVProtoClientPlaybackExport_IMG>("default image overlay", kImg),
        enc<QVProtoClientPlaybackExport_IMG>(
            "image overlay: osdZ -1", [](QVProtoClientPlaybackExport_IMG& i) { i.osdZ = -1; },
            joinHex({"0A 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 28 00 30 00 38", kMinusOne})),
        enc<QVProtoClientPlaybackExport_TimeStmap>("default time-stamp overlay", kTimeStamp),
        enc<QVProtoClientPlaybackExport_PrivacyMask>(
            "privacy mask: osdZ -1", [](QVProtoClientPlaybackExport_PrivacyMask& m) { m.osdZ = -1; },
            joinHex({"08 00 10 00 1D 00 00 00 00 25 00 00 00 00 2D 00 00 00 00 35 00 00 00 00 38", kMinusOne})),
        enc<QVProtoClientPlaybackExport_Transcodeing>("default transcoding", kTranscode),
        enc<QVProtoClientPlaybackExport_Protection>("protection: no fields, no bytes", ""),

        // The sections as lists of an export file: field 15 has a one-byte tag, 16 to 20 two-byte tags.
        enc<QVProtoClientPlaybackExportFile>("default export file: no list element written", kExportFileHead),
        enc<QVProtoClientPlaybackExportFile>(
            "export file: two text overlays, no image, one empty protection",
            [](QVProtoClientPlaybackExportFile& f) {
                f.osd.resize(2);
                f.protection.resize(1);
            },
            joinHex({kExportFileHead, "7A 14", kOsd, "7A 14", kOsd, "9A 01 00"})),
        enc<QVProtoClientPlaybackExportFile>(
            "export file: one element of each two-byte list",
            [](QVProtoClientPlaybackExportFile& f) {
                f.img.resize(1);
                f.timestmap.resize(1);
                f.privacymask.resize(1);
                f.transcodeing.resize(1);
            },
            joinHex({kExportFileHead, "82 01 17", kImg, "8A 01 16", kTimeStamp, "92 01 1A", kMask, "A2 01 0C",
                     kTranscode})),
        enc<QVProtoClientPlaybackDownload>(
            "default download: clip, flag, source, general settings",
            joinHex({"0A 34", kDownloadVideo, "10 00 18 00 22 0C", kGeneral})),
        enc<QVProtoClientPlaybackDownload>(
            "download: the same sections under one-byte tags 5 to 10",
            [](QVProtoClientPlaybackDownload& d) {
                d.exeRepearExport = true;
                d.osd.resize(1);
                d.img.resize(1);
                d.timestmap.resize(1);
                d.privacymask.resize(1);
                d.protection.resize(1);
                d.transcodeing.resize(1);
            },
            joinHex({"0A 34", kDownloadVideo, "10 01 18 00 22 0C", kGeneral, "2A 14", kOsd, "32 17", kImg, "3A 16",
                     kTimeStamp, "42 1A", kMask, "4A 00 52 0C", kTranscode})),
        enc<QVProtoClientPlaybackExport>(
            "export task with one download",
            [](QVProtoClientPlaybackExport& e) {
                e.exportId = "e";
                e.createTime = 1ull << 40;
                e.infos.resize(1);
            },
            joinHex({"0A 01 65 10 80 80 80 80 80 20 1A 00 22 00 2A 48 0A 34", kDownloadVideo, "10 00 18 00 22 0C",
                     kGeneral})),

        // Download and backup tasks.
        enc<QVProtoClientDownloadFile>("default download file (36 bytes)", kDownloadFile),
        enc<QVProtoClientDownloadFile>(
            "download file: state -1 is eleven bytes, fileindex behind A0 01",
            [](QVProtoClientDownloadFile& f) {
                f.state = -1;
                f.fileindex = 300;
            },
            joinHex({"0A 00 12 00 18 00 20", kMinusOne,
                     "28 00 35 00 00 00 00 3A 00 40 00 4A 00 50 00 5A 00 62 00 68 00 70 00 78 00 A0 01 AC 02"})),
        enc<QVProtoClientDownloadVideo>("default clip", kDownloadVideo),
        enc<QVProtoClientANPRListDownloadInfo>(
            "default plate row: fields 16 to 19 behind two-byte tags",
            joinHex({"0A 00 12 04 08 00 10 00",
                     "18 00 20 00 28 00 30 00 3A 00 40 00 48 00 50 00 58 00 65 00 00 00 00 70 00",
                     nestedHex("7A", QVProtoAnprCostomFields()), "80 01 00 8A 01 00 92 01 00 9A 01 00"})),
        enc<QVProtoClientANPRListDownloadInfo>(
            "plate row: unsigned numbers above 2^31, direction -1, visitor",
            [](QVProtoClientANPRListDownloadInfo& r) {
                r.vehicleSpeed = 4294967295u;
                r.direction = -1;
                r.detectionRegion = 2147483648u;
                r.distance = 2147483649u;
                r.isVisitor = true;
                r.serverId = "s";
            },
            joinHex({"0A 00 12 04 08 00 10 00 18 00 20", kMaxUint32, "28", kMinusOne,
                     "30 80 80 80 80 08 3A 00 40 00 48 00 50 00 58 81 80 80 80 08 65 00 00 00 00 70 00",
                     nestedHex("7A", QVProtoAnprCostomFields()), "80 01 01 8A 01 00 92 01 00 9A 01 01 73"})),
        enc<QVProtoClientFacePicturesDownload>("face pictures without ids: only the file",
                                               joinHex({"0A 24", kDownloadFile})),
        enc<QVProtoClientFacePicturesDownload>(
            "face pictures with one id",
            [](QVProtoClientFacePicturesDownload& d) {
                d.pictureIds.resize(1);
                d.pictureIds[0].id = "f";
                d.pictureIds[0].pictureNum = 2;
            },
            joinHex({"0A 24", kDownloadFile, "12 05 0A 01 66 10 02"})),
        enc<QVProtoClientVideoSynopsisDownload>(
            "synopsis download holds a clip",
            joinHex({"0A 00 10 00 1A 00 22 00 2A 34", kDownloadVideo})),
        enc<QVProtoClientStorageInfo>("storage info holds a download file",
                                      joinHex({"0A 00 12 24", kDownloadFile})),

        // Views and tours.
        enc<QVProtoClientViewNode>(
            "default view node: node, then 5, 6 and 2 last",
            joinHex({nestedHex("0A", QVProtoLayoutNode()), "28 00 32 00 10 00"})),
        enc<QVProtoClientViewNode>(
            "view node: stream code -1, pane id, traffic data on",
            [](QVProtoClientViewNode& n) {
                n.streamSetType = -1;
                n.windowPaneId = "w1";
                n.showTrafficData = true;
            },
            joinHex({nestedHex("0A", QVProtoLayoutNode()), "28", kMinusOne, "32 02 77 31 10 01"})),
        enc<QVProtoClientViewDetail>("default view detail: required numbers 0", "08 00 10 00 1A 00"),
        enc<QVProtoClientViewDetail>(
            "view detail with one pane",
            [](QVProtoClientViewDetail& d) {
                d.totalRow = 2;
                d.totalCol = 3;
                d.nodes.resize(1);
            },
            joinHex({"08 02 10 03 1A 00", nestedHex("22", QVProtoClientViewNode())})),
        enc<QVProtoClientContailerInfo>("default container: five varints 0", kContainer),
        enc<QVProtoClientContailerInfo>(
            "container with unnamed display value -1",
            [](QVProtoClientContailerInfo& c) {
                c.widthFactor = 16;
                c.heightFactor = 9;
                c.streamType = static_cast<QVProtoStreamType>(1);
                c.displayInfoShow = static_cast<QVProtoStreamDisplayShow>(-1);
            },
            joinHex({"08 10 10 09 18 00 20 01 28", kMinusOne})),
        enc<QVProtoClientTourInfo>("default tour state",
                                   joinHex({nestedHex("0A", QVProtoTourPlanInfo()), "10 00 18 00"})),
        enc<QVProtoClientViewInfo>(
            "default view: tags 1A, 22, 2A, 32 for the nested records",
            joinHex({"08 00 10 00", nestedHex("1A", QVProtoLayoutNodeSource()), "22 0A", kContainer,
                     "2A 06 08 00 10 00 1A 00", nestedHex("32", QVProtoClientTourInfo())})),
        enc<QVProtoClientRunInfo_Tour>(
            "running tour: one view under 0A, one camera entry under 12",
            [](QVProtoClientRunInfo_Tour& t) {
                t.viewInfo.push_back(namedView());
                t.nodes.resize(1);
                t.nodes[0].cameraId = cam(1, 2);
                t.nodes[0].tourTime = 3;
            },
            joinHex({nestedHex("0A", namedView()), "12 08 0A 04 08 01 10 02 10 03"})),

        // Login state and display settings.
        enc<QVProtoClientLoginSystemInfo>("default login system (14 bytes)", kLoginSystem),
        enc<QVProtoClientLoginSystemOptInfo>("default login options (10 bytes)", kLoginOptions),
        enc<QVProtoClientLoginSystemOptInfo>(
            "login options: all on, operation time above 2^63",
            [](QVProtoClientLoginSystemOptInfo& o) {
                o.autoLogin = o.remberPassword = o.loginAfterSave = o.userTop = true;
                o.operationTime = 0x8000000000000001ull;
            },
            "08 01 10 01 18 01 20 01 28 81 80 80 80 80 80 80 80 80 01"),
        enc<QVProtoClientLoginUserInfo>("default login user: numbers 5-7 and 16-19 absent", kLoginUser),
        enc<QVProtoClientLoginUserInfo>(
            "login user: its role list last, behind A2 01",
            [](QVProtoClientLoginUserInfo& u) {
                u.loginType = 4294967295u;
                u.userRoleInfos.resize(1);
                u.userRoleInfos[0].userRoleId = "r";
            },
            joinHex({"0A 00 12 00 1A 00 22 00 42 00 48 00 52 00 58", kMaxUint32, "62 00 6A 00 70 00 78 00",
                     [] {
                         QVProtoRoleInfo role;
                         role.userRoleId = "r";
                         return nestedHex("A2 01", role);
                     }()})),
        enc<QVProtoClientLoginInfo>(
            "default remembered login",
            joinHex({"0A 0E", kLoginSystem, "12 0A", kLoginOptions, "18 00 20 00 2A 04 0A 00 12 00 32 00"})),
        enc<QVProtoClientLoginInfo>(
            "remembered login: two remembered credentials under 3A",
            [](QVProtoClientLoginInfo& l) {
                l.loginType = -1;
                l.remberInfos = {credentials("a", "1"), credentials("b", "")};
            },
            joinHex({"0A 0E", kLoginSystem, "12 0A", kLoginOptions, "18 00 20", kMinusOne,
                     "2A 04 0A 00 12 00 32 00 3A 06 0A 01 61 12 01 31 3A 05 0A 01 62 12 00"})),
        enc<QVProtoClientLoginInfos>("no remembered logins: no bytes", ""),
        enc<QVProtoClientDisplayParam>("default display settings", "08 00 10 00"),
        enc<QVProtoClientCommonInfo>("common info holds the display settings", "12 04 08 00 10 00"),

        // Client database rows.
        enc<QVProtoClientDBNotifyFilter>("default notify filter", "08 00"),
        enc<QVProtoClientDBNotifyFilter>(
            "notify filter with a negative trigger (11 bytes)",
            [](QVProtoClientDBNotifyFilter& f) { f.mNotifyType = static_cast<QVProtoEventTrigger>(-5); },
            "08 FB FF FF FF FF FF FF FF FF 01"),
        enc<QVProtoClientDBNotifyFilters>(
            "notify filters",
            [](QVProtoClientDBNotifyFilters& l) {
                l.filters.resize(2);
                l.filters[1].mNotifyType = static_cast<QVProtoEventTrigger>(7);
            },
            "0A 02 08 00 0A 02 08 07"),
        enc<QVProtoClientDBStorageInfo>(
            "stored file created above 2^63",
            [](QVProtoClientDBStorageInfo& s) { s.mCreateTime = 0xFFFFFFFFFFFFFFFFull; },
            joinHex({"0A 00 12 00 18 00 20 00 28", kMinusOne})),
        enc<QVProtoClientDBEmapLayer>("e-map layer: eleven switches off (22 bytes)",
                                      "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00"),
        enc<QVProtoClientDBEmapLayer>(
            "e-map layer: every switch on",
            [](QVProtoClientDBEmapLayer& l) {
                l.mCameraIcon = l.mCameraIp = l.mCameraName = l.mCameraFov = l.mRectangle = l.mCircle = true;
                l.mLine = l.mPolygon = l.mText = l.mImage = l.mBackgroundPic = true;
            },
            "08 01 10 01 18 01 20 01 28 01 30 01 38 01 40 01 48 01 50 01 58 01"),
        enc<QVProtoClientDBEmapPlayPin>(
            "pinned camera: device id and insert time above 2^63",
            [](QVProtoClientDBEmapPlayPin& p) {
                p.mDeviceId = 0x8000000000000001ull;
                p.mChannelId = -1;
                p.mInsertTime = 0xFFFFFFFFFFFFFFFFull;
            },
            joinHex({"0A 00 10 81 80 80 80 80 80 80 80 80 01 18", kMinusOne, "20 00 28 00 30 00 38 00 40", kMinusOne,
                     "4A 00 52 00"})),
        enc<QVProtoClientDBShortcutInfo>(
            "shortcut: mId is a number here",
            [](QVProtoClientDBShortcutInfo& s) {
                s.mId = 12;
                s.mShortcutKey = "F1";
            },
            "08 0C 12 00 18 00 20 00 28 00 32 02 46 31"),
        enc<QVProtoClientDBMultiMonitorParam>(
            "monitors: the flags follow the last monitor",
            [](QVProtoClientDBMultiMonitorParam& m) {
                m.infos.resize(2);
                m.infos[1].isUnabled = true;
                m.isEnabled = true;
                m.avalidCount = 2;
            },
            "0A 06 0A 00 10 00 18 00 0A 06 0A 00 10 00 18 01 10 01 18 02"),
        enc<QVProtoClientDBAskMe>("default remembered answer", "0A 00 10 00 18 00"),

        // Synopsis, event-search exports, image cache, column designer.
        enc<QVProtoVideoSynopsisItemInfo>("default synopsis item (24 bytes)",
                                          "0A 00 10 00 18 00 20 00 28 00 30 00 38 00 42 00 4A 00 50 00 5A 00 62 00"),
        enc<QVProtoVideoSynopsisItemInfoFromUploadFile>(
            "default upload synopsis item", "0A 00 10 00 18 00 20 00 28 00 32 00 3A 00 42 00 4A 00 50 00"),
        enc<QVProtoClientEventSearchListDownloadInfo>("default event row", "0A 00 10 00 1A 00 22 00 2A 00"),
        enc<QVProtoClientEventSearchPictureDownloadInfo>(
            "default event picture", joinHex({"0A 00", nestedHex("12", QVProtoEventImageInfo())})),
        enc<QVProtoClientEventSearchBackup>(
            "default event-search backup: list and picture exports are single records",
            joinHex({"0A 00 10 00 1A 00 22 00 2A 26 0A 24", kDownloadFile, "32 26 0A 24", kDownloadFile})),
        enc<QVProtoClientImageCacheItem>("default image cache entry (6 bytes)", "0A 00 10 00 18 00"),
        enc<QVProtoClientColumnDesignerInfo>(
            "column: hidden, logic index -1 (19 bytes)",
            [](QVProtoClientColumnDesignerInfo& c) {
                c.isHide = true;
                c.logicIndex = -1;
                c.visualIndex = 2;
                c.extendId = "ab";
            },
            "08 01 10 FF FF FF FF FF FF FF FF FF 01 18 02 22 02 61 62"),
        enc<QVProtoClientColumnDesignerInfos>("no columns: no bytes", ""),
        enc<QVProtoClientColumnDesignerInfos>(
            "one default column", [](QVProtoClientColumnDesignerInfos& l) { l.infos.resize(1); },
            "0A 08 08 00 10 00 18 00 22 00"),
    };
}

TEST(QVProtoClientWire, EncodesEveryFieldAndReadsBack) {
    expectCases(encodeCases());
}

// ---------------------------------------------------------------------------------------------
// Input as peers may send it: fields in another order, numbers the records do not declare, wire
// types they do not expect, and required numbers that must arrive.

std::vector<InputCase> inputCases() {
    const std::string node = nestedHex("0A", QVProtoLayoutNode());
    return {
        // The view node is read in any order and written in its own.
        {"view node in number order 1, 2, 5, 6", fresh<QVProtoClientViewNode>(),
         joinHex({node, "10 01 28 03 32 01 61"}), true, joinHex({node, "28 03 32 01 61 10 01"}), {}},
        {"view node last field first", fresh<QVProtoClientViewNode>(), joinHex({"10 01 32 01 61 28 03", node}), true,
         joinHex({node, "28 03 32 01 61 10 01"}), {}},
        {"view node unused numbers 3 and 4 are kept", fresh<QVProtoClientViewNode>(), "18 01 22 00", true,
         joinHex({"18 01 22 00", node, "28 00 32 00 10 00"}), {{1, 3}, {2, 4}}},

        // The record without fields keeps whatever arrives.
        {"protection keeps a varint", fresh<QVProtoClientPlaybackExport_Protection>(), "08 01", true, "08 01",
         {{1, 1}}},
        {"protection keeps all three wire types", fresh<QVProtoClientPlaybackExport_Protection>(),
         "12 02 61 62 1D 01 02 03 04 A0 01 05", true, "12 02 61 62 1D 01 02 03 04 A0 01 05",
         {{2, 2}, {5, 3}, {1, 20}}},
        {"protection from nothing", fresh<QVProtoClientPlaybackExport_Protection>(), "", true, "", {}},

        // Numbers 16 to 19 of the download file are not declared; 20 is.
        {"download file keeps field 17", fresh<QVProtoClientDownloadFile>(), "88 01 05", true,
         joinHex({"88 01 05", kDownloadFile}), {{1, 17}}},
        {"download file reads field 20", fresh<QVProtoClientDownloadFile>(), "A0 01 07", true,
         joinHex({kDownloadFile.substr(0, kDownloadFile.size() - 2), "07"}), {}},
        {"export file reads a transcoding element behind A2 01", fresh<QVProtoClientPlaybackExportFile>(),
         "A2 01 02 08 05", true, joinHex({kExportFileHead, "A2 01 0C 08 05 10 00 18 00 20 00 28 00 30 00"}), {}},
        {"export file keeps field 21", fresh<QVProtoClientPlaybackExportFile>(), "AA 01 00", true,
         joinHex({"AA 01 00", kExportFileHead}), {{2, 21}}},

        // A list element must be length-delimited.
        {"column list keeps a varint under field 1", fresh<QVProtoClientColumnDesignerInfos>(), "08 05", true, "08 05",
         {{1, 1}}},
        {"download file keeps a percent sent as a varint", fresh<QVProtoClientDownloadFile>(), "30 05", true,
         joinHex({"30 05", kDownloadFile}), {{1, 6}}},

        // Required numbers.
        {"view detail without columns", fresh<QVProtoClientViewDetail>(), "08 01 1A 01 76", false, "", {}},
        {"view detail without rows", fresh<QVProtoClientViewDetail>(), "10 01", false, "", {}},
        {"view detail with both 0", fresh<QVProtoClientViewDetail>(), "08 00 10 00", true, "08 00 10 00 1A 00", {}},
        {"view detail reversed", fresh<QVProtoClientViewDetail>(), "1A 01 76 10 03 08 02", true,
         "08 02 10 03 1A 01 76", {}},
        {"container without display value", fresh<QVProtoClientContailerInfo>(), "08 00 10 00 18 00 20 00", false, "",
         {}},
        {"container complete", fresh<QVProtoClientContailerInfo>(), "28 02 20 01 18 00 10 00 08 00", true,
         "08 00 10 00 18 00 20 01 28 02", {}},
        {"container stream type as fixed32", fresh<QVProtoClientContailerInfo>(),
         "08 00 10 00 18 00 25 01 00 00 00 28 00", false, "", {}},
        {"notify filter from nothing", fresh<QVProtoClientDBNotifyFilter>(), "", false, "", {}},
        {"notify filter with its trigger", fresh<QVProtoClientDBNotifyFilter>(), "08 05", true, "08 05", {}},
        {"notify filter trigger length-delimited", fresh<QVProtoClientDBNotifyFilter>(), "0A 00", false, "", {}},
        {"notify filters do not check elements on the wire", fresh<QVProtoClientDBNotifyFilters>(), "0A 02 08 03",
         true, "0A 02 08 03", {}},
    };
}

TEST(QVProtoClientWire, ReadsPeersInput) {
    expectCases(inputCases());
}

// One tag means another field in lookalike records.
TEST(QVProtoClientWire, LookalikeRecordsNumberFieldsDifferently) {
    QVProtoVideoSynopsisItemInfo camera;
    QVProtoVideoSynopsisItemInfoFromUploadFile upload;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("28 07 50 02"), camera, false));
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("28 07 50 02"), upload, false));
    EXPECT_EQ(camera.deviceId, 7u);
    EXPECT_EQ(camera.duration, 0u);
    EXPECT_EQ(upload.duration, 7u);
    EXPECT_EQ(camera.status, 2);
    EXPECT_EQ(upload.status, 2);

    QVProtoClientEventSearchListDownloadInfo row;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("2A 01 64"), row, false));
    EXPECT_EQ(row.eventDetails, "d");
    QVProtoClientEventSearchBackup backup;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("2A 04 0A 02 0A 00"), backup, false));
    EXPECT_TRUE(backup.unknownFields.empty());
    EXPECT_TRUE(backup.listInfos.exportListInfos.empty());

    QVProtoClientLoginUserInfo user;
    QVProtoClientLoginInfo login;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("20 " + kMinusOne), login, false));
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("58 " + kMaxUint32), user, false));
    EXPECT_EQ(login.loginType, -1);
    EXPECT_EQ(user.loginType, 4294967295u);
}

// Parsing adds to what a record holds: lists grow, the values behind two-byte tags land.
TEST(QVProtoClientWire, ParsingAppendsToLists) {
    QVProtoClientPlaybackExportFile file;
    file.osd.resize(1);
    file.osd[0].osdContent = "kept";
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("7A 02 38 05 9A 01 00 8A 01 02 0A 00 92 01 02 08 04"), file, false));
    ASSERT_EQ(file.osd.size(), 2u);
    EXPECT_EQ(file.osd[0].osdContent, "kept");
    EXPECT_EQ(file.osd[1].osdZ, 5);
    EXPECT_EQ(file.protection.size(), 1u);
    EXPECT_EQ(file.timestmap.size(), 1u);
    ASSERT_EQ(file.privacymask.size(), 1u);
    EXPECT_EQ(file.privacymask[0].maskIndex, 4);
    EXPECT_TRUE(file.unknownFields.empty());

    QVProtoClientLoginUserInfo user;
    QVProtoRoleInfo role;
    role.userRoleId = "r";
    role.userRoleName = "admins";
    const std::string element = hexBytes(nestedHex("A2 01", role));
    ASSERT_TRUE(QVPacket::parseFromString(element + element, user, false));
    ASSERT_EQ(user.userRoleInfos.size(), 2u);
    EXPECT_EQ(user.userRoleInfos[1].userRoleName, "admins");
}

// ---------------------------------------------------------------------------------------------
// Required fields are all numbers here: every record is complete in memory, whatever it embeds.

TEST(QVProtoClientRequired, NumbersAlwaysCountAsPresent) {
    const RequiredCase cases[] = {
        {"default view detail", fresh<QVProtoClientViewDetail>(), ""},
        {"default container", fresh<QVProtoClientContailerInfo>(), ""},
        {"default view holding both", fresh<QVProtoClientViewInfo>(), ""},
        {"default notify filter", fresh<QVProtoClientDBNotifyFilter>(), ""},
        {"view detail with a pane",
         built<QVProtoClientViewDetail>([](QVProtoClientViewDetail& d) { d.nodes.resize(3); }), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.make();
        expectRefusedOnlyWhenMissing(*p, c.missing);
        EXPECT_TRUE(getQVPacketOBjectBase(p.get())->isInitialized(*p));
    }
}

// ---------------------------------------------------------------------------------------------
// JSON: keys in declaration order, spelled as declared.

TEST(QVProtoClientJson, KeysInDeclarationOrder) {
    const KeysCase cases[] = {
        {"general", jsonOf(QVProtoClientPlaybackExport_General()),
         {"exportName", "exportPath", "exportFormat", "exportContent", "exportPassword", "exportRepeat"}},
        {"image overlay", jsonOf(QVProtoClientPlaybackExport_IMG()),
         {"imgPath", "imgOpacity", "imgX", "imgY", "imgWidth", "imgHeight", "osdZ"}},
        {"protection: no keys", jsonOf(QVProtoClientPlaybackExport_Protection()), {}},
        {"export file", jsonOf(QVProtoClientPlaybackExportFile()),
         {"cameraId", "cameraName", "deviceIp", "sourceType", "filename", "filedir", "startTime", "stopTime",
          "filesize", "percent", "state", "errstring", "streamType", "general", "osd", "img", "timestmap",
          "privacymask", "protection", "transcodeing"}},
        {"download", jsonOf(QVProtoClientPlaybackDownload()),
         {"videoInfo", "exeRepearExport", "sourceType", "general", "osd", "img", "timestmap", "privacymask",
          "protection", "transcodeing"}},
        {"download file: fileindex last", jsonOf(QVProtoClientDownloadFile()),
         {"filename", "filepath", "filesuffix", "state", "filesize", "percent", "errstring", "fileType", "taskName",
          "taskType", "deviceName", "deviceAddress", "exportTime", "eventType", "sourceSpeed", "fileindex"}},
        {"plate backup", jsonOf(QVProtoClientANPRBackup()),
         {"exportId", "createTime", "taskName", "dirName", "listInfos", "pictureInfos", "videoInfos", "reportInfos"}},
        {"view node: declaration order", jsonOf(QVProtoClientViewNode()),
         {"node", "streamSetType", "windowPaneId", "showTrafficData"}},
        {"running tour", jsonOf(QVProtoClientRunInfo_Tour()), {"viewInfo", "nodes"}},
        {"container", jsonOf(QVProtoClientContailerInfo()),
         {"widthFactor", "heightFactor", "drawMargenSize", "streamType", "displayInfoShow"}},
        {"view", jsonOf(QVProtoClientViewInfo()),
         {"layoutFullscreen", "panMaxScreen", "panMaxScreenSource", "contailerinfo", "clientViewInfo",
          "clientTourInfo"}},
        {"tour state", jsonOf(QVProtoClientTourInfo()), {"info", "state", "currpageindex"}},
        {"login user", jsonOf(QVProtoClientLoginUserInfo()),
         {"systemId", "userId", "userName", "password", "sessionId", "serverPort", "serverIp", "loginType",
          "serverName", "serverId", "connectType", "allowExit", "userRoleInfos"}},
        {"login options", jsonOf(QVProtoClientLoginSystemOptInfo()),
         {"autoLogin", "remberPassword", "loginAfterSave", "userTop", "operationTime"}},
        {"remembered login", jsonOf(QVProtoClientLoginInfo()),
         {"systemInfo", "systemOptInfo", "connectType", "loginType", "loginInfo", "loginSession", "remberInfos"}},
        {"remembered logins", jsonOf(QVProtoClientLoginInfos()), {"logininfos"}},
        {"common info", jsonOf(QVProtoClientCommonInfo()), {"logininfos", "displayInfo"}},
        {"grid", jsonOf(QVProtoClientDBGridInfo()),
         {"playwindowId", "playWindowWidthFactor", "playWindowHeigthFactor", "playWindowDrawMargenSize"}},
        {"monitor", jsonOf(QVProtoClientDBMonitorInfo()), {"name", "type", "isUnabled"}},
        {"monitors", jsonOf(QVProtoClientDBMultiMonitorParam()), {"infos", "isEnabled", "avalidCount"}},
        {"ask me", jsonOf(QVProtoClientDBAskMe()), {"key", "choose", "notaskme"}},
        {"synopsis item", jsonOf(QVProtoVideoSynopsisItemInfo()),
         {"id", "startTime", "stopTime", "createTime", "deviceId", "channelId", "duration", "taskName", "cacheFile",
          "status", "lockid", "lockServerId"}},
        {"event-search backup", jsonOf(QVProtoClientEventSearchBackup()),
         {"exportId", "createTime", "taskName", "dirName", "listInfos", "pictureInfos", "videoInfos"}},
    };
    expectCases(cases);
}

TEST(QVProtoClientJson, ValueForms) {
    {
        QVProtoClientPlaybackExportFile file;
        file.osd.resize(2);
        file.protection.resize(1);
        const JsonValue json = jsonOf(file);
        ASSERT_EQ(typeOf(json["osd"]), 5);
        EXPECT_EQ(json["osd"].size(), 2u);
        EXPECT_EQ(typeOf(json["osd"][1]), 6);
        ASSERT_EQ(typeOf(json["img"]), 5);
        EXPECT_EQ(json["img"].size(), 0u);
        ASSERT_EQ(typeOf(json["protection"]), 5);
        ASSERT_EQ(json["protection"].size(), 1u);
        expectKeys(json["protection"][0], {});
        EXPECT_EQ(typeOf(json["general"]), 6);
    }
    {
        QVProtoClientPlaybackExport_General general;
        general.exportRepeat = true;
        QVProtoClientPlaybackDownload download;
        const JsonValue g = jsonOf(general);
        const JsonValue d = jsonOf(download);
        EXPECT_EQ(typeOf(g["exportRepeat"]), 7);
        EXPECT_TRUE(g["exportRepeat"]->toBool());
        EXPECT_EQ(typeOf(d["exeRepearExport"]), 7);
        EXPECT_FALSE(d["exeRepearExport"]->toBool());
    }
    {
        QVProtoClientANPRListDownloadInfo row;
        row.vehicleSpeed = 4294967295u;
        row.distance = 2147483648u;
        row.direction = -1;
        const JsonValue json = jsonOf(row);
        EXPECT_EQ(json["vehicleSpeed"]->toUint64(), 4294967295ull);
        EXPECT_EQ(json["distance"]->toUint64(), 2147483648ull);
        EXPECT_EQ(json["direction"]->toInt64(), -1);
    }
    {
        QVProtoClientDBEmapPlayPin pin;
        pin.mDeviceId = 0x8000000000000001ull;
        pin.mInsertTime = 0xFFFFFFFFFFFFFFFFull;
        QVProtoClientDBStorageInfo stored;
        stored.mCreateTime = 0x9000000000000000ull;
        const JsonValue p = jsonOf(pin);
        EXPECT_EQ(typeOf(p["mDeviceId"]), 2);
        EXPECT_EQ(p["mDeviceId"]->toUint64(), 0x8000000000000001ull);
        EXPECT_EQ(p["mInsertTime"]->toUint64(), 0xFFFFFFFFFFFFFFFFull);
        EXPECT_EQ(jsonOf(stored)["mCreateTime"]->toUint64(), 0x9000000000000000ull);
    }
    {
        const JsonValue face = jsonOf(QVProtoClientFacePicturesDownload());
        ASSERT_EQ(typeOf(face["pictureIds"]), 5);
        EXPECT_EQ(face["pictureIds"].size(), 0u);
        const JsonValue columns = jsonOf(QVProtoClientColumnDesignerInfos());
        ASSERT_EQ(typeOf(columns["infos"]), 5);
        EXPECT_EQ(columns["infos"].size(), 0u);
        const JsonValue cache = jsonOf(QVProtoClientImageCacheItem());
        EXPECT_EQ(typeOf(cache["imageId"]), 4);
        EXPECT_EQ(cache["imageId"]->toString(), "");
        EXPECT_EQ(cache["imageLastTime"]->toUint64(), 0u);
        EXPECT_EQ(cache["imageUseType"]->toInt(), 0);
        const JsonValue backup = jsonOf(QVProtoClientEventSearchBackup());
        EXPECT_EQ(typeOf(backup["listInfos"]), 6);
        EXPECT_EQ(typeOf(backup["pictureInfos"]), 6);
        EXPECT_EQ(typeOf(backup["videoInfos"]), 5);
    }
}

// ---------------------------------------------------------------------------------------------
// JSON reading: missing keys, lists that are not arrays, appending, the record without fields.

std::vector<JsonInputCase> jsonInputCases() {
    const JsonValue download = jsonObject({{"exeRepearExport", Value(true)}, {"sourceType", Value(int32_t(3))}});
    // The record without fields, holding one kept field that a JSON read leaves alone.
    const Factory protection = built<QVProtoClientPlaybackExport_Protection>(
        [](QVProtoClientPlaybackExport_Protection& p) { QVPacket::parseFromString(hexBytes("08 01"), p, false); });
    const auto unchanged = checkRecord<QVProtoClientPlaybackExport_Protection>(
        [](const auto& p) { EXPECT_EQ(hexOf(p), "08 01"); });
    return {
        {"protection takes an object", protection, jsonObject({{"x", Value(int32_t(1))}}), unchanged},
        {"protection takes a number", protection, JsonValue(Value(int32_t(7))), unchanged},
        {"protection takes an array", protection, jsonArray({Value(true)}), unchanged},
        {"protection takes null", protection, JsonValue(), unchanged},
        {"export task without infos keeps its list",
         built<QVProtoClientPlaybackExport>([](QVProtoClientPlaybackExport& e) { e.infos.resize(1); }),
         jsonObject({{"exportId", text("e")}}),
         checkRecord<QVProtoClientPlaybackExport>([](const auto& e) {
             EXPECT_EQ(e.exportId, "e");
             EXPECT_EQ(e.infos.size(), 1u);
         })},
        {"export task appends download objects",
         built<QVProtoClientPlaybackExport>([](QVProtoClientPlaybackExport& e) { e.infos.resize(1); }),
         jsonObject({{"infos", jsonArray({download, jsonObject()})}}),
         checkRecord<QVProtoClientPlaybackExport>([](const auto& e) {
             ASSERT_EQ(e.infos.size(), 3u);
             EXPECT_TRUE(e.infos[1].exeRepearExport);
             EXPECT_EQ(e.infos[1].sourceType, 3);
             EXPECT_FALSE(e.infos[2].exeRepearExport);
         })},
        {"plate list: rows an object",
         built<QVProtoClientANPRListDownload>([](QVProtoClientANPRListDownload& l) { l.exportListInfos.resize(1); }),
         jsonObject({{"exportListInfos", jsonObject({{"plate", text("p")}})}}),
         checkRecord<QVProtoClientANPRListDownload>([](const auto& l) {
             ASSERT_EQ(l.exportListInfos.size(), 1u);
             EXPECT_EQ(l.exportListInfos[0].plate, "");
         })},
        {"plate list: rows a number", fresh<QVProtoClientANPRListDownload>(),
         jsonObject({{"exportListInfos", Value(int32_t(2))}}),
         checkRecord<QVProtoClientANPRListDownload>([](const auto& l) { EXPECT_TRUE(l.exportListInfos.empty()); })},
        {"running tour: nodes an object keep the list",
         built<QVProtoClientRunInfo_Tour>([](QVProtoClientRunInfo_Tour& t) { t.nodes.resize(2); }),
         jsonObject({{"nodes", jsonObject({{"tourTime", Value(int32_t(9))}})}}),
         checkRecord<QVProtoClientRunInfo_Tour>([](const auto& t) {
             ASSERT_EQ(t.nodes.size(), 2u);
             EXPECT_EQ(t.nodes[0].tourTime, 0);
         })},
        {"view without container key: the five numbers from null",
         built<QVProtoClientViewInfo>([](QVProtoClientViewInfo& v) {
             v.contailerinfo.widthFactor = 16;
             v.contailerinfo.displayInfoShow = static_cast<QVProtoStreamDisplayShow>(3);
         }),
         jsonObject({{"panMaxScreen", Value(true)}}),
         checkRecord<QVProtoClientViewInfo>([](const auto& v) {
             EXPECT_TRUE(v.panMaxScreen);
             EXPECT_EQ(v.contailerinfo.widthFactor, 0u);
             EXPECT_EQ(static_cast<int32_t>(v.contailerinfo.displayInfoShow), 0);
         })},
        {"container without displayInfoShow", fresh<QVProtoClientContailerInfo>(),
         jsonObject({{"widthFactor", Value(uint32_t(4))}, {"streamType", Value(int32_t(-1))}}),
         checkRecord<QVProtoClientContailerInfo>([](const auto& c) {
             EXPECT_EQ(c.widthFactor, 4u);
             EXPECT_EQ(static_cast<int32_t>(c.streamType), -1);
             EXPECT_EQ(static_cast<int32_t>(c.displayInfoShow), 0);
         })},
        {"view detail from {}: required numbers from null", fresh<QVProtoClientViewDetail>(), jsonObject(), nullptr},
        {"logins under the key infos are not read", fresh<QVProtoClientLoginInfos>(),
         jsonObject({{"infos", jsonArray({jsonObject()})}}),
         checkRecord<QVProtoClientLoginInfos>([](const auto& l) { EXPECT_TRUE(l.logininfos.empty()); })},
        {"login without options key",
         built<QVProtoClientLoginInfo>([](QVProtoClientLoginInfo& l) {
             l.systemOptInfo.autoLogin = true;
             l.systemOptInfo.operationTime = 9;
         }),
         jsonObject({{"loginSession", text("s")}}),
         checkRecord<QVProtoClientLoginInfo>([](const auto& l) {
             EXPECT_EQ(l.loginSession, "s");
             EXPECT_FALSE(l.systemOptInfo.autoLogin);
             EXPECT_EQ(l.systemOptInfo.operationTime, 0u);
         })},
        {"notify filter from {}", fresh<QVProtoClientDBNotifyFilter>(), jsonObject(), nullptr},
        {"monitors: infos not an array, flags still read",
         built<QVProtoClientDBMultiMonitorParam>([](QVProtoClientDBMultiMonitorParam& m) { m.infos.resize(1); }),
         jsonObject({{"infos", text("x")}, {"isEnabled", Value(true)}, {"avalidCount", Value(int32_t(3))}}),
         checkRecord<QVProtoClientDBMultiMonitorParam>([](const auto& m) {
             EXPECT_EQ(m.infos.size(), 1u);
             EXPECT_TRUE(m.isEnabled);
             EXPECT_EQ(m.avalidCount, 3);
         })},
        {"event-search backup: videoInfos not an array", fresh<QVProtoClientEventSearchBackup>(),
         jsonObject({{"videoInfos", jsonObject()}, {"taskName", text("t")}}),
         checkRecord<QVProtoClientEventSearchBackup>([](const auto& b) {
             EXPECT_TRUE(b.videoInfos.empty());
             EXPECT_EQ(b.taskName, "t");
         })},
        {"pin: unsigned 64-bit numbers read back positive", fresh<QVProtoClientDBEmapPlayPin>(),
         jsonObject({{"mDeviceId", Value(uint64_t(0x8000000000000001ull))},
                     {"mInsertTime", Value(uint64_t(0xFFFFFFFFFFFFFFFFull))}}),
         checkRecord<QVProtoClientDBEmapPlayPin>([](const auto& p) {
             EXPECT_EQ(p.mDeviceId, 0x8000000000000001ull);
             EXPECT_EQ(p.mInsertTime, 0xFFFFFFFFFFFFFFFFull);
         })},
    };
}

TEST(QVProtoClientJson, ReadsWhatIsThereAndLeavesTheRest) {
    expectCases(jsonInputCases());
}

TEST(QVProtoClientJson, ReadingTwiceAppendsTwice) {
    const JsonValue json = jsonObject(
        {{"nodes", jsonArray({jsonObject({{"tourTime", Value(int32_t(1))}}),
                              jsonObject({{"tourTime", Value(int32_t(2))}})})}});
    QVProtoClientRunInfo_Tour tour;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &tour, false));
    ASSERT_TRUE(QVPacket::parseFromJson(json, &tour, false));
    ASSERT_EQ(tour.nodes.size(), 4u);
    EXPECT_EQ(tour.nodes[2].tourTime, 1);
    EXPECT_EQ(tour.nodes[3].tourTime, 2);
}

// JSON written by a record reads back into the same record.
TEST(QVProtoClientJson, RoundTripsThroughJson) {
    expectCases(std::vector<JsonRoundTripCase>{
        jsonRoundTrip<QVProtoClientPlaybackExportFile>("export file", [](QVProtoClientPlaybackExportFile& f) {
            f.cameraId = cam(1ull << 40, 3);
            f.percent = 0.25f;
            f.streamType = -2;
            f.general.exportPassword = "pw";
            f.osd.resize(2);
            f.osd[1].osdZ = -1;
            f.osd[1].osdColor = 0xFFFFFFFFu;
            f.protection.resize(1);
            f.transcodeing.resize(1);
            f.transcodeing[0].speedUp = 4;
        }),
        jsonRoundTrip<QVProtoClientANPRBackup>("plate backup", [](QVProtoClientANPRBackup& b) {
            b.createTime = 1ull << 63;
            b.listInfos.exportListInfos.resize(1);
            b.listInfos.exportListInfos[0].vehicleSpeed = 4294967295u;
            b.listInfos.exportListInfos[0].azimuth = 12.5f;
            b.listInfos.exportListInfos[0].isVisitor = true;
            b.videoInfos.resize(1);
            b.reportInfos.fileindex = 7;
        }),
        jsonRoundTrip<QVProtoClientViewInfo>("view", [](QVProtoClientViewInfo& v) {
            v.layoutFullscreen = true;
            v.contailerinfo.drawMargenSize = 2;
            v.clientViewInfo.totalRow = 2;
            v.clientViewInfo.nodes.resize(1);
            v.clientViewInfo.nodes[0].windowPaneId = "p";
            v.clientViewInfo.nodes[0].showTrafficData = true;
            v.clientTourInfo.currpageindex = -1;
        }),
        jsonRoundTrip<QVProtoClientCommonInfo>("logins", [](QVProtoClientCommonInfo& c) {
            c.logininfos.resize(1);
            c.logininfos[0].systemInfo.masterServerPort = 8080;
            c.logininfos[0].systemInfo.recvServerInfos.resize(1);
            c.logininfos[0].systemOptInfo.operationTime = 0xFFFFFFFFFFFFFFFFull;
            c.logininfos[0].remberInfos = {credentials("u", "p")};
            c.displayInfo.themeTypeId = 2;
        }),
        jsonRoundTrip<QVProtoClientLoginUserInfo>("login user", [](QVProtoClientLoginUserInfo& u) {
            u.password = "p";
            u.loginType = 4294967295u;
            u.connectType = -1;
            u.userRoleInfos.resize(2);
            u.userRoleInfos[1].userRoleName = "r";
        }),
        jsonRoundTrip<QVProtoClientDBMultiMonitorParam>("database rows", [](QVProtoClientDBMultiMonitorParam& m) {
            m.infos.resize(1);
            m.infos[0].name = "m";
            m.infos[0].type = -3;
            m.avalidCount = 1;
        }),
        jsonRoundTrip<QVProtoClientEventSearchBackup>("event-search backup", [](QVProtoClientEventSearchBackup& b) {
            b.listInfos.exportListInfos.resize(1);
            b.listInfos.exportListInfos[0].eventTime = 1ull << 50;
            b.pictureInfos.exportPictureInfos.resize(1);
            b.videoInfos.resize(1);
            b.videoInfos[0].alarmType = -1;
        }),
    });
}

// ---------------------------------------------------------------------------------------------
// Passwords travel in the clear but never reach a log line, also when a parse fails.

TEST(QVProtoClientSecrets, FailedParsesLogNoPassword) {
    QVProtoClientLoginInfos logins;
    logins.logininfos.resize(1);
    logins.logininfos[0].loginInfo = credentials("u", "s3cr3t-one");
    logins.logininfos[0].remberInfos = {credentials("v", "s3cr3t-two")};
    const std::string bytes = QVPacket::serializeAsString(logins);
    ASSERT_NE(bytes.find("s3cr3t-two"), std::string::npos);

    LogCapture cap;
    QVProtoClientLoginInfos cut;
    EXPECT_FALSE(QVPacket::parseFromString(bytes.substr(0, bytes.size() - 3), cut, true));
    QVProtoClientPlaybackExport_General general;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("2A 0A 73 33 63 72 33 74"), general, true));
    EXPECT_FALSE(cap.lines.empty());
    EXPECT_FALSE(hasLineContaining(cap, "s3cr3t"));
}

}  // namespace
