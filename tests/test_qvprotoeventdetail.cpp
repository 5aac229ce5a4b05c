// Event details and action results: wire bytes, fields past the gaps, required records and texts
// on input and in memory, lists that are not arrays in JSON, and JSON keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoeventdetail.pb.h"
#include "qvprotocol/qvprotoiot.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

const std::string kCameraInfo = "0A 04 08 00 10 00 12 00 1A 00";  // default camera record, 10 bytes
const std::string kUser = "0A 00 12 00 1A 00 20 00";             // default user, 8 bytes
const std::string kServer = "0A 00 12 00 1A 00";                 // default server, 6 bytes
const std::string kSensor = "0A 04 0A 00 12 00 12 00";           // default sensor reference, 8 bytes
const std::string kStream = "08 00 10 00 1A 00 20 00";           // default stream state, 8 bytes
const std::string kAlarm = joinHex({"0A 0A", kCameraInfo, "10 00 18 00 20 00"});  // 18 bytes
const std::string kConnect = joinHex({"0A 0A", kCameraInfo, "10 00"});            // 14 bytes

QVProtoEventPeopleCountValue countValue(int32_t type, uint32_t threshold, uint32_t value) {
    QVProtoEventPeopleCountValue v;
    v.peopleCountType = static_cast<QVProtoEventPeopleCountType>(type);
    v.threshold = threshold;
    v.value = value;
    return v;
}

QVProtoPlateGroupTypeInfo group(const std::string& name) {
    QVProtoPlateGroupTypeInfo g;
    g.groupName = name;
    return g;
}

// ---------------------------------------------------------------------------------------------
// Wire form.

std::vector<EncodeCase> cameraAndPlateCases() {
    return {
        enc<QVProtoEventAlarmDetail>("default alarm writes all four fields", kAlarm),
        enc<QVProtoEventAlarmDetail>(
            "negative status and object in ten bytes",
            [](QVProtoEventAlarmDetail& m) {
                m.hanppenStatus = -1;
                m.objectType = -2;
                m.index = 3;
            },
            joinHex({"0A 0A", kCameraInfo, "10", kMinusOne, "18 FE FF FF FF FF FF FF FF FF 01 20 03"})),
        enc<QVProtoEventExternInputDetail>("external input", joinHex({"0A 12", kAlarm, "10 00"})),
        enc<QVProtoEventCrossLineDetail>(
            "line crossing", [](QVProtoEventCrossLineDetail& m) { m.lineNo = 2; }, joinHex({"0A 12", kAlarm, "10 02"})),
        enc<QVProtoEventPeopleCountValue>("count of zeros", "08 00 10 00 18 00"),
        enc<QVProtoEventPeopleCountDetail>(
            "three counts in order",
            [](QVProtoEventPeopleCountDetail& m) {
                m.values = {countValue(2, 5, 6), countValue(1, 0, 0), countValue(4, 10, 300)};
            },
            joinHex({"0A 12", kAlarm, "12 06 08 02 10 05 18 06 12 06 08 01 10 00 18 00 12 07 08 04 10 0A 18 AC 02"})),
        enc<QVProtoEventRegionPeopleDetail>("regional counting",
                                            joinHex({"0A 12", kAlarm, "10 00 18 00 20 00 28 00 30 00"})),
        enc<QVProtoEventGroupPeopleDetail>(
            "group counting from a sensor",
            [](QVProtoEventGroupPeopleDetail& m) { m.sourceType = 2; },
            joinHex({"0A 0A", kCameraInfo, "12 00 1A 00 20 00 28 00 30 02 3A 08", kSensor})),
        enc<QVProtoEventTrafficVioSpeedMonitorDetail>("speed monitoring",
                                                      joinHex({"0A 0A", kCameraInfo, "10 00 1A 00 20 00 28 00"})),
        enc<QVProtoEventAnprDetail>(
            "plate A", [](QVProtoEventAnprDetail& m) { m.plate = "A"; },
            joinHex({"0A 0A", kCameraInfo, "12 01 41 18 00 20 00"})),
        enc<QVProtoEventAnprVehilcleDetail>(
            "vehicle whose nested plate is empty",
            [](QVProtoEventAnprVehilcleDetail& m) { m.groupInfos = {group("a"), group("b"), group("c")}; },
            joinHex({"0A 12 0A 0A", kCameraInfo, "12 00 18 00 20 00", "12 07 0A 00 10 00 1A 01 61",
                     "12 07 0A 00 10 00 1A 01 62", "12 07 0A 00 10 00 1A 01 63"})),
        enc<QVProtoEventAnprSpeedDetail>(
            "plate speed", [](QVProtoEventAnprSpeedDetail& m) { m.value = 130, m.threshold = 120; },
            joinHex({"0A 12 0A 0A", kCameraInfo, "12 00 18 00 20 00 10 82 01 18 78"})),
        enc<QVProtoEventAnprCongestionDetail>("congestion", joinHex({"0A 0A", kCameraInfo, "10 00 18 00 20 00"})),
        enc<QVProtoEventAnprRetrogradeDetail>(
            "wrong way", [](QVProtoEventAnprRetrogradeDetail& m) { m.direction = -1; },
            joinHex({"0A 12 0A 0A", kCameraInfo, "12 00 18 00 20 00 10", kMinusOne})),
    };
}

