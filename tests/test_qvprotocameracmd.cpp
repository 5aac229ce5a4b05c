// Camera configuration records (settings, analytics, reports, PTZ, Carmen Go servers):
// wire bytes, gaps and field-2 lists, required fields, missing-field texts and the JSON form.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotocameracmd.pb.h"
#include "qvprotocol/qvprotocameraptz.pb.h"
#include "qvprotocol/qvprotocarmengo.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;

namespace {

// Default encodings of embedded records.
// QVProtoSchedule: seven empty day bitmaps, seven false flags (28 bytes).
const std::string kSchedule =
    "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00";
// QVProtoVcaObjectLimitInfo: minSize and maxSize, each a default QVProtoVcaObjectLimit (20 bytes).
const std::string kObjectLimit = "0A 08 08 00 10 00 18 00 20 00 12 08 08 00 10 00 18 00 20 00";
// Four varint zeros under numbers 1 to 4: a key byte is the number times 8 plus the wire type, so
// 08, 10, 18 and 20 each precede a 00. The record is 8 bytes long, which is why the
// region-counting row puts the length 08 in front of it (42 08 and 4A 08).
const std::string kLimit = "08 00 10 00 18 00 20 00";
// A default line has a fifth number, 28, for its direction. That makes 10 bytes, so rows that nest
// it write 0A as the length; a change here means changing those length bytes too.
const std::string kLine = "08 00 10 00 18 00 20 00 28 00";
// Two floats as fixed32: 0D is number 1 and 15 is number 2, both with wire type 5, each followed
// by four bytes. Zero floats are written in full, so a default point takes 10 bytes.
const std::string kPoint = "0D 00 00 00 00 15 00 00 00 00";
// Numbers 1 to 3 are varints, 22 and 32 are empty length-prefixed fields. Number 5 is absent
// because it is the list of preset rectangles, and an empty list leaves no bytes; the row with one
// rectangle shows it as 2A 04 between 22 00 and 32 00.
const std::string kRegion = "08 00 10 00 18 00 22 00 32 00";

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory; the bytes parse back into a fresh record and give the
// same bytes again.

TEST(CameraCmdWire, EncodingsOfBuiltRecords) {
    // Intrusion detection and advanced motion share their fields and numbers.
    const auto wideSensitivity = [](auto& m) {
        // The generic parameter lets one setup serve both record types, which only need members
        // with these two names. 4294967295 is 32 one bits: four bytes FF carry 7 bits each and 0F
        // carries the last four, so the value takes five bytes.
        m.sensitivity = 4294967295u;
        // A negative 32-bit number is sign-extended to 64 bits before it is written as a varint,
        // so -1 takes ten bytes and not five.
        m.currentPreset = -1;
    };
    // Starts at number 2 because the list under number 1 is empty. 14 and 1C are the lengths 20
    // and 28 of the two nested defaults. After 40 (number 8) comes 50 (number 10), so number 9
    // stays unused. Both rows compare against this one string, which is what ties the two records
    // to the same layout.
    const std::string wideSensitivityHex = joinHex({"10 FF FF FF FF 0F 18 00 20 00 28 00 32 14", kObjectLimit,
                                                    "3A 1C", kSchedule, "40 00 50", kMinusOne});
    // Each row gives a description, an optional setup for the record and the expected bytes.
    // Without a setup the default record is written. Lengths in front of nested constants are
    // typed by hand: the first row is 2+28 for the schedule, 4+4 for two small nested records and
    // 2 for the last number, 40 bytes in all. Changing a nested default therefore shifts both the
    // constant and each length that covers it.
    const std::vector<EncodeCase> cases = {
        // Plate recognition: nested defaults are always written, empty lists never.
        enc<QVProtoLprConfigInfos>("default plate-recognition settings (40 bytes)",
                                   joinHex({"32 1C", kSchedule, "3A 02 08 00", "4A 02 10 00", "50 00"})),
        enc<QVProtoLprTrafficInfos>("default traffic settings (66 bytes)",
                                    joinHex({"12 1C", kSchedule, "1A 0A", kPoint, "22 0A", kPoint, "28 00",
                                             "32 08 08 00 10 00 18 00 20 00"})),
        enc<QVProtoGetLprConfigRequest>(
            "configs 2 and -1",
            [](QVProtoGetLprConfigRequest& m) { m.configs = {2, -1}; },
            joinHex({"08 02 08", kMinusOne, "10 00 18 00 20 00"})),
        enc<QVProtoLprFilterInfos>(
            "a filter with an empty format inside the list is written",
            [](QVProtoLprFilterInfos& m) { m.infos.push_back(QVProtoLprFilterInfo()); },
            "08 00 12 08 08 00 10 00 18 00 22 00"),
        // Device events.
        enc<QVProtoDevEventAudioAlarmInfo>("default audio alarm (38 bytes)",
                                           joinHex({"08 00 10 00 18 00 22 1C", kSchedule, "28 00"})),
        enc<QVProtoDevEventMotionDetecionInfo>(
            "motion detection, detectionMode -1",
            [](QVProtoDevEventMotionDetecionInfo& m) { m.detectionMode = -1; },
            joinHex({"08 00 12 00 18 00 22 1C", kSchedule, "28 00 30", kMinusOne, "40 00 48 00"})),
        // Masks, day/night, enhancement.
        enc<QVProtoCameraMaskInfos>("default mask settings", "0A 00 12 00 1A 08 08 00 10 00 18 00 28 00"),
        enc<QVProtoCameraEndMask>(
            "mask shape with one point",
            [](QVProtoCameraEndMask& m) { m.postions.push_back(QVProtoPostion()); },
            joinHex({"0A 0A", kPoint, "10 00 18 00 25 00 00 00 00"})),
        enc<QVProtoCameraEndMaskInfo>("default mask shapes of a camera", "0A 04 08 00 10 00 10 00 18 00"),
        enc<QVProtoCameraDayNightInfos>("default day/night settings", "0A 00 12 00 1A 00"),
        enc<QVProtoGetCameraDayNightRequest>(
            "day/night request with keys",
            [](QVProtoGetCameraDayNightRequest& m) {
                // Repeated numbers are written unpacked, one key per element: 08 01 08 02. Had the
                // list been left empty, number 1 would be missing from the bytes altogether.
                m.configs = {1, 2};
                m.params = {3};
                // The flag is written whether set or not, here as 18 01; the plate-recognition
                // request shows the same kind of flags as 00 when they are false.
                m.queryschedule = true;
            },
            "08 01 08 02 10 03 18 01"),
        enc<QVProtoCameraDayNightSchedule>(
            "day/night schedule, starttime -1",
            [](QVProtoCameraDayNightSchedule& m) { m.starttime = -1; },
            joinHex({"08 00 10 00 18", kMinusOne, "20 00"})),
        enc<QVProtoEnhancementSchedule>("default enhancement schedule",
                                        "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00"),
        enc<QVProtoGetImageEnhanceMentRequest>(
            "enhancement keys 1 and -1",
            [](QVProtoGetImageEnhanceMentRequest& m) { m.infos = {1, -1}; },
            joinHex({"08 01 08", kMinusOne})),
        enc<QVProtoCameraZoomLimitRange>(
            "zoom limits 1 and 300", [](QVProtoCameraZoomLimitRange& m) { m.ranges = {1, 300}; },
            "08 01 08 AC 02"),
        enc<QVProtoCameraRoiInfos>("no ROI streams, enable false", "10 00"),
        enc<QVProtoCameraOSDConfigInfo>(
            "OSD stream with one default item",
            [](QVProtoCameraOSDConfigInfo& m) { m.infos.push_back(QVProtoCameraOSDConfigSingle()); },
            "08 00 12 04 08 00 12 00"),
        // Video and audio.
        enc<QVProtoVideoCodecRangeInfo>("default codec range", "08 00 1A 04 08 00 10 00 28 00"),
        enc<QVProtoVideoConfigIntRange>(
            "int range max 4294967295", [](QVProtoVideoConfigIntRange& m) { m.max = 4294967295u; },
            "08 00 10 FF FF FF FF 0F"),
        enc<QVProtoAudioConfigInfos>(
            "audio list is field 2",
            [](QVProtoAudioConfigInfos& m) { m.infos.push_back(QVProtoAudioConfigInfo()); },
            "12 04 08 00 10 00"),
        // PTZ settings.
        enc<QVProtoPtzBasicConfigInfos>(
            "basic PTZ list is field 2",
            [](QVProtoPtzBasicConfigInfos& m) { m.infos.push_back(QVProtoPtzBasicConfigInfo()); },
            "12 04 08 00 12 00"),
        enc<QVProtoPtzAutoHomeInfos>(
            "auto-home list is field 2",
            [](QVProtoPtzAutoHomeInfos& m) { m.infos.push_back(QVProtoPtzAutoHomeInfo()); },
            "12 04 08 00 12 00"),
        enc<QVProtoPtzLimitInfos>(
            "limit list is field 1",
            [](QVProtoPtzLimitInfos& m) { m.infos.push_back(QVProtoPtzLimitInfo()); },
            "0A 04 08 00 12 00"),
        enc<QVProtoPtzScheduleInfo>("default PTZ task schedule",
                                    "08 00 10 00 1A 00 22 00 2A 00 32 00 3A 00 42 00 4A 00"),
        enc<QVProtoPtzStatusInfo>(
            "PTZ status 1.0, heater on",
            [](QVProtoPtzStatusInfo& m) {
                // 1.0f has the bits 3F800000, stored low byte first, hence 00 00 80 3F behind the
                // key 0D.
                m.temperature = 1.0f;
                // Becomes 10 01. The fan flag is left alone and still appears as 18 00, because
                // single fields are written even when they hold their default.
                m.heater = true;
            },
            "0D 00 00 80 3F 10 01 18 00"),
        // Area analytics.
        enc<QVProtoVcaEventDetectionInfo>(
            "region with a default preset rectangle",
            [](QVProtoVcaEventDetectionInfo& m) { m.presetRectangles.push_back(QVProtoVcaEventPresetRect()); },
            "08 00 10 00 18 00 22 00 2A 04 08 00 12 00 32 00"),
        enc<QVProtoVcaEventLoiterDetection>("default loiter region", joinHex({"0A 0A", kRegion, "10 00"})),
        enc<QVProtoVcaEventTamperInfo>("default tamper settings (gap 3-5)", joinHex({"08 00 10 00 32 1C", kSchedule})),
        enc<QVProtoVcaEventHumanDetection>("default human detection", joinHex({"08 00 10 00 32 1C", kSchedule})),
        enc<QVProtoVcaEventIntrusionDetectionInfo>("intrusion, sensitivity max, currentPreset -1 under field 10",
                                                   wideSensitivity, wideSensitivityHex),
        enc<QVProtoVcaEventAdvanceMotionInfo>("advanced motion gives the same bytes as intrusion", wideSensitivity,
                                              wideSensitivityHex),
        enc<QVProtoVcaEventObjectInfo>(
            "object settings, no triggerMode",
            joinHex({"10 00 18 00 20 00 2A 14", kObjectLimit, "32 1C", kSchedule, "38 00 50 00"})),
        // Lines and counting.
        enc<QVProtoVcaEventLineLocation>(
            "line startX 1920, direction -1",
            [](QVProtoVcaEventLineLocation& m) {
                // 1920 is 15 times 128 with remainder 0: the low seven bits give 80 (zero plus the
                // continuation bit) and the rest gives 0F. It is the smallest kind of value that
                // shows the byte order of a two-byte varint.
                m.startX = 1920;
                // An enumeration goes out as a signed number, so a value outside the usual names
                // must survive: -1 is sign-extended to the ten-byte form under number 5.
                m.direction = static_cast<QVProtoVcaEventDirection>(-1);
            },
            joinHex({"08 80 0F 10 00 18 00 20 00 28", kMinusOne})),
        enc<QVProtoVcaEventPresetLineLocation>("default preset line", joinHex({"08 00 12 0A", kLine})),
        enc<QVProtoVcaEventLineCrossingDetail>("default crossing line (48 bytes)",
                                               joinHex({"08 00 10 00 18 00 22 0A", kLine, "32 1C", kSchedule})),
        enc<QVProtoVcaEventLineCrossingInfo>(
            "default line-crossing settings",
            joinHex({"08 00 10 00 18 00 20 00 30 00 3A 14", kObjectLimit, "42 1C", kSchedule, "48 00 50 00 58 00"})),
        enc<QVProtoVcaEventPeopelCountAutoResetInfo>(
            "auto reset Saturday 23:59:59",
            [](QVProtoVcaEventPeopelCountAutoResetInfo& m) {
                // The flag is number 1, and the next number, 10 00, is a field this setup leaves
                // at its default. The day therefore lands on number 3 and the time on 4, 5 and 6.
                m.enable = true;
                m.weekDay = 6;
                // 23 is 17 in hex and 59 is 3B, so the time reads 20 17 28 3B 30 3B. Giving the
                // hour a value different from minute and second makes a swap with either of them
                // visible; minute and second hold the same value.
                m.hour = 23;
                m.minute = 59;
                m.second = 59;
            },
            "08 01 10 00 18 06 20 17 28 3B 30 3B"),
        enc<QVProtoVcaEventPeopleCountDetection>(
            "default counting line (34 bytes)",
            joinHex({"08 00 10 00 18 00 22 0A", kLine, "32 0C 08 00 10 00 18 00 20 00 28 00 30 00 38 00"})),
        enc<QVProtoVcaEventRegionCountDetection>("default counting region (36 bytes)",
                                                 joinHex({"08 00 10 00 1A 00 2A 1C", kSchedule})),
        enc<QVProtoVcaEventPeopleCountInfo>(
            "people counting, gap at 10, currentPreset -1",
            [](QVProtoVcaEventPeopleCountInfo& m) { m.currentPreset = -1; },
            joinHex({"10 00 18 00 20 00 28 00 30 00 3A 14", kObjectLimit, "42 1C", kSchedule,
                     "4A 0E 08 00 10 00 18 00 20 00 28 00 30 00 38 00 58 00 60", kMinusOne})),
        enc<QVProtoVcaEventRegionCountInfo>(
            "region counting with its two extra size limits",
            joinHex({"10 00 18 00 20 00 2A 14", kObjectLimit, "32 1C", kSchedule, "38 00 42 08", kLimit, "4A 08",
                     kLimit, "50 00 58 00"})),
        // People-count reports.
        enc<QVProtoPeopleCountReportRequest>("default report request (18 bytes)",
                                             "08 00 10 00 18 00 22 02 10 00 2A 06 08 00 10 00 18 00"),
        enc<QVProtoPeopleCountReportInfo>("default report, field 2 unused", "08 00 18 00 20 00 32 00"),
        enc<QVProtoCrossPeopleReportInfo>(
            "line 1 with counts 3 and 200",
            [](QVProtoCrossPeopleReportInfo& m) {
                m.lineNo = 1;
                // One key per count: 10 03, then 10 C8 01. 200 is 128 plus 72, so the first byte
                // is 48 hex with the continuation bit set, C8, and the second is 01. The other two
                // lists stay empty and add nothing.
                m.in = {3, 200};
            },
            "08 01 10 03 10 C8 01"),
        // Utility requests.
        enc<QVProtoVcaEventSettingDetail>(
            "default setting detail (42 bytes)",
            "08 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 2D 00 00 00 00 35 00 00 00 00 3D 00 00 00 00 "
            "45 00 00 00 00 4D 00 00 00 00"),
        enc<QVProtoDeviceComponentRecordRange>(
            "range with the top bit of startTime set",
            [](QVProtoDeviceComponentRecordRange& m) { m.startTime = 1ull << 63; },
            "08 80 80 80 80 80 80 80 80 80 01 10 00 1A 00"),
        // PTZ commands.
        enc<QVProtoPtzIndexInfo>(
            "index 3, streamid is field 5", [](QVProtoPtzIndexInfo& m) { m.index = 3; }, "08 03 12 00 28 00"),
        enc<QVProtoPtzKeepCommandInfo>(
            "keep command, signed speed1 -1",
            [](QVProtoPtzKeepCommandInfo& m) { m.speed1 = -1; },
            joinHex({"08 00 10 00 18 00 20", kMinusOne, "28 00 30 00 3A 00"})),
        enc<QVProtoPtzOnceCommandInfo>(
            "once command, unsigned speed1 4294967295",
            [](QVProtoPtzOnceCommandInfo& m) { m.speed1 = 4294967295u; },
            "08 00 10 00 18 00 20 FF FF FF FF 0F 28 00 30 00"),
        enc<QVProtoPtzTrackRegion>(
            "track region, four fixed32 floats",
            [](QVProtoPtzTrackRegion& m) { m.startWidth = 1.0f; },
            "0D 00 00 80 3F 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00"),
        enc<QVProtoPtzBoardStatus>("board states all false", "08 00 10 00 18 00 20 00 28 00 30 00"),
        enc<QVProtoPtzTourInfo>("tour without steps", "08 00 12 00 18 00 20 00"),
        enc<QVProtoPtzInfo>(
            "PTZ envelope with body",
            [](QVProtoPtzInfo& m) {
                // The camera is a nested record under number 1. Its two varints make four bytes,
                // 08 07 10 01, which is the 04 after the key 0A.
                m.cameraId.deviceId = 7;
                m.cameraId.channelId = 1;
                // The body travels as raw bytes behind its length, 22 02 41 42, with no text
                // encoding; in the JSON form the same two bytes become Base64.
                m.body = SharedBuffer(std::string("AB"));
            },
            "0A 04 08 07 10 01 10 00 18 00 22 02 41 42 28 00 32 00"),
        // Carmen Go servers.
        enc<QVProtoCarmenGoInfo>(
            "server port 65535, portType -1",
            [](QVProtoCarmenGoInfo& m) {
                // 65535 has 16 one bits: two bytes FF take 14 of them and the last two give 03, so
                // the port needs three bytes.
                m.port = 65535;
                // The port type is signed, so -1 takes the ten-byte form; the port above it stays
                // at three bytes.
                m.portType = -1;
            },
            joinHex({"0A 00 12 00 18 FF FF 03 20", kMinusOne, "2A 00 32 00 38 00"})),
        enc<QVProtoCarmenGoInfos>("no servers", ""),
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr m = c.make();
        // A fatal assertion inside a helper only leaves the helper, so the macro is needed to stop
        // this test as well. The second record is a separate blank one: the bytes are parsed into
        // it, and values left over from the built record cannot hide a field that was not read.
        ASSERT_NO_FATAL_FAILURE(expectWireForm(*m, *c.blank(), c.hex));
        // The length is computed separately from the writing, so the two have to agree for each
        // row. For the empty server list both are 0. A record that fails its required check also
        // reports 0, so a length of 0 alone does not tell an empty record from a refused one.
        EXPECT_EQ(QVPacket::serializeBytesLen(*m), static_cast<uint64_t>(QVPacket::serializeAsString(*m).size()));
    }
}

// ---------------------------------------------------------------------------------------------
// Parsing wire input: required numbers must be on the wire with their wire type, skipped numbers,
// field-2 lists and packed runs are kept as unknown fields and come back first.

struct ParseCase {
    // Goes into the trace, so a failure names its row.
    std::string what;
    // Gives a new record for the row, so nothing read by one row reaches the next.
    Factory make;
    // Written as spaced hex text and turned into raw bytes just before the parse.
    std::string input;
    // The result expected from the parse: false when a required number was not seen, even though
    // the values that were seen have been stored.
    bool ok;
    // An empty text skips this comparison, so a row cannot use it to state that the record writes
    // no bytes.
    std::string again;  // the record written again after the parse
};

// For numbers the parser looks at whether the key was on the wire, not at the value: 10 05 alone
// fails because number 1 is missing, while an explicit 08 00 would count. A failed parse keeps
// what it read, so that row still writes 08 00 10 05. Input order does not matter, since 10 05 08
// 02 passes and is written back as 08 02 10 05. A key with the right number but another wire type
// does not satisfy the requirement either.
TEST(CameraCmdWire, ParsingRequiredNumbersAndKeptFields) {
    // Numbers 6 and 7 of a default intrusion record, split off because the row with the stray
    // number 9 needs them in the middle of its expected bytes.
    const std::string limitSched = joinHex({"32 14", kObjectLimit, "3A 1C", kSchedule});
    // Some rows worth tracing: the temperature sent as 08 05 is number 1 with the varint type
    // instead of fixed32, so it is kept as unknown, comes back first, and the real field follows
    // as 0D and four zero bytes. A packed run 0A 02 01 02 has the length-prefixed type where
    // single varints are expected, so it is kept whole and not spread into the list. A flag sent
    // as 18 02 is read as true and written back as 18 01.
    const std::vector<ParseCase> cases = {
        {"image item without its key", fresh<QVProtoCameraImageConfigInfo>(), "10 05", false, "08 00 10 05"},
        {"image item, key after value", fresh<QVProtoCameraImageConfigInfo>(), "10 05 08 02", true, "08 02 10 05"},
        {"line without its direction", fresh<QVProtoVcaEventLineLocation>(), "08 01 10 02 18 03 20 04", false,
         "08 01 10 02 18 03 20 04 28 00"},
        {"line with its direction", fresh<QVProtoVcaEventLineLocation>(), "08 01 10 02 18 03 20 04 28 01", true,
         "08 01 10 02 18 03 20 04 28 01"},
        {"preset line without its index", fresh<QVProtoVcaEventPresetLineLocation>(), joinHex({"12 0A", kLine}),
         false, ""},
        {"preset line whose line lacks the direction", fresh<QVProtoVcaEventPresetLineLocation>(),
         "08 01 12 08 08 01 10 02 18 03 20 04", false, ""},
        {"day/night schedule without stoptime", fresh<QVProtoCameraDayNightSchedule>(), "08 00 10 00 18 00", false,
         ""},
        {"day/night mode only list elements", fresh<QVProtoCameraDayNightParamInfo>(), "0A 04 08 00 10 00", false,
         ""},
        {"codec range, field 5 first", fresh<QVProtoVideoCodecRangeInfo>(), "28 02 08 01", true,
         "08 01 1A 04 08 00 10 00 28 02"},
        {"codec range without rangeType", fresh<QVProtoVideoCodecRangeInfo>(), "08 01", false, ""},
        {"PTZ status without fan", fresh<QVProtoPtzStatusInfo>(), "0D 00 00 80 3F 10 01", false, ""},
        {"PTZ temperature as a varint does not count", fresh<QVProtoPtzStatusInfo>(), "08 05 10 01 18 01", false,
         "08 05 0D 00 00 00 00 10 01 18 01"},
        {"clean PTZ request, empty input", fresh<QVProtoCleanPtzConfigRequest>(), "", false, ""},
        {"output start without its state", fresh<QVProtoDevEventExternalOutputStart>(), "08 01", false, ""},
        {"output detail without field 4", fresh<QVProtoDevEventExternalOutputDetail>(), "08 00 10 00 18 00 28 00",
         false, ""},
        {"PTZ envelope without command", fresh<QVProtoPtzInfo>(), "0A 04 08 00 10 00", false, ""},
        {"PTZ envelope whose camera lacks channelId", fresh<QVProtoPtzInfo>(), "0A 02 08 00 10 00", false, ""},
        {"PTZ envelope", fresh<QVProtoPtzInfo>(), "10 03 0A 04 08 01 10 02", true,
         "0A 04 08 01 10 02 10 03 18 00 22 00 28 00 32 00"},
        {"alarm poll without poller", fresh<QVProtoPollCameraAlarmRequest>(), "08 01 12 04 08 00 10 00", false, ""},
        {"setting detail without maxHeight", fresh<QVProtoVcaEventSettingDetail>(),
         "08 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 2D 00 00 00 00 35 00 00 00 00 3D 00 00 00 00 "
         "45 00 00 00 00",
         false, ""},
        {"ROI settings: only an empty stream element", fresh<QVProtoCameraRoiInfos>(), "0A 00", false,
         "0A 00 10 00"},
        {"preset polygon has no required field", fresh<QVProtoVcaEventPresetPolygon>(), "", true, "08 00 12 00"},
        {"Carmen Go server from no bytes", fresh<QVProtoCarmenGoInfo>(), "", true,
         "0A 00 12 00 18 00 20 00 2A 00 32 00 38 00"},
        // Numbers a record skips.
        {"intrusion: varint under unused 9", fresh<QVProtoVcaEventIntrusionDetectionInfo>(), "48 07", true,
         joinHex({"48 07 10 00 18 00 20 00 28 00", limitSched, "40 00 50 00"})},
        {"object region: varint under unused 4", fresh<QVProtoVcaEventObjectDetection>(), "20 01", true,
         "20 01 08 00 10 00 18 00 2A 00 3A 00"},
        {"people counting: varint under unused 10", fresh<QVProtoVcaEventPeopleCountInfo>(), "50 01", true,
         joinHex({"50 01 10 00 18 00 20 00 28 00 30 00 3A 14", kObjectLimit, "42 1C", kSchedule,
                  "4A 0E 08 00 10 00 18 00 20 00 28 00 30 00 38 00 58 00 60 00"})},
        {"report carrying the request's field 2", fresh<QVProtoPeopleCountReportInfo>(), "08 00 10 05 18 00 20 00",
         true, "10 05 08 00 18 00 20 00 32 00"},
        {"report without stopTime", fresh<QVProtoPeopleCountReportInfo>(), "08 00 18 00", false, ""},
        // Lists in field 2.
        {"audio items under field 1", fresh<QVProtoAudioConfigInfos>(), "0A 04 08 01 10 02", true,
         "0A 04 08 01 10 02"},
        {"basic PTZ items under field 1", fresh<QVProtoPtzBasicConfigInfos>(), "0A 04 08 00 12 00", true,
         "0A 04 08 00 12 00"},
        {"auto-home item under field 2", fresh<QVProtoPtzAutoHomeInfos>(), "12 05 08 01 12 01 61", true,
         "12 05 08 01 12 01 61"},
        // Packed runs and other wire types.
        {"packed image keys", fresh<QVProtoCameraImageTypeInfos>(), "08 01 0A 02 01 02", true, "0A 02 01 02 08 01"},
        {"packed OSD keys", fresh<QVProtoGetCameraOSDRequest>(), "08 01 12 02 03 04", true, "12 02 03 04 08 01"},
        {"packed counts", fresh<QVProtoCrossPeopleReportInfo>(), "08 01 12 02 03 04", true, "12 02 03 04 08 01"},
        {"packed go indexes", fresh<QVProtoCameraMaskInfos>(), "22 02 01 02", true,
         "22 02 01 02 0A 00 12 00 1A 08 08 00 10 00 18 00 28 00"},
        {"splice min as a varint", fresh<QVProtoCameraSpliceDistanceRange>(), "08 05 15 00 00 80 3F", true,
         "08 05 0D 00 00 00 00 15 00 00 80 3F"},
        {"enhancement type as bytes", fresh<QVProtoEnhancementScheduleValue>(), "1A 01 05", true,
         "1A 01 05 08 00 10 00 18 00 20 00 28 00 30 00"},
        {"queryschedule varint 2", fresh<QVProtoGetCameraDayNightRequest>(), "18 02", true, "18 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = c.make();
        // The last argument is false throughout this table, and the result still reports missing
        // required numbers. The missing-field test passes true where it expects the log line.
        EXPECT_EQ(QVPacket::parseFromString(hexBytes(c.input), *m, false), c.ok);
        if (!c.again.empty()) {
            // This also runs for rows whose parse returned false. Numbers that never arrived hold
            // their defaults in the record, so they can be written: the line without a direction
            // comes back with 28 00 at its end.
            EXPECT_EQ(hexOf(*m), normHex(c.again));
        }
    }
}

// Looks at the members and not at rewritten bytes: if reading and writing both used the same wrong
// member, the bytes would still match, but the values here would not.
TEST(CameraCmdWire, ParsedValuesKeepTheirSignedness) {
    QVProtoCameraImageConfigInfo item;
    // The value comes before the type on the wire, so this also shows that each number is stored
    // by its key and not by its position.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("10 05 08 02"), item, false));
    EXPECT_EQ(static_cast<int>(item.type), 2);
    EXPECT_EQ(item.value, 5);

    QVProtoVcaEventLineLocation line;
    // Numbers 2 to 4 are left out and the parse still succeeds, whereas the table above shows it
    // failing when only number 5 is missing. 80 0F is 0 plus 15 times 128, the 1920 checked below.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(joinHex({"08 80 0F 28", kMinusOne})), line, false));
    EXPECT_EQ(line.startX, 1920u);
    // Converted to a signed 32-bit number so that the comparison is on the stored value, whatever
    // names the enumeration has.
    EXPECT_EQ(static_cast<int32_t>(line.direction), -1);

    // The same ten bytes are -1 in a signed speed and the low 32 bits in an unsigned one.
    QVProtoPtzKeepCommandInfo keep;
    // Number 4 holds ten bytes with 64 one bits; cut to 32 bits and taken as signed they are -1.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(joinHex({"08 00 20", kMinusOne})), keep, false));
    EXPECT_EQ(keep.speed1, -1);
    QVProtoPtzOnceCommandInfo once;
    // Five bytes are enough here: four groups of seven one bits plus the four bits in 0F give 32
    // one bits, which an unsigned member shows as 4294967295.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 00 20 FF FF FF FF 0F"), once, false));
    EXPECT_EQ(once.speed1, 4294967295u);

    QVProtoPtzStatusInfo status;
    // The three numbers arrive in falling order. 18 07 makes the fan true, since a nonzero varint
    // counts as set, and 10 00 counts as present although its value is false, so the required
    // check is met.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("18 07 10 00 0D 00 00 80 3F"), status, false));
    EXPECT_FLOAT_EQ(status.temperature, 1.0f);
    EXPECT_FALSE(status.heater);
    EXPECT_TRUE(status.fan);

    QVProtoAudioConfigInfos audio;
    // Holds one item under number 1 (0A) and one under number 2 (12). Only the second belongs to
    // the list, so the list must hold 3 and 4, not 1 and 2.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 04 08 01 10 02 12 04 08 03 10 04"), audio, false));
    // Fatal, because the lines below index the first element.
    ASSERT_EQ(audio.infos.size(), 1u);
    EXPECT_EQ(static_cast<int>(audio.infos[0].type), 3);
    EXPECT_EQ(audio.infos[0].value, 4);
    // The item under number 1 is not lost. The kept entry records its number and its kind, and the
    // 2 matches the wire type in the key 0A, which is 1 times 8 plus 2. That is what lets it be
    // written back unchanged.
    ASSERT_EQ(audio.unknownFields.size(), 1u);
    EXPECT_EQ(static_cast<int>(audio.unknownFields[0].fieldNumber), 1);
    EXPECT_EQ(static_cast<int>(audio.unknownFields[0].kind), 2);
}

// A list element that fails its own parse is dropped, its bytes are kept and the fields after it
// are still read.
TEST(CameraCmdWire, FailedElementsLoseNothingAfterThem) {
    {
        // Step 1 lacks its time; step 2 is complete; status follows both.
        QVProtoPtzTourInfo tour;
        // Reads as index 1, a step of four bytes with only numbers 1 and 2, a step of six bytes
        // with 1, 2 and 3 set to 2, 3 and 4, and then status. The incomplete step stands in front
        // so that losing the reading position after it would spoil everything behind it.
        const std::string in = "08 01 2A 04 08 01 10 02 2A 06 08 02 10 03 18 04 18 01";
        // A dropped step does not fail the tour: the parse still returns true. Callers who need to
        // know about it have to look at the unknown fields.
        ASSERT_TRUE(QVPacket::parseFromString(hexBytes(in), tour, false));
        EXPECT_EQ(tour.index, 1u);
        // The list closes up after a drop, so the first element is the second step from the wire.
        // Positions in the list do not match positions in the input.
        ASSERT_EQ(tour.preset.size(), 1u);
        EXPECT_EQ(tour.preset[0].presetIndex, 2u);
        EXPECT_EQ(tour.preset[0].speed, 3u);
        EXPECT_EQ(tour.preset[0].time, 4u);
        EXPECT_TRUE(tour.status);
        ASSERT_EQ(tour.unknownFields.size(), 1u);
        EXPECT_EQ(static_cast<int>(tour.unknownFields[0].fieldNumber), 5);
        // The kept step comes out first under its own key 2A, then the tour's numbers 1 to 4,
        // including the empty name 12 00 and the untouched stream 20 00, and last the complete
        // step. Both steps are still in the bytes, but no longer next to each other.
        EXPECT_EQ(toHex(QVPacket::serializeAsString(tour)),
                  normHex("2A 04 08 01 10 02 08 01 12 00 18 01 20 00 2A 06 08 02 10 03 18 04"));
    }
    {
        // A preset line whose line lacks its direction, then enable.
        QVProtoVcaEventLineCrossingDetail detail;
        // 0C covers twelve bytes: 08 01 for the index, then 12 08 and a line with numbers 1 to 4
        // but no 5. The missing direction fails the line, the failed line fails the preset line,
        // and as that is a list element it is dropped. The final 08 01 lies outside the twelve
        // bytes and sets enable.
        const std::string in = "2A 0C 08 01 12 08 08 01 10 02 18 03 20 04 08 01";
        ASSERT_TRUE(QVPacket::parseFromString(hexBytes(in), detail, false));
        EXPECT_TRUE(detail.presetLineLocation.empty());
        EXPECT_TRUE(detail.enable);
        // One entry for the whole preset line: it is kept as a unit under number 5, not split into
        // the parts that could be read.
        ASSERT_EQ(detail.unknownFields.size(), 1u);
        EXPECT_EQ(static_cast<int>(detail.unknownFields[0].fieldNumber), 5);
    }
    {
        // The single nested line lacks its direction: what it read stays, and enable is still read.
        QVProtoVcaEventLineCrossingDetail detail;
        // Number 4 is a single nested record, not a list element, so it is neither dropped nor
        // kept as unknown. The missing direction does not fail the crossing line, while the same
        // gap does fail a preset line in the table above.
        ASSERT_TRUE(QVPacket::parseFromString(hexBytes("22 02 08 05 08 01"), detail, false));
        EXPECT_EQ(detail.lineLocation.startX, 5u);
        EXPECT_TRUE(detail.enable);
    }
    {
        // A counting line reads on past its bad preset line; the settings after it are read.
        QVProtoVcaEventPeopleCountInfo info;
        // Two levels of lists: 0E covers fourteen bytes, the counting line, whose content is 2A 0C
        // and the same bad preset line as before. Only the innermost element is dropped; the
        // counting line around it stays. 10 80 0F then gives the width 1920.
        const std::string in = "0A 0E 2A 0C 08 01 12 08 08 01 10 02 18 03 20 04 10 80 0F";
        ASSERT_TRUE(QVPacket::parseFromString(hexBytes(in), info, false));
        // The counting line has to survive with its own list empty; a size of 0 would mean that
        // the failure had climbed one level too far.
        ASSERT_EQ(info.detectionInfos.size(), 1u);
        EXPECT_TRUE(info.detectionInfos[0].presetLineLocation.empty());
        EXPECT_EQ(info.resolutionWidth, 1920u);
    }
}

// ---------------------------------------------------------------------------------------------
// Required-field check and missing-field texts.

struct MissingCase {
    std::string what;
    // Gives the incomplete record used for the check and for writing.
    Factory make;
    // Gives the target for the two parses. It is separate from the factory above because that one
    // may set members first, as in the snapshot row.
    Factory blank;
    // Empty marks a record that cannot be missing anything; its two inputs are then empty as well
    // and are not used.
    std::string missing;  // expected missing-field text of the made record
    // The bytes do contain the required field, but with length 0, for example 12 00 for the
    // rectangle.
    std::string wire;     // input that is read whole but leaves the record incomplete
    std::string json;     // JSON input that leaves the record incomplete
};

// Text and byte fields follow another rule than numbers: here the value decides, not the presence
// of the key. The wire input 08 03 12 00 carries the rectangle, yet it is reported missing because
// it is empty, and an empty string in JSON gives the same result. Numbers hold a usable value from
// the start, so a record with only required numbers has nothing to report.
TEST(CameraCmdRequired, MissingFieldTexts) {
    // The last row holds a filter that would fail on its own, yet the outer record reports
    // nothing: the check does not go down into list elements. This matches the wire table, where
    // such a filter is written with its empty format as 22 00.
    const MissingCase cases[] = {
        {"filter without format", fresh<QVProtoLprFilterInfo>(), fresh<QVProtoLprFilterInfo>(), "format",
         "08 00 10 00 18 00 22 00", R"({"index":1,"enable":true,"characterCount":7})"},
        {"preset rectangle without text", fresh<QVProtoVcaEventPresetRect>(), fresh<QVProtoVcaEventPresetRect>(),
         "rectangle", "08 03 12 00", R"({"index":3,"rectangle":""})"},
        {"ANR without key", fresh<QVProtoCameraAnrInfo>(), fresh<QVProtoCameraAnrInfo>(), "key", "0A 00",
         R"({"key":""})"},
        {"snapshot without image", built<QVProtoSnapResponse>([](QVProtoSnapResponse& m) { m.imagetype = 0; }),
         fresh<QVProtoSnapResponse>(), "imagedata", "0A 00 10 00", R"({"imagetype":2})"},
        // Required numbers, enumerations and always-complete nested records never go missing.
        {"preset line, nested line always complete", fresh<QVProtoVcaEventPresetLineLocation>(),
         fresh<QVProtoVcaEventPresetLineLocation>(), "", "", ""},
        {"PTZ envelope with a default camera", fresh<QVProtoPtzInfo>(), fresh<QVProtoPtzInfo>(), "", "", ""},
        {"camera command", fresh<QVProtoCameraCommandInfo>(), fresh<QVProtoCameraCommandInfo>(), "", "", ""},
        {"setting detail", fresh<QVProtoVcaEventSettingDetail>(), fresh<QVProtoVcaEventSettingDetail>(), "", "",
         ""},
        {"filters holding an incomplete filter",
         built<QVProtoLprFilterInfos>([](QVProtoLprFilterInfos& m) { m.infos.push_back(QVProtoLprFilterInfo()); }),
         fresh<QVProtoLprFilterInfos>(), "", "", ""},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr msg = c.make();
        // Looks up the handler that does the check for this record type; the record still belongs
        // to the pointer above, which lives until the end of the row.
        auto handler = getQVPacketOBjectBase(msg.get());
        // Fatal, because the next line calls through the pointer.
        ASSERT_TRUE(handler != nullptr);
        EXPECT_EQ(handler->missingRequiredFields(*msg), c.missing);
        const std::string type = msg->typeName();
        // These records must still be written in both forms. The continue is needed because their
        // inputs are empty texts and there is no failure text to look for.
        if (c.missing.empty()) {
            EXPECT_FALSE(QVPacket::serializeAsString(*msg).empty());
            EXPECT_FALSE(QVPacket::serializeAsJson(*msg).isNull());
            continue;
        }
        {
            LogCapture cap;
            // A record with a missing field gives nothing at all, not partial output: length 0, an
            // empty string and a null JSON value.
            EXPECT_EQ(QVPacket::serializeBytesLen(*msg), 0u);
            EXPECT_TRUE(QVPacket::serializeAsString(*msg).empty());
            EXPECT_TRUE(QVPacket::serializeAsJson(*msg).isNull());
            // Searches for the full text, with the operation, the type name and the field name.
            // One matching line among those captured in this block is enough, so it does not show
            // which of the three calls wrote it.
            EXPECT_TRUE(hasLine(cap, checkFailedText("Serialize", type, c.missing)));
        }
        // Shared by the two blocks below: a failed parse reports the same text for wire bytes and
        // for JSON.
        const std::string parseText = checkFailedText("Parse", type, c.missing);
        {
            LogCapture cap;
            auto m = c.blank();
            // Passes true as the last argument, unlike most parses in these tests, and the log
            // line checked next is expected with it.
            EXPECT_FALSE(QVPacket::parseFromString(hexBytes(c.wire), *m, true));
            EXPECT_TRUE(hasLine(cap, parseText));
        }
        {
            LogCapture cap;
            auto m = c.blank();
            // The JSON text itself is valid; the parse fails only because the required text is
            // absent or empty once the keys have been read.
            EXPECT_FALSE(QVPacket::parseFromJson(parseJson(c.json), m.get(), true));
            EXPECT_TRUE(hasLine(cap, parseText));
        }
    }
}

// The counterpart of the failures above: a single character is enough to meet the rule, whether
// the record is set in memory, read from bytes or read from JSON.
TEST(CameraCmdRequired, RequiredTextsPresentPass) {
    QVProtoVcaEventPresetRect rect;
    rect.index = 3;
    rect.rectangle = "a";
    // One byte of text changes the end from 12 00, which is refused, to 12 01 61, which is
    // written.
    EXPECT_EQ(toHex(QVPacket::serializeAsString(rect)), normHex("08 03 12 01 61"));
    QVProtoSnapResponse snap;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 01 41 10 00"), snap, false));
    EXPECT_EQ(snap.imagedata.toStdString(), "A");
    QVProtoCameraAnrInfo anr;
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"key":"k1"})"), &anr, false));
    EXPECT_EQ(anr.key, "k1");
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(CameraCmdJson, KeysInDeclarationOrder) {
    // Each row gives a description, the JSON of a default record and its keys in order. Lists and
    // nested records have their key even when empty: the tour shows "preset" here, while its
    // default bytes hold nothing for it. Spellings such as "patterIndex", "potsion" and
    // "actioStartStatus" are the keys actually read and written, so tidying one of them would
    // break the exchange with existing JSON.
    const KeysCase cases[] = {
        {"image parameters", jsonOf(QVProtoCameraImageParam()),
         {"streamType", "brightness", "contrast", "saturation", "sharpness", "DDNR2", "noiseReductionLevel"}},
        {"OSD request", jsonOf(QVProtoGetCameraOSDRequest()), {"streamtype", "infos"}},
        {"day/night mode", jsonOf(QVProtoCameraDayNightParamInfo()), {"infos", "daynight"}},
        {"ROI settings", jsonOf(QVProtoCameraRoiInfos()), {"infos", "enable"}},
        {"audio list in field 2", jsonOf(QVProtoAudioConfigInfos()), {"infos"}},
        {"plate request", jsonOf(QVProtoGetLprConfigRequest()),
         {"configs", "queryroi", "queryschedule", "queryFilter"}},
        {"traffic settings", jsonOf(QVProtoLprTrafficInfos()),
         {"infos", "schedules", "postion1", "postion2", "triggerLine", "regionFilled"}},
        {"motion detection", jsonOf(QVProtoDevEventMotionDetecionInfo()),
         {"enable", "rectangle", "sensitivity", "schedules", "motionAnalysisEnable", "detectionMode",
          "advancedRegionInfos", "layout_rows", "layout_column"}},
        {"alarm output", jsonOf(QVProtoDevEventExternalOutputDetail()),
         {"index", "normalStatus", "currStatus", "actioStartStatus", "actionType", "customizeTime"}},
        {"alarm output start", jsonOf(QVProtoDevEventExternalOutputStart()), {"index", "actionStartStatus"}},
        {"advanced motion", jsonOf(QVProtoVcaEventAdvanceMotionInfo()),
         {"detectionInfos", "sensitivity", "effectiveRegion", "ignorShortLivedMotion", "triggerMode", "limitSize",
          "schedules", "needGoPtz", "currentPreset"}},
        {"object region", jsonOf(QVProtoVcaEventObjectDetection()),
         {"index", "leftEnable", "removeEnable", "rectangle", "presetRectangles", "polygon", "presetPolygon"}},
        {"crossing line", jsonOf(QVProtoVcaEventLineCrossingDetail()),
         {"enable", "index", "detectObj", "lineLocation", "presetLineLocation", "schedules"}},
        {"line-crossing settings", jsonOf(QVProtoVcaEventLineCrossingInfo()),
         {"resolutionWidth", "resolutionHeight", "sensitivity", "effectiveRegion", "details", "triggerMode",
          "limitSize", "commonSchedule", "isCommonSchedule", "needGoPtz", "currentPreset"}},
        {"count display", jsonOf(QVProtoVcaEventPeopelCountOsdInfo()),
         {"enable", "type", "fontSize", "potsion", "color_r", "color_g", "color_b"}},
        {"region counting", jsonOf(QVProtoVcaEventRegionCountInfo()),
         {"detectionInfos", "sensitivity", "effectiveRegion", "triggerMode", "limitSize", "commonSchedule",
          "isCommonSchedule", "limitMinSize", "limitMaxSize", "needGoPtz", "currentPreset"}},
        {"cross counts", jsonOf(QVProtoCrossPeopleReportInfo()), {"lineNo", "in", "out", "sum"}},
        {"report", jsonOf(QVProtoPeopleCountReportInfo()),
         {"mainType", "startTime", "stopTime", "crossPeopleInfos", "regionPeopleInfo"}},
        {"pattern index", jsonOf(QVProtoPtzPatternIndexInfo()), {"patterIndex"}},
        {"tour", jsonOf(QVProtoPtzTourInfo()), {"index", "name", "status", "streamid", "preset"}},
        {"board status", jsonOf(QVProtoPtzBoardStatus()),
         {"autoScanStatus", "autoHomeStatus", "oneTouchPartrolStatus", "ledStatus", "dehumidifyingStatus",
          "autoIrisStatus"}},
        {"Carmen Go server", jsonOf(QVProtoCarmenGoInfo()),
         {"id", "addr", "port", "portType", "username", "password", "online"}},
    };
    expectCases(cases);
}

TEST(CameraCmdJson, ValuesOfDefaultRecords) {
    // A temporary record is enough, since the JSON value is used on its own afterwards.
    const JsonValue region = QVPacket::serializeAsJson(QVProtoVcaEventDetectionInfo());
    EXPECT_EQ(typeOf(region["enable"]), 7);
    EXPECT_EQ(region["rectangle"]->toString(), "");
    EXPECT_EQ(typeOf(region["presetRectangles"]), 5);
    // The list is there with size 0, unlike on the wire, where an empty list leaves no trace.
    EXPECT_EQ(region["presetRectangles"].size(), 0u);
    // Fatal, so that the keys are asked for only when the value has the expected type.
    ASSERT_EQ(typeOf(region["polygon"]), 6);
    EXPECT_EQ(keysOf(region["polygon"]), std::vector<std::string>({"postions"}));

    // The size limits hold whole-number limits.
    const JsonValue limit = QVPacket::serializeAsJson(QVProtoVcaObjectLimitInfo());
    // Checks the outer keys first and then only the second limit: a mix-up that left it out or
    // gave it another shape would show there.
    EXPECT_EQ(keysOf(limit), std::vector<std::string>({"minSize", "maxSize"}));
    EXPECT_EQ(keysOf(limit["maxSize"]), std::vector<std::string>({"x", "y", "width", "height"}));

    // A day/night schedule's enable is a number, not a flag.
    const JsonValue sched = QVPacket::serializeAsJson(QVProtoCameraDayNightSchedule());
    EXPECT_EQ(keysOf(sched), std::vector<std::string>({"index", "enable", "starttime", "stoptime", "infos"}));
    EXPECT_NE(typeOf(sched["enable"]), 7);
    EXPECT_EQ(sched["enable"]->toInt(), 0);

    const JsonValue enh = QVPacket::serializeAsJson(QVProtoEnhancementSchedule());
    // One key per day, counted from 0 to 6. The last one is then opened to show that the days are
    // nested records with a list of their own, not plain lists.
    ASSERT_EQ(keysOf(enh), std::vector<std::string>({"week0", "week1", "week2", "week3", "week4", "week5", "week6"}));
    EXPECT_EQ(keysOf(enh["week6"]), std::vector<std::string>({"values"}));

    const JsonValue ptz = QVPacket::serializeAsJson(QVProtoPtzScheduleInfo());
    // Here the seven days are keys beside two plain settings, named "schedule0" to "schedule6",
    // whereas the enhancement schedule uses "week0" to "week6".
    EXPECT_EQ(keysOf(ptz), std::vector<std::string>({"enable", "recoveryTime", "schedule0", "schedule1", "schedule2",
                                                     "schedule3", "schedule4", "schedule5", "schedule6"}));
}

TEST(CameraCmdJson, NumberKindsAndBytes) {
    QVProtoPtzKeepCommandInfo keep;
    keep.speed1 = -1;
    QVProtoPtzOnceCommandInfo once;
    once.speed1 = 4294967295u;
    EXPECT_EQ(QVPacket::serializeAsJson(keep)["speed1"]->toInt(), -1);
    // Read as a 64-bit number because 4294967295 is larger than the biggest signed 32-bit value,
    // 2147483647.
    EXPECT_EQ(QVPacket::serializeAsJson(once)["speed1"]->toInt64(), 4294967295ll);

    // int64 is the signed number; the old unsigned form still reads.
    QVProtoCameraDayNightSchedule sched;
    // Uses -1 because signed and unsigned forms differ most plainly there: 18446744073709551615 is
    // 2 to the power 64 minus 1, the same 64 one bits. Both texts in the loop must therefore end
    // as -1 in the member.
    sched.starttime = -1;
    const JsonValue sj = QVPacket::serializeAsJson(sched);
    EXPECT_EQ(typeOf(sj["starttime"]), 1);
    EXPECT_EQ(sj["starttime"]->toInt64(), -1);
    for (const char* text : {R"({"starttime":-1})", R"({"starttime":18446744073709551615})"}) {
        SCOPED_TRACE(text);
        QVProtoCameraDayNightSchedule back;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(text), &back, false));
        EXPECT_EQ(back.starttime, -1);
    }

    QVProtoDeviceComponentRecordRange range;
    range.startTime = 1ull << 63;
    // 2 to the power 63 is one more than the largest signed 64-bit number, so the value has to be
    // kept and read as unsigned.
    EXPECT_EQ(QVPacket::serializeAsJson(range)["startTime"]->toUint64(), 1ull << 63);

    QVProtoPtzInfo ptz;
    ptz.body = SharedBuffer(std::string("AB"));
    // JSON has no raw bytes, so the body is written in Base64. 41 42 hex splits into the six-bit
    // groups 16, 20 and 8, which are Q, U and I, and one = fills the last place.
    EXPECT_EQ(QVPacket::serializeAsJson(ptz)["body"]->toString(), "QUI=");
    QVProtoSnapResponse snap;
    // The same Base64 text read back must give the two raw bytes, not the four characters.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"imagedata":"QUI=","imagetype":3})"), &snap, false));
    EXPECT_EQ(snap.imagedata.toStdString(), "AB");
    EXPECT_EQ(snap.imagetype, 3u);

    // Round trip through JSON of a record with nested limits, lines and counts.
    QVProtoVcaEventPeopleCountInfo info;
    // The values are chosen to touch each level: a negative number in the record itself, a width
    // inside a limit inside a record, and a direction and an hour inside an element of the list.
    info.currentPreset = -1;
    info.limitSize.maxSize.width = 640;
    QVProtoVcaEventPeopleCountDetection line;
    line.lineLocation.direction = static_cast<QVProtoVcaEventDirection>(2);
    line.autoReset.hour = 23;
    info.detectionInfos.push_back(line);
    QVProtoVcaEventPeopleCountInfo back;
    // Reads into a fresh record, so a value that the JSON form lost would show up as its default.
    ASSERT_TRUE(QVPacket::parseFromJson(QVPacket::serializeAsJson(info), &back, false));
    // Comparing wire bytes covers all single fields in one step, including those left at their
    // defaults, without needing a comparison operator on the records.
    EXPECT_EQ(toHex(QVPacket::serializeAsString(back)), toHex(QVPacket::serializeAsString(info)));
}

