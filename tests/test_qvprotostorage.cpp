// Storage records: wire bytes (out-of-order declarations, two-byte tags, the numbers that differ
// between the stored searches), required fields, failed list elements and the JSON form.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotostorage.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// The string carries its own tag and length (0A 04), so it fits only records that hold their
// camera in field 1. Face results keep the camera in field 3 and face-body results in field 2, so
// their expected bytes spell it out as 1A 04 and 12 04. The zero values inside show that this
// writer does not skip defaults: a camera nobody filled still takes six bytes.
const std::string kCam0 = "0A 04 08 00 10 00";  // field 1: camera 0/0
// Fields 1 to 7 are empty length-delimited values and fields 8 to 14 are zero varints, two bytes
// each, which gives 28. There is no outer tag here: the user adds it with the length 1C, as 52 1C
// in a setting or 22 1C in a schedule. A field added to the schedule changes that length byte
// everywhere it is spelled out.
const std::string kSchedule =                   // default weekly schedule, 28 bytes
    "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00";
// The nested record of field 2 holds four 32-bit floats. Each costs a tag byte and four value
// bytes, so its length is 20, written 14 in hex. With 08 00, 12 14 and 18 00 the whole comes to
// 26, which is the 1A that follows tag 32 or 3A where this string is nested.
const std::string kTrack =  // default tracked object, 26 bytes
    "08 00 12 14 0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 18 00";
// Two nested records of 8 bytes each sit in fields 2 and 3: 2 + 10 + 10 = 22, the 16 after tag 12
// in the recording status cases. Fields 1, 3 and 4 of each nested record are numbers or empty
// texts at their defaults, and they are still written.
const std::string kRecordStatus =  // default channel recording status, 22 bytes
    "08 00 12 08 08 00 10 00 1A 00 20 00 1A 08 08 00 10 00 1A 00 20 00";

// A disk with every field but its name (field 1) and errcode (field 11) at its default.
std::string diskHex(const std::string& nameField, const std::string& errcodeField) {
    // Fields 12 to 15 still have one-byte tags. From field 16 on, the tag value passes 127 and
    // takes two bytes: field 16 with wire type 2 is 16 * 8 + 2 = 130, written 82 01. So the eight
    // fields 16 to 23 cost three bytes each here, 24 in total.
    return joinHex({nameField, "12 00 1A 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00", errcodeField,
                    "62 00 68 00 72 00 7A 00 82 01 00 8A 01 00 90 01 00 98 01 00 A2 01 00 A8 01 00 B2 01 00 B8 01 00"});
}
// The name is filled because a disk with an empty name is refused on serialization, so a wholly
// default disk has no bytes of its own to compare. It can be seen only inside a list, which does
// not check its elements.
const std::string kDiskD = diskHex("0A 01 64", "58 00");  // 55 bytes
// The progress in field 4 is a float, hence tag 25 and four value bytes, while its neighbours are
// two-byte varints: 6 + 5 + 2 = 13. That is the length 0D used when the record is an element of a
// disk's upgrade list.
const std::string kUpgradeDefault = "08 00 10 00 18 00 25 00 00 00 00 28 00";  // 13 bytes

// The sum is 6 for the camera, 14 for fields 2 to 8, 30 for the nested schedule with its tag and
// length, and 2 for field 11. The copy-to case nests it with length 34, which is 52 in hex. Tag 48
// is absent, since the record does not declare field 9.
const std::string kSettingDefault = joinHex(  // 52 bytes
    {kCam0, "10 00 18 00 20 00 28 00 30 00 38 00 40 00 52 1C", kSchedule, "58 00"});

// Default segment (29 bytes) with `spans` between opttype and fullrecordid.
std::string recordHex(const std::string& spans = "") {
    // Tag 30 is missing on purpose: the record does not declare field 6, and a value sent under
    // that number is treated as foreign in the re-encode test.
    return joinHex({kCam0, "10 00 18 00 20 00 28 00 38 00 42 00 48 00 52 00 58 00", spans, "62 00 A0 01 00"});
}
// Without spans an empty list leaves no trace at all, unlike an empty text or nested record. Where
// this segment is nested, its length byte is 1D, which is 29.
const std::string kRecordDefault = recordHex();

// This has the same 28 bytes as the lock below, so both are nested with length 1C, but the numbers
// differ. The tag record uses field 11 (5A) and skips 12, while the lock record skips 11 and uses
// 12 (60). Field 4 is a length-delimited value here and a varint in the lock.
const std::string kTagDefault =  // 28 bytes
    "0A 04 08 00 10 00 12 00 1A 00 22 00 28 00 30 00 38 00 40 00 4A 00 52 00 5A 00 68 00";
// Field 12 is the creation time, which is field 7 or 8 in neither name nor place of the tag
// record: in the JSON form the lock writes createtime after volumeId, while the tag writes it
// right after stoptime.
const std::string kLockDefault =  // 28 bytes
    "0A 04 08 00 10 00 12 00 1A 00 20 00 28 00 30 00 38 00 42 00 4A 00 52 00 60 00 68 00";

// Field 1 is the camera list, which is empty by default and so writes nothing. The string stops at
// field 17 so that a case can put skip lists (field 30, tag F2 01) between it and the last two
// fields, and a camera in front of it.
const std::string kPageQueryTo17 =  // fields 2 to 17 at their defaults
    "10 00 18 00 20 00 28 00 30 00 38 00 40 00 4A 00 50 00 5A 00 60 00 6A 00 70 00 78 00 80 01 00 88 01 00";
// Fourteen fields take two bytes and fields 16 and 17 take three, which makes 34. The tail adds
// fields 31 and 32 with three bytes each, since their tags FA 01 and 80 02 are two bytes long.
const std::string kPageQueryDefault = joinHex({kPageQueryTo17, "FA 01 00 80 02 00"});  // 40 bytes
// Nine fields at two bytes each, so the extension record nests it twice with length 12 in hex.
// Fields 7 to 9 are numbers, and field 7 is signed: a value of -1 is tested below.
const std::string kSdpDefault = "0A 00 12 00 1A 00 22 00 2A 00 32 00 38 00 40 00 48 00";  // 18 bytes

// Default face result (63 bytes), face-body result (56 bytes).
const std::string kFaceHead = "12 00 1A 04 08 00 10 00 30 00 3A 00 42 00 4A 00 50 00";  // fields 2 to 10
// The score is a float in field 20, so its two-byte tag A5 01 is followed by four bytes. The
// attributes are field 21 with 16 bytes and the rectangle is field 22 with 8. Together with the
// two track ids this gives 6 + 19 + 11 + 6 = 42 bytes.
const std::string kFaceTail = joinHex(  // fields 20 to 24
    {"A5 01 00 00 00 00 AA 01 10 08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00", "B2 01 08 08 00 10 00 18 00 20 00",
     "BA 01 00 C2 01 00"});
// 18 bytes of head, 3 for the person type and 42 of tail make 63, which is the 3F that events and
// notices put before it.
const std::string kFaceDefault = joinHex({kFaceHead, "98 01 00", kFaceTail});
// The layout only looks like the face result: attributes are field 20 with 22 bytes and the
// rectangle is field 21, one lower than there. The sum is 14 + 25 + 11 + 6 = 56, so events nest it
// with length 38. The last two fields hold the body track first and the face track second, the
// reverse of the face result.
const std::string kFaceBodyDefault = joinHex(
    {"12 04 08 00 10 00 28 00 5A 00 62 00 68 00",
     "A2 01 16 08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00",
     "AA 01 08 08 00 10 00 18 00 20 00", "B2 01 00 BA 01 00"});

// The list of volumes inside stays empty and writes nothing, so the record is just "0A 01" and one
// character, three bytes. That is the 03 after the skip-list tags in the expected strings, and it
// holds only for server ids of one character.
QVProtoServerVolumeSkip serverSkip(const std::string& server) {
    QVProtoServerVolumeSkip m;
    m.serverId = server;
    return m;
}