std::vector<EncodeCase> userDeviceAndServerCases() {
    return {
        enc<QVProtoEventUserDetail>("user", kUser),
        enc<QVProtoEventExportNotify>("export notice", "0A 00 12 00"),
        enc<QVProtoEventExportDetail>("export with empty extension: field 10 after 2",
                                      joinHex({"0A 08", kUser, "10 00 52 00"})),
        enc<QVProtoEventUserNearExpiredDetail>("near expiry", joinHex({"0A 08", kUser, "10 00"})),
        enc<QVProtoEventUserLoginFailedDetail>(
            "login failures", [](QVProtoEventUserLoginFailedDetail& m) { m.failedCount = 3; },
            joinHex({"0A 08", kUser, "10 03"})),
        enc<QVProtoEventConnecIssueDetail>("connection issue", kConnect),
        enc<QVProtoEventVideoLossDetail>("video loss", joinHex({"0A 0E", kConnect, "10 00"})),
        enc<QVProtoEventVideoPacketLostDetail>("packet loss", joinHex({"0A 0E", kConnect, "10 00 18 00"})),
        enc<QVProtoEventLowBatteryDetail>(
            "low battery", [](QVProtoEventLowBatteryDetail& m) { m.battery = "9%"; },
            joinHex({"0A 0E", kConnect, "12 02 39 25"})),
        enc<QVProtoEventNetDataOveruseDetail>("data overuse", joinHex({"0A 0E", kConnect, "12 00 1A 00 22 00"})),
        enc<QVProtoEventServerDetail>("server", kServer),
        enc<QVProtoEventRecordFailureDetail>(
            "record failure with stream states whose required text is empty",
            joinHex({"0A 0A", kCameraInfo, "12 06", kServer, "1A 08", kStream, "22 08", kStream})),
        enc<QVProtoEventVolumeDetail>("volume", joinHex({"0A 06", kServer, "12 00"})),
        enc<QVProtoEventFailoverDetail>("failover pair", joinHex({"0A 06", kServer, "12 06", kServer})),
        enc<QVProtoEventLdapServerDetail>("directory server", "0A 00 12 00"),
        enc<QVProtoEventThirdPartyAccessDetail>(
            "door kept open", [](QVProtoEventThirdPartyAccessDetail& m) { m.type = 4, m.thresholds = 30; },
            "0A 00 10 04 18 1E"),
        enc<QVProtoEventHttpEventDetail>("HTTP event", "0A 00 12 00 1A 00"),
        enc<QVProtoEventClientTriggerDetail>(
            "client trigger: text extension under tag 0x52",
            [](QVProtoEventClientTriggerDetail& m) { m.extendParam = "x"; },
            joinHex({"0A 0A", kCameraInfo, "12 08", kUser, "1A 00 52 01 78"})),
        enc<QVProtoEventAnrDetail>(
            "ANR start above 2^32",
            [](QVProtoEventAnrDetail& m) { m.startTime = (1ull << 32) + 1; },
            joinHex({"0A 0A", kCameraInfo, "10 81 80 80 80 10 18 00 20 00 2A 06", kServer})),
        enc<QVProtoEventTimeSyncDetail>(
            "time sync error -1", [](QVProtoEventTimeSyncDetail& m) { m.errCode = -1; },
            joinHex({"0A 06", kServer, "10", kMinusOne, "1A 0A", kCameraInfo})),
    };
}

