// Log records (event and action log, notices to users, user sessions and operations with their
// detail records, system log, paged queries, tag and lock requests): wire bytes, two-byte tags,
// records that share one field set, required fields, kept fields, failed nested records, the JSON
// form and the secrets the records carry.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotolog.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// Hex of a camera record left at its defaults. 0A 04 opens field 1, the nested id, whose own two
// numbers are the zeros 08 00 and 10 00; 12 00 and 1A 00 are the empty name and addr. Defaults are
// written out in full, which is why an empty record still takes 10 bytes. The cases below put the
// length 0A in front of this constant by hand, so a change in its size has to be carried into
// those length bytes as well.
const std::string kCamera = "0A 04 08 00 10 00 12 00 1A 00";  // default QVProtoCameraInfo (10 bytes)
// Twelve fields of two bytes each make the 24 bytes: a zero number costs its tag and one zero
// byte, an empty text or bytes field costs its tag and a zero length. The 24 reappears as the
// hand-written length 18 (hex) in kInsertInfo.
const std::string kActionInfo =                                // default QVProtoLogActionInfo (24 bytes)
    "08 00 10 00 18 00 22 00 2A 00 32 00 3A 00 42 00 4A 00 52 00 5A 00 60 00";
// Two bytes of tag and length, the 24 bytes of the entry and three more two-byte fields add up to
// 32. Both the notice and the hand-over cases nest this record, so a wrong byte here shows up in
// several rows at once.
const std::string kInsertInfo = joinHex({"0A 18", kActionInfo, "12 00 1A 00 20 00"});  // 32 bytes
// The eight bytes match the length 08 that follows both F2 01 and FA 01 in kSourceFrom20. 1A 00 is
// the empty errmsg: a stream state with this field present but empty reads inside a source detail,
// while one without the field fails.
const std::string kStreamStatus = "08 00 10 00 1A 00 20 00";
// Ten bytes, hence the 0A that the query cases write after A2 01. That tag is 22 hex plus 128, so
// 162, which is field 20 with wire type 2. A default filter writes nothing for number 5, so tag 30
// follows 20 directly.
const std::string kPermissionFilter = "0A 00 10 00 1A 00 20 00 30 00";
// F2 01 decodes to 72 hex plus 128, so 242, which is field 30 with wire type 2. The three bytes
// after the length are field 1 with a one-letter text. An empty skip list writes nothing, so the
// rows that expect this constant have to add an element first.
const std::string kVolumeSkip = "F2 01 03 0A 01 73";  // one skip record of server "s"

// Default QVProtoLogEventSourceDetail, split where cases vary it: fields 1 and 2, 3 to 15, diskLoad (two-byte tag
// 98 01), 20 to 39, the empty list of field 40 (nothing), 41 to 47 (groupPeopleDetail FA 02).
const std::string kSourceFrom3 =
    "1A 00 22 00 28 00 32 00 3A 04 08 00 10 00 42 00 4A 00 52 00 6A 00 72 00 7A 00";
// A two-byte tag holds its low seven bits first. A2 01 is therefore 162, field 20, and B8 02 at
// the end is 38 hex plus 256, so 312, field 39. The nested records in between carry their own
// lengths: 08 for each stream state, 00 for the people count thresholds, whose list is empty, and
// 0A for the five numbers of regionPeopleParam.
const std::string kSourceFrom20 = joinHex({
    "A2 01 00 AA 01 00 B0 01 00 B8 01 00 C0 01 00 CA 01 00 D2 01 00 D8 01 00 E0 01 00 E8 01 00",
    "F2 01 08", kStreamStatus, "FA 01 08", kStreamStatus,
    "80 02 00 88 02 00 90 02 00 9A 02 00 A0 02 00 A8 02 00 B2 02 0A 08 00 10 00 18 00 20 00 28 00 B8 02 00"});
// C8 02 is 328, field 41, and FA 02 is 378, field 47. The length 0E counts 14 bytes: six for the
// nested camera id and eight for four two-byte fields. This part is separate from kSourceFrom20
// because the elements of field 40 have to go between the two.
const std::string kSourceFrom41 =
    "C8 02 00 D0 02 00 DA 02 00 E2 02 00 E8 02 00 F0 02 00 FA 02 0E 0A 04 08 00 10 00 12 00 1A 00 20 00 28 00";
const std::string kSourceDetail = joinHex({"08 00 10 00", kSourceFrom3, "98 01 00", kSourceFrom20, kSourceFrom41});

// A default notice with the given topic field.
std::string noticeHex(const std::string& topicField) {
    // The caller hands in the whole topic field with tag and length, 0A 00 for an empty topic or
    // 0A 01 74 for "t". The rest follows in field number order, with gaps where the empty lists 4,
    // 9, 10 and 21 write nothing. Number 20 (A2 01) holds six bytes of event info. With an empty
    // topic the notice takes 2 + 6 + 34 + 19 = 61 bytes.
    return joinHex({topicField, "12 00 18 00 28 00", lenField("32", kInsertInfo),
                    "38 00 42 00 58 00 60 00 68 00 A2 01 06 0A 00 10 00 18 00"});
}

