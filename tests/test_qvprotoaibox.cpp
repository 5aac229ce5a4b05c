// AI-box records: wire bytes of default and filled records, fields the records do not declare,
// the two camera-bearing requests that differ only in a required camera, JSON keys and values,
// lists, and the box credentials that never reach a log line.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoaibox.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// Bodies of default embedded records.
const std::string kCamera = "08 00 10 00";
const std::string kRect = "08 00 10 00 18 00 20 00";
const std::string kRectRatio = "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00";
const std::string kFaceAttribute = "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00";
const std::string kBodyAttribute = "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00";
const std::string kBoxInfo = "0A 00 12 00 18 00 22 00 2A 00";
const std::string kRunInfo = "0A 00 12 00 1A 00 22 00 35 00 00 00 00 3D 00 00 00 00 40 00 50 00";
const std::string kLoginResult = "08 00 10 00 18 00 22 00 50 00";
const std::string kFeature = "0A 00 12 00 18 00";
const std::string kSearchDefault = "0A 00 20 00 2A 00 32 00 3A 00 42 00";
const std::string kBasicInfoDefault =
    "0A 00 10 00 1A 00 20 00 2A 00 32 00 3A 00 42 00 4A 00 52 00 5A 00 62 00 72 00 7A 00 "
    "82 01 00 8A 01 00 92 01 00 A8 01 00";
const std::string kPersonDefault = "0A 00 12 06 " + kFeature + " 18 00 22 00 2A 00 52 00";

