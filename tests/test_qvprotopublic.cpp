// Common records: wire bytes, required fields, JSON form and the address converters.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "Network/NetAddr.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoaddr.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// Server "s" with volume "v" skipped by 5.
QVProtoServerVolumeSkip serverSkip() {
    QVProtoServerVolumeSkip m;
    m.serverId = "s";
    QVProtoVolumeSkip v;
    v.volumeId = "v";
    v.skip = 5;
    m.volumeSkip.push_back(v);
    return m;
}

std::vector<EncodeCase> encodeCases() {
    const QVProtoPostion point = [] {
        QVProtoPostion p;
        p.x = 1.0f;
        p.y = 0.5f;
        return p;
    }();
    return {
        // Identities.
        enc<QVProtoCameraId>("default camera id", "08 00 10 00"),
        enc("camera id 1/2", cam(1, 2), "08 01 10 02"),
        enc<QVProtoCameraInfo>("default camera info writes its camera 0/0 and empty texts",
                               "0A 04 08 00 10 00 12 00 1A 00"),
        enc<QVProtoSensorInfo>("default sensor info writes the empty sensor id", "0A 04 0A 00 12 00 12 00"),
        enc<QVProtoIOTSensorId>(
            "sensor id g1/e1",
            [](QVProtoIOTSensorId& m) {
                m.gatewayId = "g1";
                m.euiId = "e1";
            },
            "0A 02 67 31 12 02 65 31"),
        enc<QVProtoIOTSensorIds>(
            "sensor list does not check its elements",
            [](QVProtoIOTSensorIds& m) { m.ids.push_back(QVProtoIOTSensorId()); },
            "0A 04 0A 00 12 00"),
        enc<QVProtoIotQueryCond>(
            "iot query condition with an empty sensor id",
            [](QVProtoIotQueryCond& m) { m.iotIds.push_back(QVProtoIOTSensorId()); },
            "08 00 12 04 0A 00 12 00"),
        enc<QVProtoCameraQueryCond>(
            "camera query: any, camera 7/1",
            [](QVProtoCameraQueryCond& m) {
                m.queryAny = true;
                m.cameraIds.push_back(cam(7, 1));
            },
            "08 01 12 04 08 07 10 01"),
        enc<QVProtoCameraIds>(
            "camera list, one tag per element",
            [](QVProtoCameraIds& m) {
                m.ids.push_back(cam(1, 0));
                m.ids.push_back(cam(2, 1));
            },
            "0A 04 08 01 10 00 0A 04 08 02 10 01"),
        enc<QVProtoAddr>(
            "address 127.0.0.1:554",
            [](QVProtoAddr& m) {
                m.ip = "127.0.0.1";
                m.port = 554;
            },
            "0A 09 31 32 37 2E 30 2E 30 2E 31 10 AA 04"),
        enc<QVProtoAddr>("address port 65535", [](QVProtoAddr& m) { m.port = 65535; }, "0A 00 10 FF FF 03"),

        // Single values and operation results.
        enc<QVProtoUint>("uint 300", [](QVProtoUint& m) { m.value = 300; }, "08 AC 02"),
        enc<QVProtoUint64>("uint64 max", [](QVProtoUint64& m) { m.value = UINT64_MAX; }, joinHex({"08", kMinusOne})),
        enc<QVProtoBool>("bool true", [](QVProtoBool& m) { m.value = true; }, "08 01"),
        enc<QVProtoFloat>("float 1.0 is fixed32", [](QVProtoFloat& m) { m.value = 1.0f; }, "0D 00 00 80 3F"),
        enc<QVProtoString>("empty string", "0A 00"),
        enc<QVProtoBytes>("empty bytes", "0A 00"),
        enc<QVProtoUints>("uints 1, 300, not packed", [](QVProtoUints& m) { m.values = {1, 300}; }, "08 01 08 AC 02"),
        enc<QVProtoUint64s>("uint64s 1, 2", [](QVProtoUint64s& m) { m.value = {1, 2}; }, "08 01 08 02"),
        enc<QVProtoStrings>("strings a, b", [](QVProtoStrings& m) { m.values = {"a", "b"}; }, "0A 01 61 0A 01 62"),
        enc<QVProtoStrings>("empty string list writes nothing", ""),
        enc<QVProtoOperateResponse>(
            "operate response 3/1",
            [](QVProtoOperateResponse& m) {
                m.successCount = 3;
                m.failedCount = 1;
            },
            "08 03 10 01"),
        enc<QVProtoLockResponse>(
            "lock response 3/1",
            [](QVProtoLockResponse& m) {
                m.leaveLockCount = 3;
                m.leaveLockTime = 1;
            },
            "08 03 10 01"),

        // Camera alarm parameters.
        enc<QVProtoCameraVideoLostParam>("video lost false", "08 00"),
        enc<QVProtoCameraPacketLostParam>(
            "packet lost 5, recovered",
            [](QVProtoCameraPacketLostParam& m) {
                m.loss = 5;
                m.reconvery = true;
            },
            "08 05 10 01"),
        enc<QVProtoCameraNetDataOveruseParam>("net data overuse, empty texts", "0A 00 12 00 1A 00"),
        enc<QVProtoCameraSystemAlarmInfo>(
            "system alarm 1/2 type 3",
            [](QVProtoCameraSystemAlarmInfo& m) {
                m.cameraId = cam(1, 2);
                m.alarmType = static_cast<QVProtoCameraSystemAlarmType>(3);
            },
            "0A 04 08 01 10 02 10 03 1A 00"),
        enc<QVProtoCameraSystemAlarmInfo>(
            "system alarm type -1 takes ten bytes",
            [](QVProtoCameraSystemAlarmInfo& m) {
                m.cameraId = cam(1, 2);
                m.alarmType = static_cast<QVProtoCameraSystemAlarmType>(-1);
            },
            joinHex({"0A 04 08 01 10 02 10", kMinusOne, "1A 00"})),
        enc<QVProtoCameraAlarmPeopleCountingParam>("default people counting", "08 00 10 00 18 00 20 00 28 00 30 00"),
        enc<QVProtoCameraAlarmRegionalPeopleCountingParam>(
            "regional counting, one entry",
            [](QVProtoCameraAlarmRegionalPeopleCountingParam& m) {
                QVProtoaRegionPeopleObj o;
                o.index = 3;
                o.stayTime = 120;
                m.regionStayObjs.push_back(o);
                m.regionStayNumChanged = true;
            },
            "0A 04 08 03 10 78 10 01"),
        enc<QVProtoCameraAlarmHumanDetectionParam>(
            "human detection with resolution",
            [](QVProtoCameraAlarmHumanDetectionParam& m) {
                QVProtoCameraAlarmHumanDetectionInfo d;
                d.detectionId = 7;
                d.type = static_cast<QVProtoHumanDetectionType>(1);
                d.startX = 10;
                d.startY = 20;
                d.stopX = 110;
                d.stopY = 220;
                m.infos.push_back(d);
                m.resolutionWidth = 1920;
                m.resolutionHeight = 1080;
            },
            "0A 0D 08 07 10 01 18 0A 20 14 28 6E 30 DC 01 10 80 0F 18 B8 08"),

        // Schedule, paging and tasks.
        enc<QVProtoSchedule>("default schedule",
                             "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00"),
        enc<QVProtoSchedule>(
            "schedule bitmap of any length",
            [](QVProtoSchedule& m) {
                m.week3 = SharedBuffer(std::string("\x01\x02\x03\x04\x05", 5));
                m.enableWeek3 = true;
            },
            "0A 00 12 00 1A 05 01 02 03 04 05 22 00 2A 00 32 00 3A 00 40 00 48 00 50 01 58 00 60 00 "
            "68 00 70 00"),
        enc<QVProtoVolumeSkip>(
            "volume skip v/5",
            [](QVProtoVolumeSkip& m) {
                m.volumeId = "v";
                m.skip = 5;
            },
            "0A 01 76 10 05"),
        enc("server volume skip", serverSkip(), "0A 01 73 12 05 0A 01 76 10 05"),
        enc<QVProtoServerVolumeSkip>(
            "server volume skip does not check its elements",
            [](QVProtoServerVolumeSkip& m) {
                m.serverId = "s";
                m.volumeSkip.push_back(QVProtoVolumeSkip());
            },
            "0A 01 73 12 04 0A 00 10 00"),
        enc<QVProtoPageQueryResponse>("default page reply", "0A 00 10 00 18 00"),
        enc<QVProtoPageQueryResponse>(
            "page reply with field 30 (two-byte tag)",
            [](QVProtoPageQueryResponse& m) { m.serverVolumeSkip.push_back(serverSkip()); },
            "0A 00 10 00 18 00 F2 01 0A 0A 01 73 12 05 0A 01 76 10 05"),
        enc<QVProtoScheduledTask>(
            "scheduled task type -1",
            [](QVProtoScheduledTask& m) { m.type = -1; },
            joinHex({"08", kMinusOne, "12 00 18 00"})),
        enc<QVProtoScheduledTaskNotify>(
            "scheduled task notice type -1",
            [](QVProtoScheduledTaskNotify& m) { m.type = -1; },
            joinHex({"08", kMinusOne, "10 00"})),

        // Geometry.
        enc("point 1.0/0.5", point, "0D 00 00 80 3F 15 00 00 00 3F"),
        enc<QVProtoVcaPolygon>(
            "polygon of two points",
            [point](QVProtoVcaPolygon& m) {
                m.postions.push_back(point);
                m.postions.push_back(QVProtoPostion());
            },
            "0A 0A 0D 00 00 80 3F 15 00 00 00 3F 0A 0A 0D 00 00 00 00 15 00 00 00 00"),
        enc<QVProtoVcaPolygon>("polygon without points writes nothing", ""),
        enc<QVProtoRect>(
            "rect left -1",
            [](QVProtoRect& m) { m.left = -1; },
            joinHex({"08", kMinusOne, "10 00 18 00 20 00"})),
        enc<QVProtoRectRatio>("default rect ratio is twenty bytes",
                              "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00"),

        // Export and e-mail.
        enc<QVProtoExportRecordInfo>(
            "export record, operations not packed",
            [](QVProtoExportRecordInfo& m) {
                m.status = static_cast<QVProtoExportRecordStatus>(1);
                m.cameraId = cam(1, 2);
                m.operations = {3, 5};
            },
            "08 01 12 04 08 01 10 02 18 00 20 00 2A 00 32 00 38 03 38 05 40 00 48 00"),
        enc<QVProtoExportInfo>(
            "export info type 2",
            [](QVProtoExportInfo& m) { m.type = static_cast<QVProtoExportType>(2); },
            "08 02 12 00 1A 00"),
        enc<QVProtoExportAnprSearchInfos>(
            "plate-search export list",
            [](QVProtoExportAnprSearchInfos& m) {
                QVProtoExportAnprSearchInfo a;
                a.type = 1;
                a.exportCount = 2;
                QVProtoExportAnprSearchInfo b;
                b.type = 3;
                b.exportCount = 4;
                m.infos = {a, b};
            },
            "0A 04 08 01 10 02 0A 04 08 03 10 04"),
        enc<QVProtoEmailSendRequest>(
            "e-mail request",
            [](QVProtoEmailSendRequest& m) {
                m.reqId = "r";
                m.emailAddrs = {"a", "b"};
                m.attachments.push_back(SharedBuffer(std::string("xyz")));
            },
            "0A 01 72 12 01 61 12 01 62 1A 00 22 00 2A 03 78 79 7A"),
        enc<QVProtoEmailSendResponse>(
            "e-mail reply error -1",
            [](QVProtoEmailSendResponse& m) {
                m.reqId = "r";
                m.errCode = -1;
            },
            joinHex({"0A 01 72 10", kMinusOne, "1A 00"})),
        enc<QVProtoEmailSendRequestByAction>("default e-mail by action",
                                             "0A 00 1A 00 22 00 2A 00 32 04 08 00 10 00 38 00"),

        // Settings, reload notices, attributes.
        enc<QVProtoDataBaseReloadInfo>(
            "database reload of two tables",
            [](QVProtoDataBaseReloadInfo& m) {
                m.tables = {"a", "b"};
                m.reloadAll = true;
                m.reloadType = 2;
            },
            "0A 01 61 0A 01 62 10 01 18 02"),
        enc<QVProtoDataBaseReloadInfo>(
            "database reload without tables",
            [](QVProtoDataBaseReloadInfo& m) {
                m.reloadAll = true;
                m.reloadType = 2;
            },
            "10 01 18 02"),
        enc<QVProtoResourceReloadInfo>(
            "resource reload operation -1",
            [](QVProtoResourceReloadInfo& m) {
                m.id = "x";
                m.operation = -1;
            },
            joinHex({"0A 01 78 10", kMinusOne})),
        enc<QVProtoPicStorageSettingRequest>(
            "picture storage request",
            [](QVProtoPicStorageSettingRequest& m) {
                m.setting.enable = true;
                m.setting.minRetenTime = 1;
                m.setting.maxRetenTime = 2;
                m.type = 3;
            },
            "0A 06 08 01 10 01 18 02 10 03"),
        enc<QVProtoSmtartConfigCopyToInfo>("config copy writes the empty camera list record",
                                           "0A 00 10 00 1A 00 20 00"),
        enc<QVProtoFaceBodyAttributeInfo>("default body attributes",
                                          "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00"),
        enc<QVProtoAnprSnapOsdInfoSort>(
            "snapshot overlay item",
            [](QVProtoAnprSnapOsdInfoSort& m) {
                m.type = 1;
                m.space = 2;
                m.text = "ab";
            },
            "08 01 10 02 1A 02 61 62"),
    };
}