// Only the id is set, so name and addr go out as empty texts. cameraInfo(1, 2) becomes 0A 04 08 01
// 10 02 12 00 1A 00, as long as the default record because numbers below 128 fit in one byte.
QVProtoCameraInfo cameraInfo(uint64_t device, uint32_t channel) {
    QVProtoCameraInfo c;
    c.id = cam(device, channel);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory; the bytes read back into a fresh record and give the
// same bytes again, with nothing left over.

std::vector<EncodeCase> encodeCases() {
    // The login bytes are computed here and not spelled out. The rows that use them pin down where
    // the login sits in a request and how long it is declared to be, but not the layout of the
    // login itself.
    const std::string login = rawHex(QVProtoUserLoginInfo());
    // Every row states the complete expected hex, so a moved field number, another order or a
    // default that is no longer written shows as a difference. Known fields come out in rising
    // field number whatever order a lambda sets them in. Empty lists are the one kind of field
    // that leaves no bytes, while an empty nested record still gets its tag and a zero length.
    return {
        // Event and action log.
        enc<QVProtoLogActionInfo>("default log entry: every field written", kActionInfo),
        enc<QVProtoLogActionInfo>(
            "log entry with trigger and action -1",
            [](QVProtoLogActionInfo& m) {
                // 2^32 needs five varint bytes, 80 80 80 80 10: the first four carry 28 zero bits,
                // and 10 hex shifted left by 28 gives 2^32. A time cut down to 32 bits would come
                // out as a single 00.
                m.time = 1ull << 32;
                // A negative enumeration is widened to 64 bits before it is written, as protobuf
                // does for int32, so -1 takes ten bytes. The cast makes a value that need not be a
                // named one, and the codec has to carry it unchanged.
                m.trigger = static_cast<QVProtoEventTrigger>(-1);
                m.action = static_cast<QVProtoEventAction>(-1);
                m.isNewParse = true;
            },
            joinHex({"08 80 80 80 80 10 10", kMinusOne, "18", kMinusOne,
                     "22 00 2A 00 32 00 3A 00 42 00 4A 00 52 00 5A 00 60 01"})),
        enc<QVProtoLogActionInsertInfo>("default insertion record", kInsertInfo),
        enc<QVProtoLogPeopleCountTriggerDetail>("default threshold", "08 00 10 00 18 00"),
        enc<QVProtoLogPeopleCountTriggerDetails>("no thresholds: no bytes", ""),
        enc<QVProtoLogEventSourceDetail>("default source detail (diskLoad 98 01, groupPeopleDetail FA 02)",
                                         kSourceDetail),
        enc<QVProtoLogEventSourceDetail>(
            "negative errCode and rtploss take ten bytes, diskLoad never",
            [](QVProtoLogEventSourceDetail& m) {
                // Signed numbers take the ten-byte form when negative. For -2 the row writes it
                // out: FE, eight times FF, then 01.
                m.errCode = -1;
                m.rtploss = -2;
                // The largest unsigned 32-bit value is not widened with a sign, so it ends after
                // five varint bytes. Read as a signed number it would be -1 and take ten.
                m.diskLoad = 4294967295u;
            },
            joinHex({"08", kMinusOne, "10 FE FF FF FF FF FF FF FF FF 01", kSourceFrom3, "98 01", kMaxUint32,
                     kSourceFrom20, kSourceFrom41})),
        enc<QVProtoLogEventSourceDetail>(
            "plate groups: one C2 02 tag per element",
            [](QVProtoLogEventSourceDetail& m) {
                // Each element gets its own tag and length. The first one, with groupId "g", has
                // seven payload bytes (0A 01 67 10 00 1A 00); the second, left at its defaults,
                // still writes six. Both land between fields 39 and 41.
                m.anprDetectionGroups.emplace_back();
                m.anprDetectionGroups.back().groupId = "g";
                m.anprDetectionGroups.emplace_back();
            },
            joinHex({"08 00 10 00", kSourceFrom3, "98 01 00", kSourceFrom20,
                     "C2 02 07 0A 01 67 10 00 1A 00 C2 02 06 0A 00 10 00 1A 00", kSourceFrom41})),
        enc<QVProtoLogEventTargetDetail>("default target detail",
                                         "0A 04 08 00 10 00 12 00 18 00 22 00 28 00 30 00 3A 00 40 00 48 00 50 00"),
        enc<QVProtoEventTriggerGroupPeopleDetail>("default group figures",
                                                  "0A 04 08 00 10 00 12 00 1A 00 20 00 28 00"),

        // Notices to users.
        enc<QVProtoNotifyToUser>(
            "notice with a topic: nested records written, empty id lists not",
            [](QVProtoNotifyToUser& m) { m.topic = "t"; }, noticeHex("0A 01 74")),
        enc<QVProtoNotifyToUser>(
            "notice lists: user ids (22), roles (4A), sessions (52), queues (AA 01)",
            [](QVProtoNotifyToUser& m) {
                // The one-element lists show their place among the other fields: 22 goes between
                // allUser (18) and hasActionLog (28), while 4A and 52 go between fileterid (42)
                // and msglevel (58).
                m.topic = "t";
                m.userIds = {"u"};
                m.userroleIds = {"r"};
                m.clientSessionIds = {"s"};
                // Two entries show that the tag AA 01 is repeated for each text, in list order. AA
                // 01 is 170, field 21, so the queue names come after the event info of field 20.
                m.mqIds = {"q", "w"};
            },
            joinHex({"0A 01 74 12 00 18 00 22 01 75 28 00", lenField("32", kInsertInfo),
                     "38 00 42 00 4A 01 72 52 01 73 58 00 60 00 68 00 A2 01 06 0A 00 10 00 18 00",
                     "AA 01 01 71 AA 01 01 77"})),
        enc<QVProtoNotifyToUserAndResource>(
            "envelope writes a notice without topic",
            [](QVProtoNotifyToUserAndResource&) {}, joinHex({lenField("0A", noticeHex("0A 00")), "12 00 1A 00"})),
        enc<QVProtoShowNotifyHandler>(
            "show-notification hand-over",
            [](QVProtoShowNotifyHandler& m) { m.needSnapCameraId = cam(7, 1); },
            joinHex({lenField("0A", joinHex({lenField("0A", noticeHex("0A 00")), "12 00 1A 00"})),
                     "12 04 08 07 10 01"})),

        // Sessions and operations.
        enc<QVProtoLogUserSessionInfo>(
            "session with startTime 1 and stopTime 2^32",
            [](QVProtoLogUserSessionInfo& m) {
                // The three texts id, clientIp and userName are the ones a session must have. Two
                // times of different size stand side by side: 1 takes one varint byte, 2^32 takes
                // five, so the two fields cannot be swapped unnoticed.
                m.id = "i";
                m.startTime = 1;
                m.stopTime = 1ull << 32;
                m.clientIp = "c";
                m.userName = "u";
                m.userRole = static_cast<QVProtoUserRoleType>(3);
                m.serverId = "s";
                m.activitycount = 7;
            },
            "0A 01 69 10 01 18 80 80 80 80 10 22 01 63 2A 01 75 30 03 3A 01 73 40 07"),
        enc<QVProtoLogUserCameraInfo>(
            "camera record",
            [](QVProtoLogUserCameraInfo& m) {
                // id and serverId are the two texts that a camera record reports as missing when
                // empty. The record keeps its order on the wire: id, then the camera with length
                // 0A, then serverId as field 3.
                m.id = "i";
                m.serverId = "s";
            },
            joinHex({"0A 01 69 12 0A", kCamera, "1A 01 73 22 00 28 00"})),
        enc<QVProtoLogCameraActId>("id with a camera record", joinHex({"0A 00 12 0A", kCamera})),
        enc<QVProtoLogUserDetailInfo>(
            "operation: empty detail written, number 9 skipped",
            [](QVProtoLogUserDetailInfo& m) {
                // Required texts are filled, while detailParam stays empty and is still written as
                // 42 00. The next tag is 52, number 10, because number 9 is not declared; a 9 that
                // does arrive is kept as an unknown field, as KeepsUndeclaredFields shows.
                m.id = "i";
                m.clientIp = "c";
                m.userName = "u";
                m.type = static_cast<QVProtoLogUserType>(-1);
            },
            joinHex({"0A 01 69 10 00 18 00 22 01 63 2A 01 75 30 00 38", kMinusOne, "42 00 52 0A", kCamera,
                     "58 00 62 00 6A 00"})),
        enc<QVProtoLogUserCameraInfos>("no camera records: no bytes", ""),

        // Queries.
        enc<QVProtoLogPageQueryRequest>(
            "default log query (permissionFilter A2 01)",
            joinHex({"08 00 10 00 1A 0A 1A 02 08 00 22 02 08 00 2A 00 22 00 28 00 30 00 38 00 40 00 4A 00 A2 01 0A",
                     kPermissionFilter})),
        enc<QVProtoLogPageQueryRequest>(
            "log query: negative orderby, skip records F2 01",
            [](QVProtoLogPageQueryRequest& m) {
                // orderby is field 7 and grows from 38 00 to eleven bytes. The nested conditions
                // before it keep their lengths, since only the enclosing record gets longer.
                m.orderby = -1;
                // The list has to gain an element before anything appears on the wire. Its bytes
                // go last, as number 30 is higher than the 20 of permissionFilter.
                m.serverVolumeSkip.emplace_back();
                m.serverVolumeSkip.back().serverId = "s";
            },
            joinHex({"08 00 10 00 1A 0A 1A 02 08 00 22 02 08 00 2A 00 22 00 28 00 30 00 38", kMinusOne,
                     "40 00 4A 00 A2 01 0A", kPermissionFilter, kVolumeSkip})),
        enc<QVProtoLogActionQueryCond>(
            "three events, no actions",
            [](QVProtoLogActionQueryCond& m) { m.events = {1, 2, -1}; },
            joinHex({"08 01 08 02 08", kMinusOne, "1A 02 08 00 22 02 08 00 2A 00"})),
        enc<QVProtoLogUserDetailPageQueryRequest>(
            "operation query: number 3 skipped",
            [](QVProtoLogUserDetailPageQueryRequest& m) {
                // The two text lists are fields 5 and 6 and here hold one entry each. The
                // condition ahead of them, 22 00, is a nested record without any bytes of its own,
                // yet its tag and zero length are written.
                m.sessionids = {"a"};
                m.cameraids = {"b"};
                // sorttype is field 10, tag 50. Next to it orderby (48) stays zero, so a mix-up of
                // the two would move the ten-byte value.
                m.sorttype = -1;
            },
            joinHex({"08 00 10 00 22 00 2A 01 61 32 01 62 38 00 40 00 48 00 50", kMinusOne, "A2 01 0A",
                     kPermissionFilter})),

        // Operation details.
        enc<QVProtoLogUserCameraModifyDetail>(
            "camera change with errCode -1",
            [](QVProtoLogUserCameraModifyDetail& m) { m.errCode = -1; },
            joinHex({"0A 0A", kCamera, "10 00 18", kMinusOne})),
        enc<QVProtoLogUserLiveViewDetail>("default live view", joinHex({"0A 0A", kCamera, "10 00 18 00"})),
        enc<QVProtoLogUserArchivePlaybackDetail>("default playback", joinHex({"0A 0A", kCamera, "10 00"})),
        enc<QVProtoLogUserArchiveOpDetail>("default archive operation: empty param written", "08 00 12 00"),
        enc<QVProtoLogUserExportVideoDetail>("video export without operations",
                                             joinHex({"0A 0A", kCamera, "10 00 18 00 20 00 2A 00"})),
        enc<QVProtoLogUserExportVideoDetail>(
            "video export with three operations",
            [](QVProtoLogUserExportVideoDetail& m) { m.operations = {1, 2, 3}; },
            joinHex({"0A 0A", kCamera, "10 00 18 00 20 00 2A 00 30 01 30 02 30 03"})),
        enc<QVProtoLogUserExportLogDetail>(
            "log export: file name is field 2",
            [](QVProtoLogUserExportLogDetail& m) { m.exportFileName = "a"; }, "08 00 12 01 61"),
        enc<QVProtoLogUserExportLogDetail_Abandon>(
            "earlier log export: file name is field 1",
            [](QVProtoLogUserExportLogDetail_Abandon& m) { m.exportFileName = "a"; }, "0A 01 61"),
        enc<QVProtoLogUserExportFaceDetail>(
            "face export: field 2 only",
            [](QVProtoLogUserExportFaceDetail& m) { m.exportCount = 5; }, "10 05"),
        enc<QVProtoLogUserTagOperationDetail>("tag operation: cameraInfo, endTime",
                                              joinHex({"08 00 12 00 1A 0A", kCamera, "20 00 28 00"})),
        enc<QVProtoLogUserLockOperationDetail>("lock operation", joinHex({"08 00 12 0A", kCamera, "18 00 20 00"})),
        enc<QVProtoLogUserServerStorageDetail>(
            "volume change: setByWizard is a text",
            [](QVProtoLogUserServerStorageDetail& m) { m.setByWizard = "yes"; }, "0A 00 10 00 1A 03 79 65 73"),
        enc<QVProtoLogUserDeviceModifyDetail>("device change without cameras", "08 00 18 00"),
        enc<QVProtoLogUserDeviceModifyDetail>(
            "device change with two cameras in list order",
            [](QVProtoLogUserDeviceModifyDetail& m) {
                // The four different numbers make both the order of the list and the order of
                // device and channel visible. Each camera is ten bytes long, hence 12 0A before
                // both of them, and setByWizard follows as 18 01.
                m.cameraInfos = {cameraInfo(1, 2), cameraInfo(3, 4)};
                m.setByWizard = true;
            },
            "08 00 12 0A 0A 04 08 01 10 02 12 00 1A 00 12 0A 0A 04 08 03 10 04 12 00 1A 00 18 01"),
        enc<QVProtoLogUserStorageScheduleDetail>("schedule change without cameras", "10 00"),
        enc<QVProtoLogUserThirdPartySingleAccessInfo>("access point: numbers from 2", "12 00 1A 00 20 00 28 00"),
        enc<QVProtoLogUserThirdPartyAccessCtrlDetail>("access control: nested point written in full (12 bytes)",
                                                      "08 00 12 08 12 00 1A 00 20 00 28 00"),
        enc<QVProtoLogUserAnalysisConfigDetail>("analysis setting of one camera", joinHex({"0A 0A", kCamera, "10 00"})),
        enc<QVProtoLogUserAnalysisConfigDetail_v2>("analysis setting of no cameras", "08 00"),
        enc<QVProtoLogUserEventRuleOperateDetail>(
            "rule change: 10 -> 50, 11 -> 5A, 12 -> 60",
            [](QVProtoLogUserEventRuleOperateDetail& m) {
                // Numbers 10, 11 and 12 still fit in one-byte tags: 10 times 8 is 80, or 50 hex,
                // and field 15 would be the last that does. Numbers 3 to 9 are not declared here,
                // so the tag 50 comes right after 10 00.
                m.basicInfoChanged = true;
                // The first element stays at its defaults and writes 08 00 only, because its empty
                // operations list adds nothing. That gives 5A 02 08 00, to be compared with 5A 06
                // for the element that has an action and two operations.
                m.actionSettingChanged.emplace_back();
                m.actionSettingChanged.emplace_back();
                m.actionSettingChanged.back().action = 1;
                m.actionSettingChanged.back().operations = {2, 3};
                // A list of plain numbers repeats the tag 60 before every value and is not packed
                // into one length-delimited field. Each -1 in it takes the full ten bytes.
                m.alarmSettingChanged = {3, -1};
            },
            joinHex({"0A 00 10 00 50 01 5A 02 08 00 5A 06 08 01 10 02 10 03 60 03 60", kMinusOne})),
        enc<QVProtoLogUserEventArmingDetail>("arming: startTime 20, stopTime 28",
                                             "0A 00 10 00 20 00 28 00 30 00 38 00 42 00"),
        enc<QVProtoLogUserSysStorageRetentionTimeDetail>("no retention types: no bytes", ""),
        enc<QVProtoLogUserClienLoginOrOutDetail>(
            "client login with errcode -1",
            [](QVProtoLogUserClienLoginOrOutDetail& m) { m.errcode = -1; },
            joinHex({"08 00 10", kMinusOne, "1A 00 20 00"})),
        enc<QVProtoLogUserModifyUserDetail>("default user change", "08 00 10 00 1A 00 22 00 28 00 30 00"),
        enc<QVProtoLogUserIotSensorControlDetail>("sensor control with empty sensor texts",
                                                  "0A 04 0A 00 12 00 12 00 18 00 22 00"),
        enc<QVProtoLogUserStorageSettingDetail>(
            "storage setting parts",
            [](QVProtoLogUserStorageSettingDetail& m) { m.parts = {1, 4}; },
            joinHex({"08 01 08 04 12 0A", kCamera})),
        enc<QVProtoLogWebPageDetail>("default web page record", "08 00 10 00 18 00 22 00 28 00"),

        // System log.
        enc<QVProtoLogSystemInfo>(
            "system entry: empty targetDetail still written",
            [](QVProtoLogSystemInfo& m) { m.target = "t"; }, "08 00 10 00 1A 01 74 22 00"),
        enc<QVProtoLogSystemInfos>("no system entries: no bytes", ""),
        enc<QVProtoLogSystemAnrDetail>(
            "ANR detail with isAnrRecycled",
            [](QVProtoLogSystemAnrDetail& m) { m.isAnrRecycled = true; },
            "08 00 10 00 18 00 20 00 28 00 30 00 38 01 40 00"),
        enc<QVProtoLogSystemConfigBackupDetail>(
            "backup of 2^32 bytes",
            [](QVProtoLogSystemConfigBackupDetail& m) { m.size = 1ull << 32; }, "0A 00 10 80 80 80 80 10 18 00"),
        enc<QVProtoLogSystemCameraChangeDetail>(
            "camera change: tags 08 50 58 60 6A, direction -1",
            [](QVProtoLogSystemCameraChangeDetail& m) { m.direction = -1; },
            joinHex({"08 00 50 00 58", kMinusOne, "60 00 6A 00"})),
        enc<QVProtoLogSystemPicRecycleDetail>(
            "picture recycling with three volumes after fileNum",
            [](QVProtoLogSystemPicRecycleDetail& m) {
                // Only the middle volume is changed, so the expected lengths read 04, 05, 04 and a
                // reversed or shifted list would be seen. The list is field 10, which puts it
                // behind fileNum (48).
                m.fileInfo.resize(3);
                m.fileInfo[1].volumeName = "a";
                m.fileInfo[1].fileNum = 1;
            },
            "08 00 10 00 18 00 20 00 28 00 32 00 3A 00 42 00 48 00 "
            "52 04 0A 00 10 00 52 05 0A 01 61 10 01 52 04 0A 00 10 00"),
        enc<QVProtoLogSystemPageQueryRequest>("default system log query (8 bytes)", "08 00 10 00 28 00 30 00"),
        enc<QVProtoLogSystemPageQueryRequest>(
            "system log query: one tag 18 per type, skip records F2 01",
            [](QVProtoLogSystemPageQueryRequest& m) {
                // Each type has its own tag 18, with -1 in the ten-byte form. After field 3 comes
                // tag 28, since number 4 is not declared.
                m.types = {1, -1};
                m.serverVolumeSkip.emplace_back();
                m.serverVolumeSkip.back().serverId = "s";
            },
            joinHex({"08 00 10 00 18 01 18", kMinusOne, "28 00 30 00", kVolumeSkip})),

        // Time-sync, tag and lock requests: camera first, written in full, then the login.
        enc<QVProtoTimeSyncLog>(
            "time sync with errCode -1",
            [](QVProtoTimeSyncLog& m) { m.errCode = -1; },
            joinHex({"0A 0A", kCamera, "10", kMinusOne, lenField("1A", login)})),
        enc<QVProtoTagUserLogRequest>("default tag request",
                                      joinHex({"0A 0A", kCamera, lenField("12", login), "18 00 22 00 28 00 30 00"})),
        enc<QVProtoLockUserLogRequest>("default lock request: no field 4",
                                       joinHex({"0A 0A", kCamera, lenField("12", login), "18 00 28 00 30 00"})),
        enc<QVProtoLockUserLogRequests>(
            "two lock requests in list order",
            [](QVProtoLockUserLogRequests& m) {
                // The second request differs from the first in operation alone. Its ten-byte value
                // makes that element nine bytes longer, and lenField works out both lengths.
                m.infos.resize(2);
                m.infos[1].operation = -1;
            },
            joinHex({lenField("0A", joinHex({"0A 0A", kCamera, lenField("12", login), "18 00 28 00 30 00"})),
                     lenField("0A", joinHex({"0A 0A", kCamera, lenField("12", login), "18", kMinusOne,
                                             "28 00 30 00"}))})),
    };
}

// All rows of encodeCases go through this one test, so a further record or field value is covered
// by adding a row to that table.
TEST(QVProtoLogWire, EncodesEveryFieldAndReadsBack) {
    expectCases(encodeCases());
}

// ---------------------------------------------------------------------------------------------
// Records that share one field set are types of their own: own name, own hash, own handler, and
// the same wire and JSON forms in both directions.

struct TwinCase {
    std::string first;
    Factory filled;  // a record of the first type with every field set
    std::string second;
    // A factory and not a record, because the test needs two untouched records of the second type:
    // one to read the wire bytes and one to read the JSON.
    Factory blank;  // a fresh record of the second type
};

// fill is applied to A only. B starts at its defaults and can get its values solely through the
// codec, so equal output means that B understood what A wrote. The type names come from the
// classes, which keeps the table free of repeated strings.
template <class A, class B, class Fill>
TwinCase twins(Fill fill) {
    return {A::kTypeName, built<A>(fill), B::kTypeName, fresh<B>()};
}

TEST(QVProtoLogRegistry, SharedFieldSetsAreTypesOfTheirOwn) {
    // The lambdas are generic so that one fill serves different record types with the same member
    // names. The values differ from the defaults on purpose: a zero or an empty text that got lost
    // on the way would look the same afterwards.
    const auto nameAndOperation = [](auto& m) {
        m.name = "n";
        m.operation = -1;
    };
    const auto operationAndAddr = [](auto& m) {
        m.operation = 3;
        m.addr = "10.0.0.1";
    };
    const auto typeAndParam = [](auto& m) {
        // The member named type is not of the same enumeration in every record that uses this
        // fill, so the cast takes its target from the member itself.
        m.type = static_cast<decltype(m.type)>(7);
        // The length 2 is needed because the text starts with a zero byte; built from the literal
        // alone, the string would end there and be empty. The bytes are also not valid UTF-8, so a
        // param treated as text would not come through unchanged.
        m.param = SharedBuffer(std::string("\x00\xFF", 2));
    };
    const auto fileName = [](auto& m) { m.exportFileName = "f.csv"; };
    const auto errCode = [](auto& m) { m.errCode = -5; };
    const auto operation = [](auto& m) { m.operation = 9; };
    const auto gateway = [](auto& m) {
        m.operation = 1;
        m.name = "n";
        m.addr = "a";
    };
    const TwinCase cases[] = {
        twins<QVProtoLogUserArchiveOpDetail, QVProtoLogUserExportDetail>(typeAndParam),
        twins<QVProtoLogUserExportLogDetail_Abandon, QVProtoLogUserExportSearhDetail>(fileName),
        twins<QVProtoLogUserFaceGroupDetail, QVProtoLogUserThirdPartyNormalDetail>(nameAndOperation),
        twins<QVProtoLogUserFaceGroupDetail, QVProtoLogUserVideoWallDetail>(nameAndOperation),
        twins<QVProtoLogUserFaceGroupDetail, QVProtoLogUserGroupPeopleDetail>(nameAndOperation),
        twins<QVProtoLogUserGroupPeopleDetail, QVProtoLogUserEventAlarmCusSetingDetail>(nameAndOperation),
        twins<QVProtoLogUserIotGatewayDetail, QVProtoLogLdapServerDetail>(gateway),
        twins<QVProtoLogSystemTimeSyncDetail, QVProtoLogSystemLdapSyncDetail>(errCode),
        twins<QVProtoLogUserAiBoxDetail, QVProtoLogUserCarmenGoDetail>(operationAndAddr),
        twins<QVProtoLogUserOnlineUpdateDetail, QVProtoLogDeviceGroupDetail>(operation),
        // Near twins: another enumeration, or a plain optional code in place of the required one.
        twins<QVProtoLogUserServerModifyDetail, QVProtoLogUserSystemModifyDetail>(typeAndParam),
        twins<QVProtoLogUserServerModifyDetail, QVProtoLogUserEventAndAlarmDetail>(typeAndParam),
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        const PacketPtr a = c.filled();
        const PacketPtr b = c.blank();
        // Each record has to be found under its own name. With the shared field set it would be
        // easy to register one type under the name of its twin, and neither wire nor JSON would
        // reveal it.
        expectRegisteredAs(*a, c.first);
        expectRegisteredAs(*b, c.second);
        EXPECT_NE(a->typeHash(), b->typeHash());
        // Different pointers mean that the twins do not share one registered object, even though
        // their bytes are interchangeable.
        EXPECT_NE(getQVPacketOBjectBase(a.get()), getQVPacketOBjectBase(b.get()));

        const std::string bytes = QVPacket::serializeAsString(*a);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(QVPacket::parseFromString(bytes, *b, false));
        // Nothing may end up in unknownFields. A number or wire type that B did not declare would
        // be kept and written back, so depending on its place the bytes could match even if B had
        // not understood the field. This line rules that out.
        EXPECT_TRUE(b->unknownFields.empty());
        EXPECT_EQ(QVPacket::serializeAsString(*b), bytes);

        // A second blank record is used here, as b already holds the values from the wire and
        // would hide a JSON key that is not read.
        const PacketPtr fromJson = c.blank();
        ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(*a), fromJson.get(), false));
        EXPECT_EQ(jsonOf(*fromJson).toString(), jsonOf(*a).toString());
        // The record read from JSON is written as wire bytes and compared with those of the first
        // type, which ties the two forms together: a value that JSON changed or dropped shows up
        // here.
        EXPECT_EQ(QVPacket::serializeAsString(*fromJson), bytes);
    }
}