QVProtoAiBoxDetetionRegion region(uint32_t index) {
    QVProtoAiBoxDetetionRegion r;
    r.index = index;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Every type is registered under the hash of its name.

TEST(QVProtoAiBoxRegistry, EveryTypeHasItsHandler) {
    const TypeCase types[] = {
        {"QVProtoSearchAIBoxInfo", fresh<QVProtoSearchAIBoxInfo>()},
        {"QVProtoSearchAIBoxInfos", fresh<QVProtoSearchAIBoxInfos>()},
        {"QVProtoAIBoxLoginResult", fresh<QVProtoAIBoxLoginResult>()},
        {"QVProtoAIBoxBasicInfo", fresh<QVProtoAIBoxBasicInfo>()},
        {"QVProtoAIBoxBasicInfos", fresh<QVProtoAIBoxBasicInfos>()},
        {"QVProtoAiBoxInfo", fresh<QVProtoAiBoxInfo>()},
        {"QVProtoAiBoxRunInfo", fresh<QVProtoAiBoxRunInfo>()},
        {"QVProtoAiBoxListInfo", fresh<QVProtoAiBoxListInfo>()},
        {"QVProtoAiBoxListInfos", fresh<QVProtoAiBoxListInfos>()},
        {"QVProtoAiBoxUpdateResult", fresh<QVProtoAiBoxUpdateResult>()},
        {"QVProtoAiBoxDetectionInfo", fresh<QVProtoAiBoxDetectionInfo>()},
        {"QVProtoAiBoxDetectionGetRequest", fresh<QVProtoAiBoxDetectionGetRequest>()},
        {"QVProtoAiBoxDetetionRegion", fresh<QVProtoAiBoxDetetionRegion>()},
        {"QVProtoAiBoxFallDetetionInfo", fresh<QVProtoAiBoxFallDetetionInfo>()},
        {"QVProtoAiBoxFaceDetetionInfo", fresh<QVProtoAiBoxFaceDetetionInfo>()},
        {"QVProtoAiBoxDetetionAlarmInfo", fresh<QVProtoAiBoxDetetionAlarmInfo>()},
        {"QVProtoAIBoxDetetionAlarmNotify", fresh<QVProtoAIBoxDetetionAlarmNotify>()},
        {"QVProtoAIBoxAlarmFallObjectInfo", fresh<QVProtoAIBoxAlarmFallObjectInfo>()},
        {"QVProtoAIBoxAlarmFaceObjectInfo", fresh<QVProtoAIBoxAlarmFaceObjectInfo>()},
        {"QVProtoAIBoxAlarmPersonObjectInfo", fresh<QVProtoAIBoxAlarmPersonObjectInfo>()},
        {"QVProtoAIBoxLinkInfo", fresh<QVProtoAIBoxLinkInfo>()},
        {"QVProtoAiBoxPublishDetectionItemInfo", fresh<QVProtoAiBoxPublishDetectionItemInfo>()},
        {"QVProtoAiBoxPublishDetectionInfo", fresh<QVProtoAiBoxPublishDetectionInfo>()},
        {"QVProtoAiBoxPublishDetectionInfos", fresh<QVProtoAiBoxPublishDetectionInfos>()},
        {"QVProtoAiBoxAnalysisStatusInfo", fresh<QVProtoAiBoxAnalysisStatusInfo>()},
        {"QVProtoAiBoxAnalysisInfo", fresh<QVProtoAiBoxAnalysisInfo>()},
        {"QVProtoAiBoxAnalysisInfos", fresh<QVProtoAiBoxAnalysisInfos>()},
        {"QVProtoAiBoxAnalysisCount", fresh<QVProtoAiBoxAnalysisCount>()},
        {"QVProtoAIBoxAvailableRequest", fresh<QVProtoAIBoxAvailableRequest>()},
        {"QVProtAIBoxAvailableInfo", fresh<QVProtAIBoxAvailableInfo>()},
        {"QVProtoAIBoxDeviceStatusInfo", fresh<QVProtoAIBoxDeviceStatusInfo>()},
        {"QVProtoAIBoxDeviceStatusInfos", fresh<QVProtoAIBoxDeviceStatusInfos>()},
        {"QVProtoAIBoxDeviceTime", fresh<QVProtoAIBoxDeviceTime>()},
        {"QVProtoAIBoxStreamStatusInfo", fresh<QVProtoAIBoxStreamStatusInfo>()},
        {"QVProtoAIBoxStreamStatusInfos", fresh<QVProtoAIBoxStreamStatusInfos>()},
        {"QVProtoAIBoxStatusInfos", fresh<QVProtoAIBoxStatusInfos>()},
        {"QVProtoAIBoxFaceFeatureRequestInfo", fresh<QVProtoAIBoxFaceFeatureRequestInfo>()},
        {"QVProtoAIBoxFaceFeatureRequest", fresh<QVProtoAIBoxFaceFeatureRequest>()},
        {"QVProtoAIBoxFaceFeatureInfo", fresh<QVProtoAIBoxFaceFeatureInfo>()},
        {"QVProtoAIBoxFaceFeatureResult", fresh<QVProtoAIBoxFaceFeatureResult>()},
        {"QVProtoAIBoxFaceGetFeatureResults", fresh<QVProtoAIBoxFaceGetFeatureResults>()},
        {"QVProtoAIBoxPersonInfo", fresh<QVProtoAIBoxPersonInfo>()},
        {"QVProtoAIBoxPersonInfos", fresh<QVProtoAIBoxPersonInfos>()},
        {"QVProtoAIBoxFaceResult", fresh<QVProtoAIBoxFaceResult>()},
        {"QVProtoAIBoxFaceBatchResult", fresh<QVProtoAIBoxFaceBatchResult>()},
    };
    for (const TypeCase& t : types) {
        SCOPED_TRACE(t.name);
        expectRegisteredAs(*t.make(), t.name);
        // No record of the module refuses to serialize, whatever it holds.
        EXPECT_EQ(missingFieldsOf(*t.make()), "");
    }
}

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory; the bytes read back into a fresh record and give the
// same bytes again with nothing left over.

std::vector<EncodeCase> encodeCases() {
    return {
        // Discovery, login and inventory.
        enc<QVProtoSearchAIBoxInfo>("default search result: fields 1, 4 to 8 (12 bytes)", kSearchDefault),
        enc<QVProtoSearchAIBoxInfo>(
            "search result with activeStatus -1",
            [](QVProtoSearchAIBoxInfo& m) {
                m.ip = "1";
                m.activeStatus = -1;
                m.deviceSN = "s";
            },
            "0A 01 31 20 " + kMinusOne + " 2A 00 32 00 3A 00 42 01 73"),
        enc<QVProtoSearchAIBoxInfos>("empty search list: no bytes", ""),
        enc<QVProtoSearchAIBoxInfos>(
            "search list of two",
            [](QVProtoSearchAIBoxInfos& m) {
                m.infos.emplace_back();
                m.infos.emplace_back();
                m.infos[1].mac = "m";
            },
            "0A 0C " + kSearchDefault + " 0A 0D 0A 00 20 00 2A 00 32 01 6D 3A 00 42 00"),
        enc<QVProtoAIBoxLoginResult>("default login result: errorCode is field 10", kLoginResult),
        enc<QVProtoAIBoxLoginResult>(
            "login result locked, retry 300, error -1",
            [](QVProtoAIBoxLoginResult& m) {
                m.locked = true;
                m.retryCount = 300;
                m.unlockSeconds = 4294967295u;
                m.sessionId = "k";
                m.errorCode = -1;
            },
            "08 01 10 AC 02 18 " + kMaxUint32 + " 22 01 6B 50 " + kMinusOne),
        enc<QVProtoAIBoxBasicInfo>("default identity: two-byte tags of 16, 17, 18 and 21", kBasicInfoDefault),
        enc<QVProtoAIBoxBasicInfo>(
            "identity with a three-letter video format and status 2",
            [](QVProtoAIBoxBasicInfo& m) {
                m.port = 8080;
                m.videoFormat = "PAL";
                m.megconnectVersion = "1";
                m.status = 2;
            },
            "0A 00 10 90 3F 1A 00 20 00 2A 00 32 00 3A 00 42 00 4A 00 52 00 5A 00 62 00 72 00 7A 00 "
            "82 01 03 50 41 4C 8A 01 00 92 01 01 31 A8 01 02"),
        enc<QVProtoAIBoxBasicInfos>("empty identity list: no bytes", ""),
        enc<QVProtoAiBoxInfo>("default connection record", kBoxInfo),
        enc<QVProtoAiBoxInfo>(
            "connection record with credentials",
            [](QVProtoAiBoxInfo& m) {
                m.id = "b";
                m.addr = "a";
                m.port = 443;
                m.username = "u";
                m.password = "p";
            },
            "0A 01 62 12 01 61 18 BB 03 22 01 75 2A 01 70"),
        enc<QVProtoAiBoxRunInfo>("default running state: two fixed32 floats", kRunInfo),
        enc<QVProtoAiBoxRunInfo>(
            "running state with compute use 0.5 of 8",
            [](QVProtoAiBoxRunInfo& m) {
                m.deviceNumer = "n";
                m.computeUse = 0.5f;
                m.computeTotal = 8.0f;
                m.status = -2;
                m.workPort = 9000;
            },
            "0A 00 12 01 6E 1A 00 22 00 35 00 00 00 3F 3D 00 00 00 41 40 FE FF FF FF FF FF FF FF FF 01 "
            "50 A8 46"),
        enc<QVProtoAiBoxListInfo>("default inventory entry writes both records in full",
                                  "0A 0A " + kBoxInfo + " 12 16 " + kRunInfo),
        enc<QVProtoAiBoxListInfos>("empty inventory: no bytes", ""),
        enc<QVProtoAiBoxListInfos>(
            "inventory of one",
            [](QVProtoAiBoxListInfos& m) { m.infos.emplace_back(); },
            "0A 24 0A 0A " + kBoxInfo + " 12 16 " + kRunInfo),
        enc<QVProtoAiBoxUpdateResult>("default update result: login result as field 10",
                                      "0A 0A " + kBoxInfo + " 12 00 18 00 52 0A " + kLoginResult),

        // Detection settings.
        enc<QVProtoAiBoxDetectionInfo>("default detection", "0A 04 " + kCamera + " 10 00 1A 00"),
        enc<QVProtoAiBoxDetectionInfo>(
            "detection with a parameter text and type -1",
            [](QVProtoAiBoxDetectionInfo& m) {
                m.cameraId = cam(300, 2);
                m.type = -1;
                m.param = "{}";
            },
            "0A 05 08 AC 02 10 02 10 " + kMinusOne + " 1A 02 7B 7D"),
        enc<QVProtoAiBoxDetectionGetRequest>("default detection request", "0A 04 " + kCamera + " 10 00"),
        enc<QVProtoAiBoxDetetionRegion>("default region: empty polygon", "08 00 12 00"),
        enc<QVProtoAiBoxDetetionRegion>(
            "region 3 with one point",
            [](QVProtoAiBoxDetetionRegion& m) {
                m.index = 3;
                m.region.postions.emplace_back();
                m.region.postions[0].x = 1.0f;
                m.region.postions[0].y = 0.5f;
            },
            "08 03 12 0C 0A 0A 0D 00 00 80 3F 15 00 00 00 3F"),
        enc<QVProtoAiBoxFallDetetionInfo>("default fall detection: no region fields",
                                          "08 00 10 00 18 00 20 00 28 00 40 00 48 00 55 00 00 00 00"),
        enc<QVProtoAiBoxFallDetetionInfo>(
            "fall detection with two regions and one free region",
            [](QVProtoAiBoxFallDetetionInfo& m) {
                m.enable = true;
                m.startEffectiveTime = 1ull << 32;
                m.endEffectiveTime = UINT64_MAX;
                m.detectionRegion = {region(1), region(2)};
                m.detectionFreeRegion = {region(7)};
                m.alarmThreshold = 0.5f;
            },
            "08 01 10 80 80 80 80 10 18 " + kMinusOne +
                " 20 00 28 00 32 04 08 01 12 00 32 04 08 02 12 00 3A 04 08 07 12 00 40 00 48 00 55 00 00 00 3F"),
        enc<QVProtoAiBoxFaceDetetionInfo>(
            "default face detection: score threshold under the one-byte tag 125",
            "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00 7D 00 00 00 00"),
        enc<QVProtoAiBoxFaceDetetionInfo>(
            "face detection with push strategy -1 and yaw 45",
            [](QVProtoAiBoxFaceDetetionInfo& m) {
                m.bodyDetection = true;
                m.pushStrategy = -1;
                m.maxYewHorizatonAngle = 45;
                m.scoreThreshold = 1.0f;
            },
            "08 00 10 01 18 00 20 " + kMinusOne +
                " 28 00 30 00 38 00 40 00 48 00 50 2D 58 00 60 00 68 00 70 00 7D 00 00 80 3F"),

        // Alarms and publishing.
        enc<QVProtoAiBoxDetetionAlarmInfo>(
            "default alarm: empty picture still written",
            "0A 04 " + kCamera + " 10 00 18 00 22 00 2A 14 " + kRectRatio),
        enc<QVProtoAiBoxDetetionAlarmInfo>(
            "alarm with a three-byte picture",
            [](QVProtoAiBoxDetetionAlarmInfo& m) {
                m.time = 1700000000000ull;
                m.alarmType = 5;
                m.fullImage = SharedBuffer(std::string("\x00\xFF\x7F", 3));
            },
            "0A 04 " + kCamera + " 10 80 D0 95 FF BC 31 18 05 22 03 00 FF 7F 2A 14 " + kRectRatio),
        enc<QVProtoAIBoxDetetionAlarmNotify>("notice without texts: field 1 only",
                                             "0A 22 0A 04 " + kCamera + " 10 00 18 00 22 00 2A 14 " + kRectRatio),
        enc<QVProtoAIBoxDetetionAlarmNotify>(
            "notice with three texts",
            [](QVProtoAIBoxDetetionAlarmNotify& m) { m.infos = {"a", "", "c"}; },
            "0A 22 0A 04 " + kCamera + " 10 00 18 00 22 00 2A 14 " + kRectRatio + " 12 01 61 12 00 12 01 63"),
        enc<QVProtoAIBoxAlarmFallObjectInfo>("default fall object",
                                             "0A 08 " + kRect + " 12 00 1A 00 22 14 " + kRectRatio),
        enc<QVProtoAIBoxAlarmFallObjectInfo>(
            "fall object with a pixel region",
            [](QVProtoAIBoxAlarmFallObjectInfo& m) {
                m.region.left = -1;
                m.region.top = 2;
                m.region.right = 640;
                m.region.bottom = 480;
                m.objId = "o";
            },
            "0A 13 08 " + kMinusOne + " 10 02 18 80 05 20 E0 03 12 00 1A 01 6F 22 14 " + kRectRatio),
        enc<QVProtoAIBoxAlarmFaceObjectInfo>(
            "default face object",
            "0A 00 12 08 " + kRect + " 1A 00 22 00 2A 00 32 00 3A 10 " + kFaceAttribute +
                " 45 00 00 00 00 4A 00 52 14 " + kRectRatio),
        enc<QVProtoAIBoxAlarmPersonObjectInfo>(
            "default person object",
            "0A 08 " + kRect + " 12 00 1A 00 22 16 " + kBodyAttribute + " 2A 00 32 14 " + kRectRatio),
        enc<QVProtoAIBoxLinkInfo>("default link", "0A 00"),
        enc<QVProtoAiBoxPublishDetectionItemInfo>("default published result", "08 00 10 00 1A 00 22 00"),
        enc<QVProtoAiBoxPublishDetectionInfo>("publishing record without items: fields 1 and 2",
                                              "0A 04 " + kCamera + " 12 00"),
        enc<QVProtoAiBoxPublishDetectionInfo>(
            "publishing record with two items",
            [](QVProtoAiBoxPublishDetectionInfo& m) {
                m.rtspUrl = "r";
                m.infos.resize(2);
                m.infos[1].ruleIndex = 1;
                m.infos[1].protoBuf = "x";
            },
            "0A 04 " + kCamera + " 12 01 72 1A 08 08 00 10 00 1A 00 22 00 1A 09 08 01 10 00 1A 00 22 01 78"),
        enc<QVProtoAiBoxPublishDetectionInfos>("empty publishing list: no bytes", ""),

        // Analysis and box status.
        enc<QVProtoAiBoxAnalysisStatusInfo>("default analysis state", "08 00 10 00 18 00 22 00"),
        enc<QVProtoAiBoxAnalysisInfo>("analysis record without entries: no field 4",
                                      "0A 04 " + kCamera + " 12 00 1A 00"),
        enc<QVProtoAiBoxAnalysisInfo>(
            "analysis record with two entries",
            [](QVProtoAiBoxAnalysisInfo& m) {
                m.cameraId = cam(1, 2);
                m.status.resize(2);
                m.status[0].enable = true;
                m.status[1].status = -1;
            },
            "0A 04 08 01 10 02 12 00 1A 00 22 08 08 01 10 00 18 00 22 00 22 11 08 00 10 00 18 " + kMinusOne +
                " 22 00"),
        enc<QVProtoAiBoxAnalysisInfos>("empty analysis list", ""),
        enc<QVProtoAiBoxAnalysisCount>("default counts", "08 00 10 00"),
        enc<QVProtoAIBoxAvailableRequest>("default availability request", "0A 04 " + kCamera + " 10 00"),
        enc<QVProtAIBoxAvailableInfo>("default availability", "08 00"),
        enc<QVProtoAIBoxDeviceStatusInfo>("default box status", "0A 00 10 00"),
        enc<QVProtoAIBoxDeviceStatusInfos>("empty box status list", ""),
        enc<QVProtoAIBoxDeviceTime>(
            "box time 2^40",
            [](QVProtoAIBoxDeviceTime& m) {
                m.boxid = "b";
                m.time = 1ull << 40;
            },
            "0A 01 62 10 80 80 80 80 80 20"),
        enc<QVProtoAIBoxStreamStatusInfo>("default stream status", "0A 04 " + kCamera + " 10 00"),
        enc<QVProtoAIBoxStreamStatusInfos>("stream statuses without entries", "0A 00"),
        enc<QVProtoAIBoxStatusInfos>(
            "statuses of one box with one stream",
            [](QVProtoAIBoxStatusInfos& m) {
                m.infos.emplace_back();
                m.infos[0].infos.emplace_back();
            },
            "0A 0C 0A 00 12 08 0A 04 " + kCamera + " 10 00"),

        // Face library.
        enc<QVProtoAIBoxFaceFeatureRequestInfo>("default picture entry", "0A 00 12 00"),
        enc<QVProtoAIBoxFaceFeatureRequest>("feature request without pictures: field 1 only", "0A 00"),
        enc<QVProtoAIBoxFaceFeatureInfo>("default feature", kFeature),
        enc<QVProtoAIBoxFaceFeatureResult>("default feature result", "0A 00 12 06 " + kFeature),
        enc<QVProtoAIBoxFaceGetFeatureResults>("empty feature results", ""),
        enc<QVProtoAIBoxPersonInfo>("default person: fields 1 to 5, then 10 under tag 82", kPersonDefault),
        enc<QVProtoAIBoxPersonInfo>(
            "person with a picture and a box person id",
            [](QVProtoAIBoxPersonInfo& m) {
                m.id = "i";
                m.feature.errcode = -1;
                m.time = 5;
                m.image = SharedBuffer(std::string("jpg"));
                m.boxPersonId = "p";
            },
            "0A 01 69 12 0F 0A 00 12 00 18 " + kMinusOne + " 18 05 22 00 2A 03 6A 70 67 52 01 70"),
        enc<QVProtoAIBoxPersonInfos>("persons without entries", "0A 00"),
        enc<QVProtoAIBoxFaceResult>("default outcome", "0A 00 12 00 18 00"),
        enc<QVProtoAIBoxFaceBatchResult>("empty batch", ""),
    };
}

TEST(QVProtoAiBoxWire, EncodesAndReadsBack) {
    expectCases(encodeCases());
}

// Any non-zero varint sets a flag; it is written back as 1.
TEST(QVProtoAiBoxWire, FlagsReadAnyNonZeroVarint) {
    QVProtoAIBoxLoginResult login;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 05"), login, false));
    EXPECT_TRUE(login.locked);
    EXPECT_EQ(hexOf(login), normHex("08 01 10 00 18 00 22 00 50 00"));

    QVProtoAiBoxFallDetetionInfo fall;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 80 01"), fall, false));
    EXPECT_TRUE(fall.enable);
}

// Numbers a record does not declare, and declared numbers with another wire type, are kept and
// written back ahead of the known fields.
TEST(QVProtoAiBoxWire, KeepsUndeclaredFieldsAndWritesThemFirst) {
    const KeptFieldsCase cases[] = {
        {"search result: varint field 2", fresh<QVProtoSearchAIBoxInfo>(), "0A 01 31 10 07", {{1, 2}},
         "10 07 0A 01 31 20 00 2A 00 32 00 3A 00 42 00"},
        {"search result: text field 3", fresh<QVProtoSearchAIBoxInfo>(), "1A 01 78", {{2, 3}},
         "1A 01 78 " + kSearchDefault},
        {"login result: fields 5 and 9 around the error code", fresh<QVProtoAIBoxLoginResult>(),
         "28 01 50 03 4A 00", {{1, 5}, {2, 9}}, "28 01 4A 00 08 00 10 00 18 00 22 00 50 03"},
        {"identity: numbers 13, 19 and 20", fresh<QVProtoAIBoxBasicInfo>(), "6A 00 98 01 01 A5 01 01 02 03 04",
         {{2, 13}, {1, 19}, {5, 20}}, "6A 00 98 01 01 A5 01 01 02 03 04 " + kBasicInfoDefault},
        {"identity: status as a text", fresh<QVProtoAIBoxBasicInfo>(), "AA 01 01 32", {{2, 21}},
         "AA 01 01 32 " + kBasicInfoDefault},
        {"running state: compute use as a varint", fresh<QVProtoAiBoxRunInfo>(), "30 01", {{1, 6}},
         "30 01 " + kRunInfo},
        {"running state: numbers 5 and 9", fresh<QVProtoAiBoxRunInfo>(), "2A 00 48 01", {{2, 5}, {1, 9}},
         "2A 00 48 01 " + kRunInfo},
        {"person: fields 6 to 9", fresh<QVProtoAIBoxPersonInfo>(), "30 01 3A 00 45 00 00 00 00 48 02",
         {{1, 6}, {2, 7}, {5, 8}, {1, 9}}, "30 01 3A 00 45 00 00 00 00 48 02 " + kPersonDefault},
        {"person: box person id only under tag 82", fresh<QVProtoAIBoxPersonInfo>(), "50 01", {{1, 10}},
         "50 01 " + kPersonDefault},
        {"update result: field 4 between status and login", fresh<QVProtoAiBoxUpdateResult>(), "20 09", {{1, 4}},
         "20 09 0A 0A " + kBoxInfo + " 12 00 18 00 52 0A " + kLoginResult},
        {"notice: texts as varints", fresh<QVProtoAIBoxDetetionAlarmNotify>(), "10 01", {{1, 2}},
         "10 01 0A 22 0A 04 " + kCamera + " 10 00 18 00 22 00 2A 14 " + kRectRatio},
        {"face detection: score threshold as a varint", fresh<QVProtoAiBoxFaceDetetionInfo>(), "78 01", {{1, 15}},
         "78 01 08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00 7D 00 00 00 00"},
        {"box list: field 2", fresh<QVProtoAIBoxDeviceStatusInfos>(), "10 01", {{1, 2}}, "10 01"},
    };
    expectCases(cases);

    // The values behind the two-byte tags land in their fields.
    QVProtoAIBoxBasicInfo info;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("A8 01 02 82 01 03 50 41 4C 92 01 01 31"), info, false));
    EXPECT_EQ(info.status, 2);
    EXPECT_EQ(info.videoFormat, "PAL");
    EXPECT_EQ(info.megconnectVersion, "1");
    EXPECT_TRUE(info.unknownFields.empty());

    QVProtoAIBoxPersonInfo person;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("52 02 70 31"), person, false));
    EXPECT_EQ(person.boxPersonId, "p1");
}