std::vector<EncodeCase> actionAndSensorCases() {
    return {
        enc<QVProtoActionCameraAddTagDetail>("tag added", joinHex({"0A 0A", kCameraInfo, "10 00"})),
        enc<QVProtoActionCameraPresetDetail>("preset", joinHex({"0A 0A", kCameraInfo, "10 00"})),
        enc<QVProtoActionCameraOutputDetail>(
            "output 2", [](QVProtoActionCameraOutputDetail& m) { m.alarmout = 2; },
            joinHex({"0A 0A", kCameraInfo, "10 02"})),
        enc<QVProtoActionCameraShowOverTextDetail>("text shown",
                                                   joinHex({"0A 0A", kCameraInfo, "12 00 1A 08", kUser})),
        enc<QVProtoActionPlayAudioDetail>("audio played", joinHex({"0A 08", kUser, "12 00"})),
        enc<QVProtoActionSendHttpDetail>("HTTP sent", "0A 00"),
        enc<QVProtoActionSendEmailDetail>("e-mail sent: user under tag 0x52",
                                          joinHex({"08 00 12 00 52 08", kUser})),
        enc<QVProtoActionDeviceCrtlDetail>(
            "door command: names under tag 0x52",
            [](QVProtoActionDeviceCrtlDetail& m) {
                m.accessCmd = 1;
                m.accessKeepOpenTime = 5;
                m.accessNames = {"a", "b", "c"};
            },
            "08 01 10 05 52 01 61 52 01 62 52 01 63"),
        enc<QVProtoActionShowLiveNoticeDetail>("live notice with both flags false",
                                               joinHex({"08 00 10 00 52 08", kUser})),
        enc<QVProtoEventIotControlDetail>("IoT command with empty bytes", joinHex({"08 00 12 00 1A 08", kSensor})),
        enc<QVProtoEventIotControlDetail>(
            "switch command bytes",
            [](QVProtoEventIotControlDetail& m) {
                m.type = QVProtoIotSensorType_ElectronicSwitch;
                m.param = SharedBuffer(std::string("\x08\x00\x08\x02\x10\x01", 6));
            },
            joinHex({"08 04 12 06 08 00 08 02 10 01 1A 08", kSensor})),
        enc<QVProtoEventIotOccupancyDetail>("occupancy", joinHex({"0A 08", kSensor, "10 00 18 00"})),
        enc<QVProtoEventIotDoorSensorDetail>("door sensor", joinHex({"0A 08", kSensor, "10 00 18 00"})),
        enc<QVProtoEventIotSmokeDetectorDetail>("smoke detector", joinHex({"0A 08", kSensor, "10 00"})),
        enc<QVProtoEventIotSmartButtonDetail>("smart button", joinHex({"0A 08", kSensor, "10 00"})),
        enc<QVProtoEventIotElectronicSwitchDetail>(
            "switches 0, 1 and 5 one tag each",
            [](QVProtoEventIotElectronicSwitchDetail& m) { m.switchIndexs = {0, 1, 5}; },
            joinHex({"0A 08", kSensor, "10 00 18 00 18 01 18 05"})),
        enc<QVProtoEventIotPeopleCountDetail>(
            "IoT people counts",
            [](QVProtoEventIotPeopleCountDetail& m) { m.values = {countValue(3, 1, 2)}; },
            joinHex({"0A 08", kSensor, "12 06 08 03 10 01 18 02"})),
        enc<QVProtoAlboxDetectionDetail>("fall detection", joinHex({"0A 0A", kCameraInfo, "10 00"})),
        enc<QVProtoAlboxFaceCompareDetail>(
            "face recognised in one group",
            [](QVProtoAlboxFaceCompareDetail& m) {
                m.values.emplace_back();
                m.values[0].name = "g";
            },
            joinHex({"0A 0A", kCameraInfo, "12 00 1A 00 22 00 2A 05 0A 00 12 01 67"})),
    };
}