TEST(QVProtoPublicWire, EncodesAndReadsBack) {
    for (const EncodeCase& c : encodeCases()) {
        SCOPED_TRACE(c.what);
        expectWireForm(*c.make(), *c.blank(), c.hex);
    }
}

// Records of one wire group read each other's bytes.
TEST(QVProtoPublicWire, SharedWireForms) {
    QVProtoOperateResponse op;
    op.successCount = 3;
    op.failedCount = 1;
    QVProtoLockResponse lock;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(op), lock, false));
    EXPECT_EQ(lock.leaveLockCount, 3u);
    EXPECT_EQ(lock.leaveLockTime, 1u);

    QVProtoRectRatio ratio;
    ratio.left = 0.25f;
    ratio.top = 0.5f;
    ratio.right = 0.75f;
    ratio.bottom = 1.0f;
    QVProtoRectRatioEx ex;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(ratio), ex, false));
    EXPECT_EQ(ex.x, 0.25f);
    EXPECT_EQ(ex.y, 0.5f);
    EXPECT_EQ(ex.width, 0.75f);
    EXPECT_EQ(ex.height, 1.0f);

    QVProtoRect rect;
    rect.left = -4;
    rect.top = 5;
    rect.right = 6;
    rect.bottom = 7;
    QVProtoVcaObjectLimit limit;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(rect), limit, false));
    EXPECT_EQ(limit.x, -4);
    EXPECT_EQ(limit.y, 5);
    EXPECT_EQ(limit.width, 6);
    EXPECT_EQ(limit.height, 7);
}