// Each entry gives a description, an optional lambda that fills a fresh record, and the expected
// bytes; without the lambda the record is compared as constructed. Expected bytes are written by
// hand and not computed by the code under test, so a changed field number, type or declaration
// order shows up as a difference. Length bytes inside the strings are hand-made too: a change in
// one nested record must be carried into the records that contain it. Records with required texts
// get those texts filled, since serialization refuses them otherwise.
std::vector<EncodeCase> encodeCases() {
    return {
        // Disks: fields 16 to 23 with two-byte tags, no field 24, the upgrade list at 25.
        enc<QVProtoDiskStatus>("disk d, 55 bytes", [](QVProtoDiskStatus& m) { m.name = "d"; }, kDiskD),
        enc<QVProtoDiskStatus>(
            "disk d with one upgrade record at the end",
            [](QVProtoDiskStatus& m) {
                // The name is there only to satisfy the required check; the element under test is
                // the upgrade record.
                m.name = "d";
                // A list element is written with the tag of the list. Field 25 with wire type 2 is
                // 25 * 8 + 2 = 202, or CA 01, then the length 0D. It follows field 23 directly
                // because there is no field 24 to write.
                m.upgradeInfos.emplace_back();
            },
            joinHex({kDiskD, "CA 01 0D", kUpgradeDefault})),
        enc<QVProtoDiskStatus>(
            "disk errcode -1 takes ten bytes",
            [](QVProtoDiskStatus& m) {
                m.name = "d";
                // A negative 32-bit number is sign-extended to 64 bits before it is written as a
                // varint, so -1 becomes nine FF bytes and 01. An encoding of only the low 32 bits
                // would take five bytes and could not be told from the largest unsigned value.
                m.errcode = -1;
            },
            diskHex("0A 01 64", "58 " + kMinusOne)),
        enc<QVProtoDiskSetting>(
            "disk setting: setByWizard is field 4",
            [](QVProtoDiskSetting& m) {
                // Tags 0A, 10 and 20 stand for fields 1, 2 and 4. Setting both flags to true makes
                // a swap with field 3 visible as tag 18.
                m.name = "d";
                m.enable = true;
                m.setByWizard = true;
            },
            "0A 01 64 10 01 20 01"),
        enc<QVProtoDiskUpgradeInfo>(
            "upgrade progress 0.5", [](QVProtoDiskUpgradeInfo& m) { m.currSetpProgress = 0.5f; },
            "08 00 10 00 18 00 25 00 00 00 3F 28 00"),
        enc<QVProtoDiskInfo>(
            "disk info with both names",
            [](QVProtoDiskInfo& m) {
                // Both nested names are required, and the check goes into single nested records.
                // With either one empty there would be no bytes to compare. The setting then takes
                // 3 + 2 + 2 = 7 bytes, the 07 after tag 12.
                m.status.name = "d";
                m.setting.name = "d";
            },
            joinHex({"0A 37", kDiskD, "12 07 0A 01 64 10 00 20 00"})),
        enc<QVProtoDiskInfos>(
            "disk list does not check its elements", [](QVProtoDiskInfos& m) { m.infos.emplace_back(); },
            joinHex({"0A 40 0A 36", diskHex("0A 00", "58 00"), "12 06 0A 00 10 00 20 00"})),
        enc<QVProtoDiskExtendInfo>("default extended disk", "0A 00 12 00 1A 00 22 00 28 00 30 00"),

        // Recording schedules and settings.
        enc<QVProtoStorageSetting>("default setting, 52 bytes, no field 9", kSettingDefault),
        enc<QVProtoStorageSetting>(
            "preTime at the largest 32-bit value", [](QVProtoStorageSetting& m) { m.preTime = 4294967295u; },
            joinHex({kCam0, "10", kMaxUint32, "18 00 20 00 28 00 30 00 38 00 40 00 52 1C", kSchedule, "58 00"})),
        enc<QVProtoStorageExtendInfo>("default block: fullrecordid after opttype, recordId last",
                                      joinHex({kCam0, "18 00 20 00 2A 00 32 00 3A 00 40 00 12 00 A0 01 00"})),
        enc<QVProtoStorageExtendInfo>(
            "filled block",
            [](QVProtoStorageExtendInfo& m) {
                // Values differ from field to field so that two swapped fields can't give the same
                // bytes. The record id of 300 needs two varint bytes: 300 = 2 * 128 + 44, so the
                // low part is 44 with the continuation bit, AC, followed by 02.
                m.time = 5;
                // The cast goes through the underlying number, so the test does not depend on
                // which enumerators exist. The same is done below with -1 and other values, since
                // the wire form must carry any number.
                m.type = static_cast<QVProtoStorageExtendType>(2);
                // The explicit length is the habit for binary content in these tests. It makes no
                // difference for a single 01, but a buffer with a zero byte would be cut short
                // without it.
                m.buffer = SharedBuffer(std::string("\x01", 1));
                m.fullrecordid = "f";
                m.recordId = 300;
            },
            joinHex({kCam0, "18 05 20 02 2A 01 01 32 00 3A 00 40 00 12 01 66 A0 01 AC 02"})),
        enc<QVProtoStorageScheduleInfo>("default schedule state, 12 bytes", joinHex({kCam0, "10 00 18 00 20 00"})),
        enc<QVProtoStorageSchedule>(
            "schedule type -1",
            [](QVProtoStorageSchedule& m) { m.type = static_cast<QVProtoStorageType>(-1); },
            joinHex({kCam0, "10 00 18", kMinusOne, "22 1C", kSchedule})),
        enc<QVProtoStorageSchedules>(
            "schedule list with one element",
            [](QVProtoStorageSchedules& m) {
                // The element is a default schedule of 6 + 2 + 2 + 30 = 40 bytes, hence the length
                // 28 in hex. The list checks nothing inside it and could hold elements with empty
                // texts as well.
                m.schedule.emplace_back();
                m.setByWizard = true;
            },
            joinHex({"0A 28", kCam0, "10 00 18 00 22 1C", kSchedule, "10 01"})),
        enc<QVProtoStorageSettingAndSchedule>("settings and schedules, both empty", "0A 00 12 02 10 00"),
        enc<QVProtoStorageSettingCopyToInfo>(
            "copy a setting to camera 1/2",
            [](QVProtoStorageSettingCopyToInfo& m) { m.targetCameraIds.push_back(cam(1, 2)); },
            joinHex({"0A 34", kSettingDefault, "12 04 08 01 10 02"})),

        // Recording segments: recordTypes (13) before fullrecordid (12), recordid (20) last.
        enc<QVProtoRecordInfo>("default segment, 29 bytes", kRecordDefault),
        enc<QVProtoRecordInfo>(
            "segment with one default span", [](QVProtoRecordInfo& m) { m.recordTypes.emplace_back(); },
            recordHex("6A 08 08 00 10 00 18 00 20 00")),
        enc<QVProtoRecordInfo>(
            "recordsize and fileno at the largest 32-bit value",
            [](QVProtoRecordInfo& m) {
                // The value is unsigned, so it takes five varint bytes: four FF and 0F. Had either
                // field been treated as a signed 32-bit number, the same bits would read as -1 and
                // take ten bytes.
                m.recordsize = 4294967295u;
                m.fileno = 4294967295u;
            },
            joinHex({kCam0, "10 00 18 00 20 00 28", kMaxUint32, "38 00 42 00 48", kMaxUint32,
                     "52 00 58 00 62 00 A0 01 00"})),
        enc<QVProtoRecordInfo>(
            "uint64 trigger and recordid",
            [](QVProtoRecordInfo& m) {
                // Bit 63 is the highest of a 64-bit number and lies beyond the signed range. A
                // varint carries seven bits per byte, so nine bytes hold 63 zero bits as 80 and
                // the tenth holds the last bit as 01. Any step through a 32-bit number would lose
                // the value.
                m.trigger = 1ull << 63;
                m.recordid = 1ull << 63;
            },
            joinHex({kCam0, "10 80 80 80 80 80 80 80 80 80 01 18 00 20 00 28 00 38 00 42 00 48 00 52 00 58 00 "
                            "62 00 A0 01 80 80 80 80 80 80 80 80 80 01"})),
        enc<QVProtoRecordInfos>("empty segment list", ""),

        // Tags and locks.
        enc<QVProtoTagInfo>("default tag, 28 bytes, no field 12", kTagDefault),
        enc<QVProtoLockInfo>("default lock, 28 bytes, createtime at 12", kLockDefault),
        enc<QVProtoLockDetailInfo>(
            "lock detail: recordids (5) before opttype (4)",
            [](QVProtoLockDetailInfo& m) { m.recordids = {1, 300}; }, joinHex({"0A 1C", kLockDefault, "28 01 28 AC 02 20 00"})),
        enc<QVProtoTagUpdateOptResult>("tag update result with an empty list", "08 00 10 00 1A 00"),
        enc<QVProtoTagUpdateOptResult>(
            "tag update result with one tag",
            [](QVProtoTagUpdateOptResult& m) {
                // The two counters are fields 1 and 2; only the first is set, so a swap would show
                // as 08 00 10 01.
                m.successCameraCount = 1;
                // The tag adds two levels of length: 28 bytes of tag get 0A 1C in the inner list,
                // and those 30 bytes get 1A 1E in the result. With the list empty, the nested
                // record is still written as 1A 00.
                m.updateTagInfos.infos.emplace_back();
            },
            joinHex({"08 01 10 00 1A 1E 0A 1C", kTagDefault})),
        enc<QVProtoLockUpdateOptResult>("lock update result with an empty list", "08 00 10 00 1A 00"),
        enc<QVProtoLockFile>(
            "lock file a/7",
            [](QVProtoLockFile& m) {
                // Only the id is required as a text. The number is varied too, so that its tag and
                // value are checked in the same row.
                m.lockid = "a";
                m.fileno = 7;
            },
            "0A 01 61 10 07"),

        // Stored-record page query, results and recording status.
        enc<QVProtoStoragePageQueryRequest>("default page query, 40 bytes", kPageQueryDefault),
        enc<QVProtoStoragePageQueryRequest>(
            "page query with a camera and two skip lists between fields 17 and 31",
            [](QVProtoStoragePageQueryRequest& m) {
                // The camera is field 1 and goes before the fixed part. Its two numbers differ, 1
                // and 2, so that exchanged camera fields are caught.
                m.cameraIds.push_back(cam(1, 2));
                // Each list element gets its own tag F2 01 and length 03, in list order. They
                // belong between fields 17 and 31; the face-body query puts the same kind of list
                // at field 20.
                m.serverVolumeSkip = {serverSkip("s"), serverSkip("t")};
            },
            joinHex({"0A 04 08 01 10 02", kPageQueryTo17,
                     "F2 01 03 0A 01 73 F2 01 03 0A 01 74 FA 01 00 80 02 00"})),
        enc<QVProtoStoragePageQueryRequest>(
            "page query bytes, unsigned extendType and a negative file mark",
            [](QVProtoStoragePageQueryRequest& m) {
                // The buffer is written as raw bytes with a length, 5A 03 01 02 03. In the JSON
                // form the same three bytes become base64 text.
                m.eventqueryparam = SharedBuffer(std::string("\x01\x02\x03", 3));
                // The number lies above 2147483647, the largest signed 32-bit value, so it tells
                // unsigned from signed handling: unsigned gives the five bytes 80 D0 AC F3 0E,
                // signed would give a ten-byte negative number.
                m.extendType = 4000000000u;
                // This one is signed, in contrast to the field above. It takes ten bytes after its
                // tag 88 01.
                m.queryFileMark = -1;
            },
            joinHex({"10 00 18 00 20 00 28 00 30 00 38 00 40 00 4A 00 50 00 5A 03 01 02 03 60 00 6A 00",
                     "70 80 D0 AC F3 0E 78 00 80 01 00 88 01", kMinusOne, "FA 01 00 80 02 00"})),
        enc<QVProtoStorageOptResult>(
            "operation result a/ok",
            [](QVProtoStorageOptResult& m) {
                // Both texts are required; with one of them missing the record gives an empty
                // string instead of bytes. Tags 52 and 5A at the end belong to fields 10 and 11,
                // as the numbers jump after field 3.
                m.id = "a";
                m.errmsg = "ok";
            },
            "0A 01 61 10 00 1A 02 6F 6B 52 00 5A 00"),
        enc<QVProtoStorageOptResults>(
            "result list does not check its elements",
            [](QVProtoStorageOptResults& m) {
                m.infos.emplace_back();
                // The element has an id but no error text. Serialized on its own it would be
                // refused for errmsg, and here it is written inside the list with 1A 00. The
                // length 0B is 3 + 2 + 2 + 2 + 2.
                m.infos[0].id = "a";
            },
            "0A 0B 0A 01 61 10 00 1A 00 52 00 5A 00"),
        enc<QVProtoRecordStatusInfo>("default recording status, 48 bytes",
                                     joinHex({kCam0, "12 16", kRecordStatus,
                                              "18 00 20 00 28 00 30 00 55 00 00 00 00 5D 00 00 00 00"})),
        enc<QVProtoRecordStatusInfo>(
            "main delay 1.5", [](QVProtoRecordStatusInfo& m) { m.mainDelayPerSec = 1.5f; },
            joinHex({kCam0, "12 16", kRecordStatus, "18 00 20 00 28 00 30 00 55 00 00 C0 3F 5D 00 00 00 00"})),

        // Record presence and recording triggers.
        enc<QVProtoCameraHourRecordInfo>(
            "hours 0 and 23, one tag each",
            [](QVProtoCameraHourRecordInfo& m) {
                m.serverid = "s";
                // The hours are written unpacked, with tag 18 before each value, so the hour 0 is
                // an element with bytes of its own and not a skipped default. Hour 23 is 17 in
                // hex. The packed form of the same list is not accepted on reading.
                m.recordHours = {0, 23};
            },
            "0A 01 73 12 04 08 00 10 00 18 00 18 17"),
        enc<QVProtoCameraHaveRecordInfos>(
            "one camera with recordings on server s",
            [](QVProtoCameraHaveRecordInfos& m) {
                // The server id is required here, while the element itself has no required text.
                // Its camera and its one further field make 8 bytes.
                m.serverid = "s";
                m.infos.emplace_back();
                m.infos[0].cameraId = cam(1, 2);
            },
            "0A 01 73 12 08 0A 04 08 01 10 02 10 00"),
        enc<QVProtoCameraHourRecordInfos>(
            "hour list does not check its elements",
            [](QVProtoCameraHourRecordInfos& m) { m.infos.emplace_back(); }, joinHex({"0A 08 0A 00 12 04 08 00 10 00"})),
        enc<QVProtoRecordByStreamType>("default recording by stream type", joinHex({kCam0, "10 00 18 00 20 00"})),
        enc<QVProtoRecordByPrerecord>("default pre-record", joinHex({kCam0, "10 00 18 00 20 00"})),
        enc<QVProtoRecordByEvent>("default event recording, plate event always written, 28 bytes",
                                  joinHex({kCam0, "10 00 18 00 20 00 28 00 30 00 3A 0A 08 00 12 00 1A 04 08 00 10 00"})),

        // Volumes, disk usage and recycling.
        enc<QVProtoVolumeStatusInfo>(
            "volume v, 19 bytes", [](QVProtoVolumeStatusInfo& m) { m.volumename = "v"; },
            "08 00 10 00 1A 01 76 20 00 28 00 30 00 38 00 42 00 48 00"),
        enc<QVProtoVolumeStatusNotify>("empty volume notice writes only the server id", "12 00"),
        enc<QVProtoVolumeStatusNotify>(
            "volume notice does not check its elements",
            [](QVProtoVolumeStatusNotify& m) { m.infos.emplace_back(); },
            "0A 12 08 00 10 00 1A 00 20 00 28 00 30 00 38 00 42 00 48 00 12 00"),
        enc<QVProtoDiskUsage>(
            "disk usage d/5",
            [](QVProtoDiskUsage& m) {
                // The disk id is required and would block serialization when empty; the usage is a
                // plain number and may be 0.
                m.diskPhysicId = "d";
                m.usage = 5;
            },
            "0A 01 64 10 05"),
        enc<QVProtoDiskUsages>("empty disk usage list", ""),
        enc<QVProtoStorageRecycleInfo>("default recycling settings", "0A 00 10 00 18 00 20 00 28 00"),
        enc<QVProtoStorageRecycleInfo>(
            "recycling type -1", [](QVProtoStorageRecycleInfo& m) { m.type = -1; },
            joinHex({"0A 00 10 00 18", kMinusOne, "20 00 28 00"})),

        // ANR: the task jumps from field 4 to 10.
        enc<QVProtoStorageAnrHeartBeat>(
            "heartbeat a",
            [](QVProtoStorageAnrHeartBeat& m) {
                // The three fields are required on input too: the table of required fields drops
                // the time and expects a failure.
                m.id = "a";
                m.cameraId = cam(1, 2);
                m.heartBeatTime = 3;
            },
            "0A 01 61 12 04 08 01 10 02 18 03"),
        enc<QVProtoStorageAnrTask>(
            "task a",
            [](QVProtoStorageAnrTask& m) {
                // Each field gets a different number so that the jump is seen in full: 20 04 is
                // field 4, and the next bytes 50 05 and 58 06 are fields 10 and 11. Values sent as
                // fields 5 or 7 are foreign to this record.
                m.id = "a";
                m.cameraId = cam(1, 2);
                m.startTime = 3;
                m.stopTime = 4;
                m.prevTryTime = 5;
                m.retryCount = 6;
            },
            "0A 01 61 12 04 08 01 10 02 18 03 20 04 50 05 58 06"),
        enc<QVProtoStorageAnrSync>("empty sync message", ""),
        enc<QVProtoStorageAnrSync>(
            "sync message does not check its tasks", [](QVProtoStorageAnrSync& m) { m.taskInfo.emplace_back(); },
            "12 10 0A 00 12 04 08 00 10 00 18 00 20 00 50 00 58 00"),

        // Recording media descriptions.
        enc<QVProtoStorageRecordSDP>("empty SDP record, 18 bytes", kSdpDefault),
        enc<QVProtoStorageRecordSDP>(
            "profile_sizelength -1", [](QVProtoStorageRecordSDP& m) { m.profile_sizelength = -1; },
            joinHex({"0A 00 12 00 1A 00 22 00 2A 00 32 00 38", kMinusOne, "40 00 48 00"})),
        enc<QVProtoStorageRecordExt>("extension record with every nested record written, 64 bytes",
                                     joinHex({"0A 12", kSdpDefault, "12 12", kSdpDefault,
                                              "1A 16 0A 0A 08 00 10 00 18 00 20 00 28 00 12 08 08 00 10 00 18 00 20 00"})),

        // Volume weights and record search.
        enc<QVProtoStorageVolumeWeightInfo>(
            "volume weight g with totalFileNum -1",
            [](QVProtoStorageVolumeWeightInfo& m) {
                // The volume id is the required text of this record. Only the file count is
                // negative, and it must be the only field that grows to ten bytes; the zero fields
                // around it keep two.
                m.volumeGuid = "g";
                m.enable = true;
                m.totalFileNum = -1;
            },
            joinHex({"0A 01 67 10 01 18 00 20", kMinusOne, "28 00 30 00 38 00 40 00"})),
        enc<QVProtoSearchRecordInfo>(
            "search result without segments",
            [](QVProtoSearchRecordInfo& m) {
                // Camera, times and size are set, while the stream type and the server id keep
                // their defaults and appear as 20 00 and 32 00. The segment list is empty and
                // leaves no tag 3A behind.
                m.cameraId = cam(1, 2);
                m.starttime = 3;
                m.stoptime = 4;
                m.recordsize = 5;
            },
            "0A 04 08 01 10 02 10 03 18 04 20 00 28 05 32 00"),
        enc<QVProtoSearchRecordInfos>(
            "search result in a list",
            [](QVProtoSearchRecordInfos& m) {
                // The element has the same values as in the case above, so its 16 bytes are the
                // same string behind 0A 10. The two strings should be changed together.
                m.infos.emplace_back();
                m.infos[0].cameraId = cam(1, 2);
                m.infos[0].starttime = 3;
                m.infos[0].stoptime = 4;
                m.infos[0].recordsize = 5;
            },
            "0A 10 0A 04 08 01 10 02 10 03 18 04 20 00 28 05 32 00"),
        enc<QVProtoSearchRecordInfo>(
            "search result with one default segment",
            [](QVProtoSearchRecordInfo& m) { m.recordInfos.emplace_back(); },
            joinHex({kCam0, "10 00 18 00 20 00 28 00 32 00 3A 1D", kRecordDefault})),

        // Stored analytics and plate event searches.
        enc<QVProtoStorageVCAEventInfo>("default analytics event, 48 bytes",
                                        joinHex({"08 00 12 04 08 00 10 00 18 00 20 00 2A 00 32 1A", kTrack,
                                                 "3A 00 42 00 48 00"})),
        enc<QVProtoStorageVCAEventInfos>(
            "analytics event list, 50 bytes", [](QVProtoStorageVCAEventInfos& m) { m.infos.emplace_back(); },
            joinHex({"0A 30 08 00 12 04 08 00 10 00 18 00 20 00 2A 00 32 1A", kTrack, "3A 00 42 00 48 00"})),
        enc<QVProtoStorageVCAEventInfo>(
            "alarmType -1 and the largest resource error code",
            [](QVProtoStorageVCAEventInfo& m) {
                // The pair shows both encodings of 32 set bits side by side: the signed alarm type
                // takes ten bytes, the unsigned error code five.
                m.alarmType = -1;
                m.resourceErrorCode = 4294967295u;
            },
            joinHex({"08 00 12 04 08 00 10 00 18 00 20", kMinusOne, "2A 00 32 1A", kTrack, "3A 00 42 00 48",
                     kMaxUint32})),
        enc<QVProtoStorageVCAPageQueryRequest>(
            "default analytics query: skip 7, limit 8, 22 bytes",
            "10 00 18 00 20 00 28 00 38 00 40 00 50 00 58 00 FA 01 00 80 02 00"),
        enc<QVProtoStoragePlateQueryRequest>(
            "default plate query: skip 6, limit 7, 44 bytes",
            "10 00 18 00 20 00 28 00 30 00 38 00 42 00 48 00 5A 00 60 00 68 00 70 00 78 00 "
            "80 01 00 88 01 00 90 01 00 98 01 00 FA 01 00 80 02 00"),
        enc<QVProtoStoragePlateQueryRequest>(
            "plate query: the largest skip and speed, plateType -1",
            [](QVProtoStoragePlateQueryRequest& m) {
                // The skip is field 6 in this request, tag 30. The analytics request has it at
                // field 7, so an expected string can't be copied from one to the other.
                m.skip = 4294967295u;
                // The speed is field 17 and the plate type field 19, both with two-byte tags.
                // Between them stands field 18 at its default, which separates the two long values
                // in the expected bytes.
                m.vehicleSpeed = 4294967295u;
                m.plateType = -1;
            },
            joinHex({"10 00 18 00 20 00 28 00 30", kMaxUint32, "38 00 42 00 48 00 5A 00 60 00 68 00 70 00 78 00",
                     "80 01 00 88 01", kMaxUint32, "90 01 00 98 01", kMinusOne, "FA 01 00 80 02 00"})),
        enc<QVProtoPlateEventInfos>("empty plate event list", ""),

        // Stored face searches.
        enc<QVProtoFaceInfo>("default face result, 63 bytes", kFaceDefault),
        enc<QVProtoFaceEventInfo>("default face event: eventid before 12 and 13, 74 bytes",
                                  joinHex({"0A 3F", kFaceDefault, "5A 00 A0 01 00 62 00 68 00"})),
        enc<QVProtoFaceEventNotifyInfo>("default face notice: the image last, 72 bytes",
                                        joinHex({"0A 3F", kFaceDefault, "5A 00 A0 01 00 12 00"})),
        enc<QVProtoFaceEventInfo>(
            "largest resource image error code",
            [](QVProtoFaceEventInfo& m) { m.resourceImgErrorCode = 4294967295u; },
            joinHex({"0A 3F", kFaceDefault, "5A 00 A0 01 00 62 00 68", kMaxUint32})),
        enc<QVProtoFaceInfo>(
            "personType -1 and two face groups",
            [](QVProtoFaceInfo& m) {
                // The person type is field 19 and stands after the groups of field 11, so a group
                // list of another length moves it but does not change it.
                m.personType = -1;
                // Two one-letter names give two elements of three bytes, each with tag 5A. An
                // empty list would write nothing, which is why the default result of 63 bytes has
                // no 5A.
                m.faceGroupNames = {"a", "b"};
            },
            joinHex({kFaceHead, "5A 01 61 5A 01 62 98 01", kMinusOne, kFaceTail})),
        enc<QVProtoStoragFacePageQueryRequest>(
            "default face query: age condition always written, 34 bytes",
            "10 00 18 00 22 00 2A 00 38 00 42 0A 12 08 08 00 10 00 18 00 20 00 4A 00 50 00 58 00 FA 01 00 80 02 00"),
        enc<QVProtoStoragFacePageQueryRequest>(
            "face query: two departments, one tag each",
            [](QVProtoStoragFacePageQueryRequest& m) { m.departmentId = {"a", "b"}; },
            "10 00 18 00 22 00 2A 00 32 01 61 32 01 62 38 00 42 0A 12 08 08 00 10 00 18 00 20 00 4A 00 50 00 58 00 "
            "FA 01 00 80 02 00"),
        enc<QVProtoStoragFaceAttrQueryCond>(
            "genders 1, 2, 1 in list order",
            [](QVProtoStoragFaceAttrQueryCond& m) {
                // The repeated 1 is deliberate: the list must be neither sorted nor freed of
                // duplicates. Each number has its own tag 08.
                m.gender = {1, 2, 1};
                // List elements are signed as well, so a single -1 takes ten bytes behind its tag
                // 40. The nested age record appears before it as 12 08 although nobody filled it.
                m.glassesType = {-1};
            },
            joinHex({"08 01 08 02 08 01 12 08 08 00 10 00 18 00 20 00 40", kMinusOne})),

        // Stored face-body searches and event images.
        enc<QVProtoFaceBodyInfo>("default face-body result, 56 bytes", kFaceBodyDefault),
        enc<QVProtoFaceBodyEventInfo>("default face-body event: 1, 11, 3, 12, 13, 66 bytes",
                                      joinHex({"0A 38", kFaceBodyDefault, "5A 00 18 00 62 00 68 00"})),
        enc<QVProtoFaceBodyEventNotifyInfo>("default face-body notice: 1, 11, 3, 2, 64 bytes",
                                            joinHex({"0A 38", kFaceBodyDefault, "5A 00 18 00 12 00"})),
        enc<QVProtoStoragFaceBodyPageQueryRequest>("default face-body query, 16 bytes",
                                                   "10 00 18 00 42 00 50 00 58 00 AA 01 00 B0 01 00"),
        enc<QVProtoStoragFaceBodyPageQueryRequest>(
            "face-body query: skip lists are field 20",
            [](QVProtoStoragFaceBodyPageQueryRequest& m) { m.serverVolumeSkip.push_back(serverSkip("s")); },
            "10 00 18 00 42 00 50 00 58 00 A2 01 03 0A 01 73 AA 01 00 B0 01 00"),
        enc<QVProtoStoragFaceBodyAttrQueryCond>("empty face-body conditions have no bytes", ""),
        enc<QVProtoStoragFaceBodyAttrQueryCond>(
            "hatType is 8 and hairType 9 here",
            [](QVProtoStoragFaceBodyAttrQueryCond& m) {
                // Three different values make a mix-up visible: 40 is field 8, 48 is field 9 and
                // 58 is field 11. In the face conditions above, field 8 is the glasses type, so
                // the two condition records must not share a numbering. There is also no nested
                // age record here, and an unfilled record has no bytes.
                m.hatType = {1};
                m.hairType = {2};
                m.umbrellaType = {3};
            },
            "40 01 48 02 58 03"),
        enc<QVProtoEventSaveImageInfo>("default image to save, 50 bytes",
                                       joinHex({"12 00 1A 00 20 00 2A 0A 0A 04 08 00 10 00 12 00 1A 00 32 00 3A 1A",
                                                kTrack, "40 00"})),
        enc<QVProtoEventSaveImageResult>("default save result", "08 00 12 00 1A 00 20 00 2A 00"),
        enc<QVProtoEventSaveImageResult>(
            "save result errCode -1", [](QVProtoEventSaveImageResult& m) { m.errCode = -1; },
            joinHex({"08 00 12 00 1A 00 20", kMinusOne, "2A 00"})),
    };
}