// Only the declared keys are read; a key that is absent gives the null conversion's value.
TEST(CameraCmdJson, ReadingTakesOnlyTheDeclaredKeys) {
    {
        QVProtoDevEventExternalOutputDetail out;
        // "actionStartStatus" is the key of the output start record; the output detail declares
        // "actioStartStatus". The input therefore sets only the index, and the extra key is
        // ignored without failing the parse.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"index":2,"actionStartStatus":true})"), &out, false));
        EXPECT_EQ(out.index, 2u);
        EXPECT_FALSE(out.actioStartStatus);
        out.actioStartStatus = true;
        const JsonValue j = QVPacket::serializeAsJson(out);
        EXPECT_TRUE(j["actioStartStatus"]->toBool());
        // Checks the write side as well: asking for a key that was not written gives a null value.
        EXPECT_TRUE(j["actionStartStatus"].isNull());
    }
    {
        QVProtoPtzPatternIndexInfo p;
        // Set beforehand to show that an absent key resets a number to 0 and does not leave the
        // old 5 in place. Reading JSON into a used record is thus no partial update for numbers
        // and flags; lists behave differently, as the next test shows.
        p.patterIndex = 5;
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"patternIndex":7})"), &p, false));
        EXPECT_EQ(p.patterIndex, 0u);
    }
    {
        QVProtoVcaEventAdvanceMotionInfo motion;
        QVProtoVcaEventIntrusionDetectionInfo intrusion;
        // The two records give identical wire bytes, but their JSON is not interchangeable:
        // "minTime" is a key of the intrusion record only, so the motion record reads 0 for its
        // own field while both take the sensitivity.
        const JsonValue j = parseJson(R"({"minTime":9,"sensitivity":4})");
        ASSERT_TRUE(QVPacket::parseFromJson(j, &motion, false));
        ASSERT_TRUE(QVPacket::parseFromJson(j, &intrusion, false));
        EXPECT_EQ(motion.ignorShortLivedMotion, 0u);
        EXPECT_EQ(motion.sensitivity, 4u);
        EXPECT_EQ(intrusion.minTime, 9u);
    }
    {
        // "streamType" in the image parameters, "streamtype" in the stream records.
        QVProtoCameraImageParam image;
        image.streamType = 5;
        // "streamtype" differs from the declared key by one capital letter and does not match, so
        // the 5 set above becomes 0.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"streamtype":1,"brightness":-2})"), &image, false));
        EXPECT_EQ(image.streamType, 0);
        EXPECT_EQ(image.brightness, -2);
        QVProtoCameraOSDConfigInfo osd;
        // Offers both spellings with different values: the result 1 shows which one this record
        // reads.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"streamtype":1,"streamType":2})"), &osd, false));
        EXPECT_EQ(static_cast<int>(osd.streamtype), 1);
    }
    {
        // The field-2 list keeps the key "infos".
        QVProtoPtzBasicConfigInfos basic;
        // The JSON key says nothing about the field number: the list read from "infos" goes out
        // under number 2, as 12 05, with 08 04 for the type and 12 01 78 for the text "x".
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"infos":[{"type":4,"value":"x"}]})"), &basic, false));
        ASSERT_EQ(basic.infos.size(), 1u);
        EXPECT_EQ(static_cast<int>(basic.infos[0].type), 4);
        EXPECT_EQ(toHex(QVPacket::serializeAsString(basic)), normHex("12 05 08 04 12 01 78"));
    }
}

