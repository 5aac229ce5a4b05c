// Event records: rule targets, trigger and action parameters, rules, client notifications, the
// alarm centre and its queries, stream extension records, camera alarms, event images and event
// queries. Wire bytes, required fields on input and in memory, kept fields, JSON keys and reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoevent.pb.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// Field 1 is a nested camera id of four bytes (08 00 10 00), followed by two empty fields. The
// total of ten is what the 1A 0A prefix states wherever this text is embedded below, so a change
// here must also change those prefixes.
const std::string kCameraInfo = "0A 04 08 00 10 00 12 00 1A 00";  // default camera record, 10 bytes
// Four fixed32 fields numbered 1 to 4. Each takes a tag and four little-endian bytes, so the
// record is 4 x 5 = 20 bytes, and its users prefix it with the length 14 in hex.
const std::string kRectRatio = "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00";
// The sum is 2 for field 1, 2 + 20 for the nested rectangle and 2 for field 3. Records that embed
// it write the length as 1A.
const std::string kTrack = joinHex({"08 00 12 14", kRectRatio, "18 00"});  // 26 bytes
// Fields 1 to 5 come first, then 10, 20, 21 and 30. From number 16 on a tag needs two bytes: 20 *
// 8 + 2 = 162 is written A2 01, and 30 * 8 + 2 = 242 is written F2 01.
const std::string kImageInfo =
    joinHex({"08 00 12 00 1A 0A", kCameraInfo, "20 00 28 00 52 1A", kTrack, "A2 01 00 AA 01 00 F2 01 00"});

// Fields 4, 5 and 7 are target records whose only default content is their flag, hence 02 08 00.
// Field 6 holds nothing but a list, so when empty it shrinks to a length of 0. The length byte in
// a rule is 14 hex.
const std::string kTrigger = "08 00 10 00 1A 00 22 02 08 00 2A 02 08 00 32 00 3A 02 08 00";  // 20 bytes
// The target records at fields 6, 7 and 12 each carry their zero flag, and field 11 is an empty id
// list. A default rule has no actions, so this text stands alone here and is not part of kRule.
const std::string kAction =  // 28 bytes: no field 10 between 9 and 11
    "08 00 10 00 1A 00 20 00 28 00 32 02 08 00 3A 02 08 00 40 00 48 00 5A 00 62 02 08 00";
// Fields 1 to 7 are length-delimited and fields 8 to 14 are varints. Fourteen fields of two bytes
// give 28, the 1C that precedes this record in kRule.
const std::string kSchedule =
    "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00";
// Twelve bytes, 0C as a length: four plain fields of two bytes, and the user targets at field 4,
// which take four.
const std::string kAlarmSetting = "08 00 12 00 18 00 22 02 08 00 28 00";
// The sum is 2 + (2 + 20) + 2 + (2 + 28) + (2 + 12) + 2 + 2 = 74, or 4A as a length prefix. Field
// 3, the action list, is missing because an empty list writes no bytes.
const std::string kRule =  // 74 bytes, no fields 7 and 8
    joinHex({"0A 00 12 14", kTrigger, "20 00 2A 1C", kSchedule, "32 0C", kAlarmSetting, "4A 00 52 00"});

// Eleven fields of two bytes, 22 in all, so it is embedded with length 16 hex.
const std::string kAlarmInfo = "0A 00 10 00 1A 00 22 00 28 00 32 00 3A 00 42 00 48 00 52 00 5A 00";
// Six bytes, always embedded below with length 06.
const std::string kOperateBy = "0A 00 12 00 18 00";
// The sum is 3 + (2 + 22) + 2 + 2 + (2 + 6) + 2 + 2 = 43, or 2B. The id must stay first: a case
// below cuts off the nine characters "0A 01 61 " with substr(9) to build the same entry with an
// empty id.
const std::string kCenterInfoA =  // 43 bytes, id "a"
    joinHex({"0A 01 61 12 16", kAlarmInfo, "18 00 20 00 2A 06", kOperateBy, "32 00 38 00"});
// Field 5 is the trigger list, which is absent while empty, so the numbers jump from 4 to 6. Ten
// bytes, prefix 0A.
const std::string kFilter = "0A 00 10 00 1A 00 20 00 30 00";
// The nested conditions show only fields 5, 6 and 7, because fields 1 to 4 are empty lists. The
// skip list at field 30 is absent for the same reason, which lets a case below simply append it.
// The sum is 6 + 12 + 8 + 13 = 39.
const std::string kResultQuery =  // 39 bytes
    joinHex({"08 00 10 00 18 00 22 0A 2A 02 08 00 32 02 08 00 3A 00 28 00 50 00 58 00 62 00 A2 01 0A", kFilter});
// The last two tags are field 31 as text (31 * 8 + 2 = 250, FA 01) and field 32 as a varint (32 *
// 8 = 256, 80 02). The skip list at field 30 would sit between the filter and these, and is absent
// while empty.
const std::string kPageQuery =
    joinHex({"08 00 10 00 1A 0A 1A 02 08 00 22 02 08 00 2A 00 20 00 28 00 30 00 A2 01 0A", kFilter,
             "FA 01 00 80 02 00"});

// Builds an entry with only its id set. An empty id counts as missing when the entry is checked on
// its own, so cases that encode an entry pass "a" here.
QVProtoEventAlarmCenterInfo centerInfo(const std::string& id) {
    QVProtoEventAlarmCenterInfo m;
    m.id = id;
    return m;
}

// Leaves the start flag at its default. Passing an empty text on purpose gives a record that fails
// its own required check, which the list and serialization cases rely on.
QVProtoSystemFailoverNotify failover(const std::string& master, const std::string& slave) {
    QVProtoSystemFailoverNotify m;
    m.masterServerId = master;
    m.slaveServerId = slave;
    return m;
}

// ---------------------------------------------------------------------------------------------
// Wire form.