// One table drives both directions, so a new record needs only a row in encodeCases to be covered
// for writing and reading.
TEST(QVProtoStorageWire, EncodesAndReadsBack) {
    expectCases(encodeCases());
}

// The reader takes fields in any order; the writer goes back to declaration order, and fields a
// record does not declare (unused numbers, packed lists) are written back first.
TEST(QVProtoStorageWire, ReadsAnyOrderAndWritesForeignFieldsFirst) {
    // This is the nested face result inside an event or notice, with tag and length, not the
    // fragment kFaceHead. Inputs below leave the nested record out, and the output still begins
    // with it in full, because an absent single record is written at its defaults.
    const std::string faceHead = joinHex({"0A 3F", kFaceDefault});
    const std::string bodyHead = joinHex({"0A 38", kFaceBodyDefault});
    // Each row parses the input and writes the record again. Outputs differ from inputs in three
    // ways: fields take declaration order, absent fields appear at their defaults, and foreign
    // fields move to the front. In the sync row the task arrives first with 13 bytes (0D) and
    // leaves second with 17 (11), since fields 10 and 11 were added as 50 00 58 00. Foreign fields
    // may have any of the tested wire types: in the segment row 30 is a varint, 72 a
    // length-delimited value and 9D 01 a 32-bit value. They keep their arrival order among
    // themselves.
    const ReencodeCase cases[] = {
        // Out-of-order declarations.
        {"block in ascending order", &reencodeHex<QVProtoStorageExtendInfo>,
         joinHex({kCam0, "12 01 66 18 05 20 02 A0 01 09"}),
         normHex(joinHex({kCam0, "18 05 20 02 2A 00 32 00 3A 00 40 00 12 01 66 A0 01 09"}))},
        {"segment with fullrecordid before its spans", &reencodeHex<QVProtoRecordInfo>,
         joinHex({kCam0, "10 00 18 00 20 00 28 00 38 00 62 01 66 6A 08 08 01 10 02 18 03 20 04"}),
         normHex(joinHex({kCam0, "10 00 18 00 20 00 28 00 38 00 42 00 48 00 52 00 58 00 6A 08 08 01 10 02 18 03 20 04 "
                                 "62 01 66 A0 01 00"}))},
        {"lock detail in ascending order", &reencodeHex<QVProtoLockDetailInfo>, "20 05 28 01",
         normHex(joinHex({"0A 1C", kLockDefault, "28 01 20 05"}))},
        {"face notice in ascending order", &reencodeHex<QVProtoFaceEventNotifyInfo>, "12 01 FF 5A 01 73 A0 01 07",
         normHex(joinHex({faceHead, "5A 01 73 A0 01 07 12 01 FF"}))},
        {"face event in ascending order", &reencodeHex<QVProtoFaceEventInfo>, "5A 00 62 01 69 68 02 A0 01 07",
         normHex(joinHex({faceHead, "5A 00 A0 01 07 62 01 69 68 02"}))},
        {"face-body notice in ascending order", &reencodeHex<QVProtoFaceBodyEventNotifyInfo>, "12 01 FF 18 03 5A 01 73",
         normHex(joinHex({bodyHead, "5A 01 73 18 03 12 01 FF"}))},
        {"face-body event in ascending order", &reencodeHex<QVProtoFaceBodyEventInfo>, "18 03 5A 00 62 00 68 00",
         normHex(joinHex({bodyHead, "5A 00 18 03 62 00 68 00"}))},
        {"sync: heartbeats before tasks whatever the arrival",
         &reencodeHex<QVProtoStorageAnrSync>,
         "12 0D 0A 01 62 12 04 08 00 10 00 18 00 20 00 0A 0B 0A 01 61 12 04 08 01 10 02 18 03",
         normHex("0A 0B 0A 01 61 12 04 08 01 10 02 18 03 12 11 0A 01 62 12 04 08 00 10 00 18 00 20 00 50 00 58 00")},
        // Unused numbers and packed lists.
        {"disk field 24", &reencodeHex<QVProtoDiskStatus>, "C0 01 07 0A 01 64 30 00 38 00 40 00 48 00",
         normHex(joinHex({"C0 01 07", kDiskD}))},
        {"setting field 9", &reencodeHex<QVProtoStorageSetting>, joinHex({kCam0, "48 01"}),
         normHex(joinHex({"48 01", kSettingDefault}))},
        {"segment fields 6, 14 and 19 of three wire types", &reencodeHex<QVProtoRecordInfo>,
         joinHex({kCam0, "10 00 18 00 20 00 28 00 38 00 30 01 72 01 78 9D 01 01 02 03 04"}),
         normHex(joinHex({"30 01 72 01 78 9D 01 01 02 03 04", kRecordDefault}))},
        {"task fields 5 and 7", &reencodeHex<QVProtoStorageAnrTask>,
         "0A 01 61 12 04 08 01 10 02 18 03 20 04 2A 01 7A 3D 01 00 00 00",
         "2A 01 7A 3D 01 00 00 00 0A 01 61 12 04 08 01 10 02 18 03 20 04 50 00 58 00"},
        {"packed record ids", &reencodeHex<QVProtoLockDetailInfo>, "2A 02 01 02",
         normHex(joinHex({"2A 02 01 02 0A 1C", kLockDefault, "20 00"}))},
        {"packed record hours", &reencodeHex<QVProtoCameraHourRecordInfo>, "0A 01 73 12 04 08 00 10 00 1A 02 00 17",
         "1A 02 00 17 0A 01 73 12 04 08 00 10 00"},
        {"face-body query: skip lists as field 30 are foreign", &reencodeHex<QVProtoStoragFaceBodyPageQueryRequest>,
         "10 00 18 00 50 00 58 00 F2 01 03 0A 01 73",
         "F2 01 03 0A 01 73 10 00 18 00 42 00 50 00 58 00 AA 01 00 B0 01 00"},
        {"face-body query: skip lists as field 20 are read", &reencodeHex<QVProtoStoragFaceBodyPageQueryRequest>,
         "A2 01 03 0A 01 73 10 00 18 00 50 00 58 00",
         "10 00 18 00 42 00 50 00 58 00 A2 01 03 0A 01 73 AA 01 00 B0 01 00"},
        {"plate query field 10", &reencodeHex<QVProtoStoragePlateQueryRequest>,
         "10 00 18 00 20 00 28 00 30 00 38 00 48 00 50 09",
         "50 09 10 00 18 00 20 00 28 00 30 00 38 00 42 00 48 00 5A 00 60 00 68 00 70 00 78 00 "
         "80 01 00 88 01 00 90 01 00 98 01 00 FA 01 00 80 02 00"},
    };
    for (const ReencodeCase& c : cases) {
        // The trace adds the row's description to a failure message, since the comparison alone
        // would show only two hex strings.
        SCOPED_TRACE(c.what);
        // The result is compared as text, so the expected value must have the same spacing and
        // letter case as the helper's output. Rows joined from pieces go through normHex for that;
        // the others are already written in that form.
        EXPECT_EQ(c.reencode(hexBytes(c.input)), c.output);
    }

    // The re-encode rows show where packed bytes go; this shows what the record itself holds. Tag
    // 1A is field 3 with wire type 2, while the list elements use 18, so the packed value matches
    // no declared element. The parse still succeeds because the list is not required, and the
    // hours 0 and 23 are not taken over.
    QVProtoCameraHourRecordInfo hours;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 01 73 12 04 08 00 10 00 1A 02 00 17"), hours, false));
    EXPECT_TRUE(hours.recordHours.empty());
    QVProtoStoragFaceAttrQueryCond genders;
    // The same kind of list in its unpacked form is read in full. The nested age record is absent
    // from the input and does not make the parse fail.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 01 08 02 08 01"), genders, false));
    EXPECT_EQ(genders.gender, (std::vector<int32_t>{1, 2, 1}));
}