// ---------------------------------------------------------------------------------------------
// The two camera requests share their wire form; only the availability request needs its camera.

TEST(QVProtoAiBoxRequired, AvailabilityRequestNeedsItsCamera) {
    struct Case {
        const char* what;
        std::string input;
        bool detectionRequest;     // QVProtoAiBoxDetectionGetRequest
        bool availabilityRequest;  // QVProtoAIBoxAvailableRequest
        bool analysisRecord;       // QVProtoAiBoxAnalysisInfo
    } cases[] = {
        {"camera and type", "0A 04 08 01 10 02 10 03", true, true, true},
        {"type only", "10 03", true, false, false},
        {"nothing", "", true, false, false},
        {"camera without its channel", "0A 02 08 01 10 03", true, false, false},
        {"camera of length 0", "0A 00", true, false, false},
        {"camera as a varint", "08 01", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parsesHex<QVProtoAiBoxDetectionGetRequest>(c.input), c.detectionRequest);
        EXPECT_EQ(parsesHex<QVProtoAIBoxAvailableRequest>(c.input), c.availabilityRequest);
        EXPECT_EQ(parsesHex<QVProtoAiBoxAnalysisInfo>(c.input), c.analysisRecord);
    }

    // A failed parse is logged as such, with no missing-field text.
    {
        QVProtoAIBoxAvailableRequest request;
        LogCapture cap;
        EXPECT_FALSE(QVPacket::parseFromString(hexBytes("10 03"), request, true));
        EXPECT_TRUE(hasWarning(cap, "parseFromPtr failed: QVProtoAIBoxAvailableRequest"));
        EXPECT_FALSE(hasLineContaining(cap, "missing required fields"));
    }

    // Same bytes for the same values.
    QVProtoAiBoxDetectionGetRequest get;
    get.cameraId = cam(7, 1);
    get.type = -4;
    QVProtoAIBoxAvailableRequest available;
    available.cameraId = cam(7, 1);
    available.type = -4;
    EXPECT_EQ(hexOf(get), hexOf(available));

    // In memory and from JSON the camera always counts as present.
    const JsonValue typeOnly = jsonObject({{"type", Value(int32_t(3))}});
    const JsonParseCase jsonCases[] = {
        {"availability without camera", &parsesJson<QVProtoAIBoxAvailableRequest>, typeOnly, true},
        {"analysis record without camera", &parsesJson<QVProtoAiBoxAnalysisInfo>, typeOnly, true},
        {"detection request without camera", &parsesJson<QVProtoAiBoxDetectionGetRequest>, typeOnly, true},
    };
    for (const JsonParseCase& c : jsonCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.parse(c.json), c.ok);
    }
    expectRefusedOnlyWhenMissing(QVProtoAIBoxAvailableRequest(), "");
    expectRefusedOnlyWhenMissing(QVProtoAiBoxAnalysisInfo(), "");
}