std::vector<EncodeCase> targetAndParameterCases() {
    // A row has a name, an optional way to fill the record and the expected bytes. The bytes show
    // the writing rule: numbers, flags, texts and nested records go out even at their default,
    // while an empty list leaves nothing. Default camera targets are therefore just 08 00, and
    // each camera adds one 12 element.
    return {
        enc<QVProtoEventCameras>("default camera targets", "08 00"),
        enc<QVProtoEventIots>("default sensor targets", "08 00"),
        enc<QVProtoEventUserInfos>("default user targets", "08 00"),
        enc<QVProtoEventCameras>(
            "two cameras", [](QVProtoEventCameras& m) { m.forAllDevice = true, m.cameras = {cam(1, 2), cam(3, 4)}; },
            "08 01 12 04 08 01 10 02 12 04 08 03 10 04"),
        enc<QVProtoEventIots>(
            "sensor element with empty texts is not checked",
            [](QVProtoEventIots& m) { m.iots.push_back(QVProtoIOTSensorId()); }, "08 00 12 04 0A 00 12 00"),
        enc<QVProtoEventTriggerPeopleCountParam>(
            "one default line, then field 20 with a two-byte tag",
            [](QVProtoEventTriggerPeopleCountParam& m) {
                // The default line has nine zero fields of two bytes, hence the length 12 hex =
                // 18. Field 20 as a varint has tag 20 * 8 = 160, which is above 127 and so becomes
                // A0 01.
                m.infos.emplace_back();
                m.onlyWhenCrossThreshold = true;
            },
            "0A 12 08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 A0 01 01"),
        enc<QVProtoEventTriggerRegionPeopleCountParam>(
            "region counting: the flag is field 10",
            [](QVProtoEventTriggerRegionPeopleCountParam& m) { m.onlyWhenCrossThreshold = true; }, "50 01"),
        enc<QVProtoEventTriggerGroupPeopleCountParam>("group counting: no field 1", "10 00 50 00"),
        enc<QVProtoEventTriggerIotOccupancyParam>("occupancy", "08 00 10 00 18 00 20 00 A0 01 00"),
        enc<QVProtoEventTriggerIotPeopleCountParam>(
            "IoT people counting: eight fields and field 20",
            [](QVProtoEventTriggerIotPeopleCountParam& m) {
                // 300 does not fit in seven bits: the low group 44 is written with the
                // continuation bit as AC, then the high group 2 as 02. A value of this size shows
                // that the field is a real varint and not a single byte.
                m.peopleSum = 300;
                m.onlyWhenCrossThreshold = true;
            },
            "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 AC 02 A0 01 01"),
        enc<QVProtoEventTriggerAnprRetrogradeParam>(
            "direction -1 in eleven bytes", [](QVProtoEventTriggerAnprRetrogradeParam& m) { m.direction = -1; },
            joinHex({"08", kMinusOne})),
        enc<QVProtoEventTriggerAlarmInput>(
            "alarm input", [](QVProtoEventTriggerAlarmInput& m) { m.alarminput = 4294967295u; },
            joinHex({"08", kMaxUint32})),
        enc<QVProtoEventTriggerTimerEventParam>(
            "timer times one tag each", [](QVProtoEventTriggerTimerEventParam& m) { m.times = {1, 300}; },
            "08 01 08 AC 02"),
        enc<QVProtoEventTriggerIotElectronicSwitchParam>(
            "switch indexes one tag each",
            [](QVProtoEventTriggerIotElectronicSwitchParam& m) {
                // The zero in the list must appear as 10 00. A list element is written whatever
                // its value, otherwise the reader would see one index instead of two.
                m.type = 2;
                m.switchIndexs = {0, 5};
            },
            "08 02 10 00 10 05"),
        enc<QVProtoEventTriggerThirdPartyAceessParam>("access-control area", "0A 00 10 00 18 00"),
        enc<QVProtoEventTriggerDataConflict>(
            "data conflict names",
            [](QVProtoEventTriggerDataConflict& m) { m.names = {"a", ""}; }, "08 00 12 01 61 12 00"),
        enc<QVProtoEventIotDoorContinuousInfo>(
            "door sensor with its rule",
            joinHex({"0A 16 0A 04 0A 00 12 00 12 00 18 00 22 00 28 00 30 00 38 00 40 00 48 00 12 00"})),
        enc<QVProtoEventActionSendEmailRequest>("e-mail request: no field 2", "0A 00 1A 00"),
        enc<QVProtoEventActionSendHttpRequest>("HTTP request, fourteen bytes",
                                               "0A 00 10 00 1A 00 20 00 2A 00 32 00 38 00"),
        enc<QVProtoEventActionSendEmail>(
            "two addresses in list order",
            [](QVProtoEventActionSendEmail& m) {
                // Each address is its own record, so it has two layers: 0A 03 for the list element
                // and 0A 01 61 for the text in it. Different texts make a swapped order visible.
                m.otherEmails.resize(2);
                m.otherEmails[0].emailAddr = "a";
                m.otherEmails[1].emailAddr = "b";
            },
            "0A 03 0A 01 61 0A 03 0A 01 62"),
        enc<QVProtoEventActionExternDeviceControl>(
            "device command with raw bytes",
            [](QVProtoEventActionExternDeviceControl& m) {
                // The length 3 is passed explicitly because the first byte is zero; building the
                // string from the bare literal would give an empty one. The 1A 03 in the expected
                // bytes proves that zero and FF pass through unchanged.
                m.source = -1;
                m.param = SharedBuffer(std::string("\x00\xFF\x10", 3));
            },
            joinHex({"08", kMinusOne, "10 00 1A 03 00 FF 10"})),
        enc<QVProtoEventActionIotControl>("IoT command with empty bytes", "08 00 12 00"),
        enc<QVProtoEventActionShowLiveNotice>("live notice settings", "08 00 10 00 1A 00"),
        enc<QVProtoEventActionAddTagOrRecording>(
            "tag or recording", [](QVProtoEventActionAddTagOrRecording& m) { m.streamType = -2; },
            joinHex({"08 00 10 00 18 FE FF FF FF FF FF FF FF FF 01"})),
    };
}

// Covers rules with their parts, and the notices sent to clients. Most expected texts are put
// together from the constants above, so a changed default in a trigger, schedule or alarm setting
// shows up in several rows at once.
std::vector<EncodeCase> ruleAndNotificationCases() {
    // The rule trigger and action rows check the building blocks on their own. When the 74-byte
    // rule row fails too, look at these first, since the rule embeds the trigger. A rule list adds
    // only the element prefix 0A 4A.
    return {
        enc<QVProtoEventTrigger_v4>("default rule trigger, 20 bytes", kTrigger),
        enc<QVProtoEventAction_v4>("default rule action, 28 bytes", kAction),
        enc<QVProtoEventAction_v4>(
            "action camera kind -1 in ten bytes",
            [](QVProtoEventAction_v4& m) {
                // Action code 18 is written as 12 hex. The -1 is sign-extended to 64 bits before
                // it is written, so it takes ten bytes instead of five. Field 9 must follow
                // directly after it.
                m.action = QVProtoEventAction_IotControl;
                m.actionCamerasType = -1;
            },
            joinHex({"08 00 10 12 1A 00 20 00 28 00 32 02 08 00 3A 02 08 00 40", kMinusOne,
                     "48 00 5A 00 62 02 08 00"})),
        enc<QVProtoEventOtherId>(
            "other ids", [](QVProtoEventOtherId& m) { m.ids = {"a", "b"}; }, "0A 01 61 0A 01 62"),
        enc<QVProtoEventRule_v4>("default rule, 74 bytes", kRule),
        enc<QVProtoEventRules_v4>(
            "rule list", [](QVProtoEventRules_v4& m) { m.rules.emplace_back(); }, joinHex({"0A 4A", kRule})),
        enc<QVProtoEventRuleTestInfo>("default rule test", joinHex({"0A 4A", kRule, "12 00"})),
        enc<QVProtoEventRuleTestInfos>("rule tests without elements", ""),
        enc<QVProtoEventClientTriggerRequest>(
            "client trigger time -1 in ten bytes",
            [](QVProtoEventClientTriggerRequest& m) { m.triggerTime = -1; },
            joinHex({"0A 00 12 00 1A 04 08 00 10 00 22 00 28", kMinusOne})),
        enc<QVProtoEventCameraShowTextOverlay>(
            "text overlay with zero camera ids",
            [](QVProtoEventCameraShowTextOverlay& m) { m.eventGuid = "g"; },
            "0A 01 67 12 04 08 00 10 00 1A 00 20 00 28 00"),
        enc<QVProtoEventPlayLayout>(
            "layout ab", [](QVProtoEventPlayLayout& m) { m.viewId = "ab"; }, "0A 02 61 62"),
        enc<QVProtoEventMaximizeScreen>("default maximize", "0A 04 08 00 10 00 10 00 18 00 20 00"),
        enc<QVProtoEventShowFullScreen>(
            "full screen on a trigger",
            [](QVProtoEventShowFullScreen& m) {
                // Non-zero values in both halves of the camera id prove their order: 7 lands in
                // field 1 and 1 in field 2. The trigger is written as its number, 100 = 64 hex.
                m.cameraId = cam(7, 1);
                m.trigger = QVProtoEventTrigger_MotionDetection;
            },
            "0A 04 08 07 10 01 10 64 18 00 22 00"),
        enc<QVProtoEventAccessContinuousInfo>("default access point state", "0A 04 0A 00 10 00 12 00"),
        enc<QVProtoEventShowLiveNotice>(
            "live notice: field 10 right after 7",
            [](QVProtoEventShowLiveNotice& m) {
                // 1 << 40 has forty zero bits below its only set bit. Five groups of seven cover
                // 35 of them as 80, and the last group is 1 << 5 = 20 hex. A 32-bit field would
                // lose the value. The duration has tag 10 * 8 = 50 hex, so it follows field 7
                // directly.
                m.eventTime = 1ull << 40;
                m.actionDuration = 5;
            },
            "0A 04 08 00 10 00 10 00 18 00 20 80 80 80 80 80 20 2A 06 08 00 10 00 1A 00 32 00 3A 00 50 05"),
        enc<QVProtoSystemFailoverNotifys>(
            "failover list does not check its elements",
            [](QVProtoSystemFailoverNotifys& m) { m.infos.push_back(failover("", "s")); },
            "0A 07 0A 00 12 01 73 18 00"),
    };
}