// The analytics request reads its skip at 7, the plate request at 6: a skip sent at the other
// number is a foreign field, and the request lacks its own skip.
TEST(QVProtoStorageWire, SiblingRequestsNumberSkipAndLimitApart) {
    // Fields 2 to 5 are common to both requests and end just before the numbers that differ.
    const std::string head = "10 00 18 00 20 00 28 00";
    QVProtoStorageVCAPageQueryRequest vca;
    // The input has field 6 with 5 and field 8 with 9, but no field 7, which is the required skip
    // of this request. Field 6 is therefore kept as foreign and the parse reports failure.
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes(joinHex({head, "30 05 40 09"})), vca, false));
    // A failed parse does not empty the record: what was read up to the end stays and can be
    // looked at. The size is asserted first because the next lines index element 0.
    ASSERT_EQ(vca.unknownFields.size(), 1u);
    EXPECT_EQ(vca.unknownFields[0].fieldNumber, 6);
    EXPECT_EQ(vca.unknownFields[0].varintValue, 5u);
    EXPECT_EQ(vca.limit, 9u);
    // Writing works even though the parse failed, since a missing number is not a reason to refuse
    // serialization. The foreign 30 05 comes first, the skip appears as 38 00, and the limit keeps
    // its 9.
    EXPECT_EQ(hexOf(vca), normHex(joinHex({"30 05", head, "38 00 40 09 50 00 58 00 FA 01 00 80 02 00"})));

    // Fields 6 and 7 are the plate request's skip and limit.
    QVProtoStoragePlateQueryRequest plate;
    // The byte pair 30 05, foreign to the analytics request, is the skip here. Tag 48 is added
    // because this request also requires field 9.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(joinHex({head, "30 05 38 09 48 00"})), plate, false));
    EXPECT_EQ(plate.skip, 5u);
    EXPECT_EQ(plate.limit, 9u);
    // An empty list proves that nothing was pushed aside: each number in the input belongs to a
    // declared field.
    EXPECT_TRUE(plate.unknownFields.empty());

    // A third numbering: the face query has its skip at field 10 and its limit at field 11, tags
    // 50 and 58. It needs no fields 4 to 9 to be accepted.
    QVProtoStoragFacePageQueryRequest face;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("10 00 18 00 50 05 58 09"), face, false));
    EXPECT_EQ(face.skip, 5u);
    EXPECT_EQ(face.limit, 9u);
}

// ---------------------------------------------------------------------------------------------
// Required fields on input: each listed number must arrive with its own wire type, whatever the
// field's kind; a nested camera that lacks one of its own fields counts as not read.