TEST(QVProtoEventDetailWire, EncodesAndReadsBack) {
    for (const auto& cases : {cameraAndPlateCases(), userDeviceAndServerCases(), actionAndSensorCases()}) {
        expectCases(cases);
    }
}

TEST(QVProtoEventDetailWire, ForeignFieldsWrittenBackFirst) {
    const ReencodeCase cases[] = {
        {"packed switch indexes are kept", &reencodeHex<QVProtoEventIotElectronicSwitchDetail>, "1A 03 00 01 05",
         joinHex({"1A 03 00 01 05 0A 08", kSensor, "10 00"})},
        {"export fields 3 to 9", &reencodeHex<QVProtoEventExportDetail>, "18 01 4A 00",
         joinHex({"18 01 4A 00 0A 08", kUser, "10 00 52 00"})},
        {"client trigger extension as a varint", &reencodeHex<QVProtoEventClientTriggerDetail>,
         joinHex({"0A 0A", kCameraInfo, "50 01"}), joinHex({"50 01 0A 0A", kCameraInfo, "12 08", kUser, "1A 00 52 00"})},
        {"e-mail detail field 3", &reencodeHex<QVProtoActionSendEmailDetail>, "1A 00",
         joinHex({"1A 00 08 00 12 00 52 08", kUser})},
        {"count without its value is kept, not appended", &reencodeHex<QVProtoEventPeopleCountDetail>,
         "12 04 08 01 10 00", joinHex({"12 04 08 01 10 00 0A 12", kAlarm})},
        {"bool stored as true for any non-zero value", &reencodeHex<QVProtoActionShowLiveNoticeDetail>, "08 05 10 00",
         joinHex({"08 01 10 00 52 08", kUser})},
    };
    expectCases(cases);

    QVProtoEventIotElectronicSwitchDetail packed;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("1A 03 00 01 05"), packed, false));
    EXPECT_TRUE(packed.switchIndexs.empty());
}

// The smoke detector and the smart button share one wire form; the type alone tells them apart.
TEST(QVProtoEventDetailWire, SmokeAndButtonShareTheirBytes) {
    QVProtoEventIotSmokeDetectorDetail smoke;
    smoke.info.name = "s";
    smoke.type = 2;
    QVProtoEventIotSmartButtonDetail button;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(smoke), button, false));
    EXPECT_EQ(button.info.name, "s");
    EXPECT_EQ(button.type, 2);
    EXPECT_EQ(hexOf(button), hexOf(smoke));
    EXPECT_NE(button.typeHash(), smoke.typeHash());
}

// The switch command of an IoT control result decodes as the IoT record.
TEST(QVProtoEventDetailWire, SwitchCommandInsideTheControlResult) {
    QVProtoIotElectronicSwitchControlInfo command;
    command.indexs = {0, 2};
    command.turnOn = true;
    QVProtoEventIotControlDetail detail;
    detail.type = QVProtoIotSensorType_ElectronicSwitch;
    detail.param = SharedBuffer(QVPacket::serializeAsString(command));

    QVProtoEventIotControlDetail back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(detail), back, false));
    QVProtoIotElectronicSwitchControlInfo decoded;
    const std::string param = back.param.toStdString();
    ASSERT_TRUE(QVPacket::parseFromString(param, decoded, false));
    EXPECT_EQ(decoded.indexs, (std::vector<uint32_t>{0, 2}));
    EXPECT_TRUE(decoded.turnOn);
}

// ---------------------------------------------------------------------------------------------
// Required fields.