// Covers the alarm centre: entries, notices, results, queries, the custom priorities and
// categories, and the arming state. Several records wrap the same entry, alarm or acting user, so
// the expected bytes reuse those constants behind a length prefix.
std::vector<EncodeCase> alarmCentreCases() {
    // An entry is strict about its id only when it is written by itself. The third row writes a
    // notice around an entry with an empty id and still expects bytes: 0A 00 replaces 0A 01 61, so
    // the inner length falls from 2B to 2A.
    return {
        enc<QVProtoEventAlarmCenterInfo>("alarm centre entry a, 43 bytes", centerInfo("a"), kCenterInfoA),
        enc<QVProtoEventAlarmCenterNotifyInfo>(
            "its notice with a pop-up",
            [](QVProtoEventAlarmCenterNotifyInfo& m) {
                // The required id is set here, but the notice does not depend on it, as the next
                // row shows. The flag is non-default so that field 2 is seen to carry a value.
                m.info = centerInfo("a");
                m.popUpWindow = true;
            },
            joinHex({"0A 2B", kCenterInfoA, "10 01"})),
        enc<QVProtoEventAlarmCenterNotifyInfo>(
            "a notice of an entry with an empty id still goes out",
            [](QVProtoEventAlarmCenterNotifyInfo&) {}, joinHex({"0A 2A 0A 00", kCenterInfoA.substr(9), "10 00"})),
        enc<QVProtoEventAlarmAcknowledgeResult>(
            "acknowledge result -1, 13 bytes", [](QVProtoEventAlarmAcknowledgeResult& m) { m.errCode = -1; },
            joinHex({"0A 00 10", kMinusOne})),
        enc<QVProtoEventAlarmInvesgateInfo>(
            "investigation ids", [](QVProtoEventAlarmInvesgateInfo& m) { m.ids = {"x"}; },
            joinHex({"0A 01 78 10 00 1A 06", kOperateBy})),
        enc<QVProtoEventAlarmReusltInfo>(
            "dealt-with alarm",
            joinHex({"0A 16", kAlarmInfo, "12 00 1A 00 20 00 2A 06", kOperateBy, "30 00 3A 06", kOperateBy, "42 00"})),
        enc<QVProtoEventAlarmResultQueryRequest>("default alarm query, 39 bytes", kResultQuery),
        enc<QVProtoEventAlarmResultQueryRequest>(
            "alarm query with one skip record at field 30",
            [](QVProtoEventAlarmResultQueryRequest& m) { m.serverVolumeSkip.emplace_back(); },
            joinHex({kResultQuery, "F2 01 02 0A 00"})),
        enc<QVProtoEventAlarmCenterQueryRequest>("default centre query, 17 bytes",
                                                 joinHex({"08 00 10 00 A2 01 0A", kFilter})),
        enc<QVProtoPermissionFilter>(
            "permission filter triggers",
            [](QVProtoPermissionFilter& m) {
                // Two elements with tag 28 stand between fields 4 and 6, where the default filter
                // has a gap. 700 = 5 * 128 + 60 is written BC 05. An enumeration value of -1 is
                // sign-extended like any signed number and takes ten bytes.
                m.triggers = {QVProtoEventTrigger_IotOccupancy, static_cast<QVProtoEventTrigger>(-1)};
            },
            joinHex({"0A 00 10 00 1A 00 20 00 28 BC 05 28", kMinusOne, "30 00"})),
        enc<QVProtoEventAlarmPriority>("default priority", "0A 00 12 00 1A 00 20 00"),
        enc<QVProtoEventAlarmCategory>("default category", "0A 00 12 00 18 00"),
        enc<QVProtoEventAlarmCusSetting>(
            "one priority and one category, 18 bytes",
            [](QVProtoEventAlarmCusSetting& m) {
                // A default priority has four fields (8 bytes) and a default category three (6
                // bytes). With a two-byte prefix each, that makes 10 + 8 = 18.
                m.priorityInfos.emplace_back();
                m.categoryInfos.emplace_back();
            },
            "0A 08 0A 00 12 00 1A 00 20 00 12 06 0A 00 12 00 18 00"),
        enc<QVProtoEventAlarmArmingInfo>("default arming state, 32 bytes",
                                         "0A 0E 0A 00 12 00 18 00 22 00 28 00 30 00 38 00 12 00 18 00 20 00 28 00 "
                                         "30 00 3A 00 42 00 48 00"),
        enc<QVProtoEventAlarmArmingQueryRequest>(
            "arming query with triggers 100 and 200",
            [](QVProtoEventAlarmArmingQueryRequest& m) {
                // 100 fits in one byte, 64, while 200 = 128 + 72 needs two, C8 01. The pair thus
                // covers both sides of the one-byte limit of 127. The list is field 1, so it comes
                // before the numbers.
                m.triggers = {static_cast<QVProtoEventTrigger>(100), static_cast<QVProtoEventTrigger>(200)};
            },
            "08 64 08 C8 01 10 00 1A 02 08 00 22 02 08 00"),
        enc<QVProtoEventAlarmArmingQueryRequest>("arming query without triggers", "10 00 1A 02 08 00 22 02 08 00"),
    };
}

// Covers the records that travel with a stream, the camera alarms, the image references and the
// event queries. Many field numbers here have gaps or do not start at 1, so the tags matter as
// much as the values.
std::vector<EncodeCase> streamAlarmImageAndQueryCases() {
    // Field numbers are spelled out where they are easy to get wrong: the speed record starts at
    // 3, the analytics alarm goes from 1 to 4, and the trigger list is field 3 in a count request
    // but field 1 in the event filter. Such numbers cannot be changed without breaking bytes that
    // already exist.
    return {
        enc<QVProtoRTSPExtend_AI_VCA_Alarm>(
            "analytics alarm 300 at index 2",
            [](QVProtoRTSPExtend_AI_VCA_Alarm& m) {
                // 300 is set by number through a cast. The index has tag 4 * 8 = 20 hex, so no
                // bytes stand for fields 2 and 3.
                m.trigger = static_cast<QVProtoEventTrigger>(300);
                m.index = 2;
            },
            "08 AC 02 20 02"),
        enc<QVProtoRTSPExtend_AI_VCA_Rect>(
            "analytics object with one alarm",
            [](QVProtoRTSPExtend_AI_VCA_Rect& m) {
                // The nested alarm is the same five bytes as in the row before, now behind 12 05.
                // It sits between the object id at field 1 and the object kind at field 3, because
                // output follows field numbers.
                m.alarms.emplace_back();
                m.alarms[0].trigger = static_cast<QVProtoEventTrigger>(300);
                m.alarms[0].index = 2;
            },
            joinHex({"08 00 12 05 08 AC 02 20 02 18 00 22 14", kRectRatio, "28 00 30 00 38 00 40 00 48 00 50 00"})),
        enc<QVProtoRTSPExtendFrameInfo>("default extension frame", "08 00 12 00 18 00"),
        enc<QVProtoRTSPExtendFrameInfos>("default frame list", "0A 04 08 00 10 00"),
        enc<RTSPExtendPeopleCountInfos>(
            "people counts with floats",
            [](RTSPExtendPeopleCountInfos& m) {
                // The float 1.5 is 3FC00000, written low byte first as 00 00 C0 3F behind tag 25.
                // The float -2.0 is C0000000 and follows tag 3D. Both are exact in binary, so the
                // bytes can be compared without rounding. The unset y still goes out as four zero
                // bytes.
                m.infos.emplace_back();
                m.infos[0].in = 3;
                m.x = 1.5f;
                m.fontsizeratio = -2.0f;
            },
            "0A 0A 08 00 10 03 18 00 20 00 28 00 10 00 18 00 25 00 00 C0 3F 2D 00 00 00 00 32 00 3D 00 00 00 C0 "
            "40 00"),
        enc<QVProtoCamerAlarmInfo>(
            "default camera alarm",
            joinHex({"0A 04 08 00 10 00 10 00 18 00 20 00 28 00 30 00 3A 00 42 00 4A 1A", kTrack})),
        enc<QVProtoCameraAlaramNotify>("default camera alarm notice", "0A 04 08 00 10 00 10 00 18 00 22 00"),
        enc<QVProtoCameraAlaramParam>(
            "camera alarm parameters carry every nested record",
            joinHex({"08 00 12 0C 08 00 10 00 18 00 20 00 28 00 30 00 1A 02 10 00 22 04 10 00 18 00 "
                     "2A 06 1A 00 20 00 28 00 32 00 3A 1A",
                     kTrack})),
        enc<QVProtoCameraAlarmSpeedMonitor>("speed starts at field 3", "1A 00 20 00 28 00"),
        enc<QVProtoEventImageInfo>("default image reference, nine fields", kImageInfo),
        enc<QVProtoEventImageInfo>(
            "image id above the signed range, error -1",
            [](QVProtoEventImageInfo& m) {
                // The largest unsigned 64-bit id and a signed -1 come out as the same ten bytes,
                // nine FF and 01. Only the declared type of the field tells the reader which one
                // is meant.
                m.imageId = UINT64_MAX;
                m.errCode = -1;
                m.saveId = "s";
            },
            joinHex({"08 FF FF FF FF FF FF FF FF FF 01 12 00 1A 0A", kCameraInfo, "20", kMinusOne, "28 00 52 1A",
                     kTrack, "A2 01 00 AA 01 00 F2 01 01 73"})),
        enc<QVProtoEventImageResult>(
            "image reply: unsigned error code in five bytes",
            [](QVProtoEventImageResult& m) { m.errorcode = 4294967295u; },
            joinHex({"08 00 12 00 1A 0A", kCameraInfo, "4A 00 52 1A", kTrack, "58", kMaxUint32, "62 00"})),
        enc<QVProtoEventInfo>("default event: empty image list of length 0",
                              "0A 00 10 00 18 00 22 00 28 00 32 00 38 00 42 00"),
        enc<QVProtoEventPageQueryRequest>("default page query", kPageQuery),
        enc<QVProtoEventCountRequest>(
            "count request: events with tag 0x18",
            [](QVProtoEventCountRequest& m) {
                // Each trigger gets its own tag: 18 64 for 100 and 18 C8 01 for 200. A packed list
                // would share a single 1A tag, and that form is not read as list elements, as the
                // foreign field cases show.
                m.events = {QVProtoEventTrigger_MotionDetection, QVProtoEventTrigger_AnalyticsMotionDetection};
            },
            "08 00 10 00 18 64 18 C8 01"),
        enc<QVProtoEventQueryCond>(
            "event filter: events with tag 0x08",
            [](QVProtoEventQueryCond& m) { m.events = {QVProtoEventTrigger_Anr}; },
            "08 C0 3E 1A 02 08 00 22 02 08 00 2A 00"),
    };
}