TEST(QVProtoStorageRequired, ParseNeedsEveryRequiredField) {
    // The nested camera has its first field only, so its length is 02. A required camera in this
    // state fails the record around it, just like a camera that is not there.
    const std::string camBroken = "0A 02 08 01";
    // Two tests apply on input. Presence goes by field number: a disk with fields 1, 6, 7, 8 and 9
    // passes, and without 9 it fails. After that, required texts must not be empty: "0A 00" is
    // present and still fails. A zero number passes as long as it was sent, so "30 00" is not the
    // same as no field 6. Whether a broken nested record matters depends on whether the outer
    // record requires it: a media description fails with an incomplete video, while the extension
    // record accepts an incomplete media description.
    const WireParseCase cases[] = {
        {"disk without isSystemDisk", &parsesHex<QVProtoDiskStatus>, "0A 01 64 30 00 38 00 40 00", false},
        {"disk with its five fields", &parsesHex<QVProtoDiskStatus>, "0A 01 64 30 00 38 00 40 00 48 00", true},
        {"disk with an empty name", &parsesHex<QVProtoDiskStatus>, "0A 00 30 00 38 00 40 00 48 00", false},
        {"disk setting from nothing", &parsesHex<QVProtoDiskSetting>, "", false},
        {"disk info without setting", &parsesHex<QVProtoDiskInfo>, "0A 0B 0A 01 64 30 00 38 00 40 00 48 00", false},
        {"schedule without enable", &parsesHex<QVProtoStorageSchedule>, joinHex({kCam0, "18 00"}), false},
        {"schedule with camera, enable and type", &parsesHex<QVProtoStorageSchedule>, joinHex({kCam0, "10 00 18 00"}),
         true},
        {"schedule with a broken camera", &parsesHex<QVProtoStorageSchedule>, joinHex({camBroken, "10 00 18 00"}),
         false},
        {"schedule state without isEnable", &parsesHex<QVProtoStorageScheduleInfo>, joinHex({kCam0, "10 00 18 00"}),
         false},
        {"setting from its camera alone", &parsesHex<QVProtoStorageSetting>, kCam0, true},
        {"block without recordId", &parsesHex<QVProtoStorageExtendInfo>, joinHex({kCam0, "18 00 20 00"}), false},
        {"block with 1, 3, 4 and 20", &parsesHex<QVProtoStorageExtendInfo>, joinHex({kCam0, "18 00 20 00 A0 01 00"}),
         true},
        {"span without stoptime", &parsesHex<QVProtoRecordTypeInfo>, "08 00 10 00 18 00", false},
        {"segment without streamtype", &parsesHex<QVProtoRecordInfo>, joinHex({kCam0, "10 00 18 00 20 00 28 00"}),
         false},
        {"segment with its six fields", &parsesHex<QVProtoRecordInfo>,
         joinHex({kCam0, "10 00 18 00 20 00 28 00 38 00"}), true},
        {"segment with a broken camera", &parsesHex<QVProtoRecordInfo>,
         joinHex({camBroken, "10 00 18 00 20 00 28 00 38 00"}), false},
        {"tag from nothing", &parsesHex<QVProtoTagInfo>, "", false},
        {"tag update without its list", &parsesHex<QVProtoTagUpdateOptResult>, "08 00 10 00", false},
        {"lock update complete", &parsesHex<QVProtoLockUpdateOptResult>, "08 00 10 00 1A 00", true},
        {"lock file without its number", &parsesHex<QVProtoLockFile>, "0A 01 61", true},
        {"lock file without its id", &parsesHex<QVProtoLockFile>, "10 07", false},
        {"page query without limit", &parsesHex<QVProtoStoragePageQueryRequest>, "10 00 18 00 20 00 28 00 30 00 38 00",
         false},
        {"page query with fields 2 to 8", &parsesHex<QVProtoStoragePageQueryRequest>,
         "10 00 18 00 20 00 28 00 30 00 38 00 40 00", true},
        {"operation result without errmsg", &parsesHex<QVProtoStorageOptResult>, "0A 01 61 10 00", false},
        {"recording status without status", &parsesHex<QVProtoRecordStatusInfo>, kCam0, false},
        {"recording status with both", &parsesHex<QVProtoRecordStatusInfo>, joinHex({kCam0, "12 02 08 00"}), true},
        {"cameras with recordings from nothing", &parsesHex<QVProtoCameraHaveRecordInfos>, "", false},
        {"camera with recordings", &parsesHex<QVProtoCameraHaveRecordInfo>, kCam0, true},
        {"hour record without camera", &parsesHex<QVProtoCameraHourRecordInfo>, "0A 01 73 18 01", false},
        {"recording by stream type without stream", &parsesHex<QVProtoRecordByStreamType>, kCam0, false},
        {"pre-record complete", &parsesHex<QVProtoRecordByPrerecord>, joinHex({kCam0, "10 00"}), true},
        {"event recording without stream", &parsesHex<QVProtoRecordByEvent>, joinHex({kCam0, "10 00"}), false},
        {"event recording complete", &parsesHex<QVProtoRecordByEvent>, joinHex({kCam0, "10 00 18 00"}), true},
        {"volume without name", &parsesHex<QVProtoVolumeStatusInfo>, "08 00 10 00", false},
        {"disk usage without usage", &parsesHex<QVProtoDiskUsage>, "0A 01 64", false},
        {"heartbeat without time", &parsesHex<QVProtoStorageAnrHeartBeat>, joinHex({"0A 01 61 12 04 08 00 10 00"}),
         false},
        {"task with fields 1 to 4 only", &parsesHex<QVProtoStorageAnrTask>, "0A 01 61 12 04 08 00 10 00 18 00 20 00",
         true},
        {"video without samprate", &parsesHex<QVProtoStorageVideoInfo>, "08 00 10 00 18 00 20 00", false},
        {"audio complete", &parsesHex<QVProtoStorageAudioInfo>, "08 00 10 00 18 00 20 00", true},
        {"media with an incomplete video", &parsesHex<QVProtoStorageMediaInfo>,
         "0A 08 08 00 10 00 18 00 20 00 12 08 08 00 10 00 18 00 20 00", false},
        {"extension record with an incomplete media description", &parsesHex<QVProtoStorageRecordExt>,
         "1A 04 0A 02 08 07", true},
        {"volume weights without server", &parsesHex<QVProtoStorageVolumeWeightInfos>, "12 03 0A 01 67", false},
        {"search result without recordsize", &parsesHex<QVProtoSearchRecordInfo>, joinHex({kCam0, "10 00 18 00 20 00"}),
         false},
        {"analytics query without limit", &parsesHex<QVProtoStorageVCAPageQueryRequest>,
         "10 00 18 00 20 00 28 00 38 00", false},
        {"analytics query complete", &parsesHex<QVProtoStorageVCAPageQueryRequest>, "10 00 18 00 20 00 28 00 38 00 40 00",
         true},
        {"plate query without groupType", &parsesHex<QVProtoStoragePlateQueryRequest>,
         "10 00 18 00 20 00 28 00 30 00 38 00", false},
        {"plate query complete", &parsesHex<QVProtoStoragePlateQueryRequest>, "10 00 18 00 20 00 28 00 30 00 38 00 48 00",
         true},
        {"face query without limit", &parsesHex<QVProtoStoragFacePageQueryRequest>, "10 00 18 00 50 00", false},
        {"face result without camera", &parsesHex<QVProtoFaceInfo>, "12 01 70", false},
        {"face result with a camera lacking its channel", &parsesHex<QVProtoFaceInfo>, "1A 02 08 01", false},
        {"face result with its camera", &parsesHex<QVProtoFaceInfo>, "1A 04 08 00 10 00", true},
        {"face-body query complete", &parsesHex<QVProtoStoragFaceBodyPageQueryRequest>, "10 00 18 00 50 00 58 00",
         true},
        {"face-body result without camera", &parsesHex<QVProtoFaceBodyInfo>, "28 05", false},
        {"face event from nothing", &parsesHex<QVProtoFaceEventInfo>, "", true},
        {"image save from nothing", &parsesHex<QVProtoEventSaveImageInfo>, "", true},
    };
    expectCases(cases);
}