TEST(QVProtoEventDetailRequired, ParseNeedsEveryRequiredField) {
    const WireParseCase cases[] = {
        {"cross line from nothing", &parsesHex<QVProtoEventCrossLineDetail>, "", true},
        {"external input from nothing", &parsesHex<QVProtoEventExternInputDetail>, "", true},
        {"people counting from nothing", &parsesHex<QVProtoEventPeopleCountDetail>, "", true},
        {"regional counting from nothing", &parsesHex<QVProtoEventRegionPeopleDetail>, "", true},
        {"alarm from nothing", &parsesHex<QVProtoEventAlarmDetail>, "10 01", false},
        {"alarm with a camera", &parsesHex<QVProtoEventAlarmDetail>, joinHex({"0A 0A", kCameraInfo}), true},
        {"alarm with an empty camera", &parsesHex<QVProtoEventAlarmDetail>, "0A 00", false},
        {"group counting from nothing", &parsesHex<QVProtoEventGroupPeopleDetail>, "", false},
        {"speed monitoring from nothing", &parsesHex<QVProtoEventTrafficVioSpeedMonitorDetail>, "", false},
        {"count of zeros", &parsesHex<QVProtoEventPeopleCountValue>, "08 00 10 00 18 00", true},
        {"count without its value", &parsesHex<QVProtoEventPeopleCountValue>, "08 00 10 00", false},
        {"plate from nothing", &parsesHex<QVProtoEventAnprDetail>, "", false},
        {"plate without its text", &parsesHex<QVProtoEventAnprDetail>, joinHex({"0A 0A", kCameraInfo}), false},
        {"plate with an empty text", &parsesHex<QVProtoEventAnprDetail>, joinHex({"0A 0A", kCameraInfo, "12 00"}),
         false},
        {"plate complete", &parsesHex<QVProtoEventAnprDetail>, joinHex({"0A 0A", kCameraInfo, "12 01 41"}), true},
        {"vehicle from nothing", &parsesHex<QVProtoEventAnprVehilcleDetail>, "", true},
        {"plate speed from nothing", &parsesHex<QVProtoEventAnprSpeedDetail>, "", true},
        {"wrong way from nothing", &parsesHex<QVProtoEventAnprRetrogradeDetail>, "", true},
        {"congestion from nothing", &parsesHex<QVProtoEventAnprCongestionDetail>, "10 01", false},
        {"user from nothing", &parsesHex<QVProtoEventUserDetail>, "", true},
        {"server from nothing", &parsesHex<QVProtoEventServerDetail>, "", true},
        {"export notice from nothing", &parsesHex<QVProtoEventExportNotify>, "", true},
        {"export from nothing", &parsesHex<QVProtoEventExportDetail>, "", true},
        {"near expiry from nothing", &parsesHex<QVProtoEventUserNearExpiredDetail>, "", true},
        {"login failure from nothing", &parsesHex<QVProtoEventUserLoginFailedDetail>, "", true},
        {"connection issue from nothing", &parsesHex<QVProtoEventConnecIssueDetail>, "10 01", false},
        {"video loss from nothing", &parsesHex<QVProtoEventVideoLossDetail>, "", false},
        {"video loss with an issue", &parsesHex<QVProtoEventVideoLossDetail>, joinHex({"0A 0E", kConnect}), true},
        {"packet loss from nothing", &parsesHex<QVProtoEventVideoPacketLostDetail>, "", false},
        {"low battery from nothing", &parsesHex<QVProtoEventLowBatteryDetail>, "", false},
        {"data overuse from nothing", &parsesHex<QVProtoEventNetDataOveruseDetail>, "", false},
        {"record failure from nothing", &parsesHex<QVProtoEventRecordFailureDetail>, "", false},
        {"record failure with empty stream texts", &parsesHex<QVProtoEventRecordFailureDetail>,
         joinHex({"0A 0A", kCameraInfo, "1A 08", kStream}), true},
        {"ANR without a camera", &parsesHex<QVProtoEventAnrDetail>, joinHex({"10 01 18 02 20 00 2A 06", kServer}),
         false},
        {"ANR with an empty camera", &parsesHex<QVProtoEventAnrDetail>, "0A 00 10 01", false},
        {"client trigger from nothing", &parsesHex<QVProtoEventClientTriggerDetail>, "", false},
        {"time sync from nothing", &parsesHex<QVProtoEventTimeSyncDetail>, "", true},
        {"volume from nothing", &parsesHex<QVProtoEventVolumeDetail>, "", true},
        {"HTTP event from nothing", &parsesHex<QVProtoEventHttpEventDetail>, "", true},
        {"tag added from nothing", &parsesHex<QVProtoActionCameraAddTagDetail>, "", false},
        {"preset from nothing", &parsesHex<QVProtoActionCameraPresetDetail>, "", false},
        {"output from nothing", &parsesHex<QVProtoActionCameraOutputDetail>, "", false},
        {"text shown from nothing", &parsesHex<QVProtoActionCameraShowOverTextDetail>, "", false},
        {"HTTP sent from nothing", &parsesHex<QVProtoActionSendHttpDetail>, "", true},
        {"audio from nothing", &parsesHex<QVProtoActionPlayAudioDetail>, "", true},
        {"e-mail from nothing", &parsesHex<QVProtoActionSendEmailDetail>, "", true},
        {"door command from nothing", &parsesHex<QVProtoActionDeviceCrtlDetail>, "", true},
        {"live notice from nothing", &parsesHex<QVProtoActionShowLiveNoticeDetail>, "", true},
        {"IoT command from nothing", &parsesHex<QVProtoEventIotControlDetail>, "", true},
        {"fall detection from nothing", &parsesHex<QVProtoAlboxDetectionDetail>, "10 01", false},
        {"face recognition from nothing", &parsesHex<QVProtoAlboxFaceCompareDetail>, "12 01 61", false},
        {"face recognition with a group without name", &parsesHex<QVProtoAlboxFaceCompareDetail>,
         joinHex({"0A 0A", kCameraInfo, "2A 02 0A 00"}), true},
        {"IoT people counting from nothing", &parsesHex<QVProtoEventIotPeopleCountDetail>, "", true},
    };
    expectCases(cases);

    QVProtoEventPeopleCountDetail counts;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("12 04 08 01 10 00 12 06 08 02 10 00 18 07"), counts, false));
    ASSERT_EQ(counts.values.size(), 1u);
    EXPECT_EQ(counts.values[0].peopleCountType, QVProtoEventPeopleCountType_PeopleOut);
    EXPECT_EQ(counts.values[0].value, 7u);
}