// Runs the four tables in one test. A row that fails is best found by its name, which is why names
// repeat byte counts and field numbers.
TEST(QVProtoEventWire, EncodesAndReadsBack) {
    // The list holds the four finished vectors, so every record is built and filled before the
    // first row is checked. A new table has to be added here, otherwise its rows are never run.
    for (const auto& cases :
         {targetAndParameterCases(), ruleAndNotificationCases(), alarmCentreCases(), streamAlarmImageAndQueryCases()}) {
        expectCases(cases);
    }
}

// The two-byte fields of the image reference are read in any order and written last, in order.
TEST(QVProtoEventWire, ImageStorageFieldsInAnyOrder) {
    // Each storage field gets a different letter, so a swap between fields 20, 21 and 30 cannot go
    // unnoticed.
    QVProtoEventImageInfo m;
    // The input holds field 30 = "c", 21 = "b", 20 = "a" and, at the very end, 1 = 5. Everything
    // else is missing, which is allowed because this record has no required field.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("F2 01 01 63 AA 01 01 62 A2 01 01 61 08 05"), m, false));
    EXPECT_EQ(m.serverId, "a");
    EXPECT_EQ(m.volumeGuid, "b");
    EXPECT_EQ(m.saveId, "c");
    EXPECT_EQ(m.imageId, 5u);
    // Nothing was put aside, so each of the two-byte tags was recognised as a declared field.
    EXPECT_TRUE(m.unknownFields.empty());
    // Writing does not repeat the input order. The fields come out by number, and those that never
    // arrived (2, 3, 4, 5 and 10) are added with their defaults.
    EXPECT_EQ(hexOf(m), joinHex({"08 05 12 00 1A 0A", kCameraInfo, "20 00 28 00 52 1A", kTrack,
                                 "A2 01 01 61 AA 01 01 62 F2 01 01 63"}));
}

// Numbers in the gaps, tags of another wire type and packed lists are kept and written first.
TEST(QVProtoEventWire, ForeignFieldsWrittenBackFirst) {
    // A row gives the input bytes and the bytes expected after reading and writing them again. The
    // wire type is part of the match: 0A 02 01 02 carries field 1 of the timer record, but as a
    // length-delimited block, so it is kept as it is and adds no times. In the first row,
    // substr(12) drops the four bytes 08 00 10 00 from the default action, to be replaced by 08 01
    // 10 02.
    const ReencodeCase cases[] = {
        {"action field 10 varint", &reencodeHex<QVProtoEventAction_v4>, "08 01 10 02 50 07",
         joinHex({"50 07 08 01 10 02", kAction.substr(12)})},
        {"action field 10 bytes", &reencodeHex<QVProtoEventAction_v4>, "52 01 7A 08 00 10 00",
         joinHex({"52 01 7A", kAction})},
        {"action field 10 fixed32", &reencodeHex<QVProtoEventAction_v4>, "08 00 10 00 55 01 02 03 04",
         joinHex({"55 01 02 03 04", kAction})},
        {"rule fields 7 and 8", &reencodeHex<QVProtoEventRule_v4>, "20 00 3A 01 7A 40 01",
         joinHex({"3A 01 7A 40 01", kRule})},
        {"group counting field 1", &reencodeHex<QVProtoEventTriggerGroupPeopleCountParam>, "08 05",
         "08 05 10 00 50 00"},
        {"e-mail request field 2", &reencodeHex<QVProtoEventActionSendEmailRequest>, "12 01 61",
         "12 01 61 0A 00 1A 00"},
        {"live notice fields 8 and 9", &reencodeHex<QVProtoEventShowLiveNotice>, "40 01 4A 00",
         "40 01 4A 00 0A 04 08 00 10 00 10 00 18 00 20 00 2A 06 08 00 10 00 1A 00 32 00 3A 00 50 00"},
        {"analytics alarm fields 2 and 3", &reencodeHex<QVProtoRTSPExtend_AI_VCA_Alarm>, "08 01 10 02 18 03",
         "10 02 18 03 08 01 20 00"},
        {"speed monitor fields 1 and 2", &reencodeHex<QVProtoCameraAlarmSpeedMonitor>, "08 01 12 00",
         "08 01 12 00 1A 00 20 00 28 00"},
        {"alarm query field 6", &reencodeHex<QVProtoEventAlarmResultQueryRequest>,
         "08 00 10 00 18 00 50 00 58 00 30 09", joinHex({"30 09", kResultQuery})},
        {"event filter field 2", &reencodeHex<QVProtoEventQueryCond>, "10 01", "10 01 1A 02 08 00 22 02 08 00 2A 00"},
        {"packed timer times", &reencodeHex<QVProtoEventTriggerTimerEventParam>, "0A 02 01 02", "0A 02 01 02"},
        {"packed switch indexes", &reencodeHex<QVProtoEventTriggerIotElectronicSwitchParam>, "12 02 00 05",
         "12 02 00 05 08 00"},
        {"packed count-request events", &reencodeHex<QVProtoEventCountRequest>, "08 00 10 00 1A 02 64 65",
         "1A 02 64 65 08 00 10 00"},
        {"flag with a length-delimited tag", &reencodeHex<QVProtoEventCameras>, "08 01 0A 00", "0A 00 08 01"},
    };
    expectCases(cases);
}

// A list element that fails is not appended; its bytes are kept, nothing after it is lost.
TEST(QVProtoEventWire, FailedElementsAreKeptNotAppended) {
    // The first element, 10 05, has a count but no event code, which is required. The second is
    // complete with event 100 and count 1.
    QVProtoEventCountResponse counts;
    // The call as a whole succeeds although one element did not. A failed element must not make
    // its list fail.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 10 05 0A 04 08 64 10 01"), counts, false));
    // The size is asserted because the next lines index into the list; with an empty list they
    // would read out of bounds.
    ASSERT_EQ(counts.infos.size(), 1u);
    EXPECT_EQ(counts.infos[0].event, QVProtoEventTrigger_MotionDetection);
    EXPECT_EQ(counts.infos[0].count, 1u);
    // The rejected element is stored as one unknown field, so its bytes are not lost.
    ASSERT_EQ(counts.unknownFields.size(), 1u);
    // Kept bytes are written before the known fields. The output equals the input only because the
    // rejected element also came first; with the two swapped, it would still be written in front.
    EXPECT_EQ(hexOf(counts), "0A 02 10 05 0A 04 08 64 10 01");

    // A rule whose action lacks its code keeps the rest of the rule.
    QVProtoEventRule_v4 rule;
    // The action 08 01 has only its enable flag. After it come the system flag and the name "n",
    // which prove that reading goes on behind the failed element.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("1A 02 08 01 20 01 4A 01 6E"), rule, false));
    EXPECT_TRUE(rule.actions.empty());
    EXPECT_TRUE(rule.isSystem);
    EXPECT_EQ(rule.ruleName, "n");

    // Parsing again appends to what the lists hold.
    QVProtoEventImageInfos images;
    // One default image is already in the list before parsing. The two parsed ones go behind it,
    // so the size is 3 and id 8 is at index 2. A caller that reuses a record must clear its lists
    // first.
    images.infos.emplace_back();
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 08 07 0A 02 08 08"), images, false));
    ASSERT_EQ(images.infos.size(), 3u);
    EXPECT_EQ(images.infos[2].imageId, 8u);
}

// ---------------------------------------------------------------------------------------------
// Required fields on input: each required number must arrive; nested required records must read.