// Bytes that are not the records' own form are kept and written back ahead of the known fields.
TEST(QVProtoPublicWire, ForeignBytesWrittenBackFirst) {
    const ReencodeCase cases[] = {
        {"packed uint list", &reencodeHex<QVProtoUints>, "0A 03 01 AC 02", "0A 03 01 AC 02"},
        {"packed uint64 list", &reencodeHex<QVProtoUint64s>, "0A 02 01 02", "0A 02 01 02"},
        {"page reply field 4", &reencodeHex<QVProtoPageQueryResponse>, "20 05", "20 05 0A 00 10 00 18 00"},
        {"page reply field 29 length-delimited", &reencodeHex<QVProtoPageQueryResponse>, "EA 01 01 61",
         "EA 01 01 61 0A 00 10 00 18 00"},
        {"page reply field 31 fixed32", &reencodeHex<QVProtoPageQueryResponse>, "FD 01 01 02 03 04",
         "FD 01 01 02 03 04 0A 00 10 00 18 00"},
    };
    for (const ReencodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reencode(hexBytes(c.input)), c.output);
    }

    QVProtoUints uints;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 03 01 AC 02"), uints, false));
    EXPECT_TRUE(uints.values.empty());
}

// ---------------------------------------------------------------------------------------------
// Required fields on input: each listed field number must arrive with its own wire type.