// ---------------------------------------------------------------------------------------------
// Required fields in memory: only empty required texts are missing; numbers and enumerations
// always count, and nested records are looked into only where their own field is required.

TEST(QVProtoLogRequired, MissingFieldTextsAndSerializeFailures) {
    // Each row names a record and the comma-separated names of its missing fields, in declaration
    // order; an empty text means complete. A default session lists id, clientIp and userName but
    // not its times or role, because a number in memory cannot be told apart from one that was
    // set. List elements are not looked into, so a list with an incomplete session counts as
    // complete.
    const RequiredCase cases[] = {
        {"default session", fresh<QVProtoLogUserSessionInfo>(), "id,clientIp,userName"},
        {"session without id",
         built<QVProtoLogUserSessionInfo>([](QVProtoLogUserSessionInfo& m) {
             // Filling two of the three required texts leaves just "id" in the report, which shows
             // that the fields are judged one by one.
             m.clientIp = "c";
             m.userName = "u";
         }),
         "id"},
        {"default camera record", fresh<QVProtoLogUserCameraInfo>(), "id,serverId"},
        {"default operation", fresh<QVProtoLogUserDetailInfo>(), "id,clientIp,userName"},
        {"default notice", fresh<QVProtoNotifyToUser>(), "topic"},
        {"default log export", fresh<QVProtoLogUserExportLogDetail>(), "exportFileName"},
        {"default earlier log export", fresh<QVProtoLogUserExportLogDetail_Abandon>(), "exportFileName"},
        {"default search export", fresh<QVProtoLogUserExportSearhDetail>(), "exportFileName"},
        {"default system entry", fresh<QVProtoLogSystemInfo>(), "target"},
        // Complete: scalars and enumerations count as present.
        {"default log entry", fresh<QVProtoLogActionInfo>(), ""},
        {"default threshold", fresh<QVProtoLogPeopleCountTriggerDetail>(), ""},
        {"default insertion record", fresh<QVProtoLogActionInsertInfo>(), ""},
        {"default group figures", fresh<QVProtoEventTriggerGroupPeopleDetail>(), ""},
        {"default log query", fresh<QVProtoLogPageQueryRequest>(), ""},
        {"default operation query", fresh<QVProtoLogUserDetailPageQueryRequest>(), ""},
        {"default system log query", fresh<QVProtoLogSystemPageQueryRequest>(), ""},
        {"default camera change", fresh<QVProtoLogUserCameraModifyDetail>(), ""},
        {"default video export", fresh<QVProtoLogUserExportVideoDetail>(), ""},
        {"default server change", fresh<QVProtoLogUserServerModifyDetail>(), ""},
        {"default client login", fresh<QVProtoLogUserClienLoginOrOutDetail>(), ""},
        {"default user change", fresh<QVProtoLogUserModifyUserDetail>(), ""},
        {"default time sync", fresh<QVProtoTimeSyncLog>(), ""},
        {"default tag request", fresh<QVProtoTagUserLogRequest>(), ""},
        {"default lock request", fresh<QVProtoLockUserLogRequest>(), ""},
        // Complete: what is not required at this level is not looked into.
        {"source detail with incomplete stream states", fresh<QVProtoLogEventSourceDetail>(), ""},
        {"envelope with a notice without topic", fresh<QVProtoNotifyToUserAndResource>(), ""},
        {"hand-over with a notice without topic", fresh<QVProtoShowNotifyHandler>(), ""},
        {"session list with an incomplete session",
         built<QVProtoLogUserSessionInfos>([](QVProtoLogUserSessionInfos& m) { m.infos.resize(1); }), ""},
        {"system entries with an empty target",
         built<QVProtoLogSystemInfos>([](QVProtoLogSystemInfos& m) { m.infos.resize(1); }), ""},
        {"sensor control with an empty sensor", fresh<QVProtoLogUserIotSensorControlDetail>(), ""},
    };
    expectCases(cases);

    // The notice without topic travels inside both wrappers.
    QVProtoShowNotifyHandler handler;
    // The hand-over requires its envelope, so the check looks into that; the envelope does not
    // require its notice, so the check ends there. The body gives the notice something to carry,
    // so that the round trip is more than a comparison of defaults.
    handler.notifyToUser.toUser.body = SharedBuffer(std::string("b"));
    QVProtoShowNotifyHandler back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(handler), back, false));
    // The missing topic comes back as an empty text and does not make the read fail. The hex
    // comparison after it shows that body and nested records have survived too.
    EXPECT_EQ(back.notifyToUser.toUser.topic, "");
    EXPECT_EQ(hexOf(back), hexOf(handler));
}