TEST(CameraCmdJson, ListsAndNestedRecordsOnRead) {
    {
        // Not an array: unchanged; an array: appended to what is there.
        QVProtoLprRegionInfo region;
        // Both lists start with one element, so that keeping, replacing and appending give
        // different results.
        region.supportRegions = {1};
        region.noSupportSerialFormat = {6};
        // A value of the wrong type does not fail the parse; the number 5 in place of a list is
        // passed over. As arrays are appended, parsing the same JSON twice into one record would
        // double its lists, so a record has to be fresh if the lists are to match the input.
        ASSERT_TRUE(QVPacket::parseFromJson(
            parseJson(R"({"supportRegions":5,"currRegion":-3,"noSupportSerialFormat":[7,-1]})"), &region, false));
        EXPECT_EQ(region.supportRegions, std::vector<int32_t>({1}));
        EXPECT_EQ(region.currRegion, -3);
        EXPECT_EQ(region.noSupportSerialFormat, std::vector<int32_t>({6, 7, -1}));
    }
    {
        QVProtoCameraDayNightInfos all;
        // Puts one element under a key that the input does not mention.
        all.schedules.infos.push_back(QVProtoCameraDayNightSchedule());
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"configs":{"infos":[{"type":1,"value":2}]},"params":{}})"),
                                            &all, false));
        ASSERT_EQ(all.configs.infos.size(), 1u);
        EXPECT_EQ(all.configs.infos[0].value, 2);
        // An absent nested record leaves the lists inside it as they were, in contrast to an
        // absent number, which becomes 0.
        EXPECT_EQ(all.schedules.infos.size(), 1u);
    }
    {
        QVProtoVcaEventSettingInfo setting;
        setting.details.push_back(QVProtoVcaEventSettingDetail());
        // An empty object is not an array, so the element added above must remain, while the frame
        // rate beside it is read as usual.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"processFps":25,"details":{}})"), &setting, false));
        EXPECT_EQ(setting.processFps, 25u);
        EXPECT_EQ(setting.details.size(), 1u);
    }
    {
        QVProtoPtzAutoTrackInfos track;
        // Mixes a list of records with flags: the second element shows that the order is kept, and
        // the two flags have different values so that a swap would show.
        ASSERT_TRUE(QVPacket::parseFromJson(
            parseJson(
                R"({"infos":[{"type":1,"value":"a"},{"type":2,"value":"b"}],"digitalZoom":true,"setCurrZoom":false})"),
            &track, false));
        ASSERT_EQ(track.infos.size(), 2u);
        EXPECT_EQ(track.infos[1].value, "b");
        EXPECT_TRUE(track.digitalZoom);
        EXPECT_FALSE(track.setCurrZoom);
    }
}