TEST(QVProtoPublicRequired, ParseNeedsEveryRequiredField) {
    const WireParseCase cases[] = {
        {"camera id complete", &parsesHex<QVProtoCameraId>, "08 01 10 02", true},
        {"camera id without channel", &parsesHex<QVProtoCameraId>, "08 01", false},
        {"camera id without device", &parsesHex<QVProtoCameraId>, "10 02", false},
        {"camera id from nothing", &parsesHex<QVProtoCameraId>, "", false},
        {"camera info complete", &parsesHex<QVProtoCameraInfo>, "0A 04 08 00 10 00", true},
        {"camera info without id", &parsesHex<QVProtoCameraInfo>, "12 01 61", false},
        {"camera info with an empty id", &parsesHex<QVProtoCameraInfo>, "0A 00", false},
        {"sensor id complete", &parsesHex<QVProtoIOTSensorId>, "0A 02 67 31 12 02 65 31", true},
        {"sensor id without eui", &parsesHex<QVProtoIOTSensorId>, "0A 02 67 31", false},
        {"sensor id with empty texts", &parsesHex<QVProtoIOTSensorId>, "0A 00 12 00", false},
        {"sensor info from nothing", &parsesHex<QVProtoSensorInfo>, "", true},
        {"sensor info with empty sensor texts", &parsesHex<QVProtoSensorInfo>, "0A 04 0A 00 12 00", true},
        {"system alarm complete", &parsesHex<QVProtoCameraSystemAlarmInfo>, "0A 04 08 01 10 02 10 03 1A 00", true},
        {"system alarm without type", &parsesHex<QVProtoCameraSystemAlarmInfo>, "0A 04 08 01 10 02 1A 00", false},
        {"system alarm with an incomplete camera", &parsesHex<QVProtoCameraSystemAlarmInfo>, "0A 02 08 01 10 03",
         false},
        {"region entry with index", &parsesHex<QVProtoaRegionPeopleObj>, "08 00", true},
        {"region entry without index", &parsesHex<QVProtoaRegionPeopleObj>, "10 05", false},
        {"detection complete", &parsesHex<QVProtoCameraAlarmHumanDetectionInfo>, "08 07 10 01", true},
        {"detection without type", &parsesHex<QVProtoCameraAlarmHumanDetectionInfo>, "08 07 18 01", false},
        {"people counting from nothing", &parsesHex<QVProtoCameraAlarmPeopleCountingParam>, "", true},
        {"volume skip complete", &parsesHex<QVProtoVolumeSkip>, "0A 01 76 10 05", true},
        {"volume skip without skip", &parsesHex<QVProtoVolumeSkip>, "0A 01 76", false},
        {"volume skip with empty volume", &parsesHex<QVProtoVolumeSkip>, "0A 00 10 05", false},
        {"server skip with server", &parsesHex<QVProtoServerVolumeSkip>, "0A 01 73", true},
        {"server skip from nothing", &parsesHex<QVProtoServerVolumeSkip>, "", false},
        {"schedule from nothing", &parsesHex<QVProtoSchedule>, "", true},
        {"page reply from nothing", &parsesHex<QVProtoPageQueryResponse>, "", true},
        {"rect without bottom", &parsesHex<QVProtoRect>, "08 00 10 00 18 00", false},
        {"rect with bottom of another wire type", &parsesHex<QVProtoRect>, "08 00 10 00 18 00 25 00 00 00 00",
         false},
        {"object limit without height", &parsesHex<QVProtoVcaObjectLimit>, "08 00 10 00 18 00", true},
        {"rect ratio ex from nothing", &parsesHex<QVProtoRectRatioEx>, "", false},
        {"rect ratio from nothing", &parsesHex<QVProtoRectRatio>, "", false},
        {"object limit ration from nothing", &parsesHex<QVProtoVcaObjectLimitRation>, "", true},
        {"export info with type", &parsesHex<QVProtoExportInfo>, "08 02", true},
        {"export info without type", &parsesHex<QVProtoExportInfo>, "12 00 1A 00", false},
        {"export record complete", &parsesHex<QVProtoExportRecordInfo>, "08 01 12 04 08 01 10 02", true},
        {"export record without status", &parsesHex<QVProtoExportRecordInfo>, "12 04 08 01 10 02", false},
        {"export record without camera", &parsesHex<QVProtoExportRecordInfo>, "08 01", false},
        {"e-mail by action from nothing", &parsesHex<QVProtoEmailSendRequestByAction>, "", true},
        {"attributes from nothing", &parsesHex<QVProtoFaceBodyAttributeInfo>, "", true},
    };
    expectCases(cases);
}