// ---------------------------------------------------------------------------------------------
// Required fields on the wire: each required number must arrive with its own wire type, a
// required record must read, and a required text that arrives empty fails the check after it.

TEST(QVProtoLogRequired, RequiredFieldsOnTheWire) {
    // A camera as field 1 with nothing but its id, device 1 and channel 2. It reads without error,
    // so the rows that use it alone fail for the lack of the next required number. When written
    // back the camera grows from 6 to 10 bytes, as name and addr are added as empty texts.
    const std::string goodCamera = "0A 06 0A 04 08 01 10 02";
    // Two kinds of failure are told apart by the last column. If a required field is absent, has
    // another wire type or is a nested record that fails, reading fails and no name is given. If
    // all of them arrive but a required text is empty, the name of that text is expected: a
    // session starting with 0A 00 gives "id". For rows that succeed the column before it holds the
    // bytes written back, so input in the order 18, 10, 08 comes out as 08, 10, 18.
    const ParseOutcomeCase cases[] = {
        {"threshold without value", fresh<QVProtoLogPeopleCountTriggerDetail>(), "08 00 10 00", false, "", ""},
        {"threshold reversed", fresh<QVProtoLogPeopleCountTriggerDetail>(), "18 03 10 02 08 01", true,
         "08 01 10 02 18 03", ""},
        {"log entry without trigger", fresh<QVProtoLogActionInfo>(), "08 00 18 00", false, "", ""},
        {"log entry with its three numbers", fresh<QVProtoLogActionInfo>(), "08 00 10 00 18 00", true, kActionInfo,
         ""},
        {"log entry with trigger as fixed32", fresh<QVProtoLogActionInfo>(), "08 00 15 00 00 00 00 18 00", false, "",
         ""},
        {"insertion without entry", fresh<QVProtoLogActionInsertInfo>(), "12 01 73 1A 01 74 20 01", false, "", ""},
        {"insertion whose entry lacks action", fresh<QVProtoLogActionInsertInfo>(), "0A 04 08 00 10 00 12 01 73",
         false, "", ""},
        {"group figures without camera", fresh<QVProtoEventTriggerGroupPeopleDetail>(), "12 01 67", false, "", ""},
        {"group figures whose camera lacks channelId", fresh<QVProtoEventTriggerGroupPeopleDetail>(), "0A 02 08 01",
         false, "", ""},
        {"session without role", fresh<QVProtoLogUserSessionInfo>(),
         "0A 01 69 10 00 18 00 22 01 63 2A 01 75", false, "", ""},
        {"session with empty id text", fresh<QVProtoLogUserSessionInfo>(),
         "0A 00 10 00 18 00 22 01 63 2A 01 75 30 00", false, "", "id"},
        {"operation without time", fresh<QVProtoLogUserDetailInfo>(),
         "0A 01 69 10 00 18 00 22 01 63 2A 01 75 30 00 38 00", false, "", ""},
        {"operation without detail: empty detail written", fresh<QVProtoLogUserDetailInfo>(),
         "0A 01 69 10 00 18 00 22 01 63 2A 01 75 30 00 38 00 58 00", true,
         joinHex({"0A 01 69 10 00 18 00 22 01 63 2A 01 75 30 00 38 00 42 00 52 0A", kCamera, "58 00 62 00 6A 00"}),
         ""},
        {"camera record without info", fresh<QVProtoLogUserCameraInfo>(), "0A 01 69 1A 01 73", false, "", ""},
        {"notice without allUser", fresh<QVProtoNotifyToUser>(), "0A 01 74", false, "", ""},
        {"notice with empty topic", fresh<QVProtoNotifyToUser>(), "0A 00 18 01", false, "", "topic"},
        {"hand-over without envelope", fresh<QVProtoShowNotifyHandler>(), "12 04 08 00 10 00", false, "", ""},
        {"log query without limit", fresh<QVProtoLogPageQueryRequest>(), "08 00 10 00 28 00", false, "", ""},
        {"operation query with its four numbers", fresh<QVProtoLogUserDetailPageQueryRequest>(),
         "08 01 10 02 38 03 40 04", true,
         joinHex({"08 01 10 02 22 00 38 03 40 04 48 00 50 00 A2 01 0A", kPermissionFilter}), ""},
        {"archive operation 08 02", fresh<QVProtoLogUserArchiveOpDetail>(), "08 02", true, "08 02 12 00", ""},
        {"archive operation from nothing", fresh<QVProtoLogUserArchiveOpDetail>(), "", false, "", ""},
        {"server change with param only", fresh<QVProtoLogUserServerModifyDetail>(), "12 00", false, "", ""},
        {"system change with param only", fresh<QVProtoLogUserSystemModifyDetail>(), "12 00", false, "", ""},
        {"event and alarm change with param only: type not required", fresh<QVProtoLogUserEventAndAlarmDetail>(),
         "12 00", true, "08 00 12 00", ""},
        {"earlier log export read as the current form", fresh<QVProtoLogUserExportLogDetail>(), "0A 01 61", false,
         "", ""},
        {"log export with empty file name", fresh<QVProtoLogUserExportLogDetail>(), "08 00 12 00", false, "",
         "exportFileName"},
        {"search export with empty file name", fresh<QVProtoLogUserExportSearhDetail>(), "0A 00", false, "",
         "exportFileName"},
        {"camera change without type", fresh<QVProtoLogUserCameraModifyDetail>(), goodCamera, false, "", ""},
        {"camera change whose camera lacks channelId", fresh<QVProtoLogUserCameraModifyDetail>(),
         "0A 04 0A 02 08 01 10 00", false, "", ""},
        {"camera change", fresh<QVProtoLogUserCameraModifyDetail>(), joinHex({goodCamera, "10 00"}), true,
         "0A 0A 0A 04 08 01 10 02 12 00 1A 00 10 00 18 00", ""},
        {"video export without camera", fresh<QVProtoLogUserExportVideoDetail>(), "10 00", false, "", ""},
        {"client login from nothing", fresh<QVProtoLogUserClienLoginOrOutDetail>(), "", false, "", ""},
        {"user change from nothing", fresh<QVProtoLogUserModifyUserDetail>(), "", false, "", ""},
        {"system entry without target", fresh<QVProtoLogSystemInfo>(), "08 00 10 00", false, "", ""},
        {"system entry with empty target", fresh<QVProtoLogSystemInfo>(), "08 00 10 00 1A 00", false, "", "target"},
        {"system entry with type as length-delimited", fresh<QVProtoLogSystemInfo>(), "08 00 12 00 1A 01 74", false,
         "", ""},
        {"system log query without limit", fresh<QVProtoLogSystemPageQueryRequest>(), "08 00 10 00 28 00", false, "",
         ""},
        {"time sync without errCode", fresh<QVProtoTimeSyncLog>(), goodCamera, false, "", ""},
        {"tag request without camera", fresh<QVProtoTagUserLogRequest>(), "18 01 22 01 74", false, "", ""},
        {"retention types from nothing", fresh<QVProtoLogUserSysStorageRetentionTimeDetail>(), "", true, "", ""},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Numbers a record does not declare, fields of another wire type and packed lists are kept and
// written back ahead of the known fields.

TEST(QVProtoLogWire, KeepsUndeclaredFields) {
    const std::string login = rawHex(QVProtoUserLoginInfo());
    // A tag request with operation 1, tagName "t", startTime 5 and stopTime 6. Read as a lock
    // request, everything but field 4 has a place; 22 01 74 is kept and moves to the front of the
    // output.
    const std::string tagRequest = joinHex({"0A 0A", kCamera, lenField("12", login), "18 01 22 01 74 28 05 30 06"});
    // The last column lists the kept fields as pairs, in order of arrival. The second number is
    // the field number; the first is 1 for a varint, 2 for a length-delimited field and 5 for a
    // fixed32. For 58 01 62 01 78 that gives {1, 11} and {2, 12}. A packed list such as 0A 02 01
    // 02 counts as a field of another wire type: it is kept as {2, 1}, and events stays empty.
    expectCases(std::vector<InputCase>{
        {"source detail: numbers 11 and 12", fresh<QVProtoLogEventSourceDetail>(), "58 01 62 01 78", true,
         joinHex({"58 01 62 01 78", kSourceDetail}), {{1, 11}, {2, 12}}},
        {"operation: number 9", fresh<QVProtoLogUserDetailInfo>(),
         "48 05 0A 01 69 10 00 18 00 22 01 63 2A 01 75 30 00 38 00 58 00", true,
         joinHex({"48 05 0A 01 69 10 00 18 00 22 01 63 2A 01 75 30 00 38 00 42 00 52 0A", kCamera,
                  "58 00 62 00 6A 00"}),
         {{1, 9}}},
        {"notice: numbers 14 and 19", fresh<QVProtoNotifyToUser>(), "0A 01 74 18 00 70 01 9A 01 00", true,
         joinHex({"70 01 9A 01 00", noticeHex("0A 01 74")}), {{1, 14}, {2, 19}}},
        {"operation query: number 3", fresh<QVProtoLogUserDetailPageQueryRequest>(), "1A 01 78 08 00 10 00 38 00 40 00",
         true, joinHex({"1A 01 78 08 00 10 00 22 00 38 00 40 00 48 00 50 00 A2 01 0A", kPermissionFilter}), {{2, 3}}},
        {"event condition: packed events", fresh<QVProtoLogActionQueryCond>(), "0A 02 01 02", true,
         "0A 02 01 02 1A 02 08 00 22 02 08 00 2A 00", {{2, 1}}},
        {"face export: varint field 1", fresh<QVProtoLogUserExportFaceDetail>(), "08 07 10 05", true, "08 07 10 05",
         {{1, 1}}},
        {"access point: varint field 1", fresh<QVProtoLogUserThirdPartySingleAccessInfo>(), "08 01", true,
         "08 01 12 00 1A 00 20 00 28 00", {{1, 1}}},
        {"rule change: numbers 3 and 9", fresh<QVProtoLogUserEventRuleOperateDetail>(), "18 01 4A 01 7A", true,
         "18 01 4A 01 7A 0A 00 10 00 50 00", {{1, 3}, {2, 9}}},
        {"arming: varint field 3", fresh<QVProtoLogUserEventArmingDetail>(), "18 02", true,
         "18 02 0A 00 10 00 20 00 28 00 30 00 38 00 42 00", {{1, 3}}},
        {"system camera change: numbers 2, 5 and 9", fresh<QVProtoLogSystemCameraChangeDetail>(),
         "10 01 2A 01 78 4D 01 02 03 04", true, "10 01 2A 01 78 4D 01 02 03 04 08 00 50 00 58 00 60 00 6A 00",
         {{1, 2}, {2, 5}, {5, 9}}},
        {"system log query: packed types and number 4", fresh<QVProtoLogSystemPageQueryRequest>(),
         "1A 02 01 02 20 09 08 00 10 00 28 00 30 00", true, "1A 02 01 02 20 09 08 00 10 00 28 00 30 00",
         {{2, 3}, {1, 4}}},
        {"tag request read as a lock request: tagName kept as number 4", fresh<QVProtoLockUserLogRequest>(), tagRequest,
         true, joinHex({"22 01 74 0A 0A", kCamera, lenField("12", login), "18 01 28 05 30 06"}), {{2, 4}}},
        {"lock request read as a tag request: empty tagName", fresh<QVProtoTagUserLogRequest>(),
         joinHex({"0A 0A", kCamera, lenField("12", login), "18 01 28 05 30 06"}), true,
         joinHex({"0A 0A", kCamera, lenField("12", login), "18 01 22 00 28 05 30 06"}), {}},
        {"one-camera analysis setting read from the several-camera form", fresh<QVProtoLogUserAnalysisConfigDetail>(),
         joinHex({"08 05 12 0A", kCamera}), true, joinHex({"08 05 12 0A", kCamera, "0A 0A", kCamera, "10 00"}),
         {{1, 1}, {2, 2}}},
        {"several-camera detection setting read from the one-camera form",
         fresh<QVProtoLogUserAiboxDetectionDetail_v2>(), joinHex({"0A 0A", kCamera, "10 05"}), true,
         joinHex({"0A 0A", kCamera, "10 05 08 00"}), {{2, 1}, {1, 2}}},
    });
}

// ---------------------------------------------------------------------------------------------
// A nested record or list element that fails to read loses nothing after it: the enclosing
// record reads on, and a failed list element is kept as an unknown field of the list.

TEST(QVProtoLogLists, FailedNestedRecordsLoseNothingAfterThem) {
    // A complete session with the texts i, c and u and zero for its numbers. It stands after the
    // failing element, so finding it in the list proves that reading went on.
    const std::string session = "0A 01 69 10 00 18 00 22 01 63 2A 01 75 30 00";
    // The column after the input holds the payload of every element that failed, without tag and
    // length: 0A 02 10 01 is kept as 10 01. It is empty for the envelope and the source detail,
    // where the failing record is a single nested one and not a list element.
    const KeptElementsCase cases[] = {
        {"sessions: one without its id and role", fresh<QVProtoLogUserSessionInfos>(),
         joinHex({"0A 02 10 01", lenField("0A", session)}), {"10 01"},
         checkRecord<QVProtoLogUserSessionInfos>([](const auto& l) {
             // The size is asserted before the element is used, since indexing an empty vector
             // would be undefined. A size of one also shows that the failed session was not added
             // as a half-filled entry.
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].id, "i");
             EXPECT_EQ(l.infos[0].userName, "u");
         })},
        {"log entries: one without action", fresh<QVProtoLogActionInfos>(),
         "0A 04 08 00 10 00 0A 06 08 05 10 00 18 00", {"08 00 10 00"},
         checkRecord<QVProtoLogActionInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             // Time 5 identifies the second entry; the first, with time 0 and no action, must not
             // be the one in the list.
             EXPECT_EQ(l.infos[0].time, 5u);
         })},
        {"tag requests: one without camera", fresh<QVProtoTagUserLogRequests>(),
         "0A 02 18 01 0A 08 0A 06 0A 04 08 01 10 02", {"18 01"},
         checkRecord<QVProtoTagUserLogRequests>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].cameraInfo.id.deviceId, 1u);
         })},
        {"system entries: an empty target is no failure", fresh<QVProtoLogSystemInfos>(),
         "0A 06 08 00 10 00 1A 00 0A 06 08 01 10 02 1A 00", {},
         checkRecord<QVProtoLogSystemInfos>([](const auto& l) {
             // Both elements are accepted although 1A 00 brings an empty target. Inside a list
             // only fields that are absent or unreadable fail an element; the check for empty
             // texts is made for the outermost record and stops at the list.
             ASSERT_EQ(l.infos.size(), 2u);
             EXPECT_EQ(l.infos[1].time, 1u);
             EXPECT_EQ(static_cast<int32_t>(l.infos[1].type), 2);
         })},
        {"envelope: the cameras after a notice without allUser", fresh<QVProtoNotifyToUserAndResource>(),
         "0A 03 0A 01 74 12 06 0A 04 08 01 10 02 1A 06 0A 04 0A 00 12 00", {},
         checkRecord<QVProtoNotifyToUserAndResource>([](const auto& m) {
             // The notice 0A 01 74 has a topic but no allUser, so it fails to read. The camera id
             // and the sensor id after it must still arrive, and the envelope as a whole succeeds
             // because it does not require the notice.
             ASSERT_EQ(m.cameraIds.ids.size(), 1u);
             EXPECT_EQ(m.cameraIds.ids[0].channelId, 2u);
             EXPECT_EQ(m.sensorIds.ids.size(), 1u);
         })},
        {"source detail: the fields after a stream state without errmsg", fresh<QVProtoLogEventSourceDetail>(),
         "F2 01 04 08 01 10 01 E8 02 07 FA 01 09 08 01 10 01 1A 01 65 20 00", {},
         checkRecord<QVProtoLogEventSourceDetail>([](const auto& m) {
             // Three fields in a row: F2 01 with a main stream state that fails, E8 02 07 with the
             // count 7, and FA 01 with a complete sub stream state. The count and the second state
             // show that the reader skipped exactly the length of the failed record and found the
             // next tag.
             EXPECT_EQ(m.anprCongestedCount, 7u);
             EXPECT_TRUE(m.subStreamStatus.needrecord);
             EXPECT_EQ(m.subStreamStatus.errmsg, "e");
         })},
    };
    expectCases(cases);
}