// ---------------------------------------------------------------------------------------------
// A nested record that fails to read keeps what arrived of it, a list element that fails is not
// appended (its bytes are kept), and nothing after either is lost.

TEST(QVProtoAiBoxLists, FailedElementsLoseNothingAfterThem) {
    const ReadBackCase cases[] = {
        {"stream status: camera without channel, status still read", fresh<QVProtoAIBoxStreamStatusInfo>(),
         "0A 02 08 05 10 03",
         checkRecord<QVProtoAIBoxStreamStatusInfo>([](const auto& m) {
             EXPECT_EQ(m.cameraId.deviceId, 5u);  // what arrived of the camera stays
             EXPECT_EQ(m.status, 3);
         }),
         "0A 04 08 05 10 00 10 03"},
        {"analysis list: first record lacks its camera, second appended", fresh<QVProtoAiBoxAnalysisInfos>(),
         "0A 03 12 01 61 0A 08 0A 04 08 01 10 02 12 00",
         checkRecord<QVProtoAiBoxAnalysisInfos>([](const auto& m) {
             ASSERT_EQ(m.infos.size(), 1u);
             EXPECT_EQ(m.infos[0].cameraId.deviceId, 1u);
             EXPECT_EQ(m.infos[0].cameraName, "");
         }),
         "0A 03 12 01 61 0A 0A 0A 04 08 01 10 02 12 00 1A 00"},
        {"alarm: rectangle lacks bottom, picture after it read", fresh<QVProtoAiBoxDetetionAlarmInfo>(),
         "2A 0F 0D 00 00 80 3F 15 00 00 00 00 1D 00 00 00 00 22 01 41",
         checkRecord<QVProtoAiBoxDetetionAlarmInfo>([](const auto& m) {
             EXPECT_EQ(m.rectRatio.left, 1.0f);
             EXPECT_EQ(m.fullImage.toStdString(), "A");
         }),
         "0A 04 " + kCamera + " 10 00 18 00 22 01 41 2A 14 0D 00 00 80 3F 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00"},
        {"publishing: item list around a broken camera", fresh<QVProtoAiBoxPublishDetectionInfo>(),
         "0A 02 10 01 1A 02 08 04 12 01 72",
         checkRecord<QVProtoAiBoxPublishDetectionInfo>([](const auto& m) {
             ASSERT_EQ(m.infos.size(), 1u);
             EXPECT_EQ(m.infos[0].ruleIndex, 4u);
             EXPECT_EQ(m.rtspUrl, "r");
         }),
         "0A 04 08 00 10 01 12 01 72 1A 08 08 04 10 00 1A 00 22 00"},
        {"statuses: stream entry with a broken camera still appended", fresh<QVProtoAIBoxStatusInfos>(),
         "0A 06 12 04 0A 00 10 01 0A 03 0A 01 62",
         checkRecord<QVProtoAIBoxStatusInfos>([](const auto& m) {
             ASSERT_EQ(m.infos.size(), 2u);
             ASSERT_EQ(m.infos[0].infos.size(), 1u);
             EXPECT_EQ(m.infos[0].infos[0].status, 1);
             EXPECT_EQ(m.infos[1].boxid, "b");
         }),
         "0A 0C 0A 00 12 08 0A 04 " + kCamera + " 10 01 0A 03 0A 01 62"},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoAiBoxJson, KeysInFieldOrder) {
    const KeysCase cases[] = {
        {"search result", jsonOf(QVProtoSearchAIBoxInfo()),
         {"ip", "activeStatus", "firmwareVersion", "mac", "model", "deviceSN"}},
        {"login result", jsonOf(QVProtoAIBoxLoginResult()),
         {"locked", "retryCount", "unlockSeconds", "sessionId", "errorCode"}},
        {"identity", jsonOf(QVProtoAIBoxBasicInfo()),
         {"ip", "port", "algorithmVersion", "channelNumber", "deviceCode", "deviceModel", "deviceName", "deviceSN",
          "faceVersion", "firmwareDate", "firmwareVersion", "hardwareVersion", "modelVersion", "romVersion",
          "videoFormat", "webVersion", "megconnectVersion", "status"}},
        {"connection record", jsonOf(QVProtoAiBoxInfo()), {"id", "addr", "port", "username", "password"}},
        {"running state", jsonOf(QVProtoAiBoxRunInfo()),
         {"version", "deviceNumer", "deviceSN", "deviceModel", "computeUse", "computeTotal", "status", "workPort"}},
        {"inventory entry", jsonOf(QVProtoAiBoxListInfo()), {"info", "runInfo"}},
        {"update result", jsonOf(QVProtoAiBoxUpdateResult()), {"info", "deviceSN", "status", "loginResult"}},
        {"detection", jsonOf(QVProtoAiBoxDetectionInfo()), {"cameraId", "type", "param"}},
        {"detection request", jsonOf(QVProtoAiBoxDetectionGetRequest()), {"cameraId", "type"}},
        {"region", jsonOf(QVProtoAiBoxDetetionRegion()), {"index", "region"}},
        {"fall detection", jsonOf(QVProtoAiBoxFallDetetionInfo()),
         {"enable", "startEffectiveTime", "endEffectiveTime", "delayDetection", "detectionInterval",
          "detectionRegion", "detectionFreeRegion", "minLimitSize", "maxLimitSize", "alarmThreshold"}},
        {"face detection", jsonOf(QVProtoAiBoxFaceDetetionInfo()),
         {"enable", "bodyDetection", "analyseOfTarget", "pushStrategy", "recognitionRetryTimes",
          "recognitionRetryInterval", "strangerRecognitionRetry", "pushInterval", "maxRollRotationAngle",
          "maxYewHorizatonAngle", "maxPitchVerticalAngle", "blur", "minFace", "minBody", "scoreThreshold"}},
        {"alarm", jsonOf(QVProtoAiBoxDetetionAlarmInfo()), {"cameraId", "time", "alarmType", "fullImage", "rectRatio"}},
        {"notice", jsonOf(QVProtoAIBoxDetetionAlarmNotify()), {"info", "infos"}},
        {"fall object", jsonOf(QVProtoAIBoxAlarmFallObjectInfo()), {"region", "smallImage", "objId", "rectRatio"}},
        {"face object", jsonOf(QVProtoAIBoxAlarmFaceObjectInfo()),
         {"personId", "region", "smallImage", "trackId", "feature", "featureVersion", "attribute", "score",
          "linkTrackId", "rectRatio"}},
        {"person object", jsonOf(QVProtoAIBoxAlarmPersonObjectInfo()),
         {"region", "smallImage", "trackId", "attribute", "linkTrackId", "rectRatio"}},
        {"link", jsonOf(QVProtoAIBoxLinkInfo()), {"objectTrackId"}},
        {"published result", jsonOf(QVProtoAiBoxPublishDetectionItemInfo()),
         {"ruleIndex", "analysisType", "boxid", "protoBuf"}},
        {"publishing record", jsonOf(QVProtoAiBoxPublishDetectionInfo()), {"cameraId", "rtspUrl", "infos"}},
        {"analysis state", jsonOf(QVProtoAiBoxAnalysisStatusInfo()), {"enable", "type", "status", "aiBoxAddr"}},
        {"analysis record", jsonOf(QVProtoAiBoxAnalysisInfo()), {"cameraId", "cameraName", "cameraAddr", "status"}},
        {"counts", jsonOf(QVProtoAiBoxAnalysisCount()), {"analyzingCount", "stopedCount"}},
        {"availability request", jsonOf(QVProtoAIBoxAvailableRequest()), {"cameraId", "type"}},
        {"availability", jsonOf(QVProtAIBoxAvailableInfo()), {"status"}},
        {"box status", jsonOf(QVProtoAIBoxDeviceStatusInfo()), {"boxid", "status"}},
        {"box time", jsonOf(QVProtoAIBoxDeviceTime()), {"boxid", "time"}},
        {"stream status", jsonOf(QVProtoAIBoxStreamStatusInfo()), {"cameraId", "status"}},
        {"stream statuses", jsonOf(QVProtoAIBoxStreamStatusInfos()), {"boxid", "infos"}},
        {"picture entry", jsonOf(QVProtoAIBoxFaceFeatureRequestInfo()), {"id", "path"}},
        {"feature request", jsonOf(QVProtoAIBoxFaceFeatureRequest()), {"boxid", "infos"}},
        {"feature", jsonOf(QVProtoAIBoxFaceFeatureInfo()), {"feature", "featureVersion", "errcode"}},
        {"feature result", jsonOf(QVProtoAIBoxFaceFeatureResult()), {"id", "feature"}},
        {"person", jsonOf(QVProtoAIBoxPersonInfo()), {"id", "feature", "time", "name", "image", "boxPersonId"}},
        {"persons", jsonOf(QVProtoAIBoxPersonInfos()), {"boxid", "infos"}},
        {"outcome", jsonOf(QVProtoAIBoxFaceResult()), {"id", "boxPersonId", "errcode"}},
        {"search list", jsonOf(QVProtoSearchAIBoxInfos()), {"infos"}},
        {"inventory", jsonOf(QVProtoAiBoxListInfos()), {"infos"}},
        {"batch", jsonOf(QVProtoAIBoxFaceBatchResult()), {"infos"}},
    };
    expectCases(cases);

    // Nested records are whole objects; empty lists are empty arrays.
    const JsonValue entry = jsonOf(QVProtoAiBoxListInfo());
    expectKeys(entry["info"], {"id", "addr", "port", "username", "password"});
    EXPECT_EQ(entry["runInfo"].size(), 8u);
    const JsonValue fall = jsonOf(QVProtoAiBoxFallDetetionInfo());
    EXPECT_EQ(typeOf(fall["detectionRegion"]), 5);
    EXPECT_EQ(fall["detectionRegion"].size(), 0u);
    EXPECT_EQ(typeOf(fall["detectionFreeRegion"]), 5);
    const JsonValue face = jsonOf(QVProtoAIBoxAlarmFaceObjectInfo());
    expectKeys(face["region"], {"left", "top", "right", "bottom"});
}

// The two records of one wire shape differ only in their keys.
TEST(QVProtoAiBoxJson, TwinWireShapesKeepTheirOwnKeys) {
    QVProtoAIBoxFaceResult outcome;
    outcome.id = "i";
    outcome.boxPersonId = "b";
    outcome.errcode = -2;
    QVProtoAIBoxFaceFeatureInfo feature;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(outcome), feature, false));
    EXPECT_EQ(feature.feature, "i");
    EXPECT_EQ(feature.featureVersion, "b");
    EXPECT_EQ(feature.errcode, -2);
    EXPECT_EQ(hexOf(feature), hexOf(outcome));

    const JsonValue json = jsonOf(outcome);
    QVProtoAIBoxFaceFeatureInfo fromJson;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &fromJson, false));
    EXPECT_EQ(fromJson.feature, "");
    EXPECT_EQ(fromJson.errcode, -2);
}