// Fields that did arrive keep their values when a required one is missing.
TEST(QVProtoPublicRequired, FailedParseKeepsWhatArrived) {
    QVProtoCameraId id;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("08 01"), id, false));
    EXPECT_EQ(id.deviceId, 1u);

    QVProtoRect rect;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("08 05 10 06 18 07"), rect, false));
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.right, 7);
    EXPECT_EQ(rect.bottom, 0);
}

// A broken element or nested record loses nothing that follows it.
TEST(QVProtoPublicRequired, BrokenNestedRecordLosesNothingAfterIt) {
    // The entry lacks index: it is not appended, the flag after it is still read.
    QVProtoCameraAlarmRegionalPeopleCountingParam region;
    EXPECT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 10 78 10 01"), region, false));
    EXPECT_TRUE(region.regionStayObjs.empty());
    EXPECT_TRUE(region.regionStayNumChanged);
    EXPECT_EQ(hexOf(region), "0A 02 10 78 10 01");

    // The detection lacks type; the resolution after it is read.
    QVProtoCameraAlarmHumanDetectionParam human;
    EXPECT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 08 07 10 80 0F 18 B8 08"), human, false));
    EXPECT_TRUE(human.infos.empty());
    EXPECT_EQ(human.resolutionWidth, 1920u);
    EXPECT_EQ(human.resolutionHeight, 1080u);

    // The first camera lacks its channel; the second one is still appended.
    QVProtoCameraIds ids;
    EXPECT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 08 01 0A 04 08 02 10 03"), ids, false));
    ASSERT_EQ(ids.ids.size(), 1u);
    EXPECT_EQ(ids.ids[0].deviceId, 2u);
    EXPECT_EQ(ids.ids[0].channelId, 3u);

    // An incomplete required camera fails the record, but the name after it arrives.
    QVProtoCameraInfo info;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 02 08 01 12 01 61"), info, false));
    EXPECT_EQ(info.name, "a");
}