// A required record that fails fails its holder, yet the fields after it are read.
TEST(QVProtoLogLists, FailedRequiredRecordLosesNothingAfterIt) {
    // The failing entry is placed between the two texts on purpose. sourceId was read before it,
    // so only targetId tells whether reading went on after the failure. The result is still false,
    // because the entry is required.
    QVProtoLogActionInsertInfo insert;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("12 01 73 0A 04 08 00 10 00 1A 01 74"), insert, false));
    EXPECT_EQ(insert.sourceId, "s");
    EXPECT_EQ(insert.targetId, "t");
}

// Stream states with an empty errmsg are written and read inside a source detail; only on their
// own do they fail the check.
TEST(QVProtoLogLists, EmptyStreamStateTextsTravelInsideTheSourceDetail) {
    QVProtoLogEventSourceDetail detail;
    // One stream state has a flag but no errmsg, and groupId gives the last nested record a value.
    // Both must come back, so an error in the stream state could not cut off the fields behind it.
    detail.mainStreamStatus.needrecord = true;
    detail.groupPeopleDetail.groupId = "g";
    const std::string bytes = QVPacket::serializeAsString(detail);
    // Refused records are serialized as an empty string, so a non-empty one means that the empty
    // errmsg did not stop the outer record.
    ASSERT_FALSE(bytes.empty());
    QVProtoLogEventSourceDetail back;
    ASSERT_TRUE(QVPacket::parseFromString(bytes, back, true));
    EXPECT_TRUE(back.mainStreamStatus.needrecord);
    EXPECT_EQ(back.mainStreamStatus.errmsg, "");
    EXPECT_EQ(back.groupPeopleDetail.groupId, "g");
    EXPECT_TRUE(back.unknownFields.empty());
    EXPECT_EQ(QVPacket::serializeAsString(back), bytes);
    // The very same state is incomplete when checked by itself. It passes above because the source
    // detail does not require its stream states and therefore does not look into them.
    EXPECT_EQ(missingFieldsOf(back.mainStreamStatus), "errmsg");
}