TEST(QVProtoEventRequired, ParseNeedsEveryRequiredField) {
    // The last column says whether parsing succeeds. A number counts as present once its tag
    // arrives, even with value 0, so 08 00 is enough for camera targets. A text has to be
    // non-empty as well. A nested record that fails is fatal only if it is required: 22 00 does
    // not stop a rule trigger, but a bad camera id stops the full screen record.
    const WireParseCase cases[] = {
        {"camera targets from nothing", &parsesHex<QVProtoEventCameras>, "", false},
        {"camera targets with the flag", &parsesHex<QVProtoEventCameras>, "08 00", true},
        {"camera targets with a list only", &parsesHex<QVProtoEventCameras>, "12 04 08 01 10 02", false},
        {"sensor targets from nothing", &parsesHex<QVProtoEventIots>, "", false},
        {"user targets from nothing", &parsesHex<QVProtoEventUserInfos>, "", false},
        {"alarm input from nothing", &parsesHex<QVProtoEventTriggerAlarmInput>, "", false},
        {"door sensor from nothing", &parsesHex<QVProtoEventIotDoorContinuousInfo>, "", false},
        {"door sensor with an empty sensor", &parsesHex<QVProtoEventIotDoorContinuousInfo>, "0A 00", true},
        {"face trigger from nothing", &parsesHex<QVProtoEventTriggerFaceRegnitionParam>, "", true},
        {"group counting from nothing", &parsesHex<QVProtoEventTriggerGroupPeopleCountParam>, "", true},
        {"HTTP action from nothing", &parsesHex<QVProtoEventActionSendHttpRequest>, "", true},
        {"image reference from nothing", &parsesHex<QVProtoEventImageInfo>, "", true},
        {"rule trigger without happen status", &parsesHex<QVProtoEventTrigger_v4>, "08 00", false},
        {"rule trigger with both codes", &parsesHex<QVProtoEventTrigger_v4>, "08 00 10 00", true},
        {"rule trigger with broken camera targets", &parsesHex<QVProtoEventTrigger_v4>, "08 00 10 00 22 00", true},
        {"rule action without its code", &parsesHex<QVProtoEventAction_v4>, "08 01", false},
        {"rule action complete", &parsesHex<QVProtoEventAction_v4>, "08 01 10 01", true},
        {"rule without isSystem", &parsesHex<QVProtoEventRule_v4>, "0A 01 61", false},
        {"rule with isSystem", &parsesHex<QVProtoEventRule_v4>, "20 00", true},
        {"full screen without trigger", &parsesHex<QVProtoEventShowFullScreen>, "0A 04 08 00 10 00", false},
        {"full screen complete", &parsesHex<QVProtoEventShowFullScreen>, "0A 04 08 00 10 00 10 00", true},
        {"full screen with a camera that fails", &parsesHex<QVProtoEventShowFullScreen>, "0A 00 10 00", false},
        {"text overlay without camera", &parsesHex<QVProtoEventCameraShowTextOverlay>, "0A 01 67", false},
        {"text overlay with an empty guid", &parsesHex<QVProtoEventCameraShowTextOverlay>, "0A 00 12 04 08 00 10 00",
         false},
        {"play sound with an empty audio id", &parsesHex<QVProtoEventPlaySound>, "0A 00", false},
        {"play sound", &parsesHex<QVProtoEventPlaySound>, "0A 01 61", true},
        {"failover without its flag", &parsesHex<QVProtoSystemFailoverNotify>, "0A 01 61 12 01 62", false},
        {"failover complete", &parsesHex<QVProtoSystemFailoverNotify>, "0A 01 61 12 01 62 18 00", true},
        {"access point state from nothing", &parsesHex<QVProtoEventAccessContinuousInfo>, "", false},
        {"live notice from nothing", &parsesHex<QVProtoEventShowLiveNotice>, "", true},
        {"alarm entry from nothing", &parsesHex<QVProtoEventAlarmCenterInfo>, "12 00", false},
        {"alarm entry with an empty id", &parsesHex<QVProtoEventAlarmCenterInfo>, "0A 00", false},
        {"alarm entry", &parsesHex<QVProtoEventAlarmCenterInfo>, "0A 01 61", true},
        {"added alarm from nothing", &parsesHex<QVProtoEventAlarmAddInfo>, "", false},
        {"notice of an entry with an empty id", &parsesHex<QVProtoEventAlarmCenterNotifyInfo>, "0A 02 0A 00", true},
        {"alarm from nothing", &parsesHex<QVProtoEventAlarmInfo>, "", true},
        {"alarm query without skip", &parsesHex<QVProtoEventAlarmResultQueryRequest>,
         joinHex({"08 00 10 00 18 00 22 00 28 00 58 00 62 00 A2 01 00"}), false},
        {"alarm query with the five numbers", &parsesHex<QVProtoEventAlarmResultQueryRequest>,
         "08 00 10 00 18 00 50 00 58 00", true},
        {"centre query from nothing", &parsesHex<QVProtoEventAlarmCenterQueryRequest>, "", true},
        {"frame without time", &parsesHex<QVProtoRTSPExtendFrameInfo>, "08 00 12 00", false},
        {"frame with type and time", &parsesHex<QVProtoRTSPExtendFrameInfo>, "08 00 18 00", true},
        {"frames without camera", &parsesHex<QVProtoRTSPExtendFrameInfos>, "12 04 08 00 18 00", false},
        {"analytics object with a rectangle that fails", &parsesHex<QVProtoRTSPExtend_AI_VCA_Rect>,
         "08 00 18 00 22 05 0D 00 00 00 00", false},
        {"analytics object complete", &parsesHex<QVProtoRTSPExtend_AI_VCA_Rect>,
         joinHex({"08 00 18 00 22 14", kRectRatio}), true},
        {"analytics alarm without trigger", &parsesHex<QVProtoRTSPExtend_AI_VCA_Alarm>, "20 02", false},
        {"camera alarm without duration", &parsesHex<QVProtoCamerAlarmInfo>, "0A 04 08 00 10 00 18 00 20 00 30 00",
         false},
        {"camera alarm without index", &parsesHex<QVProtoCamerAlarmInfo>,
         "0A 04 08 00 10 00 18 00 20 00 28 00 30 00", true},
        {"camera alarm notice from nothing", &parsesHex<QVProtoCameraAlaramNotify>, "", false},
        {"camera alarm parameters from nothing", &parsesHex<QVProtoCameraAlaramParam>, "", true},
        {"page query without skip", &parsesHex<QVProtoEventPageQueryRequest>, "08 00 10 00 30 00", false},
        {"page query with the four numbers", &parsesHex<QVProtoEventPageQueryRequest>, "08 00 10 00 28 00 30 00",
         true},
        {"count request without stop", &parsesHex<QVProtoEventCountRequest>, "08 00", false},
        {"count without event", &parsesHex<QVProtoEventCountInfo>, "10 01", false},
        {"event from nothing", &parsesHex<QVProtoEventInfo>, "", true},
    };
    // Two rows belong together: 0A 00 alone fails as an alarm entry, yet the same two bytes inside
    // a notice pass. The empty id is judged only when the entry is the record being parsed.
    expectCases(cases);
}