// Required fields in memory: only empty required texts are missing; lists and optional records are not looked into.
TEST(QVProtoPublicRequired, MissingFieldTextsAndSerialization) {
    QVProtoIOTSensorId gatewayOnly;
    gatewayOnly.gatewayId = "g";
    QVProtoIOTSensorId euiOnly;
    euiOnly.euiId = "e";
    QVProtoVolumeSkip skipOnly;
    skipOnly.skip = 5;
    QVProtoServerVolumeSkip noServer;
    noServer.volumeSkip.push_back(skipOnly);
    QVProtoServerVolumeSkip emptyElement;
    emptyElement.serverId = "s";
    emptyElement.volumeSkip.push_back(QVProtoVolumeSkip());
    QVProtoIOTSensorIds emptySensors;
    emptySensors.ids.push_back(QVProtoIOTSensorId());

    const RequiredCase cases[] = {
        {"default sensor id", fresh<QVProtoIOTSensorId>(), "gatewayId,euiId"},
        {"sensor id without eui", copyOf(gatewayOnly), "euiId"},
        {"sensor id without gateway", copyOf(euiOnly), "gatewayId"},
        {"volume skip without volume, skip never named", copyOf(skipOnly), "volumeId"},
        {"server skip without server", copyOf(noServer), "serverId"},
        {"server skip with an empty element", copyOf(emptyElement), ""},
        {"sensor list with an empty element", copyOf(emptySensors), ""},
        {"sensor info with an empty sensor id", fresh<QVProtoSensorInfo>(), ""},
        {"default camera id", fresh<QVProtoCameraId>(), ""},
        {"default camera info", fresh<QVProtoCameraInfo>(), ""},
        {"default system alarm", fresh<QVProtoCameraSystemAlarmInfo>(), ""},
        {"default detection", fresh<QVProtoCameraAlarmHumanDetectionInfo>(), ""},
        {"default rect", fresh<QVProtoRect>(), ""},
        {"default rect ratio ex", fresh<QVProtoRectRatioEx>(), ""},
        {"default export info", fresh<QVProtoExportInfo>(), ""},
        {"default export record", fresh<QVProtoExportRecordInfo>(), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoPublicJson, KeysInDeclarationOrder) {
    const KeysCase cases[] = {
        {"schedule", jsonOf(QVProtoSchedule()),
         {"week1", "week2", "week3", "week4", "week5", "week6", "week7", "enableWeek1", "enableWeek2",
          "enableWeek3", "enableWeek4", "enableWeek5", "enableWeek6", "enableWeek7"}},
        {"export record", jsonOf(QVProtoExportRecordInfo()),
         {"status", "cameraId", "startTime", "stopTime", "videoFormat", "fileName", "operations", "filesize",
          "duration"}},
        {"page reply", jsonOf(QVProtoPageQueryResponse()),
         {"datas", "finish", "total", "serverVolumeSkip"}},
        {"e-mail request", jsonOf(QVProtoEmailSendRequest()),
         {"reqId", "emailAddrs", "subject", "content", "attachments", "embeded"}},
        {"operate response", jsonOf(QVProtoOperateResponse()), {"successCount", "failedCount"}},
        {"lock response", jsonOf(QVProtoLockResponse()), {"leaveLockCount", "leaveLockTime"}},
        {"uint64 list", jsonOf(QVProtoUint64s()), {"value"}},
        {"camera id", jsonOf(QVProtoCameraId()), {"deviceId", "channelId"}},
    };
    expectCases(cases);
}

TEST(QVProtoPublicJson, ValuesTravelUnchanged) {
    {
        QVProtoCameraId id = cam((uint64_t(1) << 63) + 5, 2);
        const JsonValue json = QVPacket::serializeAsJson(id);
        EXPECT_EQ(json["deviceId"]->toUint64(), (uint64_t(1) << 63) + 5);
        EXPECT_EQ(json["channelId"]->toUint32(), 2u);
        QVProtoCameraId back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(back.deviceId, id.deviceId);
        EXPECT_EQ(back.channelId, 2u);
    }
    {
        QVProtoUint64 max;
        max.value = UINT64_MAX;
        QVProtoUint64 back;
        ASSERT_TRUE(QVPacket::parseFromJson(QVPacket::serializeAsJson(max), &back, false));
        EXPECT_EQ(back.value, UINT64_MAX);
    }
    {
        QVProtoFaceAttributeInfo face;
        face.age = 4294967295u;
        face.gender = 77;  // a code no enumeration names
        face.glassesType = -3;
        const JsonValue json = QVPacket::serializeAsJson(face);
        EXPECT_EQ(json["age"]->toUint32(), 4294967295u);
        EXPECT_EQ(json["glassesType"]->toInt(), -3);
        QVProtoFaceAttributeInfo back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(back.age, 4294967295u);
        EXPECT_EQ(back.gender, 77);
        EXPECT_EQ(back.glassesType, -3);
    }
    {
        QVProtoResourceReloadInfo reload;
        reload.id = "x";
        reload.operation = -1;
        const JsonValue json = QVPacket::serializeAsJson(reload);
        EXPECT_EQ(json["operation"]->toInt(), -1);
        QVProtoResourceReloadInfo back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(back.operation, -1);
        EXPECT_EQ(back.id, "x");
    }
    {
        QVProtoPostion point;
        point.x = 0.25f;
        point.y = 0.1f;
        const JsonValue json = QVPacket::serializeAsJson(point);
        QVProtoPostion back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(back.x, 0.25f);
        EXPECT_EQ(back.y, 0.1f);
    }
    {
        QVProtoCameraSystemAlarmInfo alarm;
        alarm.cameraId = cam(1, 2);
        alarm.alarmType = static_cast<QVProtoCameraSystemAlarmType>(3);
        alarm.alarmParam = SharedBuffer(std::string("abc\0\xff", 5));
        const JsonValue json = QVPacket::serializeAsJson(alarm);
        EXPECT_EQ(typeOf(json["alarmParam"]), 4);
        EXPECT_EQ(json["alarmType"]->toInt(), 3);
        EXPECT_EQ(typeOf(json["cameraId"]), 6);
        QVProtoCameraSystemAlarmInfo back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(back.alarmParam.toStdString(), std::string("abc\0\xff", 5));
        EXPECT_EQ(back.cameraId.deviceId, 1u);
        EXPECT_EQ(static_cast<int32_t>(back.alarmType), 3);
    }
}

TEST(QVProtoPublicJson, ListsAndNestedRecords) {
    {
        QVProtoUint64s list;
        list.value = {1, 2};
        const JsonValue json = QVPacket::serializeAsJson(list);
        const JsonValue& arr = json["value"];
        ASSERT_EQ(typeOf(arr), 5);
        ASSERT_EQ(arr.size(), 2u);
        EXPECT_EQ(arr[0]->toUint64(), 1u);
        EXPECT_EQ(arr[1]->toUint64(), 2u);
    }
    {
        const JsonValue json = QVPacket::serializeAsJson(QVProtoCameraAlarmRegionalPeopleCountingParam());
        EXPECT_EQ(typeOf(json["regionStayObjs"]), 5);
        EXPECT_EQ(json["regionStayObjs"].size(), 0u);
        EXPECT_EQ(typeOf(json["regionStayNumChanged"]), 7);
        EXPECT_FALSE(json["regionStayNumChanged"]->toBool());
    }
    {
        QVProtoPageQueryResponse page;
        page.serverVolumeSkip.push_back(serverSkip());
        const JsonValue json = QVPacket::serializeAsJson(page);
        const JsonValue& servers = json["serverVolumeSkip"];
        ASSERT_EQ(servers.size(), 1u);
        EXPECT_EQ(servers[0]["serverId"]->toString(), "s");
        EXPECT_EQ(servers[0]["volumeSkip"][0]["skip"]->toUint32(), 5u);
        QVProtoPageQueryResponse back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(hexOf(back), hexOf(page));
    }
}

TEST(QVProtoPublicJson, EmailAttachmentsAndEmbeddedParts) {
    QVProtoEmailSendRequest req;
    req.reqId = "r";
    req.attachments.push_back(SharedBuffer(std::string("xyz")));
    QVProtoEmailEmbeded part;
    part.data = SharedBuffer(std::string("img"));
    part.type = "png";
    req.embeded.push_back(part);

    JsonValue json = QVPacket::serializeAsJson(req);
    {
        const JsonValue& c = json;
        ASSERT_EQ(typeOf(c["attachments"]), 5);
        ASSERT_EQ(c["attachments"].size(), 1u);
        EXPECT_EQ(typeOf(c["attachments"][0]), 4);
        ASSERT_EQ(c["embeded"].size(), 1u);
        EXPECT_EQ(keysOf(c["embeded"][0]), (std::vector<std::string>{"data", "type"}));
        EXPECT_EQ(typeOf(c["embeded"][0]["data"]), 4);
    }

    QVProtoEmailSendRequest back;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
    ASSERT_EQ(back.attachments.size(), 1u);
    EXPECT_EQ(back.attachments[0].toStdString(), "xyz");
    ASSERT_EQ(back.embeded.size(), 1u);
    EXPECT_EQ(back.embeded[0].data.toStdString(), "img");

    // Attachments that are not an array leave the list alone; the embedded parts are still read.
    json["attachments"] = Value(std::string("not a list"));
    QVProtoEmailSendRequest partial;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &partial, false));
    EXPECT_TRUE(partial.attachments.empty());
    ASSERT_EQ(partial.embeded.size(), 1u);
    EXPECT_EQ(partial.embeded[0].type, "png");
}