// ---------------------------------------------------------------------------------------------
// JSON: keys are the field names exactly, in declaration order.

TEST(QVProtoLogJson, KeysInDeclarationOrder) {
    QVProtoNotifyToUser notice;
    // serializeAsJson answers null for a notice without a topic, which would leave no keys to
    // compare, so the required texts are filled here. The other records in the table are used at
    // their defaults.
    notice.topic = "t";
    QVProtoLogUserSessionInfo session;
    session.id = "i";
    session.clientIp = "c";
    session.userName = "u";
    // The spelling of each key belongs to the JSON form. Names such as uesrLoginInfo,
    // happendStatus and fileterType must stay as they are, and so must the small differences
    // between records: camerainfo or cameraInfo, errCode, errcode, errorCode or errorcode,
    // stopTime or endTime. Renaming a member to match its neighbours would change what is written
    // and what is read.
    const KeysCase cases[] = {
        {"source detail", jsonOf(QVProtoLogEventSourceDetail()),
         {"errCode", "rtploss", "uesrId", "userName", "userRoleType", "clientIp", "cameraId", "cameraIp",
          "cameraName", "serverId", "httppath", "httpparam", "plate", "diskLoad", "volumeName", "clientOS",
          "exportFilesize", "exportDuration", "exportType", "masterServerStr", "slaveServerStr", "startTime",
          "stopTime", "happendStatus", "mainStreamStatus", "subStreamStatus", "plateSpeed", "plateLimitSpeed",
          "plateLimitSpeedType", "peopleCountParam", "isEndVca", "vcaObjectType", "regionPeopleParam",
          "vcaLineTriggerNum", "anprDetectionGroups", "anprRoiId", "anprDirection", "facePersonName",
          "facePersonNo", "anprCongestedCount", "anprCongestedThreshold", "groupPeopleDetail"}},
        {"target detail", jsonOf(QVProtoLogEventTargetDetail()),
         {"cameraId", "userId", "userRoleType", "httpurl", "preset", "alarmout", "sendEmailAddr", "errcode",
          "accessCmd", "accessKeepOpenTime"}},
        {"notice", jsonOf(notice),
         {"topic", "body", "allUser", "userIds", "hasActionLog", "actionLog", "fileterType", "fileterid",
          "userroleIds", "clientSessionIds", "msglevel", "onlyToClientMsg", "mAppMsg", "eventInfo", "mqIds"}},
        {"log query", jsonOf(QVProtoLogPageQueryRequest()),
         {"startTime", "stopTime", "eventActionQueryCond", "userLogQueryCond", "skip", "limit", "orderby",
          "sorttype", "search", "permissionFilter", "serverVolumeSkip"}},
        {"operation query", jsonOf(QVProtoLogUserDetailPageQueryRequest()),
         {"startTime", "stopTime", "actQueryCond", "sessionids", "cameraids", "skip", "limit", "orderby", "sorttype",
          "permissionFilter", "serverVolumeSkip"}},
        {"session", jsonOf(session),
         {"id", "startTime", "stopTime", "clientIp", "userName", "userRole", "serverId", "activitycount"}},
        {"camera change: camerainfo", jsonOf(QVProtoLogUserCameraModifyDetail()), {"camerainfo", "type", "errCode"}},
        {"video export: camerainfo, stopTime", jsonOf(QVProtoLogUserExportVideoDetail()),
         {"camerainfo", "status", "startTime", "stopTime", "videoFormat", "operations"}},
        {"tag operation: cameraInfo, endTime", jsonOf(QVProtoLogUserTagOperationDetail()),
         {"operation", "name", "cameraInfo", "startTime", "endTime"}},
        {"client login: errcode", jsonOf(QVProtoLogUserClienLoginOrOutDetail()),
         {"type", "errcode", "clientOS", "clientAutoLogout"}},
        {"manual sync: errorCode", jsonOf(QVProtoLogLdapManualSyncDetail()), {"name", "addr", "errorCode"}},
        {"web page", jsonOf(QVProtoLogWebPageDetail()), {"from", "enableType", "operation", "name", "num"}},
        {"system camera change", jsonOf(QVProtoLogSystemCameraChangeDetail()),
         {"type", "bitrate", "direction", "errorcode", "resolution"}},
        {"time sync", jsonOf(QVProtoTimeSyncLog()), {"cameraInfo", "errCode", "uesrLoginInfo"}},
        {"tag request", jsonOf(QVProtoTagUserLogRequest()),
         {"cameraInfo", "uesrLoginInfo", "operation", "tagName", "startTime", "stopTime"}},
        {"lock request", jsonOf(QVProtoLockUserLogRequest()),
         {"cameraInfo", "uesrLoginInfo", "operation", "startTime", "stopTime"}},
    };
    expectCases(cases);
}