TEST(QVProtoAiBoxJson, ValuesOfEveryKind) {
    {
        QVProtoAiBoxRunInfo run;
        run.computeUse = 0.5f;
        run.status = -1;
        run.workPort = 4294967295u;
        const JsonValue json = jsonOf(run);
        EXPECT_EQ(json["computeUse"]->toDouble(), 0.5);
        EXPECT_EQ(json["status"]->toInt(), -1);
        EXPECT_EQ(json["workPort"]->toUint32(), 4294967295u);
    }
    {
        QVProtoAiBoxDetetionAlarmInfo alarm;
        alarm.fullImage = SharedBuffer(std::string("abc"));
        alarm.time = UINT64_MAX;
        const JsonValue json = jsonOf(alarm);
        EXPECT_EQ(typeOf(json["fullImage"]), 4);
        EXPECT_EQ(json["fullImage"]->toString(), "YWJj");
        EXPECT_EQ(json["time"]->toUint64(), UINT64_MAX);
        EXPECT_EQ(typeOf(json["cameraId"]), 6);
        EXPECT_EQ(typeOf(json["rectRatio"]), 6);
    }
    {
        // Texts are texts, bytes are Base64.
        const JsonValue json = parseJson(
            R"({"personId":"p","smallImage":"AAH/","feature":"YWJj","featureVersion":"v","score":0.25})");
        QVProtoAIBoxAlarmFaceObjectInfo face;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &face, false));
        EXPECT_EQ(face.smallImage.toStdString(), std::string("\x00\x01\xFF", 3));
        EXPECT_EQ(face.feature, "YWJj");
        EXPECT_EQ(face.score, 0.25f);

        QVProtoAiBoxPublishDetectionItemInfo item;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"protoBuf":"CAE=","ruleIndex":2})"), &item, false));
        EXPECT_EQ(item.protoBuf, "CAE=");
        EXPECT_EQ(item.ruleIndex, 2u);

        QVProtoAiBoxDetectionInfo detection;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"param":"{\"a\":1}","type":-3})"), &detection, false));
        EXPECT_EQ(detection.param, "{\"a\":1}");
        EXPECT_EQ(detection.type, -3);
        EXPECT_EQ(jsonOf(detection)["param"]->toString(), "{\"a\":1}");
    }
    {
        // Unsigned 64-bit times from JSON.
        QVProtoAiBoxFallDetetionInfo fall;
        ASSERT_TRUE(QVPacket::parseFromJson(
            parseJson(R"({"startEffectiveTime":18446744073709551615,"endEffectiveTime":4294967296})"), &fall, false));
        EXPECT_EQ(fall.startEffectiveTime, UINT64_MAX);
        EXPECT_EQ(fall.endEffectiveTime, 4294967296ull);

        QVProtoAIBoxPersonInfo person;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"time":1700000000000,"image":"anBn"})"), &person, false));
        EXPECT_EQ(person.time, 1700000000000ull);
        EXPECT_EQ(person.image.toStdString(), "jpg");
        EXPECT_EQ(jsonOf(person)["image"]->toString(), "anBn");
    }
    {
        // Only the declared spelling is read.
        QVProtoAiBoxFaceDetetionInfo face;
        ASSERT_TRUE(QVPacket::parseFromJson(
            parseJson(R"({"maxYawHorizontalAngle":9,"maxYewHorizatonAngle":45,"scoreThreshold":0.75})"), &face,
            false));
        EXPECT_EQ(face.maxYewHorizatonAngle, 45u);
        EXPECT_EQ(face.scoreThreshold, 0.75f);

        QVProtoAiBoxAnalysisCount count;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"stoppedCount":9,"stopedCount":3})"), &count, false));
        EXPECT_EQ(count.stopedCount, 3u);

        QVProtoAiBoxRunInfo run;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"deviceNumber":"x","deviceNumer":"n"})"), &run, false));
        EXPECT_EQ(run.deviceNumer, "n");
    }
}