TEST(QVProtoEventDetailRequired, MissingFieldTextsAndSerialization) {
    QVProtoEventAnprDetail plate;
    plate.plate = "A";
    QVProtoEventRecordFailureDetail failure;
    failure.mainStreamStatus.errcode = 5;
    QVProtoAlboxFaceCompareDetail face;
    face.values.emplace_back();
    QVProtoEventPeopleCountValue negative = countValue(-1, 0, 0);

    const RequiredCase cases[] = {
        {"default plate", fresh<QVProtoEventAnprDetail>(), "plate"},
        {"plate A", copyOf(plate), ""},
        {"vehicle with an empty nested plate", fresh<QVProtoEventAnprVehilcleDetail>(), ""},
        {"speed with an empty nested plate", fresh<QVProtoEventAnprSpeedDetail>(), ""},
        {"default alarm", fresh<QVProtoEventAlarmDetail>(), ""},
        {"default video loss", fresh<QVProtoEventVideoLossDetail>(), ""},
        {"record failure with empty stream texts", copyOf(failure), ""},
        {"face recognition with a nameless group", copyOf(face), ""},
        {"count of type -1", copyOf(negative), ""},
        {"default client trigger", fresh<QVProtoEventClientTriggerDetail>(), ""},
        {"default tag added", fresh<QVProtoActionCameraAddTagDetail>(), ""},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoEventDetailJson, KeysInDeclarationOrder) {
    QVProtoEventAnprDetail plate;
    plate.plate = "A";
    const JsonValue group = jsonOf(QVProtoEventGroupPeopleDetail());
    const KeysCase cases[] = {
        {"alarm", jsonOf(QVProtoEventAlarmDetail()), {"cameraInfo", "hanppenStatus", "objectType", "index"}},
        {"people count value", jsonOf(QVProtoEventPeopleCountValue()), {"peopleCountType", "threshold", "value"}},
        {"regional counting", jsonOf(QVProtoEventRegionPeopleDetail()),
         {"alarmDetail", "regionNo", "stayNum", "stayConfigNum", "stayMaxTime", "stayMaxConfigTime"}},
        {"group counting", group,
         {"cameraInfo", "groupId", "groupName", "stayCount", "stayConfigCount", "sourceType", "sensorInfo"}},
        {"its sensor", group["sensorInfo"], {"sensorId", "name"}},
        {"plate", jsonOf(plate), {"cameraInfo", "plate", "regionNo", "analyticsMode"}},
        {"vehicle", jsonOf(QVProtoEventAnprVehilcleDetail()), {"anprDetail", "groupInfos"}},
        {"user", jsonOf(QVProtoEventUserDetail()), {"userId", "userName", "clientAddr", "userRoleType"}},
        {"export", jsonOf(QVProtoEventExportDetail()), {"userDetail", "exportType", "extendParam"}},
        {"video loss", jsonOf(QVProtoEventVideoLossDetail()), {"connectIssueDetail", "minDuration"}},
        {"data overuse", jsonOf(QVProtoEventNetDataOveruseDetail()),
         {"connectIssueDetail", "planType", "dataPlan", "dataUsage"}},
        {"record failure", jsonOf(QVProtoEventRecordFailureDetail()),
         {"cameraInfo", "serverDetail", "mainStreamStatus", "subStreamStatus"}},
        {"server", jsonOf(QVProtoEventServerDetail()), {"serverId", "serverName", "serverAddr"}},
        {"failover", jsonOf(QVProtoEventFailoverDetail()), {"masterServerDetail", "slaveServerDetail"}},
        {"client trigger", jsonOf(QVProtoEventClientTriggerDetail()),
         {"cameraInfo", "userDetail", "remark", "extendParam"}},
        {"ANR", jsonOf(QVProtoEventAnrDetail()), {"cameraInfo", "startTime", "stopTime", "errCode", "serverDetail"}},
        {"time sync", jsonOf(QVProtoEventTimeSyncDetail()), {"serverDetail", "errCode", "cameraInfo"}},
        {"e-mail sent", jsonOf(QVProtoActionSendEmailDetail()), {"errCode", "userEmail", "userDetail"}},
        {"door command", jsonOf(QVProtoActionDeviceCrtlDetail()), {"accessCmd", "accessKeepOpenTime", "accessNames"}},
        {"live notice", jsonOf(QVProtoActionShowLiveNoticeDetail()), {"alarmIcon", "flashingBorder", "userDetail"}},
        {"IoT command", jsonOf(QVProtoEventIotControlDetail()), {"type", "param", "info"}},
        {"switch", jsonOf(QVProtoEventIotElectronicSwitchDetail()), {"info", "type", "switchIndexs"}},
        {"face recognition", jsonOf(QVProtoAlboxFaceCompareDetail()),
         {"cameraInfo", "personName", "personNo", "departmentName", "values"}},
        {"fall detection", jsonOf(QVProtoAlboxDetectionDetail()), {"cameraInfo", "hanppenStatus"}},
    };
    expectCases(cases);

    QVProtoEventAnrDetail anr;
    anr.startTime = (1ull << 32) + 1;
    anr.errCode = -1;
    const JsonValue anrJson = jsonOf(anr);
    EXPECT_EQ(anrJson["startTime"]->toUint64(), (1ull << 32) + 1);
    EXPECT_EQ(anrJson["errCode"]->toInt(), -1);
    QVProtoActionDeviceCrtlDetail doors;
    doors.accessNames = {"a", "b"};
    const JsonValue doorsJson = jsonOf(doors);
    ASSERT_EQ(typeOf(doorsJson["accessNames"]), 5);
    EXPECT_EQ(doorsJson["accessNames"][1]->toString(), "b");
    EXPECT_EQ(typeOf(jsonOf(QVProtoEventClientTriggerDetail())["extendParam"]), 4);
}

TEST(QVProtoEventDetailJson, ReadsMissingKeysAndNonArrays) {
    const JsonReadOutcomeCase cases[] = {
        {"client trigger without camera", fresh<QVProtoEventClientTriggerDetail>(),
         jsonObject({{"remark", text("r")}}), true, "", nullptr},
        {"face recognition without camera", fresh<QVProtoAlboxFaceCompareDetail>(),
         jsonObject({{"personName", text("p")}}), true, "", nullptr},
        {"switch indexes as a number", fresh<QVProtoEventIotElectronicSwitchDetail>(),
         jsonObject({{"switchIndexs", Value(uint32_t(3))}, {"type", Value(int32_t(3))}}), true, "",
         checkRecord<QVProtoEventIotElectronicSwitchDetail>([](const auto& m) {
             EXPECT_TRUE(m.switchIndexs.empty());
             EXPECT_EQ(m.type, 3);
         })},
        {"door names as a text", fresh<QVProtoActionDeviceCrtlDetail>(), jsonObject({{"accessNames", text("a")}}),
         true, "",
         checkRecord<QVProtoActionDeviceCrtlDetail>([](const auto& m) { EXPECT_TRUE(m.accessNames.empty()); })},
        {"counts as an object", fresh<QVProtoEventPeopleCountDetail>(),
         jsonObject({{"values", jsonObject({{"value", Value(uint32_t(1))}})}}), true, "",
         checkRecord<QVProtoEventPeopleCountDetail>([](const auto& m) { EXPECT_TRUE(m.values.empty()); })},
        {"counts in order", fresh<QVProtoEventPeopleCountDetail>(),
         jsonObject({{"values", jsonArray({jsonObject({{"peopleCountType", Value(int32_t(4))}}), jsonObject()})}}),
         true, "",
         checkRecord<QVProtoEventPeopleCountDetail>([](const auto& m) {
             ASSERT_EQ(m.values.size(), 2u);
             EXPECT_EQ(m.values[0].peopleCountType, QVProtoEventPeopleCountType_Sum);
         })},
        {"plate groups as an object", fresh<QVProtoEventAnprVehilcleDetail>(),
         jsonObject({{"groupInfos", jsonObject()}}), true, "",
         checkRecord<QVProtoEventAnprVehilcleDetail>([](const auto& m) { EXPECT_TRUE(m.groupInfos.empty()); })},
        {"status under another key", fresh<QVProtoEventAlarmDetail>(),
         jsonObject({{"happenStatus", Value(int32_t(1))}, {"index", Value(uint32_t(2))}}), true, "",
         checkRecord<QVProtoEventAlarmDetail>([](const auto& m) {
             EXPECT_EQ(m.hanppenStatus, 0);
             EXPECT_EQ(m.index, 2u);
         })},
        {"plate without its text", fresh<QVProtoEventAnprDetail>(), jsonObject({{"regionNo", Value(uint32_t(1))}}),
         false, "plate", nullptr},
        {"nameless face group", fresh<QVProtoFaceGroupValue>(), jsonObject({{"id", text("i")}}), false, "name",
         nullptr},
    };
    expectCases(cases);
}

TEST(QVProtoEventDetailJson, RoundTripsThroughJson) {
    QVProtoEventExportNotify notify;
    notify.sessionId = "s";
    notify.exportDir = "D:/export";
    QVProtoEventExportDetail exported;
    exported.userDetail.userName = "admin";
    exported.exportType = -1;
    exported.extendParam = SharedBuffer(QVPacket::serializeAsString(notify));
    QVProtoEventPeopleCountDetail counts;
    counts.values = {countValue(2, 5, 6), countValue(1, 0, 0), countValue(4, 10, 300)};
    QVProtoEventAnprVehilcleDetail vehicle;
    vehicle.anprDetail.plate = "A";
    vehicle.groupInfos = {group("c"), group("a"), group("b")};
    QVProtoEventGroupPeopleDetail groupCount;
    groupCount.sourceType = -1;
    groupCount.sensorInfo.sensorId.euiId = "e";
    QVProtoEventIotControlDetail control;
    control.type = static_cast<QVProtoIotSensorType>(9);
    control.param = SharedBuffer(std::string("\x00", 1));

    const JsonRoundTripCase cases[] = {
        jsonRoundTrip("export holding its notice", exported),
        jsonRoundTrip("three counts in order", counts),
        jsonRoundTrip("vehicle with three plate lists", vehicle),
        jsonRoundTrip("group counting, source -1", groupCount),
        jsonRoundTrip("IoT command of an unnamed type", control),
    };
    expectCases(cases);

    // The export notice bytes come back exactly and still decode.
    QVProtoEventExportDetail back;
    ASSERT_TRUE(QVPacket::parseFromJson(QVPacket::serializeAsJson(exported), &back, false));
    QVProtoEventExportNotify decoded;
    ASSERT_TRUE(QVPacket::parseFromString(back.extendParam.toStdString(), decoded, false));
    EXPECT_EQ(decoded.exportDir, "D:/export");
}

}  // namespace