// Checks the required fields of records held in memory. Here only empty texts can be missing,
// because a number has no state that means "not set".
TEST(QVProtoEventRequired, MissingFieldTextsAndSerialization) {
    QVProtoEventCameraShowTextOverlay overlay;
    // With the guid set, nothing is missing any more, although the camera id is still all zero.
    overlay.eventGuid = "g";
    QVProtoSystemFailoverNotifys failovers;
    // The element lacks both server ids, yet the list is expected to report nothing. A list does
    // not look into its elements.
    failovers.infos.push_back(failover("", ""));
    QVProtoEventAlarmCenterInfos entries;
    // A default entry alone reports its id as missing. Inside this list it does not.
    entries.infos.emplace_back();
    QVProtoEventAlarmInvesgateResult investigated;
    QVProtoEventCountInfo negative;
    // -1 is used to show that even a value outside the usual range of triggers is not taken for a
    // missing field.
    negative.event = static_cast<QVProtoEventTrigger>(-1);

    // A row gives a record and the names expected as missing, joined by commas in declaration
    // order. An empty text means the record is complete. Records that need preparation are passed
    // as copies, the others are made fresh.
    const RequiredCase cases[] = {
        {"default text overlay", fresh<QVProtoEventCameraShowTextOverlay>(), "eventGuid"},
        {"text overlay with a guid and zero camera", copyOf(overlay), ""},
        {"default play sound", fresh<QVProtoEventPlaySound>(), "audioId"},
        {"default layout", fresh<QVProtoEventPlayLayout>(), "viewId"},
        {"failover without both servers", copyOf(failover("", "")), "masterServerId,slaveServerId"},
        {"failover without slave", copyOf(failover("m", "")), "slaveServerId"},
        {"failover list with an empty element", copyOf(failovers), ""},
        {"default added alarm", fresh<QVProtoEventAlarmAddInfo>(), "id"},
        {"default alarm entry", fresh<QVProtoEventAlarmCenterInfo>(), "id"},
        {"alarm entries with an empty element", copyOf(entries), ""},
        {"investigation of an entry with an empty id", copyOf(investigated), ""},
        {"notice of an entry with an empty id", fresh<QVProtoEventAlarmCenterNotifyInfo>(), ""},
        // Numbers, flags and enumerations are never missing.
        {"default rule trigger", fresh<QVProtoEventTrigger_v4>(), ""},
        {"default rule action", fresh<QVProtoEventAction_v4>(), ""},
        {"default rule", fresh<QVProtoEventRule_v4>(), ""},
        {"default full screen", fresh<QVProtoEventShowFullScreen>(), ""},
        {"default access point state", fresh<QVProtoEventAccessContinuousInfo>(), ""},
        {"default camera targets", fresh<QVProtoEventCameras>(), ""},
        {"default door sensor", fresh<QVProtoEventIotDoorContinuousInfo>(), ""},
        {"default alarm query", fresh<QVProtoEventAlarmResultQueryRequest>(), ""},
        {"default frame list", fresh<QVProtoRTSPExtendFrameInfos>(), ""},
        {"default analytics object", fresh<QVProtoRTSPExtend_AI_VCA_Rect>(), ""},
        {"default camera alarm", fresh<QVProtoCamerAlarmInfo>(), ""},
        {"default page query", fresh<QVProtoEventPageQueryRequest>(), ""},
        {"count of trigger -1", copyOf(negative), ""},
    };
    expectCases(cases);

    // The capture has to exist before the failing call, since it is there to see the line that
    // call logs.
    LogCapture cap;
    // A refused record gives an empty string. That result alone is ambiguous, because a record
    // with nothing but an empty list also encodes to no bytes, so the log line is checked as well.
    EXPECT_TRUE(QVPacket::serializeAsString(failover("", "")).empty());
    // The line must name the operation, the record type and both missing fields, which is what
    // someone reading a log needs to find the cause.
    EXPECT_TRUE(hasLine(cap, checkFailedText("Serialize", "QVProtoSystemFailoverNotify",
                                                       "masterServerId,slaveServerId")));
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoEventJson, KeysInDeclarationOrder) {
    // These three are kept in variables because their nested objects are checked too, for example
    // the trigger and the alarm setting inside the rule.
    const JsonValue rule = jsonOf(QVProtoEventRule_v4());
    const JsonValue image = jsonOf(QVProtoEventImageInfo());
    const JsonValue arming = jsonOf(QVProtoEventAlarmArmingInfo());
    // The records with a required text are given one before they are turned into JSON; the others
    // are used as default records.
    QVProtoEventAlarmAddInfo added;
    added.id = "a";
    QVProtoEventPlaySound sound;
    sound.audioId = "a";
    QVProtoEventAlarmCenterInfo entry = centerInfo("a");

    // Keys are compared as exact text and in order. They follow the member names letter by letter,
    // so prioirtyId, defualt and requestTye are part of the format, and renaming such a member
    // would break every reader of the JSON. Lists keep their key even when empty, unlike on the
    // wire. Note eventruleid in the sound record against eventRuleId elsewhere.
    const KeysCase cases[] = {
        {"rule", rule, {"id", "trigger", "actions", "isSystem", "schedule", "alarmSetting", "ruleName", "description"}},
        {"rule trigger", rule["trigger"],
         {"trigger", "happenStatus", "triggerParam", "triggerCameras", "triggerUsers", "triggerOtherId",
          "triggerIoTs"}},
        {"alarm setting", rule["alarmSetting"], {"enable", "prioirtyId", "alarmInterval", "toUsers", "popUpWindow"}},
        {"rule action", jsonOf(QVProtoEventAction_v4()),
         {"enable", "action", "actionParam", "actionDuration", "actionInterval", "actionCameras", "actionUsers",
          "actionCamerasType", "actionCamerasMatcing", "actionOtherId", "actionIoTs"}},
        {"camera targets", jsonOf(QVProtoEventCameras()), {"forAllDevice", "cameras"}},
        {"user targets", rule["alarmSetting"]["toUsers"], {"forAllUser", "forUsers"}},
        {"alarm input", jsonOf(QVProtoEventTriggerAlarmInput()), {"alarminput"}},
        {"group counting", jsonOf(QVProtoEventTriggerGroupPeopleCountParam()), {"stayCount", "onlyWhenCrossThreshold"}},
        {"HTTP action", jsonOf(QVProtoEventActionSendHttpRequest()),
         {"url", "contentType", "content", "authenType", "userName", "password", "requestTye"}},
        {"client trigger request", jsonOf(QVProtoEventClientTriggerRequest()),
         {"eventRuleId", "userId", "cameraId", "remark", "triggerTime"}},
        {"play sound", jsonOf(sound), {"audioId", "eventruleid"}},
        {"access point state", jsonOf(QVProtoEventAccessContinuousInfo()), {"info", "eventRuleId"}},
        {"maximize", jsonOf(QVProtoEventMaximizeScreen()), {"cameraId", "trigger", "duration", "exitReachedDurationTime"}},
        {"live notice", jsonOf(QVProtoEventShowLiveNotice()),
         {"cameraId", "eventTrigger", "status", "eventTime", "actionParam", "eventId", "extendParam",
          "actionDuration"}},
        {"added alarm", jsonOf(added), {"id", "info"}},
        {"alarm", jsonOf(added)["info"],
         {"ruleName", "trigger", "prioirtyName", "prioirtyColor", "eventTime", "sourceId", "source", "sourceDetail",
          "sourceType", "ruleDescription", "eventId"}},
        {"alarm entry", jsonOf(entry),
         {"id", "info", "status", "investigateTime", "investigateBy", "serverId", "sortTime"}},
        {"acting user", jsonOf(entry)["investigateBy"], {"userName", "addr", "userType"}},
        {"alarm conditions", jsonOf(QVProtoEventAlarmQueryCond()),
         {"events", "prioritys", "categorys", "ackByUserIds", "cameraQuery", "iotQuery", "eventId"}},
        {"permission filter", jsonOf(QVProtoPermissionFilter()),
         {"cameraIds", "allCameraId", "iotIds", "allIotIds", "triggers", "allTrigger"}},
        {"alarm query", jsonOf(QVProtoEventAlarmResultQueryRequest()),
         {"timeType", "startTime", "stopTime", "queryCond", "sortType", "skip", "limit", "searchGuid",
          "permissionFilter", "serverVolumeSkip"}},
        {"category", jsonOf(QVProtoEventAlarmCategory()), {"id", "name", "defualt"}},
        {"arming state", arming,
         {"planInfo", "ruleName", "trigger", "happenStatus", "alarmSettingEnable", "alarmSettingSupport",
          "prioirtyName", "prioirtyColor", "armingStatus"}},
        {"arming plan", arming["planInfo"],
         {"eventRuleId", "sourceId", "sourceType", "sourceName", "startTime", "stopTime", "expired"}},
        {"rule test", jsonOf(QVProtoEventRuleTestInfo()), {"rule", "sourceId"}},
        {"people counts", jsonOf(RTSPExtendPeopleCountInfos()),
         {"infos", "type", "fontSize", "x", "y", "color", "fontsizeratio", "enable"}},
        {"one counter", jsonOf(RTSPExtendPeopleCount()), {"index", "in", "out", "showCounting", "enable"}},
        {"analytics object", jsonOf(QVProtoRTSPExtend_AI_VCA_Rect()),
         {"rectId", "alarms", "object", "rect", "imageWidth", "imageHeight", "region1Time", "region2Time",
          "region3Time", "region4Time"}},
        {"camera alarm", jsonOf(QVProtoCamerAlarmInfo()),
         {"cameraId", "index", "alarmType", "alarmTime", "duratTime", "alarmStatus", "alarmParam", "imageData",
          "trackInfo"}},
        {"camera alarm parameters", jsonOf(QVProtoCameraAlaramParam()),
         {"index", "peopleCountParam", "regionPeopleCountParam", "humanDectionParam", "speedMonitorParam",
          "imageData", "trackInfo"}},
        {"image reference", image,
         {"imageId", "imageFlag", "cameraInfo", "errCode", "snapTime", "track", "serverId", "volumeGuid", "saveId"}},
        {"image reply", jsonOf(QVProtoEventImageResult()),
         {"imageId", "imageData", "cameraInfo", "serverId", "track", "errorcode", "errormsg"}},
        {"event", jsonOf(QVProtoEventInfo()),
         {"id", "time", "event", "ruleName", "sourceType", "sourceDetail", "eventStatus", "imageInfos"}},
        {"page query", jsonOf(QVProtoEventPageQueryRequest()),
         {"startTime", "stopTime", "eventQueryCond", "sorttype", "skip", "limit", "permissionFilter",
          "serverVolumeSkip", "searchGuid", "maxPageQueryNum"}},
    };
    expectCases(cases);
}