// Lists: a value that is not an array leaves the list alone; an array appends.
TEST(QVProtoAiBoxJson, ListsAppendAndIgnoreNonArrays) {
    QVProtoAiBoxFallDetetionInfo fall;
    fall.detectionRegion = {region(1)};
    ASSERT_TRUE(QVPacket::parseFromJson(
        parseJson(R"({"detectionRegion":{"index":9},"detectionFreeRegion":[{"index":4},{"index":5}],"minLimitSize":7})"),
        &fall, false));
    ASSERT_EQ(fall.detectionRegion.size(), 1u);
    EXPECT_EQ(fall.detectionRegion[0].index, 1u);
    ASSERT_EQ(fall.detectionFreeRegion.size(), 2u);
    EXPECT_EQ(fall.detectionFreeRegion[1].index, 5u);
    EXPECT_EQ(fall.minLimitSize, 7u);

    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"detectionRegion":[{"index":2,"region":{"postions":[{"x":0.5,"y":1}]}}]})"),
                                        &fall, false));
    ASSERT_EQ(fall.detectionRegion.size(), 2u);
    EXPECT_EQ(fall.detectionRegion[1].index, 2u);
    ASSERT_EQ(fall.detectionRegion[1].region.postions.size(), 1u);
    EXPECT_EQ(fall.detectionRegion[1].region.postions[0].x, 0.5f);

    QVProtoAIBoxDetetionAlarmNotify notify;
    notify.infos = {"a"};
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"infos":"b"})"), &notify, false));
    EXPECT_EQ(notify.infos, (std::vector<std::string>{"a"}));
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"infos":["b","c"]})"), &notify, false));
    EXPECT_EQ(notify.infos, (std::vector<std::string>{"a", "b", "c"}));

    QVProtoSearchAIBoxInfos search;
    search.infos.emplace_back();
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"infos":[{"ip":"1"},{"ip":"2"}]})"), &search, false));
    ASSERT_EQ(search.infos.size(), 3u);
    EXPECT_EQ(search.infos[2].ip, "2");
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"infos":7})"), &search, false));
    EXPECT_EQ(search.infos.size(), 3u);

    const JsonValue empty = jsonOf(QVProtoAiBoxPublishDetectionInfo());
    EXPECT_EQ(typeOf(empty["infos"]), 5);
    EXPECT_EQ(empty["infos"].size(), 0u);
}