// ---------------------------------------------------------------------------------------------
// Names and hashes of the three modules' records.

TEST(CameraCmdRegistry, TypeNamesAndHashes) {
    // Names are written out as text so that a renamed record fails here even if the type in the
    // same row is renamed along with it. Odd spellings such as "MotionDetecion" and "Peopel" are
    // part of the registered names and have to match letter for letter.
    const TypeCase cases[] = {
        {"QVProtoCameraImageParam", fresh<QVProtoCameraImageParam>()},
        {"QVProtoDevEventMotionDetecionInfo", fresh<QVProtoDevEventMotionDetecionInfo>()},
        {"QVProtoVcaEventPeopelCountOsdInfo", fresh<QVProtoVcaEventPeopelCountOsdInfo>()},
        {"QVProtoPollCameraAlarmRequest", fresh<QVProtoPollCameraAlarmRequest>()},
        {"QVProtoPtzInfo", fresh<QVProtoPtzInfo>()},
        {"QVProtoPtzPatternIndexInfo", fresh<QVProtoPtzPatternIndexInfo>()},
        {"QVProtoCarmenGoInfos", fresh<QVProtoCarmenGoInfos>()},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The new record is a temporary that lives until the end of this statement, long enough
        // for the helper to use it by reference.
        expectRegisteredAs(*c.make(), c.name);
    }
}

}  // namespace