// Whole JSON texts of small records: value kinds, empty lists, nested objects, Base64 bytes.
TEST(QVProtoLogJson, TextsOfRecords) {
    // Whole texts are compared, so the rows also fix what the key lists cannot show: enumerations
    // are numbers, flags are true or false, bytes are Base64 texts, and an empty list is written
    // as [] although it has no bytes on the wire. The adjacent raw strings of a row are joined by
    // the language into one text.
    const struct {
        const char* what;
        Factory make;
        std::string text;
    } cases[] = {
        {"default log entry: detail bytes as empty texts", fresh<QVProtoLogActionInfo>(),
         R"({"time":0,"trigger":0,"action":0,"source":"","sourceDetail":"","target":"","targetDetail":"",)"
         R"("ruleName":"","serverId":"","eventId":"","eventTime":"","isNewParse":false})"},
        {"thresholds: empty list", fresh<QVProtoLogPeopleCountTriggerDetails>(), R"({"details":[]})"},
        {"volume change: setByWizard a text", built<QVProtoLogUserServerStorageDetail>([](auto& m) {
             // The same name stands for a text in this record and for a flag in the device change
             // of the next row, where it appears as true without quotes.
             m.setByWizard = "yes";
         }),
         R"({"volumeName":"","enable":false,"setByWizard":"yes"})"},
        {"device change: setByWizard a flag", built<QVProtoLogUserDeviceModifyDetail>([](auto& m) {
             m.setByWizard = true;
         }),
         R"({"operation":0,"cameraInfos":[],"setByWizard":true})"},
        {"schedule change", fresh<QVProtoLogUserStorageScheduleDetail>(), R"({"cameraInfos":[],"setByWizard":false})"},
        {"client login: errcode -1", built<QVProtoLogUserClienLoginOrOutDetail>([](auto& m) { m.errcode = -1; }),
         R"({"type":0,"errcode":-1,"clientOS":"","clientAutoLogout":false})"},
        {"archive operation: param in Base64",
         built<QVProtoLogUserArchiveOpDetail>([](auto& m) { m.param = SharedBuffer(std::string("abc")); }),
         R"({"type":0,"param":"YWJj"})"},
        {"access control: nested point", fresh<QVProtoLogUserThirdPartyAccessCtrlDetail>(),
         R"({"type":0,"singleInfo":{"accessId":"","accessName":"","cmd":0,"keepOpenTime":0}})"},
        {"rule change", built<QVProtoLogUserEventRuleOperateDetail>([](auto& m) {
             // The added element is left at its defaults and still appears in full, with an action
             // of 0 and an empty operations list.
             m.actionSettingChanged.resize(1);
             m.alarmSettingChanged = {-1};
         }),
         R"({"ruleName":"","ruleOperation":0,"basicInfoChanged":false,)"
         R"("actionSettingChanged":[{"action":0,"operations":[]}],"alarmSettingChanged":[-1]})"},
        {"retention types: empty list", fresh<QVProtoLogUserSysStorageRetentionTimeDetail>(), R"({"types":[]})"},
        {"sensor control", fresh<QVProtoLogUserIotSensorControlDetail>(),
         R"({"sensorId":{"gatewayId":"","euiId":""},"name":"","type":0,"param":""})"},
        {"system entry: three detail bytes, four Base64 characters",
         built<QVProtoLogSystemInfo>([](auto& m) {
             m.target = "t";
             // Three bytes make exactly four Base64 characters without padding: 08 01 10 splits
             // into the six-bit values 2, 0, 4 and 16, which are C, A, E and Q.
             m.targetDetail = SharedBuffer(std::string("\x08\x01\x10", 3));
         }),
         R"({"time":0,"type":0,"target":"t","targetDetail":"CAEQ"})"},
        {"backup size above 32 bits", built<QVProtoLogSystemConfigBackupDetail>([](auto& m) { m.size = 1ull << 32; }),
         R"({"name":"","size":4294967296,"errCode":0})"},
        {"ANR flag", built<QVProtoLogSystemAnrDetail>([](auto& m) { m.isAnrRecycled = true; }),
         R"({"startTime":0,"stopTime":0,"errCode":0,"recordStartTime":0,"recordStopTime":0,"currRetryCount":0,)"
         R"("isAnrRecycled":true,"recycledTaskNum":0})"},
        {"picture recycling with three volumes", built<QVProtoLogSystemPicRecycleDetail>([](auto& m) {
             m.fileInfo.resize(3);
             // The largest unsigned 32-bit number has to appear as 4294967295; a signed conversion
             // on the way to JSON would print -1.
             m.fileInfo[2].fileNum = 4294967295u;
         }),
         R"({"recycleType":0,"picType":0,"startTime":0,"stopTime":0,"num":0,"serverId":"","serverName":"",)"
         R"("volumeName":"","fileNum":0,"fileInfo":[{"volumeName":"","fileNum":0},{"volumeName":"","fileNum":0},)"
         R"({"volumeName":"","fileNum":4294967295}]})"},
        {"system entries: empty list", fresh<QVProtoLogSystemInfos>(), R"({"infos":[]})"},
        {"system log query", fresh<QVProtoLogSystemPageQueryRequest>(),
         R"({"startTime":0,"stopTime":0,"types":[],"skip":0,"limit":0,"serverVolumeSkip":[]})"},
        {"operation lists", fresh<QVProtoLogUserCameraInfos>(), R"({"infos":[]})"},
        {"tag requests", fresh<QVProtoTagUserLogRequests>(), R"({"infos":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record lives until the end of this statement, which is long enough as jsonOf and
        // toString are done by then.
        EXPECT_EQ(jsonOf(*c.make()).toString(), c.text);
    }

    // Nested records are objects, also when they are defaults.
    const JsonValue query = jsonOf(QVProtoLogPageQueryRequest());
    // On the wire an empty condition can shrink to a tag and a zero length. In JSON it has to
    // remain an object, so that a reader can look up its keys without testing for null first.
    for (const char* key : {"eventActionQueryCond", "userLogQueryCond", "permissionFilter"})
        EXPECT_EQ(typeOf(query[key]), JsonValue::objectValue) << key;
    const JsonValue tag = jsonOf(QVProtoTagUserLogRequest());
    EXPECT_EQ(typeOf(tag["uesrLoginInfo"]), JsonValue::objectValue);
    EXPECT_EQ(tag["cameraInfo"].toString(), R"({"id":{"deviceId":0,"channelId":0},"name":"","addr":""})");
}

TEST(QVProtoLogJson, ReadsAbsentNumbersListsAndRequiredTexts) {
    // JSON is more lenient about absent keys than the wire. An archive operation reads from an
    // empty object because its enumeration counts as present, while the same record fails to read
    // from zero bytes. Required texts are checked in both forms, so an empty object for a system
    // entry reports "target". The last column is an optional look at the record; nullptr means
    // that the result alone matters.
    const JsonReadOutcomeCase cases[] = {
        {"archive operation from {}: the enumeration counts as present", fresh<QVProtoLogUserArchiveOpDetail>(),
         jsonObject(), true, "", nullptr},
        {"user change from {}", fresh<QVProtoLogUserModifyUserDetail>(), jsonObject(), true, "", nullptr},
        {"server change with an empty param only", fresh<QVProtoLogUserServerModifyDetail>(),
         jsonObject({{"param", text("")}}), true, "",
         checkRecord<QVProtoLogUserServerModifyDetail>([](const auto& m) { EXPECT_EQ(m.param.size(), 0u); })},
        {"hand-over from {}", fresh<QVProtoShowNotifyHandler>(), jsonObject(), true, "", nullptr},
        {"system entry from {}", fresh<QVProtoLogSystemInfo>(), jsonObject(), false, "target", nullptr},
        {"system entry with Base64 detail", fresh<QVProtoLogSystemInfo>(),
         jsonObject({{"target", text("t")}, {"targetDetail", text("YWJj")}}), true, "",
         checkRecord<QVProtoLogSystemInfo>([](const auto& m) {
             EXPECT_EQ(m.targetDetail.toStdString(), "abc");
         })},
        {"notice without topic", fresh<QVProtoNotifyToUser>(), jsonObject({{"allUser", Value(true)}}), false, "topic",
         nullptr},
        {"session without userName", fresh<QVProtoLogUserSessionInfo>(),
         jsonObject({{"id", text("i")}, {"clientIp", text("c")}}), false, "userName", nullptr},
        {"log export by the current key", fresh<QVProtoLogUserExportLogDetail>(),
         jsonObject({{"exportFileName", text("f")}}), true, "", nullptr},
        {"system log query: types not an array leaves the list",
         built<QVProtoLogSystemPageQueryRequest>([](auto& m) { m.types = {1}; }),
         jsonObject({{"types", Value(int32_t(5))}}), true, "",
         checkRecord<QVProtoLogSystemPageQueryRequest>([](const auto& m) {
             // The record starts with {1} so that it can be seen whether the list was cleared. A
             // value that is no array is passed over without an error, and the old entry stays.
             EXPECT_EQ(m.types, std::vector<int32_t>{1});
         })},
        {"system log query: an array appends",
         built<QVProtoLogSystemPageQueryRequest>([](auto& m) { m.types = {1}; }),
         jsonObject({{"types", jsonArray({Value(int32_t(2)), Value(int32_t(-3))})}}), true, "",
         checkRecord<QVProtoLogSystemPageQueryRequest>([](const auto& m) {
             // Reading adds to what the list already holds: {1} and the array [2, -3] give {1, 2,
             // -3}. Code that reads into a record it has used before has to empty the lists first
             // if it wants only the new values.
             EXPECT_EQ(m.types, (std::vector<int32_t>{1, 2, -3}));
         })},
        {"tag requests: infos a text", fresh<QVProtoTagUserLogRequests>(), jsonObject({{"infos", text("x")}}), true,
         "", checkRecord<QVProtoTagUserLogRequests>([](const auto& m) { EXPECT_TRUE(m.infos.empty()); })},
        {"notice: id lists append",
         built<QVProtoNotifyToUser>([](auto& m) { m.mqIds = {"a"}; }),
         jsonObject({{"topic", text("t")}, {"mqIds", jsonArray({text("b")})}}), true, "",
         checkRecord<QVProtoNotifyToUser>([](const auto& m) {
             // Lists of texts behave like lists of numbers: the entry set beforehand comes first
             // and the one read follows.
             EXPECT_EQ(m.mqIds, (std::vector<std::string>{"a", "b"}));
         })},
        {"source detail: misspelled keys only", fresh<QVProtoLogEventSourceDetail>(),
         jsonObject({{"uesrId", text("u")}, {"userId", text("x")}, {"happendStatus", Value(int32_t(-2))},
                     {"happenedStatus", Value(int32_t(9))}}),
         true, "",
         checkRecord<QVProtoLogEventSourceDetail>([](const auto& m) {
             // Both spellings are offered with different values. Only the member's own spelling is
             // read, giving "u" and -2, and the unknown keys userId and happenedStatus neither
             // count nor make the read fail.
             EXPECT_EQ(m.uesrId, "u");
             EXPECT_EQ(m.happendStatus, -2);
         })},
    };
    expectCases(cases);
}

// JSON written by a record reads back into the same record: the same wire bytes afterwards.
TEST(QVProtoLogJson, RoundTripsThroughJson) {
    // The bytes include a zero, two above 7F and plain text, so the length 7 has to be given. The
    // blank after \x80 also ends that escape, which would otherwise go on over any hex digits that
    // follow.
    const std::string anyBytes("\x00\xFF\x10\x80 ok", 7);
    expectCases(std::vector<JsonRoundTripCase>{
        jsonRoundTrip<QVProtoLogUserDetailInfo>("operation with any detail bytes", [&](auto& m) {
            m.id = "i";
            m.clientIp = "c";
            m.userName = "u";
            // Values outside the range one would expect, -1 and 77, must pass as plain numbers and
            // may not be replaced by a default.
            m.userRole = static_cast<QVProtoUserRoleType>(-1);
            m.type = static_cast<QVProtoLogUserType>(77);
            m.detailParam = SharedBuffer(anyBytes);
            // The time and the device number do not fit in 32 bits, and the channel uses all 32 of
            // its own. A narrower number type anywhere in the JSON code would change one of the
            // three.
            m.time = 1ull << 40;
            m.cameraInfo = cameraInfo(1ull << 50, 4294967295u);
        }),
        jsonRoundTrip<QVProtoNotifyToUser>("notice with body, log entry and lists", [&](auto& m) {
            m.topic = "t";
            m.body = SharedBuffer(anyBytes);
            m.allUser = true;
            m.userroleIds = {"r1", "r2"};
            // The changed values sit two records deep, in the entry inside the insertion record,
            // and include bytes that have to pass through Base64 there as well.
            m.actionLog.info.trigger = static_cast<QVProtoEventTrigger>(-3);
            m.actionLog.info.sourceDetail = SharedBuffer(anyBytes);
            m.eventInfo.action = -1;
            m.mqIds = {"q"};
        }),
        jsonRoundTrip<QVProtoLogEventSourceDetail>("source detail with nested records", [](auto& m) {
            m.errCode = -1;
            // All 64 bits are set. A double holds whole numbers exactly only up to 2^53, so this
            // value survives only if JSON keeps it as an unsigned 64-bit integer.
            m.stopTime = ~0ull;
            m.mainStreamStatus.errmsg = "e";
            // One of the two thresholds stays at its defaults and the other gets a negative
            // enumeration, so both the number of elements and their order can be checked.
            m.peopleCountParam.details.resize(2);
            m.peopleCountParam.details[1].peopleCountType = static_cast<QVProtoLogPeopleCountType>(-4);
            m.anprDetectionGroups.resize(1);
            m.anprDetectionGroups[0].type = -1;
            m.groupPeopleDetail.cameraId = cam(3, 4);
        }),
        jsonRoundTrip<QVProtoLogPageQueryRequest>("log query with conditions and skip records", [](auto& m) {
            // The conditions are nested records with lists of their own, and the camera ids are a
            // list one level further down. All of them have to find their way back from JSON.
            m.eventActionQueryCond.events = {1, -1};
            m.eventActionQueryCond.cameraQuery.cameraIds.push_back(cam(5, 6));
            m.userLogQueryCond.type = {2};
            m.permissionFilter.triggers = {static_cast<QVProtoEventTrigger>(-7)};
            m.serverVolumeSkip.resize(1);
            m.serverVolumeSkip[0].serverId = "s";
            m.orderby = -1;
        }),
        jsonRoundTrip<QVProtoLogUserEventRuleOperateDetail>("rule change lists", [](auto& m) {
            m.actionSettingChanged.resize(2);
            // A zero stands between two other values because it must not be dropped from a list as
            // if it were an unset number. The element before this one has an empty list, which has
            // to stay empty.
            m.actionSettingChanged[1].operations = {-1, 0, 1};
            m.alarmSettingChanged = {4};
        }),
        jsonRoundTrip<QVProtoLogSystemPicRecycleDetail>("picture recycling with volumes", [](auto& m) {
            // 2^63 is the first value above the range of a signed 64-bit integer, so it would turn
            // negative if JSON treated times as signed.
            m.stopTime = 1ull << 63;
            m.fileInfo.resize(2);
            m.fileInfo[0].volumeName = "v";
        }),
        jsonRoundTrip<QVProtoLockUserLogRequests>("lock requests with a login", [](auto& m) {
            m.infos.resize(1);
            m.infos[0].uesrLoginInfo.userinfo.username = "u";
            m.infos[0].uesrLoginInfo.loginTime = 1ull << 33;
            m.infos[0].operation = -2;
        }),
    });
}

// ---------------------------------------------------------------------------------------------
// Detail records travel encoded inside the entries' bytes fields, untouched by the codec, in
// both forms of the entry.

TEST(QVProtoLogDetails, DetailRecordsTravelInsideBytesFields) {
    // The three records cover the three entries that carry a detail as bytes. Each has a feature
    // that would suffer if the bytes were handled as text: fields with two-byte tags, a negative
    // number with its FF bytes, and nested elements full of zero bytes.
    QVProtoLogEventSourceDetail source;
    source.uesrId = "u";
    source.diskLoad = 90;
    source.groupPeopleDetail.stayCount = 3;
    QVProtoLogUserExportVideoDetail video;
    video.operations = {1, -1};
    QVProtoLogSystemPicRecycleDetail pictures;
    pictures.fileInfo.resize(2);
    const std::string sourceBytes = QVPacket::serializeAsString(source);
    const std::string videoBytes = QVPacket::serializeAsString(video);
    const std::string picturesBytes = QVPacket::serializeAsString(pictures);

    QVProtoLogActionInfo action;
    // The entry receives finished bytes and knows nothing of the record inside. Neither this type
    // nor the entry notes which record it was, so whoever reads the bytes has to know what to
    // decode them as.
    action.sourceDetail = SharedBuffer(sourceBytes);
    QVProtoLogUserDetailInfo operation;
    operation.id = "i";
    operation.clientIp = "c";
    operation.userName = "u";
    operation.detailParam = SharedBuffer(videoBytes);
    QVProtoLogSystemInfo entry;
    entry.target = "t";
    entry.targetDetail = SharedBuffer(picturesBytes);

    const struct {
        const char* what;
        // A reference, so the row does not copy the record or cut it down to its base class. The
        // three entries are locals declared before the table and outlive it.
        const QVPacket& outer;
        Factory blank;
        // The accessor casts without a check, so the factory and the accessor of a row must belong
        // to the same record type.
        std::function<std::string(const QVPacket&)> detail;
        std::string expected;
    } cases[] = {
        {"source detail in a log entry", action, fresh<QVProtoLogActionInfo>(),
         [](const QVPacket& p) { return static_cast<const QVProtoLogActionInfo&>(p).sourceDetail.toStdString(); },
         sourceBytes},
        {"video export in an operation", operation, fresh<QVProtoLogUserDetailInfo>(),
         [](const QVPacket& p) { return static_cast<const QVProtoLogUserDetailInfo&>(p).detailParam.toStdString(); },
         videoBytes},
        {"picture recycling in a system entry", entry, fresh<QVProtoLogSystemInfo>(),
         [](const QVPacket& p) { return static_cast<const QVProtoLogSystemInfo&>(p).targetDetail.toStdString(); },
         picturesBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr fromWire = c.blank();
        ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(c.outer), *fromWire, false));
        // The inner bytes are compared as they are, not decoded. Even a harmless re-encoding, for
        // instance with fields in another order, would fail here.
        EXPECT_EQ(c.detail(*fromWire), c.expected);
        const PacketPtr fromJson = c.blank();
        ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(c.outer), fromJson.get(), false));
        // In JSON the detail passes through Base64, and it has to come out with the same bytes as
        // on the wire.
        EXPECT_EQ(c.detail(*fromJson), c.expected);
    }

    // The loop has shown that the bytes arrive unchanged, so it is enough to decode them once from
    // the entry. The three values cover a plain text, a field with a two-byte tag and a nested
    // record.
    QVProtoLogEventSourceDetail decoded;
    ASSERT_TRUE(QVPacket::parseFromString(action.sourceDetail.toStdString(), decoded, false));
    EXPECT_EQ(decoded.uesrId, "u");
    EXPECT_EQ(decoded.diskLoad, 90u);
    EXPECT_EQ(decoded.groupPeopleDetail.stayCount, 3u);
}