// JSON written by a record reads back into the same record: same wire bytes afterwards.
TEST(QVProtoAiBoxJson, RoundTripsThroughJson) {
    const JsonRoundTripCase cases[] = {
        jsonRoundTrip<QVProtoAiBoxListInfos>("inventory", [](QVProtoAiBoxListInfos& m) {
            m.infos.resize(2);
            m.infos[0].info.id = "b";
            m.infos[0].info.password = "p";
            m.infos[0].runInfo.computeUse = 0.1f;
            m.infos[1].runInfo.status = -5;
            m.infos[1].runInfo.workPort = 4294967295u;
        }),
        jsonRoundTrip<QVProtoAiBoxUpdateResult>("update result", [](QVProtoAiBoxUpdateResult& m) {
            m.deviceSN = "s";
            m.loginResult.locked = true;
            m.loginResult.sessionId = "k";
            m.loginResult.errorCode = -1;
        }),
        jsonRoundTrip<QVProtoAIBoxBasicInfos>("identities", [](QVProtoAIBoxBasicInfos& m) {
            m.infos.resize(1);
            m.infos[0].videoFormat = "PAL";
            m.infos[0].status = -7;
            m.infos[0].channelNumber = 16;
        }),
        jsonRoundTrip<QVProtoAiBoxFallDetetionInfo>("fall detection", [](QVProtoAiBoxFallDetetionInfo& m) {
            m.enable = true;
            m.startEffectiveTime = UINT64_MAX;
            m.detectionRegion = {region(1), region(2)};
            m.detectionRegion[1].region.postions.resize(2);
            m.detectionRegion[1].region.postions[1].y = 0.75f;
            m.alarmThreshold = 0.3f;
        }),
        jsonRoundTrip<QVProtoAIBoxDetetionAlarmNotify>("alarm notice", [](QVProtoAIBoxDetetionAlarmNotify& m) {
            m.info.cameraId = cam(UINT64_MAX, 4294967295u);
            m.info.fullImage = SharedBuffer(std::string("\x00\xFF\x10\x80", 4));
            m.info.rectRatio.right = 1.0f;
            m.infos = {"x", ""};
        }),
        jsonRoundTrip<QVProtoAIBoxAlarmPersonObjectInfo>("person object", [](QVProtoAIBoxAlarmPersonObjectInfo& m) {
            m.region.left = -3;
            m.smallImage = SharedBuffer(std::string("img"));
            m.attribute.umbrellaType = -1;
        }),
        jsonRoundTrip<QVProtoAiBoxPublishDetectionInfos>("publishing", [](QVProtoAiBoxPublishDetectionInfos& m) {
            m.infos.resize(1);
            m.infos[0].infos.resize(1);
            m.infos[0].infos[0].analysisType = -1;
            m.infos[0].infos[0].protoBuf = std::string("\x08\x01", 2);
        }),
        jsonRoundTrip<QVProtoAIBoxStatusInfos>("stream statuses", [](QVProtoAIBoxStatusInfos& m) {
            m.infos.resize(1);
            m.infos[0].boxid = "b";
            m.infos[0].infos.resize(1);
            m.infos[0].infos[0].cameraId = cam(9, 1);
            m.infos[0].infos[0].status = 2;
        }),
        jsonRoundTrip<QVProtoAIBoxPersonInfos>("persons", [](QVProtoAIBoxPersonInfos& m) {
            m.boxid = "b";
            m.infos.resize(1);
            m.infos[0].feature.feature = "f";
            m.infos[0].image = SharedBuffer(std::string("\xFF\xD8", 2));
            m.infos[0].boxPersonId = "p";
        }),
        jsonRoundTrip<QVProtoAIBoxFaceGetFeatureResults>("feature results", [](QVProtoAIBoxFaceGetFeatureResults& m) {
            m.infos.resize(1);
            m.infos[0].id = "i";
            m.infos[0].feature.errcode = -9;
        }),
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Credentials travel but never reach a log line, also when the input around them is broken.

TEST(QVProtoAiBoxSecrets, CredentialsAreNotLogged) {
    QVProtoAiBoxUpdateResult update;
    update.info.username = "admin";
    update.info.password = "S3cretPw";
    update.loginResult.sessionId = "SessionTok";
    const std::string bytes = QVPacket::serializeAsString(update);
    ASSERT_NE(bytes.find("S3cretPw"), std::string::npos);

    const std::string inputs[] = {
        bytes.substr(0, bytes.size() - 1),          // cut inside the login result
        bytes.substr(0, bytes.find("S3cretPw") + 3),  // cut inside the password
        bytes + "\x0F",                              // a tag of wire type 7
    };
    for (const std::string& input : inputs) {
        QVProtoAiBoxUpdateResult back;
        LogCapture cap;
        EXPECT_FALSE(QVPacket::parseFromString(input, back, true));
        EXPECT_FALSE(cap.lines.empty());
        EXPECT_FALSE(hasLineContaining(cap, "S3c"));
        EXPECT_FALSE(hasLineContaining(cap, "SessionTok"));
    }

    // The values themselves arrive unchanged in both forms.
    QVProtoAiBoxUpdateResult back;
    ASSERT_TRUE(QVPacket::parseFromString(bytes, back, false));
    EXPECT_EQ(back.info.password, "S3cretPw");
    EXPECT_EQ(back.loginResult.sessionId, "SessionTok");
    const JsonValue json = jsonOf(update);
    EXPECT_EQ(json["info"]["password"]->toString(), "S3cretPw");
    EXPECT_EQ(json["loginResult"]["sessionId"]->toString(), "SessionTok");
}

}  // namespace