// Required fields in memory: only empty required texts are missing; lists are never looked into.
TEST(QVProtoStorageRequired, MissingFieldTextsAndSerialization) {
    // Only one of the two nested records gets its name, so the expected text must shrink to the
    // other path. This tells a per-field check from one that reports both names together.
    QVProtoDiskInfo settingNamed;
    settingNamed.setting.name = "d";
    // The two half-filled results split the pair "id,errmsg" of the default record: each text must
    // be reported alone when the other is there.
    QVProtoStorageOptResult idOnly;
    idOnly.id = "a";
    QVProtoStorageOptResult textOnly;
    textOnly.errmsg = "ok";
    // The element has an empty plate. The list is expected to serialize all the same, as its
    // elements are not checked.
    QVProtoPlateEventInfos plates;
    plates.infos.emplace_back();

    // The last column is the exact text of missing fields: names in declaration order, joined by
    // commas without spaces, with -> between a nested record and its field. An empty text means
    // the record must serialize. The make column builds a new record for each row, so rows do not
    // influence each other. In the second half, records with required numbers, flags or cameras
    // appear with nothing missing, although the same records fail on input when those fields are
    // not sent.
    const RequiredCase cases[] = {
        {"default disk", fresh<QVProtoDiskStatus>(), "name"},
        {"default disk setting", fresh<QVProtoDiskSetting>(), "name"},
        {"default disk info", fresh<QVProtoDiskInfo>(), "status->name,setting->name"},
        {"disk info with a named setting", copyOf(settingNamed), "status->name"},
        {"default lock file", fresh<QVProtoLockFile>(), "lockid"},
        {"default operation result", fresh<QVProtoStorageOptResult>(), "id,errmsg"},
        {"operation result without text", copyOf(idOnly), "errmsg"},
        {"operation result without id", copyOf(textOnly), "id"},
        {"cameras with recordings, no server", fresh<QVProtoCameraHaveRecordInfos>(), "serverid"},
        {"hour record, no server", fresh<QVProtoCameraHourRecordInfo>(), "serverid"},
        {"default volume", fresh<QVProtoVolumeStatusInfo>(), "volumename"},
        {"default disk usage", fresh<QVProtoDiskUsage>(), "diskPhysicId"},
        {"default heartbeat", fresh<QVProtoStorageAnrHeartBeat>(), "id"},
        {"default task", fresh<QVProtoStorageAnrTask>(), "id"},
        {"default volume weight", fresh<QVProtoStorageVolumeWeightInfo>(), "volumeGuid"},
        {"default volume weights", fresh<QVProtoStorageVolumeWeightInfos>(), "serverId"},
        // Never missing: numbers, flags, enumerations, cameras, unchecked elements and records whose
        // own required fields are numbers.
        {"disk list with an unnamed disk",
         built<QVProtoDiskInfos>([](QVProtoDiskInfos& m) { m.infos.emplace_back(); }), ""},
        {"result list with an empty result",
         built<QVProtoStorageOptResults>([](QVProtoStorageOptResults& m) { m.infos.emplace_back(); }), ""},
        {"hour list with an element without server",
         built<QVProtoCameraHourRecordInfos>([](QVProtoCameraHourRecordInfos& m) { m.infos.emplace_back(); }), ""},
        {"volume notice with an unnamed volume",
         built<QVProtoVolumeStatusNotify>([](QVProtoVolumeStatusNotify& m) { m.infos.emplace_back(); }), ""},
        {"usage list with an unnamed disk",
         built<QVProtoDiskUsages>([](QVProtoDiskUsages& m) { m.infos.emplace_back(); }), ""},
        {"sync message with an empty task id",
         built<QVProtoStorageAnrSync>([](QVProtoStorageAnrSync& m) { m.taskInfo.emplace_back(); }), ""},
        {"volume weights of server s with an unnamed volume",
         built<QVProtoStorageVolumeWeightInfos>([](QVProtoStorageVolumeWeightInfos& m) {
             // This list has a required text of its own. Filling it leaves the unnamed volume as
             // the only possible complaint, and none is expected.
             m.serverId = "s";
             m.infos.emplace_back();
         }),
         ""},
        {"plate event list with an element without plate", copyOf(plates), ""},
        {"default setting", fresh<QVProtoStorageSetting>(), ""},
        {"default block", fresh<QVProtoStorageExtendInfo>(), ""},
        {"default segment", fresh<QVProtoRecordInfo>(), ""},
        {"default tag update result", fresh<QVProtoTagUpdateOptResult>(), ""},
        {"default recording status", fresh<QVProtoRecordStatusInfo>(), ""},
        {"default media description", fresh<QVProtoStorageMediaInfo>(), ""},
        {"default search result", fresh<QVProtoSearchRecordInfo>(), ""},
        {"default page query", fresh<QVProtoStoragePageQueryRequest>(), ""},
        {"default plate query", fresh<QVProtoStoragePlateQueryRequest>(), ""},
        {"default face result", fresh<QVProtoFaceInfo>(), ""},
        {"default face-body event", fresh<QVProtoFaceBodyEventInfo>(), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The object returned by make() is a temporary that lives until the end of this full
        // expression, so the dereferenced record stays valid during the check. Storing only the
        // reference for later use would leave it dangling.
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }
}

// The refusal lines: the nested path on serialization, "Parse" when a required text arrived empty.
TEST(QVProtoStorageRequired, RefusalAndParseLines) {
    {
        // The capture is created before the call whose line it looks for and ends with its block,
        // so each of the four blocks has one of its own.
        LogCapture cap;
        // A refusal is told to the caller as an empty string. A record whose lists are empty can
        // also have no bytes, so the result alone does not tell the two apart; the warning does.
        EXPECT_TRUE(QVPacket::serializeAsString(QVProtoDiskInfo()).empty());
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Serialize", "QVProtoDiskInfo", "status->name,setting->name")));
    }
    {
        LogCapture cap;
        QVProtoDiskStatus disk;
        // The name is on the wire with length 0 and the other four required fields are there, so
        // reading succeeds and the check of required texts fails. The last argument is true where
        // a warning is expected; the other tests pass false.
        EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 00 30 00 38 00 40 00 48 00"), disk, true));
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", "QVProtoDiskStatus", "name")));
    }
    {
        LogCapture cap;
        QVProtoDiskStatus disk;
        // Here field 9 was not sent at all. The failure comes from the read itself and has a
        // different line, which names the record but no field.
        EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 01 64 30 00 38 00 40 00"), disk, true));
        EXPECT_TRUE(hasWarning(cap, "parseFromPtr failed: QVProtoDiskStatus"));
    }
    {
        LogCapture cap;
        QVProtoStorageOptResult result;
        result.id = "a";
        // The JSON writer applies the same required check as the wire writer. It reports a refusal
        // by a null value and uses the same "Serialize" text.
        EXPECT_TRUE(QVPacket::serializeAsJson(result).isNull());
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Serialize", "QVProtoStorageOptResult", "errmsg")));
    }
}

// ---------------------------------------------------------------------------------------------
// A list element or nested record that fails to parse loses nothing after it: a failed element is
// kept as foreign bytes of its list, a failed single record keeps what it had read.

struct FailedElementCase {
    const char* what;
    // Called twice per row, for the first read and for the second read of the rewritten bytes, so
    // both start from an empty record.
    Factory blank;
    std::string input;
    int keptField;            // field number of the kept element, 0 when nothing is kept
    // Only the content of the element, without the tag and length it had in the list.
    std::string keptBytes;
    // Takes the base class so that rows for different records fit one table; checkRecord turns a
    // lambda on the concrete record into this form.
    std::function<void(const QVPacket&)> check;
};

TEST(QVProtoStorageLists, FailedElementsLoseNothingAfterThem) {
    // The bytes go from field 4 (20) straight to field 7 (38), leaving out the required field 5
    // (28). The length is 6 + 8 = 14, which the input below writes as 0E.
    const std::string badSegment = joinHex({kCam0, "10 00 18 00 20 00 38 00"});  // no recordsize
    // The rows with a field number fail inside a list: the element is not appended and its bytes
    // are kept under the number of the list. The rows with 0 fail inside a single nested record:
    // it is filled in place, so the values read before the failure stay and nothing is set aside.
    // In each row but the disk list, something valid follows the failed part and must arrive,
    // which shows that the reader goes on after the length of the failed part.
    const FailedElementCase cases[] = {
        {"search result: the third segment lacks recordsize, the server id after it arrives",
         fresh<QVProtoSearchRecordInfo>(),
         joinHex({"0A 04 08 01 10 02 10 03 18 04 20 00 28 05 3A 1D", kRecordDefault, "3A 1D", kRecordDefault, "3A 0E",
                  badSegment, "32 01 73"}),
         7, badSegment,
         checkRecord<QVProtoSearchRecordInfo>([](const QVProtoSearchRecordInfo& m) {
             // Of three segments only the two complete ones are in the list. The failed one leaves
             // no empty element behind that would shift later indexes.
             EXPECT_EQ(m.recordInfos.size(), 2u);
             // The server id comes after the failed segment in the input, so its arrival shows
             // that reading went on from the right byte.
             EXPECT_EQ(m.serverId, "s");
             EXPECT_EQ(m.recordsize, 5u);
         })},
        {"volume notice: an unnamed volume, then the server", fresh<QVProtoVolumeStatusNotify>(),
         "0A 04 08 00 10 00 12 01 73 0A 06 08 00 10 00 1A 00", 1, "08 00 10 00",
         checkRecord<QVProtoVolumeStatusNotify>([](const QVProtoVolumeStatusNotify& m) {
             // The server id stands between two elements: the first lacks the name field and is
             // kept as foreign, the second sends an empty name.
             EXPECT_EQ(m.serverid, "s");
             // An empty text would fail the required check if the volume were parsed on its own;
             // inside a list only the presence of the field counts. The size is asserted because
             // the next line indexes the list.
             ASSERT_EQ(m.infos.size(), 1u);  // an empty name on the wire is read
             EXPECT_EQ(m.infos[0].volumename, "");
         })},
        {"disk usages: a usage without disk id, then a complete one", fresh<QVProtoDiskUsages>(),
         "0A 02 10 05 0A 05 0A 01 64 10 06", 1, "10 05",
         checkRecord<QVProtoDiskUsages>([](const QVProtoDiskUsages& m) {
             // The failed element comes first, so the complete usage becomes element 0 and not
             // element 1.
             ASSERT_EQ(m.infos.size(), 1u);
             EXPECT_EQ(m.infos[0].diskPhysicId, "d");
             EXPECT_EQ(m.infos[0].usage, 6u);
         })},
        {"sync message: a heartbeat without time, then a task", fresh<QVProtoStorageAnrSync>(),
         "0A 09 0A 01 61 12 04 08 01 10 02 12 0D 0A 01 62 12 04 08 00 10 00 18 00 20 00", 1,
         "0A 01 61 12 04 08 01 10 02",
         checkRecord<QVProtoStorageAnrSync>([](const QVProtoStorageAnrSync& m) {
             // The heartbeat lacks its third field. Its failure stays within its own list: the
             // task of the other list is read normally.
             EXPECT_TRUE(m.heartBeatInfo.empty());
             ASSERT_EQ(m.taskInfo.size(), 1u);
             EXPECT_EQ(m.taskInfo[0].id, "b");
         })},
        {"disk list: a disk without its sizes", fresh<QVProtoDiskInfos>(),
         "0A 0B 0A 05 0A 01 64 48 00 12 02 0A 00", 1, "0A 05 0A 01 64 48 00 12 02 0A 00",
         checkRecord<QVProtoDiskInfos>([](const QVProtoDiskInfos& m) { EXPECT_TRUE(m.infos.empty()); })},
        {"extension record: the media description fails, the SDP after it is read", fresh<QVProtoStorageRecordExt>(),
         "1A 04 0A 02 08 07 0A 03 0A 01 76", 0, "",
         checkRecord<QVProtoStorageRecordExt>([](const QVProtoStorageRecordExt& m) {
             // The video got only its first field, 08 07, and failed. The 7 is still there two
             // levels down, because single nested records are read in place and not thrown away on
             // failure.
             EXPECT_EQ(m.mediainfo.video.code, 7u);
             EXPECT_EQ(m.sdp_video.sprop_sets, "v");
         })},
        {"face event: a face result without camera, then the event id", fresh<QVProtoFaceEventInfo>(),
         "0A 03 12 01 70 A0 01 07", 0, "",
         checkRecord<QVProtoFaceEventInfo>([](const QVProtoFaceEventInfo& m) {
             // The face result has only "12 01 70", the person id, and no camera. The event around
             // it does not require a complete result, so the parse succeeds with the id p kept.
             EXPECT_EQ(m.faceInfo.personId, "p");
             EXPECT_EQ(m.eventid, 7u);
         })},
        {"face-body events: a result without camera inside an element", fresh<QVProtoFaceBodyEventInfos>(),
         "0A 04 0A 02 28 05 0A 02 18 09", 0, "",
         checkRecord<QVProtoFaceBodyEventInfos>([](const QVProtoFaceBodyEventInfos& m) {
             // The event record has no required field: both elements are appended.
             ASSERT_EQ(m.infos.size(), 2u);
             // The inner result 28 05 lacks its camera, and its time 5 is kept. The failure does
             // not reach the element, which is appended like the complete one after it.
             EXPECT_EQ(m.infos[0].faceBodyInfo.recognitionTime, 5u);
             EXPECT_EQ(m.infos[1].eventId, 9u);
         })},
    };
    for (const FailedElementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.blank();
        // The outer parse must report success even though a part of it failed. The assertion
        // leaves the test function on failure, so later rows are not run either.
        ASSERT_TRUE(QVPacket::parseFromString(hexBytes(c.input), *p, false));
        c.check(*p);
        // Rows without a kept element end here, after making sure that nothing was put among the
        // foreign fields.
        if (c.keptField == 0) {
            EXPECT_TRUE(p->unknownFields.empty());
            continue;
        }
        ASSERT_EQ(p->unknownFields.size(), 1u);
        // The kept element is a length-delimited value, so its content is in bytesValue and not in
        // varintValue. For the search result these are the 14 bytes of badSegment, with the 3A 0E
        // before them taken off.
        EXPECT_EQ(p->unknownFields[0].kind, 2);
        EXPECT_EQ(p->unknownFields[0].fieldNumber, c.keptField);
        EXPECT_EQ(toHex(p->unknownFields[0].bytesValue), normHex(c.keptBytes));
        // Written again, the kept element comes first and nothing is lost.
        const PacketPtr again = c.blank();
        // On the second read the kept element is met first, fails again and is kept again, so
        // writing a second time must give the same bytes. If it were dropped or turned into a
        // default element, the two strings would differ.
        ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(*p), *again, false));
        EXPECT_EQ(hexOf(*again), hexOf(*p));
    }
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoStorageJson, KeysInDeclarationOrder) {
    // The list gets one element so that the JSON has a tag at index 0 whose keys can be compared;
    // an empty list would show none.
    QVProtoTagUpdateOptResult tags;
    tags.updateTagInfos.infos.emplace_back();
    const JsonValue tagsJson = jsonOf(tags);
    const JsonValue extJson = jsonOf(QVProtoStorageRecordExt());
    // The required names and ids set from here on are needed only to get JSON at all: a record
    // with an empty required text would be written as null and have no keys.
    QVProtoDiskInfo disk;
    disk.status.name = "d";
    disk.setting.name = "d";
    const JsonValue diskJson = jsonOf(disk);
    QVProtoVolumeStatusInfo volume;
    volume.volumename = "v";
    QVProtoStorageAnrTask task;
    task.id = "a";
    QVProtoCameraHaveRecordInfos haveRecords;
    haveRecords.serverid = "s";
    QVProtoCameraHourRecordInfo hours;
    hours.serverid = "s";

    // Each row names a JSON value and its keys in the order expected. Nested values are taken out
    // of their parents, so their keys are checked as they appear in place. Order and spelling both
    // count: "uesdSize", "uesrId", "totalSetp" and "recyleEnable" are the keys readers of this
    // JSON look up, and correcting one would change the format. Similar records differ in small
    // ways that must stay, such as "eventid" in face events and "eventId" in face-body events, or
    // "serverid" beside "serverId".
    const KeysCase cases[] = {
        {"block: fullrecordid after opttype", jsonOf(QVProtoStorageExtendInfo()),
         {"cameraId", "time", "type", "buffer", "volumeId", "serverId", "opttype", "fullrecordid", "recordId"}},
        {"segment: recordTypes before fullrecordid", jsonOf(QVProtoRecordInfo()),
         {"cameraId", "trigger", "starttime", "stoptime", "recordsize", "streamtype", "volumeId", "fileno", "serverId",
          "opttype", "recordTypes", "fullrecordid", "recordid"}},
        {"lock detail: recordids before opttype", jsonOf(QVProtoLockDetailInfo()), {"info", "recordids", "opttype"}},
        {"face notice: the image last", jsonOf(QVProtoFaceEventNotifyInfo()),
         {"faceInfo", "serverId", "eventid", "resourceImgData"}},
        {"face event", jsonOf(QVProtoFaceEventInfo()),
         {"faceInfo", "serverId", "eventid", "resourceImgId", "resourceImgErrorCode"}},
        {"face-body notice: eventId here", jsonOf(QVProtoFaceBodyEventNotifyInfo()),
         {"faceBodyInfo", "serverId", "eventId", "resourceImgData"}},
        {"face-body event", jsonOf(QVProtoFaceBodyEventInfo()),
         {"faceBodyInfo", "serverId", "eventId", "resourceImgId", "resourceImgErrorCode"}},
        {"face result: face track before body track", jsonOf(QVProtoFaceInfo()),
         {"personId", "cameraId", "recognitionTime", "personName", "personNo", "departmentId", "isDelete",
          "faceGroupNames", "personType", "score", "attr", "rect", "faceTrackId", "bodyTrackId"}},
        {"face-body result: body track before face track", jsonOf(QVProtoFaceBodyInfo()),
         {"cameraId", "recognitionTime", "serverId", "resourceImgId", "resourceImgErrorCode", "attr", "rect",
          "bodyTrackId", "faceTrackId"}},
        {"disk info", diskJson, {"status", "setting"}},
        {"disk setting", diskJson["setting"], {"name", "enable", "setByWizard"}},
        {"disk status", diskJson["status"],
         {"name", "alias", "serialNumber", "type", "format", "totalSize", "freeSize", "uesdSize", "isSystemDisk",
          "online", "errcode", "errmsg", "isExtendDisk", "address", "nfspath", "username", "password", "protocol",
          "logicStatus", "physicDiskId", "ready", "volumeId", "physicDiskIndex", "upgradeInfos"}},
        {"upgrade progress", jsonOf(QVProtoDiskUpgradeInfo()),
         {"totalSetp", "currSetp", "currSetpSupportProgress", "currSetpProgress", "upgradeType"}},
        {"schedule list: its key is schedule", jsonOf(QVProtoStorageSchedules()), {"schedule", "setByWizard"}},
        {"setting", jsonOf(QVProtoStorageSetting()),
         {"cameraId", "preTime", "postTime", "recordAudio", "recordStream", "minRetentionTime", "maxRetentionTime",
          "anrEnable", "anrSchedule", "anrRetentionTime"}},
        {"tag update result", tagsJson, {"successCameraCount", "failedCameraCount", "updateTagInfos"}},
        {"its nested tag list", tagsJson["updateTagInfos"], {"infos"}},
        {"a tag: uesrId", tagsJson["updateTagInfos"]["infos"][0],
         {"cameraId", "tagid", "tagname", "description", "starttime", "stoptime", "createtime", "tagtype", "serverId",
          "uesrId", "volumeId", "opttype"}},
        {"lock", jsonOf(QVProtoLockInfo()),
         {"cameraId", "lockid", "description", "starttime", "stoptime", "locksize", "occupiedsize", "serverId",
          "uesrId", "volumeId", "createtime", "opttype"}},
        {"cameras with recordings: serverid", jsonOf(haveRecords), {"serverid", "infos"}},
        {"hour record", jsonOf(hours), {"serverid", "cameraId", "recordHours"}},
        {"event recording", jsonOf(QVProtoRecordByEvent()),
         {"cameraId", "recordType", "streamtype", "prevTime", "postTime", "poller", "plateEvent"}},
        {"its plate event", jsonOf(QVProtoRecordPlateEvent()), {"eventId", "plate", "eventCameraId"}},
        {"volume", jsonOf(volume),
         {"time", "status", "volumename", "enable", "loadOver", "loadPer", "ready", "volumeId", "recyleEnable"}},
        {"volume notice", jsonOf(QVProtoVolumeStatusNotify()), {"infos", "serverid"}},
        {"task", jsonOf(task), {"id", "cameraId", "startTime", "stopTime", "prevTryTime", "retryCount"}},
        {"sync", jsonOf(QVProtoStorageAnrSync()), {"heartBeatInfo", "taskInfo"}},
        {"extension record", extJson, {"sdp_video", "sdp_audio", "mediainfo"}},
        {"media description", extJson["mediainfo"], {"video", "audio"}},
        {"SDP record", extJson["sdp_audio"],
         {"sprop_sets", "sprop_sps", "sprop_pps", "sprop_vps", "profile_config", "profile_mode", "profile_sizelength",
          "profile_indexlength", "profile_indexdeltalength"}},
        {"search result", jsonOf(QVProtoSearchRecordInfo()),
         {"cameraId", "starttime", "stoptime", "streamtype", "recordsize", "serverId", "recordInfos"}},
        {"face-body query", jsonOf(QVProtoStoragFaceBodyPageQueryRequest()),
         {"cameraIds", "starttime", "stoptime", "attrCond", "skip", "limit", "serverVolumeSkip", "searchGuid",
          "maxPageQueryNum"}},
        {"image save result", jsonOf(QVProtoEventSaveImageResult()),
         {"imageId", "imageFlag", "saveId", "errCode", "volumeGuid"}},
    };
    expectCases(cases);
    // On the wire an empty list leaves no bytes, but in JSON its key is there with a list of size
    // 0, of the same type as the filled list of record ids checked in the next test.
    const JsonValue search = jsonOf(QVProtoSearchRecordInfo());
    EXPECT_EQ(typeOf(search["recordInfos"]), 5);
    EXPECT_EQ(search["recordInfos"].size(), 0u);
    // A nested record nobody filled is likewise written as a value of its own kind and not as
    // null.
    EXPECT_EQ(typeOf(jsonOf(QVProtoCameraHaveRecordInfo())["cameraId"]), 6);
}