// Checks how default and extreme values look in JSON. As the lines below show, a list reports type
// 5, a nested record 6, a flag 7 and a byte field 4.
TEST(QVProtoEventJson, ValuesOfDefaultsAndWideNumbers) {
    const JsonValue rule = jsonOf(QVProtoEventRule_v4());
    // An empty list is still an array of size 0 and not a missing or null value.
    EXPECT_EQ(typeOf(rule["actions"]), 5);
    EXPECT_EQ(rule["actions"].size(), 0u);
    EXPECT_EQ(typeOf(rule["trigger"]), 6);
    EXPECT_EQ(typeOf(rule["schedule"]), 6);
    EXPECT_EQ(rule["id"]->toString(), "");
    EXPECT_EQ(typeOf(rule["isSystem"]), 7);
    // Empty bytes become an empty text, so a reader finds the same type whether or not there is
    // data.
    EXPECT_EQ(typeOf(rule["trigger"]["triggerParam"]), 4);
    EXPECT_EQ(rule["trigger"]["triggerParam"]->toString(), "");

    const JsonValue cameras = jsonOf(QVProtoEventCameras());
    // A flag that was never set is written as false instead of being left out.
    EXPECT_FALSE(cameras["forAllDevice"]->toBool());
    EXPECT_EQ(typeOf(cameras["cameras"]), 5);

    QVProtoEventOtherId other;
    // A list of texts becomes a plain array of strings, without an object around each element.
    other.ids = {"a", "b"};
    const JsonValue ids = jsonOf(other);
    ASSERT_EQ(typeOf(ids["ids"]), 5);
    EXPECT_EQ(ids["ids"][1]->toString(), "b");

    QVProtoEventAction_v4 action;
    // Raw bytes are written as Base64. The three bytes of "abc" become the four characters YWJj,
    // with no padding.
    action.actionParam = SharedBuffer(std::string("abc"));
    EXPECT_EQ(jsonOf(action)["actionParam"]->toString(), "YWJj");

    QVProtoEventImageInfo image;
    // The largest 64-bit value has to survive exactly. A double holds only 53 bits of precision,
    // so a detour through floating point would change it.
    image.imageId = UINT64_MAX;
    image.errCode = -1;
    const JsonValue imageJson = jsonOf(image);
    EXPECT_EQ(imageJson["imageId"]->toUint64(), UINT64_MAX);
    // Read back as a signed number, which shows that -1 was not turned into a large unsigned one.
    EXPECT_EQ(imageJson["errCode"]->toInt(), -1);
    EXPECT_EQ(typeOf(imageJson["track"]), 6);

    // The images are a record that wraps a list, so there are two levels: an object under
    // imageInfos and the array under infos inside it.
    QVProtoEventInfo event;
    const JsonValue eventJson = jsonOf(event);
    EXPECT_EQ(typeOf(eventJson["imageInfos"]), 6);
    EXPECT_EQ(typeOf(eventJson["imageInfos"]["infos"]), 5);

    QVProtoEventClientTriggerRequest request;
    // Times in this record are signed 64-bit numbers, so a negative one has to keep its sign in
    // JSON.
    request.triggerTime = -1;
    EXPECT_EQ(jsonOf(request)["triggerTime"]->toInt64(), -1);

    QVProtoEventActionSendEmail mail;
    // Two default elements are enough here: the array must have size 2, and the second element
    // must have its key even though the address is empty.
    mail.otherEmails.resize(2);
    const JsonValue mailJson = jsonOf(mail);
    ASSERT_EQ(mailJson["otherEmails"].size(), 2u);
    expectKeys(mailJson["otherEmails"][1], {"emailAddr"});
}

// JSON input is more lenient than wire input. A missing number keeps the value the record already
// had, and a list key with the wrong type is skipped without an error. Only missing required texts
// make the read fail.
TEST(QVProtoEventJson, ReadsMissingKeysNonArraysAndRequiredTexts) {
    // A row gives the record to read into, the JSON, the expected result, the names reported as
    // missing and an optional check of the record afterwards. Without a check, only the result and
    // the names are tested.
    const JsonReadOutcomeCase cases[] = {
        {"rule trigger without happenStatus", fresh<QVProtoEventTrigger_v4>(),
         jsonObject({{"trigger", Value(int32_t(700))}}), true, "",
         checkRecord<QVProtoEventTrigger_v4>([](const auto& m) {
             // 700 is the number of this trigger. The happen status is absent and stays 0, and the
             // read succeeds, whereas the wire form of the same record is rejected without it.
             EXPECT_EQ(m.trigger, QVProtoEventTrigger_IotOccupancy);
             EXPECT_EQ(m.happenStatus, 0);
         })},
        {"rule without isSystem, actions not an array",
         built<QVProtoEventRule_v4>([](QVProtoEventRule_v4& r) { r.actions.emplace_back(); }),
         jsonObject({{"actions", jsonObject()}, {"ruleName", text("r")}}), true, "",
         checkRecord<QVProtoEventRule_v4>([](const auto& m) {
             // The record started with one action. An object where an array belongs neither adds
             // to nor clears the list, and the keys after it are still read.
             EXPECT_EQ(m.actions.size(), 1u);
             EXPECT_EQ(m.ruleName, "r");
             EXPECT_FALSE(m.isSystem);
         })},
        {"rule actions appended",
         built<QVProtoEventRule_v4>([](QVProtoEventRule_v4& r) { r.actions.emplace_back(); }),
         jsonObject({{"actions", jsonArray({jsonObject({{"action", Value(int32_t(9))}})})}}), true, "",
         checkRecord<QVProtoEventRule_v4>([](const auto& m) {
             // One existing action plus one from the array makes two. Action number 9 ends up at
             // index 1, so reading appends in JSON just as it does on the wire.
             ASSERT_EQ(m.actions.size(), 2u);
             EXPECT_EQ(m.actions[1].action, QVProtoEventAction_SendHttpRequest);
         })},
        {"other e-mails not an array", fresh<QVProtoEventActionSendEmail>(),
         jsonObject({{"otherEmails", text("a@b")}}), true, "",
         checkRecord<QVProtoEventActionSendEmail>([](const auto& m) { EXPECT_TRUE(m.otherEmails.empty()); })},
        {"alarm entries not an array", fresh<QVProtoEventAlarmCenterInfos>(),
         jsonObject({{"infos", Value(int32_t(1))}}), true, "", nullptr},
        {"alarm from an empty object", fresh<QVProtoEventAlarmInfo>(), jsonObject(), true, "", nullptr},
        {"alarm entry without id", fresh<QVProtoEventAlarmCenterInfo>(),
         jsonObject({{"serverId", text("s")}}), false, "id", nullptr},
        {"failover without servers", fresh<QVProtoSystemFailoverNotify>(),
         jsonObject({{"failoverStart", Value(true)}}), false, "masterServerId,slaveServerId", nullptr},
        {"layout without view", fresh<QVProtoEventPlayLayout>(), jsonObject(), false, "viewId", nullptr},
        {"play sound ignores eventRuleId", fresh<QVProtoEventPlaySound>(),
         jsonObject({{"audioId", text("a")}, {"eventRuleId", text("r")}}), true, "",
         checkRecord<QVProtoEventPlaySound>([](const auto& m) { EXPECT_EQ(m.eventruleid, ""); })},
        {"access point state ignores eventruleid", fresh<QVProtoEventAccessContinuousInfo>(),
         jsonObject({{"eventruleid", text("r")}}), true, "",
         checkRecord<QVProtoEventAccessContinuousInfo>([](const auto& m) { EXPECT_EQ(m.eventRuleId, ""); })},
        {"page query reads sorttype only", fresh<QVProtoEventPageQueryRequest>(),
         jsonObject({{"sortType", Value(int32_t(2))}, {"skip", Value(uint32_t(3))}}), true, "",
         checkRecord<QVProtoEventPageQueryRequest>([](const auto& m) {
             // The key has to match exactly: sortType with a capital T is ignored in this record
             // and the value stays 0, although the alarm query does use that spelling. The skip
             // value proves that the object itself was read.
             EXPECT_EQ(m.sorttype, 0);
             EXPECT_EQ(m.skip, 3u);
         })},
        {"filter triggers not an array, numbers read", fresh<QVProtoPermissionFilter>(),
         jsonObject({{"triggers", Value(int32_t(100))}, {"allTrigger", Value(true)}}), true, "",
         checkRecord<QVProtoPermissionFilter>([](const auto& m) {
             // A bare 100 is not taken as a list with one element. The flag next to it is still
             // read.
             EXPECT_TRUE(m.triggers.empty());
             EXPECT_TRUE(m.allTrigger);
         })},
        {"event filter events appended in order",
         built<QVProtoEventQueryCond>([](QVProtoEventQueryCond& q) { q.events = {QVProtoEventTrigger_Anr}; }),
         jsonObject({{"events", jsonArray({Value(int32_t(100)), Value(int32_t(-1))})}}), true, "",
         checkRecord<QVProtoEventQueryCond>([](const auto& m) {
             // The filter started with one trigger, so 100 and -1 land at indexes 1 and 2. The -1
             // is kept as it is and not dropped or replaced.
             ASSERT_EQ(m.events.size(), 3u);
             EXPECT_EQ(m.events[1], QVProtoEventTrigger_MotionDetection);
             EXPECT_EQ(static_cast<int32_t>(m.events[2]), -1);
         })},
        {"frame bytes from Base64", fresh<QVProtoRTSPExtendFrameInfo>(),
         jsonObject({{"frame", text("AP8Q")}, {"frameTime", Value(uint64_t(1) << 40)}}), true, "",
         checkRecord<QVProtoRTSPExtendFrameInfo>([](const auto& m) {
             // AP8Q decodes to the bytes 00 FF 10. The expected string is given its length 3,
             // since the leading zero would otherwise end it at once.
             EXPECT_EQ(m.frame.toStdString(), std::string("\x00\xFF\x10", 3));
             EXPECT_EQ(m.frameTime, uint64_t(1) << 40);
         })},
        {"camera alarm parameters from Base64", fresh<QVProtoCamerAlarmInfo>(),
         jsonObject({{"alarmParam", text("YWJj")}}), true, "",
         checkRecord<QVProtoCamerAlarmInfo>([](const auto& m) { EXPECT_EQ(m.alarmParam.toStdString(), "abc"); })},
        {"image list not an array", fresh<QVProtoEventImageInfos>(), jsonObject({{"infos", text("x")}}), true, "",
         nullptr},
        {"analytics alarms not an array", fresh<QVProtoRTSPExtend_AI_VCA_Rect>(),
         jsonObject({{"alarms", Value(true)}, {"rectId", Value(uint32_t(4))}}), true, "",
         checkRecord<QVProtoRTSPExtend_AI_VCA_Rect>([](const auto& m) {
             // A flag in place of the array leaves the list empty, and the object id is read all
             // the same.
             EXPECT_TRUE(m.alarms.empty());
             EXPECT_EQ(m.rectId, 4u);
         })},
    };
    expectCases(cases);
}