// From JSON, only empty required texts fail, checked after the read.
TEST(QVProtoPublicJson, RequiredTextsFromJson) {
    const JsonValue empty = jsonObject();
    const JsonValue sensor = jsonObject({{"gatewayId", text("g")}});
    const JsonValue fullSensor = jsonObject({{"gatewayId", text("g")}, {"euiId", text("e")}});
    const JsonValue volume = jsonObject({{"skip", Value(uint32_t(5))}});

    const JsonParseCase cases[] = {
        {"sensor id from {}", &parsesJson<QVProtoIOTSensorId>, empty, false},
        {"sensor id without eui", &parsesJson<QVProtoIOTSensorId>, sensor, false},
        {"sensor id complete", &parsesJson<QVProtoIOTSensorId>, fullSensor, true},
        {"volume skip without volume", &parsesJson<QVProtoVolumeSkip>, volume, false},
        {"server skip from {}", &parsesJson<QVProtoServerVolumeSkip>, empty, false},
        {"camera id from {}", &parsesJson<QVProtoCameraId>, empty, true},
        {"camera info from {}", &parsesJson<QVProtoCameraInfo>, empty, true},
        {"sensor info from {}", &parsesJson<QVProtoSensorInfo>, empty, true},
        {"rect from {}", &parsesJson<QVProtoRect>, empty, true},
        {"export record from {}", &parsesJson<QVProtoExportRecordInfo>, empty, true},
        {"config copy from {}", &parsesJson<QVProtoSmtartConfigCopyToInfo>, empty, true},
    };
    for (const JsonParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.parse(c.json), c.ok);
    }
}