// Each value is chosen to break if it passes through a narrower or differently signed type. Type
// numbers are compared next to the values, because a value converted on reading could look right
// although it was stored in the wrong kind.
TEST(QVProtoStorageJson, ValuesKeepSignAndWidth) {
    QVProtoDiskStatus disk;
    disk.name = "d";
    disk.errcode = -1;
    // 2 to the power of 40 does not fit in 32 bits; cut down to them it would be 0.
    disk.totalSize = 1ull << 40;
    disk.password = "secret";
    JsonValue json = jsonOf(disk);
    // The signed error code has type 1, and the unsigned fields below have type 2. The wire form
    // of -1 is ten bytes, but JSON holds the plain number.
    EXPECT_EQ(typeOf(json["errcode"]), 1);
    EXPECT_EQ(json["errcode"]->toInt(), -1);
    EXPECT_EQ(json["totalSize"]->toUint64(), 1ull << 40);
    QVProtoDiskStatus diskBack;
    // The value read back is compared too, since writing and reading convert separately.
    ASSERT_TRUE(QVPacket::parseFromJson(json, &diskBack, false));
    EXPECT_EQ(diskBack.errcode, -1);
    EXPECT_EQ(diskBack.password, "secret");

    QVProtoStoragePageQueryRequest query;
    query.eventqueryparam = SharedBuffer(std::string("\x01\x02\x03", 3));
    query.extendType = 4000000000u;
    query.queryFileMark = -1;
    json = jsonOf(query);
    EXPECT_EQ(json["eventqueryparam"]->toString(), "AQID");
    EXPECT_EQ(typeOf(json["extendType"]), 2);
    // Taken as a signed 32-bit number this would be -294967296.
    EXPECT_EQ(json["extendType"]->toUint32(), 4000000000u);
    EXPECT_EQ(json["queryFileMark"]->toInt(), -1);
    QVProtoStoragePageQueryRequest queryBack;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &queryBack, false));
    EXPECT_EQ(queryBack.eventqueryparam.toStdString(), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(queryBack.extendType, 4000000000u);
    EXPECT_EQ(queryBack.queryFileMark, -1);

    QVProtoVolumeStatusInfo volume;
    volume.volumename = "v";
    // A number outside the usual range of an enumeration must pass through unchanged, and a
    // negative one must stay signed in JSON, as type 1.
    volume.status = static_cast<QVProtoVolumeStatus>(-2);
    volume.loadPer = 4294967295u;
    // The value is one above the largest signed 64-bit number, so it fits only an unsigned 64-bit
    // field.
    volume.time = 1ull << 63;
    json = jsonOf(volume);
    EXPECT_EQ(typeOf(json["status"]), 1);
    EXPECT_EQ(json["status"]->toInt(), -2);
    EXPECT_EQ(typeOf(json["loadPer"]), 2);
    EXPECT_EQ(json["time"]->toUint64(), 1ull << 63);

    QVProtoLockDetailInfo detail;
    // A small and a very large id in one list show that each element keeps its full width and its
    // place.
    detail.recordids = {1, 1ull << 63};
    json = jsonOf(detail);
    ASSERT_EQ(typeOf(json["recordids"]), 5);
    ASSERT_EQ(json["recordids"].size(), 2u);
    EXPECT_EQ(json["recordids"][1]->toUint64(), 1ull << 63);

    QVProtoStorageRecordSDP sdp;
    sdp.profile_sizelength = -1;
    // The comma and the equals signs belong to the text. The field is one string in JSON and is
    // not split or decoded on the way, unlike the buffers, which are converted.
    sdp.sprop_sets = "Z0IAKeKQ,aM48gA==";
    json = jsonOf(sdp);
    EXPECT_EQ(json["profile_sizelength"]->toInt(), -1);
    EXPECT_EQ(json["sprop_sets"]->toString(), "Z0IAKeKQ,aM48gA==");

    QVProtoStorageVolumeWeightInfo weight;
    // Needed for the required check, or the JSON would be null and the count could not be read
    // from it.
    weight.volumeGuid = "g";
    weight.totalFileNum = -1;
    EXPECT_EQ(jsonOf(weight)["totalFileNum"]->toInt(), -1);

    QVProtoEventSaveImageResult saved;
    saved.errCode = -1;
    EXPECT_EQ(jsonOf(saved)["errCode"]->toInt(), -1);

    QVProtoFaceInfo face;
    // 0.75 is exact in binary, so it can be compared for equality after the way through JSON; a
    // value such as 0.7 could differ by rounding.
    face.score = 0.75f;
    face.personType = -1;
    json = jsonOf(face);
    EXPECT_EQ(json["score"]->toFloat(), 0.75f);
    EXPECT_EQ(json["personType"]->toInt(), -1);
}