// JSON written by a record reads back into the same record: same wire bytes afterwards.
TEST(QVProtoEventJson, RoundTripsThroughJson) {
    // Each row fills a record with values that are easy to lose on the way: wide numbers, negative
    // numbers, zero bytes and nested lists. Fields left at their default are covered too, because
    // comparing wire bytes includes them.
    const JsonRoundTripCase cases[] = {
        jsonRoundTrip<QVProtoEventRule_v4>("rule", [](QVProtoEventRule_v4& r) {
            // This row reaches the deepest nesting: user targets inside the second action of a
            // rule. It also mixes filled and untouched parts, so a value that ends up in the wrong
            // record is noticed.
            r.id = "r";
            r.trigger.trigger = QVProtoEventTrigger_ClientTrigger;
            r.trigger.triggerParam = SharedBuffer(std::string("\x00\x01", 2));
            // The first half of this camera id needs more than 32 bits, so a reader that uses a
            // 32-bit number would change it.
            r.trigger.triggerCameras.cameras = {cam(1ull << 40, 3)};
            r.trigger.triggerOtherId.ids = {"o"};
            // The first action stays at its defaults and the second is filled. Both have to come
            // back, in this order.
            r.actions.resize(2);
            r.actions[1].action = QVProtoEventAction_AccessControl;
            r.actions[1].actionCamerasMatcing = -3;
            r.actions[1].actionUsers.forUsers.resize(1);
            r.actions[1].actionUsers.forUsers[0].userId = "u";
            r.isSystem = true;
            // 180 bytes of FF are not readable as text and need a two-byte length on the wire.
            // They must return from Base64 without being cut short.
            r.schedule.week1 = SharedBuffer(std::string(180, '\xFF'));
            r.alarmSetting.prioirtyId = "p";
        }),
        jsonRoundTrip<QVProtoEventAlarmReusltInfos>("dealt-with alarms", [](QVProtoEventAlarmReusltInfos& l) {
            l.infos.resize(1);
            // The largest unsigned time and, two lines on, a user type of -1 test both ends of the
            // number range in one record.
            l.infos[0].info.eventTime = UINT64_MAX;
            l.infos[0].info.sourceType = QVProtoEventSourceType_AccessControl;
            l.infos[0].acknowledgeBy.userType = -1;
        }),
        jsonRoundTrip<QVProtoEventAlarmResultQueryRequest>("alarm query", [](QVProtoEventAlarmResultQueryRequest& q) {
            // Fills both the list inside the conditions and the one inside the filter with
            // different triggers, so that mixing up the two would change the bytes.
            q.startTime = 1;
            q.stopTime = UINT64_MAX;
            q.queryCond.events = {QVProtoEventTrigger_VideoLoss};
            q.queryCond.prioritys = {"high"};
            q.permissionFilter.triggers = {QVProtoEventTrigger_Anr};
            q.serverVolumeSkip.resize(1);
            q.serverVolumeSkip[0].serverId = "s";
        }),
        jsonRoundTrip<QVProtoRTSPExtend_AI_VCA_Rects>("analytics objects", [](QVProtoRTSPExtend_AI_VCA_Rects& l) {
            // The object kind is -1 and the last region time is the largest 32-bit number. The
            // value 0.5 is exact in binary, so its text form cannot bring in a rounding
            // difference.
            l.rects.resize(1);
            l.rects[0].alarms.resize(1);
            l.rects[0].alarms[0].trigger = QVProtoEventTrigger_VcaLineCrossing;
            l.rects[0].object = static_cast<QVProtoEndVcaObjectType>(-1);
            l.rects[0].rect.right = 0.5f;
            l.rects[0].region4Time = 4294967295u;
        }),
        jsonRoundTrip<RTSPExtendPeopleCountInfos>("people counts", [](RTSPExtendPeopleCountInfos& l) {
            // The first counter stays default and only the second has a value, which shows that
            // elements are not merged or skipped. 0.25 is exact in binary for the same reason as
            // above.
            l.infos.resize(2);
            l.infos[1].out = 9;
            l.y = 0.25f;
            l.color = "#FF0000";
        }),
        jsonRoundTrip<QVProtoCameraAlaramParam>("camera alarm parameters", [](QVProtoCameraAlaramParam& p) {
            // The two image bytes FF D8 are not valid UTF-8, so they would be damaged if they were
            // written as plain text instead of Base64.
            p.speedMonitorParam.speed = 120;
            p.imageData = SharedBuffer(std::string("\xFF\xD8", 2));
            p.trackInfo.objIndex = 7;
        }),
        jsonRoundTrip<QVProtoEventInfos>("events", [](QVProtoEventInfos& l) {
            // The trigger 9001 is set by number through a cast, and has to come back as that
            // number. The byte field ends in a zero, which must not be dropped.
            l.infos.resize(1);
            l.infos[0].event = static_cast<QVProtoEventTrigger>(9001);
            l.infos[0].sourceDetail = SharedBuffer(std::string("\x0A\x00", 2));
            l.infos[0].eventStatus = -2;
            l.infos[0].imageInfos.infos.resize(1);
            l.infos[0].imageInfos.infos[0].saveId = "s";
        }),
        jsonRoundTrip<QVProtoEventPageQueryRequest>("page query", [](QVProtoEventPageQueryRequest& q) {
            // Sets members with their own odd spellings and numbers, among them sorttype and field
            // 32. A key written under one name and read under another would leave the default and
            // change the bytes.
            q.sorttype = static_cast<QVProtoSortType>(1);
            q.maxPageQueryNum = 50;
            q.eventQueryCond.cameraQuery.cameraIds = {cam(1, 1)};
        }),
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Registration of records whose names break the usual pattern.

TEST(QVProtoEventRegistry, NamesAsDeclared) {
    // The text in each row has to match the registered name letter by letter, including names
    // without the usual prefix and spellings such as Invesgate, Reuslt and Eamil. Correcting a
    // name in one place only would make the record impossible to find under the other.
    const TypeCase cases[] = {
        {"RTSPExtendPeopleCount", fresh<RTSPExtendPeopleCount>()},
        {"RTSPExtendPeopleCountInfos", fresh<RTSPExtendPeopleCountInfos>()},
        {"QVProtoRTSPExtend_AI_VCA_Alarm", fresh<QVProtoRTSPExtend_AI_VCA_Alarm>()},
        {"QVProtoEventAlarmInvesgateResult", fresh<QVProtoEventAlarmInvesgateResult>()},
        {"QVProtoEventAlarmReusltInfo", fresh<QVProtoEventAlarmReusltInfo>()},
        {"QVProtoCamerAlarmInfo", fresh<QVProtoCamerAlarmInfo>()},
        {"QVProtoCameraAlaramNotify", fresh<QVProtoCameraAlaramNotify>()},
        {"QVProtoEventTriggerThirdPartyAceessParam", fresh<QVProtoEventTriggerThirdPartyAceessParam>()},
        {"QVProtoUserEamil", fresh<QVProtoUserEamil>()},
        {"QVProtoEventTrigger_v4", fresh<QVProtoEventTrigger_v4>()},
    };
    for (const TypeCase& c : cases) {
        // Adds the record name to the message of a failed check; without it, all rows would report
        // the same line.
        SCOPED_TRACE(c.name);
        // Makes a fresh record for the row and compares its registration with the expected name,
        // so no row depends on another.
        expectRegisteredAs(*c.make(), c.name);
    }
}

}  // namespace