// ---------------------------------------------------------------------------------------------
// Address converters.

TEST(QVProtoPublicAddr, ConvertsBothWays) {
    struct Case {
        const char* ip;
        uint32_t port;
    } cases[] = {
        {"127.0.0.1", 554},
        {"192.168.1.20", 65535},
        {"10.0.0.1", 0},
        {"0.0.0.0", 1},
        {"172.16.254.3", 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + ":" + std::to_string(c.port));
        QVProtoAddr addr;
        addr.ip = c.ip;
        addr.port = c.port;
        addr.unknownFields.push_back(UnknownField());  // ignored by the conversion

        const Public::Network::NetAddr net = ::_A(addr);
        EXPECT_EQ(std::string(net.getIP()), c.ip);
        EXPECT_EQ(static_cast<uint32_t>(net.getPort()), c.port);

        const QVProtoAddr back = ::_A(net);
        EXPECT_EQ(back.ip, c.ip);
        EXPECT_EQ(back.port, c.port);
        EXPECT_TRUE(back.unknownFields.empty());
    }
}

TEST(QVProtoPublicAddr, PortIsSixteenBitsWide) {
    const QVProtoAddr back = ::_A(Public::Network::NetAddr(std::string("127.0.0.1"), 65535));
    EXPECT_EQ(back.port, 65535u);

    QVProtoAddr wide;
    wide.ip = "127.0.0.1";
    wide.port = 65536 + 554;
    const QVProtoAddr narrowed = ::_A(::_A(wide));
    EXPECT_LE(narrowed.port, 65535u);
    EXPECT_NE(narrowed.port, wide.port);
}

}  // namespace