TEST(QVProtoStorageJson, ListsThatAreNotArraysStayAndTheReadGoesOn) {
    {
        QVProtoDiskStatus disk;
        // The list starts with one element to tell "left alone" from "emptied": if reading cleared
        // the list before looking at the value, the size would be 0.
        disk.upgradeInfos.emplace_back();
        // A number where a list is expected is not an error. The field is passed over and the
        // parse reports success.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"name\": \"d\", \"upgradeInfos\": 3}"), &disk, false));
        EXPECT_EQ(disk.upgradeInfos.size(), 1u);
        EXPECT_EQ(disk.name, "d");
    }
    {
        QVProtoRecordInfo segment;
        segment.recordTypes.emplace_back();
        // The object looks like a single span, but it isn't wrapped into a list. The record id is
        // declared after the list, so its 9 shows that the read went on.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"recordTypes\": {\"recordtype\": 1}, \"recordid\": 9}"),
                                            &segment, false));
        EXPECT_EQ(segment.recordTypes.size(), 1u);
        EXPECT_EQ(segment.recordid, 9u);
        // Reading from an empty object leaves the list as it was. Whoever reads twice into one
        // record keeps the earlier elements and should use a fresh record for a clean result.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{}"), &segment, false));
        EXPECT_EQ(segment.recordTypes.size(), 1u);
    }
    {
        QVProtoStorageSchedules schedules;
        // A text is not taken apart into elements either. The flag after it is read as usual.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"schedule\": \"x\", \"setByWizard\": true}"), &schedules,
                                            false));
        EXPECT_TRUE(schedules.schedule.empty());
        EXPECT_TRUE(schedules.setByWizard);
    }
    {
        QVProtoStorageVCAPageQueryRequest query;
        // Two lists with wrong values in one object, a number and an empty object, stop neither
        // each other nor the fields behind them.
        ASSERT_TRUE(QVPacket::parseFromJson(
            parseJson("{\"cameraIds\": 1, \"serverVolumeSkip\": {}, \"limit\": 20, \"searchGuid\": \"g\"}"), &query,
            false));
        EXPECT_TRUE(query.cameraIds.empty());
        EXPECT_TRUE(query.serverVolumeSkip.empty());
        EXPECT_EQ(query.limit, 20u);
        EXPECT_EQ(query.searchGuid, "g");
    }
    {
        QVProtoStoragFacePageQueryRequest query;
        // The same rule holds for lists of texts and numbers and one level down: a single text or
        // number does not become a list of one. Inside the conditions the wrong "gender" is passed
        // over while the proper "hatType" beside it is read, with its sign.
        ASSERT_TRUE(QVPacket::parseFromJson(
            parseJson("{\"departmentId\": \"d\", \"attrCond\": {\"gender\": 1, \"hatType\": [2, -1]}, \"skip\": 4}"),
            &query, false));
        EXPECT_TRUE(query.departmentId.empty());
        EXPECT_TRUE(query.attrCond.gender.empty());
        EXPECT_EQ(query.attrCond.hatType, (std::vector<int32_t>{2, -1}));
        EXPECT_EQ(query.skip, 4u);
    }
    {
        QVProtoStoragFaceBodyAttrQueryCond cond;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"umbrellaType\": 5, \"gender\": [1]}"), &cond, false));
        EXPECT_TRUE(cond.umbrellaType.empty());
        EXPECT_EQ(cond.gender, (std::vector<int32_t>{1}));
    }
    {
        QVProtoVolumeStatusNotify notify;
        // A missing list is treated like one of the wrong kind and leaves the field empty.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"serverid\": \"s\"}"), &notify, false));
        EXPECT_TRUE(notify.infos.empty());
        EXPECT_EQ(notify.serverid, "s");
    }
    {
        // Arrays append in order, each element from its own object.
        QVProtoRecordInfos segments;
        // Each object sets different fields, so a value carried over from one element to the next
        // would be noticed only by its place: 1 in the first, f in the second, 3 in the third.
        ASSERT_TRUE(QVPacket::parseFromJson(
            parseJson("{\"infos\": [{\"recordid\": 1}, {\"recordid\": 2, \"fullrecordid\": \"f\"}, {\"fileno\": 3}]}"),
            &segments, false));
        ASSERT_EQ(segments.infos.size(), 3u);
        EXPECT_EQ(segments.infos[0].recordid, 1u);
        EXPECT_EQ(segments.infos[1].fullrecordid, "f");
        EXPECT_EQ(segments.infos[2].fileno, 3u);
        QVProtoStorageVCAEventInfos events;
        // A second list record repeats the check with a plain sequence, 1 to 3, to cover another
        // element type.
        ASSERT_TRUE(QVPacket::parseFromJson(
            parseJson("{\"infos\": [{\"eventId\": 1}, {\"eventId\": 2}, {\"eventId\": 3}]}"), &events, false));
        ASSERT_EQ(events.infos.size(), 3u);
        EXPECT_EQ(events.infos[2].eventId, 3u);
    }
    {
        // A missing nested record reads its fields from null values.
        QVProtoRecordByEvent event;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"prevTime\": 5}"), &event, false));
        EXPECT_EQ(event.prevTime, 5u);
        // Neither a failure nor a leftover: the plate of the missing nested record is simply
        // empty.
        EXPECT_EQ(event.plateEvent.plate, "");
    }
}

// From JSON nothing is tested for presence; only the required check after the read can fail.
TEST(QVProtoStorageJson, RequiredChecksAfterTheRead) {
    // The object is created with its type, since a default-constructed value need not be an
    // object.
    const JsonValue empty(JsonValue::objectValue);
    const JsonValue named = parseJson("{\"name\": \"d\"}");
    const JsonValue diskInfo = parseJson("{\"status\": {\"name\": \"d\"}, \"setting\": {\"name\": \"d\"}}");
    // Compare the rows with the wire table: a segment or page query from {} passes here, while the
    // same records fail on the wire when required numbers or cameras were not sent. What can fail
    // from JSON is an empty required text, directly or in a single nested record, as in the disk
    // info. List records pass without elements.
    const JsonParseCase cases[] = {
        {"disk from {}", &parsesJson<QVProtoDiskStatus>, empty, false},
        {"disk with a name", &parsesJson<QVProtoDiskStatus>, named, true},
        {"disk info from {}", &parsesJson<QVProtoDiskInfo>, empty, false},
        {"disk info with both names", &parsesJson<QVProtoDiskInfo>, diskInfo, true},
        {"operation result from {}", &parsesJson<QVProtoStorageOptResult>, empty, false},
        {"volume from {}", &parsesJson<QVProtoVolumeStatusInfo>, empty, false},
        {"heartbeat from {}", &parsesJson<QVProtoStorageAnrHeartBeat>, empty, false},
        {"segment from {}", &parsesJson<QVProtoRecordInfo>, empty, true},
        {"page query from {}", &parsesJson<QVProtoStoragePageQueryRequest>, empty, true},
        {"media description from {}", &parsesJson<QVProtoStorageMediaInfo>, empty, true},
        {"face event from {}", &parsesJson<QVProtoFaceEventInfos>, empty, true},
    };
    for (const JsonParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.parse(c.json), c.ok);
    }
    // Created after the loop, so it is there only for the one parse below, which is the one with
    // reporting switched on.
    LogCapture cap;
    QVProtoDiskInfo disk;
    EXPECT_FALSE(QVPacket::parseFromJson(empty, &disk, true));
    // The missing paths are the same as on serialization; only the first word of the line tells
    // that it was a parse.
    EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", "QVProtoDiskInfo", "status->name,setting->name")));
}

// Filled records go to JSON and back to the same bytes.
TEST(QVProtoStorageJson, RoundTripsThroughJson) {
    // Fields are filled where a text form could lose something: binary content, large and negative
    // numbers, empty list elements and records nested several levels deep. Serializable records
    // are needed, so the types chosen have no empty required text outside a list.
    const std::vector<EncodeCase> records = {
        enc<QVProtoStorageExtendInfos>("QVProtoStorageExtendInfos", [](QVProtoStorageExtendInfos& m) {
            m.infos.emplace_back();
            m.infos[0].cameraId = cam(7, 1);
            // The length is given because the content starts with a zero byte; built from the
            // literal alone, the string would be empty. The bytes are no valid text either, so
            // they depend on the base64 form.
            m.infos[0].buffer = SharedBuffer(std::string("\x00\xFF", 2));
            m.infos[0].fullrecordid = "f";
            m.infos[0].recordId = 1ull << 40;
            m.infos[0].opttype = -3;
        }, ""),
        enc<QVProtoSearchRecordInfos>("QVProtoSearchRecordInfos", [](QVProtoSearchRecordInfos& m) {
            // Three levels are built here: a result in a list, a segment in the result, a span in
            // the segment. A level that is lost takes everything under it along, and the bytes
            // differ.
            m.infos.emplace_back();
            m.infos[0].streamtype = static_cast<QVProtoStreamType>(1);
            m.infos[0].recordInfos.emplace_back();
            m.infos[0].recordInfos[0].trigger = 1ull << 63;
            m.infos[0].recordInfos[0].recordTypes.emplace_back();
            m.infos[0].recordInfos[0].recordTypes[0].recordtype = 5;
        }, ""),
        enc<QVProtoLockDetailInfos>("QVProtoLockDetailInfos", [](QVProtoLockDetailInfos& m) {
            m.infos.emplace_back();
            m.infos[0].info.lockid = "l";
            // The ids are declared before the operation type although their field number is
            // higher, so this covers a record whose JSON and wire order both depart from the
            // numbers.
            m.infos[0].recordids = {3, 4};
            m.infos[0].opttype = 2;
        }, ""),
        enc<QVProtoStorageSettingAndSchedule>("QVProtoStorageSettingAndSchedule", [](QVProtoStorageSettingAndSchedule& m) {
            m.settings.infos.emplace_back();
            // At 180 bytes the content is longer than 127, so its length on the wire takes two
            // bytes, B4 01. In JSON it becomes 240 base64 characters, as each three bytes give
            // four.
            m.settings.infos[0].anrSchedule.week1 = SharedBuffer(std::string(180, '\xF0'));
            m.schedules.schedule.emplace_back();
            m.schedules.schedule[0].type = static_cast<QVProtoStorageType>(3);
            m.schedules.setByWizard = true;
        }, ""),
        enc<QVProtoStoragePlateQueryRequest>("QVProtoStoragePlateQueryRequest", [](QVProtoStoragePlateQueryRequest& m) {
            m.cameraIds.push_back(cam(1, 2));
            m.groupType = static_cast<QVProtoStorageQueryGroupType>(-1);
            m.vehicleSpeed = 120;
            // The skip list is filled down to a single volume, so texts and numbers inside a list
            // within a list are covered too.
            m.serverVolumeSkip.push_back(serverSkip("s"));
            m.serverVolumeSkip[0].volumeSkip.emplace_back();
            m.serverVolumeSkip[0].volumeSkip[0].volumeId = "v";
            m.serverVolumeSkip[0].volumeSkip[0].skip = 9;
        }, ""),
        enc<QVProtoStoragFacePageQueryRequest>("QVProtoStoragFacePageQueryRequest", [](QVProtoStoragFacePageQueryRequest& m) {
            // The second department is an empty text. It must stay an element of the list, 32 00
            // on the wire, and not vanish as if it had never been set.
            m.departmentId = {"a", ""};
            m.attrCond.gender = {1, 2};
            // Only the end of the age range is set; the other age fields must come back at their
            // defaults.
            m.attrCond.age.ageEnd = 60;
            m.maxPageQueryNum = 4;
        }, ""),
        enc<QVProtoFaceEventNotifyInfo>("QVProtoFaceEventNotifyInfo", [](QVProtoFaceEventNotifyInfo& m) {
            m.faceInfo.faceGroupNames = {"g"};
            // The rectangle sits inside the face result inside the notice, and its edge may be
            // negative.
            m.faceInfo.rect.left = -5;
            m.eventid = 11;
            // The first byte, 89, is not ASCII, so the data must travel as base64. The escape ends
            // before P, which is no hex digit, and gives four bytes in all.
            m.resourceImgData = SharedBuffer(std::string("\x89PNG", 4));
        }, ""),
        enc<QVProtoEventSaveImageInfo>("QVProtoEventSaveImageInfo", [](QVProtoEventSaveImageInfo& m) {
            m.saveId = "s";
            // The event id is a text in this record, not a number: the digits must come back as a
            // string.
            m.eventId = "12";
            m.cameraInfo.name = "gate";
            m.track.objIndex = 3;
            m.imageType = -1;
        }, ""),
        enc<QVProtoStorageRecordExt>("QVProtoStorageRecordExt", [](QVProtoStorageRecordExt& m) {
            // Only the audio description is filled, and the video one beside it has the same type;
            // contents that changed places would give different bytes.
            m.sdp_audio.profile_mode = "AAC-hbr";
            m.sdp_audio.profile_indexdeltalength = 3;
            m.mediainfo.video.width = 1920;
        }, ""),
    };
    // Comparing bytes covers fields the lambdas did not set as well, since defaults are written
    // too.
    expectJsonTextRoundTrips(records);
}

}  // namespace