// ---------------------------------------------------------------------------------------------
// Passwords inside embedded user records and session ids are carried in both forms, and no log
// line of a refused or failed record shows them.

TEST(QVProtoLogSecrets, CarriedButNeverLogged) {
    // The two marker texts are unlike anything else in the records or in their type and field
    // names, so finding one in a log line can only mean that a value was printed.
    const std::string password = "pw-7b1e";
    const std::string session = "sess-42ac";

    QVProtoTagUserLogRequest tag;
    tag.uesrLoginInfo.userinfo.username = "u";
    tag.uesrLoginInfo.userinfo.password = password;
    tag.uesrLoginInfo.sessionid = session;
    QVProtoTagUserLogRequest fromWire;
    // First the positive half: the values must really arrive in both forms. Otherwise the later
    // search of the log would pass simply because nothing was there to be shown.
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(tag), fromWire, false));
    EXPECT_EQ(fromWire.uesrLoginInfo.userinfo.password, password);
    EXPECT_EQ(fromWire.uesrLoginInfo.sessionid, session);
    QVProtoTagUserLogRequest fromJson;
    ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(tag), &fromJson, false));
    EXPECT_EQ(fromJson.uesrLoginInfo.userinfo.password, password);
    EXPECT_EQ(fromJson.uesrLoginInfo.sessionid, session);

    QVProtoNotifyToUser notice;  // no topic: refused
    notice.clientSessionIds = {session};

    // The capture starts after the successful round trips, so the count at the end covers only the
    // calls below.
    LogCapture cap;
    // The tag request without its camera (field 1 left out of the bytes).
    const std::string tagBytes = QVPacket::serializeAsString(tag);
    // Cuts off the first field: one byte for the tag, one for the length and the length itself,
    // here 2 + 10 = 12 bytes. This relies on the camera being written first and staying below 128
    // bytes, so that its length fits in one byte. The cast keeps that byte from being taken as a
    // negative number. The login with its password stays in the remaining bytes.
    const std::string withoutCamera = tagBytes.substr(2 + static_cast<unsigned char>(tagBytes[1]));
    EXPECT_FALSE(QVPacket::parseFromString(withoutCamera, fromWire, true));
    // A refused record gives an empty string on the wire and a null value in JSON. The notice
    // holds a session id at that moment, so both messages are written with the value at hand.
    EXPECT_EQ(QVPacket::serializeAsString(notice), "");
    EXPECT_TRUE(QVPacket::serializeAsJson(notice).isNull());
    QVProtoNotifyToUser inner;
    // serializeAsString would refuse this notice, so its bytes are taken from rawHex, which writes
    // it without that check. The read then gets through all the fields and fails only for the
    // empty topic.
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes(rawHex(notice)), inner, true));
    // The session id is already in the record although the read returned false. The failure was
    // reported with the value in memory, which is the situation this test is after.
    EXPECT_EQ(inner.clientSessionIds, notice.clientSessionIds);
    QVProtoShowNotifyHandler handler;
    // An incomplete notice has no JSON of its own, but the hand-over accepts it. Wrapping it and
    // taking the inner object out again gives the JSON text of a notice without a topic.
    handler.notifyToUser.toUser = notice;
    EXPECT_FALSE(QVPacket::parseFromJson(jsonOf(handler)["notifyToUser"]["toUser"], &inner, true));
    // Five calls above are refused or fail, and five lines are expected. The count has to be
    // checked first, since a search through an empty log would find nothing and prove nothing.
    ASSERT_EQ(cap.lines.size(), 5u);
    expectNoLineShows(cap, {password, session});
}

}  // namespace
