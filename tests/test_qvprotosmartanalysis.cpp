// Smart-analysis records: wire bytes, numbering gaps and two-byte tags, required fields on the wire
// and in memory, failed list elements, JSON keys and objects, and the structure shapes that other
// code reads directly.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "qvprotocol/qvprotosmartanalysis.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// ---------------------------------------------------------------------------------------------
// Encodings of default records, used inside larger ones.

const std::string kCamera0 = "08 00 10 00";
// Seven empty day bitmaps and seven false day flags (28 bytes).
const std::string kSchedule =
    "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00";
// Both size limits with four zero numbers each (20 bytes).
const std::string kLimitSize = "1A 08 08 00 10 00 18 00 20 00 22 08 08 00 10 00 18 00 20 00";
// A rectangle of four zero fractions (20 bytes) and a track holding it (26 bytes).
const std::string kRect0 = "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00";
// The length 14 is hexadecimal for the 20 bytes of kRect0. With the two fields around it the track
// comes to 2 + 2 + 20 + 2 = 26 bytes, and 26 is the 1A written before kTrack0 wherever a larger
// record holds it. These strings are joined while the file's globals are initialised from top to
// bottom, so a string must be defined above those that use it.
const std::string kTrack0 = "08 00 12 14 " + kRect0 + " 18 00";
// Validity with a default schedule (36 bytes), a plate list holding it (48 bytes).
const std::string kValidTime0 = "08 00 10 00 18 00 22 1C " + kSchedule;
// Ten bytes of plain fields, then tag 32 and length 24 (36) for the validity: 10 + 2 + 36 = 48,
// the 30 that kGroupDetailHead writes in front. A field added to the schedule would therefore have
// to be carried through three lengths: 1C in kValidTime0, 24 here and 30 in the detail head, and
// then through the 3F of the list that holds a detail record.
const std::string kGroupInfo0 = "0A 00 12 00 18 00 20 00 28 00 32 24 " + kValidTime0;
// A plate-list detail record up to, not including, groupStatus (60 bytes).
const std::string kGroupDetailHead = "0A 30 " + kGroupInfo0 + " 12 02 08 00 18 00 20 00 28 00";
// A recognised plate "p" with a default camera: every field from 1 to 30 but the gaps (72 bytes).
const std::string kPlateP =
    "0A 01 70 1A 04 08 00 10 00 20 00 28 00 30 00 38 00 42 00 48 00 50 00 58 00 60 00 "
    "6D 00 00 00 00 75 00 00 00 00 78 00 80 01 00 88 01 00 90 01 00 98 01 00 A0 01 00 A8 01 00 "
    "B0 01 00 C8 01 00 E0 01 00 EA 01 00 F0 01 00";
// Begins with tag 10, field 2, since this record has no field 1. The tags 2D, 35 and 45 end in
// wire type 5 (for example 5 * 8 + 5 = 45, hexadecimal 2D), so four bytes follow each of them with
// no length in between. These are the float members; the others are one-byte varints.
const std::string kRadarInfo0 = "10 00 18 00 20 00 2D 00 00 00 00 35 00 00 00 00 38 00 45 00 00 00 00";
// Fields 1 to 13 of a camera plate with the text "p". The record's last field, number 24, is left
// out on purpose: its tag takes two bytes (C0 01) and each case appends it with the value it
// needs. 4A 00 and 52 00 are the two empty images, which are written with length 0.
const std::string kEndPlateHead =
    "0A 01 70 10 00 18 00 20 00 28 00 30 00 38 00 40 00 4A 00 52 00 58 00 60 00 68 00";
// Two nested records and nothing else: the size limits as field 4 with 14 (20) bytes, and the
// schedule as field 10 with 1C (28) bytes. The detections list adds no bytes while it is empty.
const std::string kLoitering0 = "22 14 " + kLimitSize + " 52 1C " + kSchedule;
// The tag of a varint field is its number times 8, so 38, 40, 50 and 58 are the fields 7, 8, 10
// and 11. The jump after field 1 is part of the format; the kept-fields test feeds numbers 2 to 6
// and 9 and expects them to be left alone.
const std::string kLineOsd0 = "08 00 38 00 40 00 50 00 58 00";
// A camera record is six bytes with its tag and length, and frame time, image and alarm type add
// two each: twelve. The three lists that follow in the record leave no trace while they are empty,
// so a case can append their elements directly after this text.
const std::string kAlarmEvent0 = "0A 04 08 00 10 00 10 00 1A 00 20 00";
// 42 00 and 4A 00 are fields 8 and 9, nested records whose only content is an empty list. A nested
// record is written even when it has no bytes of its own, while an empty list such as objectInfos,
// field 10, writes nothing at all.
const std::string kResultInfo0 = "0A 04 08 00 10 00 10 00 1A 00 20 00 28 00 42 00 4A 00";
const std::string kLineLocation0 =
    "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 28 00";
// The tail is the line location as field 4. Its length 16 is 22 in decimal: four floats of five
// bytes each and the two bytes of the direction. Only the default has that length; a negative
// direction makes the location longer, as the crossing line case shows.
const std::string kLineCrossDetection0 = "08 00 10 00 1A 04 08 00 10 00 22 16 " + kLineLocation0;
const std::string kCountOsd0 = "0A 00 12 00 1A 00 22 00 2A 00 32 00";
const std::string kAutoReset0 = "08 00 10 00 18 00 20 00 28 00";
// Adds up to 34 bytes, the 22 in front of it in the group update: eight for the plain fields, 2 +
// 10 for the reset and 2 + 12 for the overlay texts. The only declared member without bytes here
// is the list sourceInfos, because an empty list is not written.
const std::string kGroupPeople0 = "0A 00 12 00 20 00 28 00 32 0A " + kAutoReset0 + " 3A 0C " + kCountOsd0;
const std::string kFaceFeature0 = "0A 00 12 00 18 00 20 00 2A 00";
const std::string kFaceAttr0 = "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00";
// The default compare notice is cut in two where the group list belongs. This half ends with field
// 10 (tag 52) and kCompareTail goes on with field 12 (tag 60), so a case can put an element of
// field 11 (tag 5A) in between; joined directly, the halves are the notice without groups.
const std::string kCompareHead = "0A 04 08 00 10 00 10 00 1D 00 00 00 00 20 00 2A 00 32 00 3A 00 42 00 4A 00 52 00";
// From field 16 up a tag needs two bytes: A2 01 is 1 * 128 + 34 = 162 = 20 * 8 + 2, field 20 with
// a length. The face attributes behind it are eight zero varints, 16 bytes, hence the 10. The two
// track ids follow as fields 21 and 22 with length 0.
const std::string kCompareTail = "60 00 6A 08 08 00 10 00 18 00 20 00 72 14 " + kRect0 + " A2 01 10 " + kFaceAttr0 +
                                 " AA 01 00 B2 01 00";
const std::string kCountingParam0 = "08 00 10 00 18 00 20 00 28 00 30 00";
const std::string kDataPush0 = "08 00 10 00 18 00 20 00 2A 00 32 00 3A 00 42 00 48 00 50 00";

// Takes the box in the order left, top, right, bottom, which is also the order of its fields on
// the wire. All four are fractions stored as floats, so a case that compares literal bytes uses
// values a float holds exactly, such as 0.25 or 0.75.
QVProtoEndVcaTrackInfo track(int32_t type, float l, float t, float r, float b, uint32_t index) {
    QVProtoEndVcaTrackInfo m;
    m.objType = type;
    m.objRect.left = l;
    m.objRect.top = t;
    m.objRect.right = r;
    m.objRect.bottom = b;
    m.objIndex = index;
    return m;
}

// The smallest plate that passes the required check: the text is the only member that can count as
// missing in memory. A notice or event holding a default plate would be refused for
// plateInfo->plate, so the cases around such records start from this helper.
QVProtoPlateInfo plate(const std::string& text) {
    QVProtoPlateInfo m;
    m.plate = text;
    return m;
}

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory; the bytes read back into a fresh record and give the same
// bytes again, with nothing left over as unknown fields.

TEST(SmartAnalysisWire, EncodesAndReadsBack) {
    // Each row has a label, the change made to a default record, and the exact bytes expected. The
    // change is left out when the default itself is tested, and a finished record may be passed
    // instead, as with plate() and track(). Expected bytes are in rising field order, whatever
    // order the members were set in, and default values are written out instead of being dropped.
    const EncodeCase cases[] = {
        // Plate lists.
        enc<QVProtoAnprGroupDetailInfo>("detail record: groupStatus 1 behind the two-byte tag A0 01",
                                        [](QVProtoAnprGroupDetailInfo& m) { m.groupStatus = 1; },
                                        kGroupDetailHead + " A0 01 01"),
        enc<QVProtoAnprGroupDetailInfo>("detail record: negative groupStatus, 2 + 10 bytes",
                                        [](QVProtoAnprGroupDetailInfo& m) { m.groupStatus = -3; },
                                        kGroupDetailHead + " A0 01 FD FF FF FF FF FF FF FF FF 01"),
        enc<QVProtoAnprGroupEnableUpdate>("enable update: one tag per id, never packed",
                                          [](QVProtoAnprGroupEnableUpdate& m) {
                                              // Two elements give two complete fields with the
                                              // same tag: 0A 01 78 and 0A 02 79 7A. An expected
                                              // text with one tag and a joint length would be a
                                              // different format, which the parser here does not
                                              // read into such a list.
                                              m.groupIds = {"x", "yz"};
                                              m.enable = true;
                                          },
                                          "0A 01 78 0A 02 79 7A 10 01"),
        enc<QVProtoPlateGroupTypeInfo>("membership with an empty name still writes it",
                                       [](QVProtoPlateGroupTypeInfo& m) {
                                           // groupName is left empty and still appears as 1A 00.
                                           // It is not a required text, so the record is written
                                           // and no field is reported missing.
                                           m.groupId = "g";
                                           m.type = 2;
                                       },
                                       "0A 01 67 10 02 1A 00"),
        enc<QVProtoAnprValidTime>("validity with an unnamed mode -1",
                                  [](QVProtoAnprValidTime& m) {
                                      // The cast gives a value no enumerator has; it must travel
                                      // unchanged, not fall back to a default. 4294967296 is 2^32,
                                      // one more than 32 bits can hold: four bytes 80 carry 28
                                      // zero bits and the final 10 (16) stands for 16 * 2^28. A
                                      // stopTime cut to 32 bits would come out as 00.
                                      m.type = static_cast<QVProtoAnprValidTimeType>(-1);
                                      m.stopTime = 4294967296ull;
                                  },
                                  "08 " + kMinusOne + " 10 00 18 80 80 80 80 10 22 1C " + kSchedule),
        enc<QVProtoAnprGroupRuleUpdate>("rule update holds an automatic-update rule",
                                        [](QVProtoAnprGroupRuleUpdate& m) {
                                            // The nested rule takes five bytes, 08 01 for the flag
                                            // and 12 01 72 for the single text, and so 05 is the
                                            // length behind tag 12.
                                            m.groupId = "g";
                                            m.autoRule.autoUpdate = true;
                                            m.autoRule.rules = {"r"};
                                        },
                                        "0A 01 67 12 05 08 01 12 01 72"),
        enc<QVProtoAnprPlateDetailInfo>("plate detail with a default entry: the entry is not checked",
                                        [](QVProtoAnprPlateDetailInfo& m) { m.createTime = 1; },
                                        "0A 08 0A 00 12 00 1A 00 22 00 10 01"),
        enc<QVProtoAnprPlateImportResults>("import result without entries",
                                           [](QVProtoAnprPlateImportResults& m) { m.successCount = 3; }, "10 03"),
        enc<QVProtoAnprGroupAndPlateInfo>(
            "list with its plates: groupInfo tag 0A, one tag 12 per plate in list order",
            [](QVProtoAnprGroupAndPlateInfo& m) {
                // The creation times go down, 2 then 1, so an encoder that sorted the plates would
                // give different bytes. The first length, 3F, is 63: the 60 bytes of
                // kGroupDetailHead and the three of A0 01 00. Each plate is 0C long: ten bytes of
                // nested entry with its tag and length, and two for the time.
                m.plateInfos.resize(2);
                m.plateInfos[0].createTime = 2;
                m.plateInfos[1].createTime = 1;
            },
            "0A 3F " + kGroupDetailHead + " A0 01 00 12 0C 0A 08 0A 00 12 00 1A 00 22 00 10 02 " +
                "12 0C 0A 08 0A 00 12 00 1A 00 22 00 10 01"),
        enc<QVProtoAnprPlateInfo>("list entry: ids and custom fields as nested records",
                                  [](QVProtoAnprPlateInfo& m) {
                                      // Both lists sit inside a record of their own, so lengths
                                      // nest: the custom field is 05 bytes, its wrapper 07, and
                                      // the id list is 1A 03 around 0A 01 61. The import entry in
                                      // the next case holds the same kind of data without
                                      // wrappers, as 12 01 61 and 1A 05, so the two forms cannot
                                      // be exchanged.
                                      m.plate = "p";
                                      m.groupIds.ids = {"a"};
                                      m.customFields.infos.resize(1);
                                      m.customFields.infos[0].id = "c";
                                  },
                                  "0A 00 12 01 70 1A 03 0A 01 61 22 07 0A 05 0A 01 63 12 00"),
        enc<QVProtoAnprPlateImportInfo>("import entry: names and custom fields as plain lists",
                                        [](QVProtoAnprPlateImportInfo& m) {
                                            m.plate = "p";
                                            m.groupNames = {"a"};
                                            m.customFields.resize(1);
                                            m.customFields[0].fieldName = "c";
                                        },
                                        "0A 01 70 12 01 61 1A 05 0A 01 63 12 00"),

        // Recognised plates.
        enc("plate with text only: every field 1 to 30 but the gaps (72 bytes)", plate("p"), kPlateP),
        enc<QVProtoPlateInfo>(
            "plate with direction and brand -1, a visitor, two-byte tags on the high numbers",
            [](QVProtoPlateInfo& m) {
                // This assignment replaces the whole record, so it has to come before the other
                // settings or it would wipe them. groupTypeInfo then appears as field 24 (C2 01)
                // between brand and visitor flag, with its empty texts written out. The capture
                // time 300 is 2 * 128 + 44 and becomes AC 02.
                m = plate("p");
                m.direction = -1;
                m.vehicleBrand = -1;
                m.isVisitor = true;
                m.groupTypeInfo.resize(1);
                m.captureTimeMsec = 300;
            },
            "0A 01 70 1A 04 08 00 10 00 20 00 28 00 30 " + kMinusOne +
                " 38 00 42 00 48 00 50 00 58 00 60 00 "
                "6D 00 00 00 00 75 00 00 00 00 78 00 80 01 00 88 01 00 90 01 00 98 01 00 A0 01 00 A8 01 00 "
                "B0 01 " + kMinusOne + " C2 01 06 0A 00 10 00 1A 00 C8 01 01 E0 01 00 EA 01 00 F0 01 AC 02"),
        enc<QVProtoPlateEventNotifyInfo>("plate event with empty images writes both with length 0",
                                         [](QVProtoPlateEventNotifyInfo& m) { m.plateInfo = plate("p"); },
                                         "0A 48 " + kPlateP + " 8A 01 00 90 01 00 9A 01 00 A2 01 00"),
        enc<QVProtoPlateEventInfo>("kept plate event: images by id, outcome codes 26 and 27",
                                   [](QVProtoPlateEventInfo& m) {
                                       m.plateInfo = plate("p");
                                       // The largest 32-bit value, unsigned here, so it takes five
                                       // bytes and not the ten of a negative number. The two image
                                       // ids before it are empty texts, and the plate in front is
                                       // 48 (72) bytes long.
                                       m.resourceImg2ErrorCode = 4294967295u;
                                   },
                                   "0A 48 " + kPlateP + " 72 00 7A 00 8A 01 00 90 01 00 D0 01 00 D8 01 " + kMaxUint32),
        enc<QVProtoResourceImageInfos>("image list",
                                       [](QVProtoResourceImageInfos& m) {
                                           m.infos.resize(1);
                                           // The explicit length 2 is needed because the first
                                           // byte is zero: built from the plain literal, the
                                           // string would end there and be empty. The field must
                                           // then show 12 02 00 FF, both bytes unchanged, and the
                                           // unset members around it make the element 0C (12)
                                           // bytes long.
                                           m.infos[0].resourceImgData = SharedBuffer(std::string("\x00\xFF", 2));
                                       },
                                       "0A 0C 0A 00 12 02 00 FF 18 00 22 00 2A 00"),

        // Radar.
        enc<QVProtoAnprRadarNotify>("radar notice without measurements", "0A 04 08 00 10 00 10 00"),
        enc<QVProtoAnprRadarInfo>("radar measurement numbered from 2, direction -1",
                                  [](QVProtoAnprRadarInfo& m) { m.direction = -1; },
                                  "10 00 18 00 20 " + kMinusOne + " 2D 00 00 00 00 35 00 00 00 00 38 00 45 00 00 00 00"),
        enc<QVProtoAnprRadarReportRequest>("report request without cameras", "08 00"),
        enc<QVProtoAnprRadarReportResult>("buckets keep their order, unsorted",
                                          [](QVProtoAnprRadarReportResult& m) {
                                              // Index 3 is put before index 1 so that sorting by
                                              // index would show. The first bucket leaves its
                                              // count at 0 and the second sets 7, which ties each
                                              // count to its own index.
                                              m.datas.resize(2);
                                              m.datas[0].index = 3;
                                              m.datas[1].index = 1;
                                              m.datas[1].count = 7;
                                          },
                                          "0A 04 08 00 10 00 12 04 08 03 10 00 12 04 08 01 10 07"),

        // On-camera plate recognition.
        enc<QVProtoEndAnprPlate>("camera plate: coordinateY2 is field 24, right after field 13",
                                 [](QVProtoEndAnprPlate& m) {
                                     // C0 01 is 1 * 128 + 64 = 192 = 24 * 8, the tag of field 24
                                     // as a varint. Nothing is written for the numbers 14 to 23,
                                     // which this record does not declare.
                                     m.plate = "p";
                                     m.coordinateY2 = 5;
                                 },
                                 kEndPlateHead + " C0 01 05"),
        enc<QVProtoEndAnprInfo>("default settings write every nested record",
                                "08 00 10 00 22 1C " + kSchedule +
                                    " 2A 04 08 00 10 00 32 02 08 00 38 00 42 0F 0D 00 00 00 00 12 00 18 00 22 00 28 00 30 00"),
        enc<QVProtoEndAnprInfo>(
            "settings with a format whose text is empty",
            [](QVProtoEndAnprInfo& m) {
                // The added format has an empty text, which its own required check would refuse.
                // Inside the settings it is written all the same, as 12 06 08 00 10 00 1A 00,
                // because a container does not check its elements. Its eight bytes raise the
                // length of serialFormat from 02 to 0A.
                m.serialFormat.infos.resize(1);
                m.countryRegion = -1;
            },
            "08 00 10 " + kMinusOne + " 22 1C " + kSchedule +
                " 2A 04 08 00 10 00 32 0A 08 00 12 06 08 00 10 00 1A 00 38 00 42 0F 0D 00 00 00 00 12 00 18 00 22 00 28 00 30 00"),
        enc<QVProtoEndAnprSnapOsd>("overlay position -1",
                                   [](QVProtoEndAnprSnapOsd& m) {
                                       // 1.5 is 3FC00000 as a 32-bit float and goes out lowest
                                       // byte first: 00 00 C0 3F behind the tag 0D (field 1, wire
                                       // type 5). The text members stay empty and are written with
                                       // length 0.
                                       m.fontSize = 1.5f;
                                       m.position = -1;
                                   },
                                   "0D 00 00 C0 3F 12 00 18 00 22 00 28 " + kMinusOne + " 30 00"),
        enc<QVProtoEndAnprRepeatCheck>("repeat check: time and uint",
                                       [](QVProtoEndAnprRepeatCheck& m) {
                                           m.time = 60;
                                           // A member called uint, yet signed: -1 is sign-extended
                                           // to 64 bits and takes ten bytes, where an unsigned
                                           // 32-bit member would need five.
                                           // ValuesLandInTheirMembers reads the same bytes back as
                                           // -1.
                                           m.uint = -1;
                                       },
                                       "08 3C 10 " + kMinusOne),
        enc<QVProtoEndAnprPlateResult>("camera plates, one tag per plate",
                                       [](QVProtoEndAnprPlateResult& m) {
                                           // The plate is added with its required text empty and
                                           // is written anyway, since the result does not look
                                           // into its list. Its length 1D is 29: 26 bytes for
                                           // fields 1 to 13 at two bytes each, and three for field
                                           // 24 with its two-byte tag.
                                           m.plateInfo.resize(1);
                                           m.status = 2;
                                       },
                                       "0A 04 08 00 10 00 10 00 1A 1D 0A 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 "
                                       "4A 00 52 00 58 00 60 00 68 00 C0 01 00 20 02"),

        // On-camera rules.
        enc<QVProtoEndVcaDetectionObj>("default object classes: four bytes", "08 00 10 00"),
        enc<QVProtoEndVcaObjLimitSize>("size limits numbered 3 and 4",
                                       [](QVProtoEndVcaObjLimitSize& m) {
                                           // The two limits show how a length depends on the sign.
                                           // Width 4 keeps the first record at 08 bytes; height -1
                                           // replaces a one-byte value by a ten-byte one, so the
                                           // second grows from 8 to 17, written as 11.
                                           m.limitMinSize.width = 4;
                                           m.limitMaxSize.height = -1;
                                       },
                                       "1A 08 08 00 10 00 18 04 20 00 22 11 08 00 10 00 18 00 20 " + kMinusOne),
        enc<QVProtoEndVcaLoitering>("loitering: no sensitivity, numbers 2 and 3 free", kLoitering0),
        enc<QVProtoEndVcaRegionEntranceOrExit>(
            "region rule with one area; schedule at number 10",
            [](QVProtoEndVcaRegionEntranceOrExit& m) {
                // The area is 0C (12) bytes: index and flag, six bytes for its object classes and
                // an empty nested record 22 00. The region rule puts its schedule at field 10 (tag
                // 52), the same number the loitering and people counting rules use.
                m.detections.resize(1);
                m.detections[0].index = 1;
            },
            "08 00 12 0C 08 01 10 00 1A 04 08 00 10 00 22 00 1A 14 " + kLimitSize + " 52 1C " + kSchedule),
        enc<QVProtoEndVcaLineCrossDetection>("crossing line with direction -1",
                                             [](QVProtoEndVcaLineCrossDetection& m) {
                                                 // 0.5 is 3F000000, sent as 00 00 00 3F. With
                                                 // direction -1 the location has 4 * 5 bytes of
                                                 // floats, one tag byte and ten bytes of value, 31 in
                                                 // all, written 1F; the default in kLineLocation0 has
                                                 // 22, written 16.
                                                 m.lineLocation.startX = 0.5f;
                                                 m.lineLocation.direction = -1;
                                             },
                                             "08 00 10 00 1A 04 08 00 10 00 22 1F 0D 00 00 00 3F 15 00 00 00 00 "
                                             "1D 00 00 00 00 25 00 00 00 00 28 " + kMinusOne),
        enc<QVProtoEndVcaEventInfo>("rule settings: type -1, param with arbitrary bytes",
                                    [](QVProtoEndVcaEventInfo& m) {
                                        // The event type uses a number without a name and keeps
                                        // it. param gets three raw bytes, again with an explicit
                                        // length because of the leading zero, and must come out as
                                        // 03 00 FF 7B: it is neither cut at the zero nor checked
                                        // for being readable text.
                                        m.type = static_cast<QVProtoEndVcaEventType>(-1);
                                        m.param = std::string("\x00\xFF{", 3);
                                    },
                                    "0A 04 08 00 10 00 10 " + kMinusOne + " 1A 03 00 FF 7B"),
        enc<QVProtoEndVcaDetectionParam>("kind numbers: one tag each",
                                         [](QVProtoEndVcaDetectionParam& m) { m.types = {1, -1, 3}; },
                                         "08 01 08 " + kMinusOne + " 08 03"),
        enc<QVProtoEndVcaCrossPeopleAutoReset>("default line reset: ten bytes", kAutoReset0),
        enc<QVProtoEndVcaCrossPeopleCount>(
            "people counting rule with an empty colour",
            [](QVProtoEndVcaCrossPeopleCount& m) { m.osd.fontsizeratio = 0.5f; },
            "08 00 1A 14 " + kLimitSize + " 22 17 08 00 10 00 18 00 25 00 00 00 00 2D 00 00 00 00 32 00 "
                "3D 00 00 00 3F 52 1C " + kSchedule),
        enc<QVProtoModuleCrossPeopleLineOsdInfo>("default line overlay: numbers 1, 7, 8, 10, 11", kLineOsd0),
        enc<QVProtoModuleCrossPeopleLineOsdInfo>("line overlay in and out counts",
                                                 [](QVProtoModuleCrossPeopleLineOsdInfo& m) {
                                                     // in and out are fields 7 and 8 although they are
                                                     // the second and third members. 300 needs two bytes
                                                     // (AC 02), 2 needs one, so swapped numbers would
                                                     // show at once.
                                                     m.in = 300;
                                                     m.out = 2;
                                                     m.enable = true;
                                                 },
                                                 "08 00 38 AC 02 40 02 50 00 58 01"),
        enc<QVProtoModuleCrossPeopleCameraOsdInfo>(
            "camera overlay: enable last, at 9",
            [](QVProtoModuleCrossPeopleCameraOsdInfo& m) { m.enable = true; },
            "0A 04 08 00 10 00 18 00 20 00 2D 00 00 00 00 35 00 00 00 00 3A 00 45 00 00 00 00 48 01"),

        // Results and alarms.
        enc<QVProtoEndVcaAlarmEvent>("default alarm event: twelve bytes, the empty image written", kAlarmEvent0),
        enc<QVProtoEndVcaAlarmEvent>(
            "alarm event with an unnamed alarm type and one entry in each list",
            [](QVProtoEndVcaAlarmEvent& m) {
                // 7 is not among the named alarm kinds tested at the end of the file. Every list
                // gets one element with its own index, 1, 2 and 3, so an element written under a
                // wrong tag is noticed. The parameter is 1E (30) bytes: two for the index, two for
                // tag and length, 26 for kTrack0. The default region parameter writes only its
                // count, 10 00, since its object lists are empty.
                m.alarmType = static_cast<QVProtoCameraAlarmType>(7);
                m.params.resize(1);
                m.params[0].index = 1;
                m.crossPeople.resize(1);
                m.crossPeople[0].index = 2;
                m.regionPeople.resize(1);
                m.regionPeople[0].index = 3;
            },
            "0A 04 08 00 10 00 10 00 1A 00 20 07 2A 1E 08 01 12 1A " + kTrack0 + " 32 10 08 02 12 0C " +
                kCountingParam0 + " 3A 06 08 03 12 02 10 00"),
        enc<QVProtoEndVcaAlarmInfo>("alarm info: no field 2",
                                    [](QVProtoEndVcaAlarmInfo& m) {
                                        m.index = 2;
                                        m.eventType = static_cast<QVProtoEndVcaEventType>(5);
                                    },
                                    "08 02 18 05"),
        enc("track with a box of quarters", track(1, 0.25f, 0.5f, 0.75f, 1.0f, 300),
            "08 01 12 14 0D 00 00 80 3E 15 00 00 00 3F 1D 00 00 40 3F 25 00 00 80 3F 18 AC 02"),
        enc("track of object kind -1", track(-1, 0, 0, 0, 0, 0), "08 " + kMinusOne + " 12 14 " + kRect0 + " 18 00"),
        enc<QVProtoEndVcaResultInfo>("default frame result: numbers 6 and 7 free, 8 and 9 empty", kResultInfo0),
        enc<QVProtoEndVcaResultInfo>(
            "frame result with line and region counts and one object",
            [](QVProtoEndVcaResultInfo& m) {
                // Lengths are easiest to check from the inside out. A stay object is 0A 1A and the
                // 26 bytes of kTrack0 and 10 00, which makes 30 (1E); the region entry adds index,
                // tag and length for 34 (22); the wrapper adds two more for 36 (24). The object at
                // the end has an empty alarm list and is just its track, 28 (1C). A wider value
                // inside would change all the lengths around it.
                m.peopleCount.infos.resize(1);
                m.peopleCount.infos[0].peopleInCount = 4;
                m.regionPleCount.infos.resize(1);
                m.regionPleCount.infos[0].currObjs.resize(1);
                m.objectInfos.resize(1);
            },
            "0A 04 08 00 10 00 10 00 1A 00 20 00 28 00 42 0A 0A 08 08 00 10 04 18 00 20 00 "
            "4A 24 0A 22 08 00 12 1E 0A 1A " + kTrack0 + " 10 00 52 1C 0A 1A " + kTrack0),
        enc<QVProtoCameraAnalysisInfo>("camera analysis without name and states", "0A 04 08 00 10 00 12 00 1A 00"),
        enc<QVProtoEndVcaAvailableRequest>("availability request holds object classes",
                                           [](QVProtoEndVcaAvailableRequest& m) {
                                               m.detectionObj.vehicleDetection = true;
                                           },
                                           "0A 04 08 00 10 00 10 00 1A 04 08 00 10 01"),

        // Counts and reports.
        enc<QVProtoEndVcaCrossPeopleReportRequest>("line report request: one tag per line",
                                                   [](QVProtoEndVcaCrossPeopleReportRequest& m) {
                                                       m.type = static_cast<QVProtoPeopleCountReportType>(1);
                                                       // The lines go out as 20 01 20 02, one tag for each
                                                       // number. The packed form, 22 02 01 02, is what the
                                                       // kept-fields test feeds in, where it is not read
                                                       // into this list.
                                                       m.lines = {1, 2};
                                                   },
                                                   "08 01 10 00 1A 04 08 00 10 00 20 01 20 02"),
        enc<QVProtoEndVcaCrossPeopleChanged>("default line change: every field", "0A 04 08 00 10 00 10 00 18 00 20 00 28 00"),
        enc<QVProtoEndVcaRegionPeopleReportResult>(
            "region result: statistics kind -1 sign-extended",
            [](QVProtoEndVcaRegionPeopleReportResult& m) {
                m.regionNo = 1;
                m.regionType = static_cast<QVProtoRegionPeopleStatisticsType>(-1);
            },
            "08 01 10 " + kMinusOne),
        enc<QVProtoEndVcaRegionPeopleReportRequest>(
            "region request: the same bits as an unsigned region type, five bytes",
            [](QVProtoEndVcaRegionPeopleReportRequest& m) {
                // regionType is unsigned here but a signed enumeration in the matching result,
                // tested just above. All 32 bits set therefore cost five bytes here and ten there.
                // lengthOfStay is signed, and its -1 takes the ten-byte form in the same record,
                // so both widths stand side by side.
                m.regionType = 4294967295u;
                m.lengthOfStay = -1;
            },
            "08 00 10 00 1A 04 08 00 10 00 20 " + kMaxUint32 + " 28 " + kMinusOne + " 30 00"),
        enc<QVProtoGroupPeopleAutoReset>("group reset Monday 02:30:00",
                                         [](QVProtoGroupPeopleAutoReset& m) {
                                             m.enable = true;
                                             m.weekDay = 1;
                                             m.hour = 2;
                                             m.minute = 30;
                                         },
                                         "08 01 10 01 18 02 20 1E 28 00"),

        // Group people counting.
        enc<QVProtoGroupPeopleReportRequest>("default group report request", "08 00 10 00"),
        enc<QVProtoGroupPeopleInfo>("default group writes fields 6 and 7 whole", kGroupPeople0),
        enc<QVProtoGroupPeopleUpdateInfo>("group update with an empty image",
                                          "0A 22 " + kGroupPeople0 + " 12 00 18 00"),
        enc<QVProtoGroupPeopleCapacityChangeNotify>(
            "capacity notice with an element whose group id is empty",
            [](QVProtoGroupPeopleCapacityChangeNotify& m) { m.infos.resize(1); },
            "0A 14 0A 00 10 00 18 00 22 0C " + kCountOsd0),
        enc<QVProtoGroupPeopleSourceInfo>("source kind and mode -1",
                                          [](QVProtoGroupPeopleSourceInfo& m) {
                                              m.sourceType = -1;
                                              m.detectionMode = -1;
                                          },
                                          "0A 00 10 " + kMinusOne + " 18 " + kMinusOne + " 20 00"),

        // Analytics servers.
        enc<QVProtoKavrinServerListInfos>("empty server list: no bytes", ""),
        enc<QVProtoKavrinConfigServerInfo>("configured server whose server has no address",
                                           "0A 00 12 08 0A 00 12 00 1A 00 20 00 18 00"),
        enc<QVProtoKavrinServerBasicInfo>("basic info with a card that has no name",
                                          [](QVProtoKavrinServerBasicInfo& m) {
                                              // The version is set because the basic info requires
                                              // it of itself, while the added card may stay
                                              // without its required name: the record does not
                                              // check the list. The card is written as 08 bytes,
                                              // four zero or empty fields.
                                              m.version = "v";
                                              m.graphicsCardInfos.resize(1);
                                          },
                                          "0A 01 76 10 00 18 00 22 08 08 00 12 00 18 00 22 00 2A 00"),
        enc<QVProtoKavrinServerGraphicsCardRunningInfo>("card state -1, 64-bit memory",
                                                        [](QVProtoKavrinServerGraphicsCardRunningInfo& m) {
                                                            // 2^40 takes six bytes: five times 80 for 35 zero
                                                            // bits, then 20 (32), since 32 * 2^35 is 2^40. Held
                                                            // in 32 bits the size would be lost completely. The
                                                            // negative state after it is written with ten bytes.
                                                            m.memoryUsageSize = 1ull << 40;
                                                            m.vcaStatus = -1;
                                                        },
                                                        "08 00 10 80 80 80 80 80 20 18 00 20 00 2D 00 00 00 00 30 " +
                                                            kMinusOne + " 38 00"),
        enc<QVProtoKavrinWorkloadReport>("workload as fixed32",
                                         [](QVProtoKavrinWorkloadReport& m) { m.workingload = 1.5f; },
                                         "0D 00 00 C0 3F"),
        enc<QVProtoKavrinDataPushInfo>("default data push", kDataPush0),

        // Face library.
        enc<QVProtoFaceCompareNotify>("default compare notice: attr and the track ids behind two-byte tags",
                                      kCompareHead + " " + kCompareTail),
        enc<QVProtoFaceCompareNotify>("compare notice with a group whose name is empty",
                                      [](QVProtoFaceCompareNotify& m) { m.groupInfos.resize(1); },
                                      kCompareHead + " 5A 04 0A 00 12 00 " + kCompareTail),
        enc<QVProtoFaceGroupInfos>("group list with a group without name",
                                   [](QVProtoFaceGroupInfos& m) { m.infos.resize(1); }, "0A 06 0A 00 12 00 1A 00"),
        enc<QVProtoFacePersonImageUpdate>("image update numbered from 3", "18 00 22 00 2A 00"),
        enc<QVProtoFacePersonOptResult>("person result errCode -1",
                                        [](QVProtoFacePersonOptResult& m) { m.errCode = -1; },
                                        "0A 00 12 00 18 " + kMinusOne),
        enc<QVProtoFaceDepartmentInfo>("department sort index stays unsigned",
                                       [](QVProtoFaceDepartmentInfo& m) {
                                           // The name is needed for the record to be written at
                                           // all. The sort index with all 32 bits set takes five
                                           // bytes, which proves that it is not sign-extended.
                                           m.name = "d";
                                           m.sortIndex = 4294967295u;
                                       },
                                       "0A 00 12 01 64 1A 00 20 " + kMaxUint32),
        enc<QVProtoFaceBindRequest>("bind false: tag of field 2 and the byte 0", "0A 04 08 00 10 00 10 00"),
        enc<QVProtoFaceFeatureInfos>("feature list with a feature without face id",
                                     [](QVProtoFaceFeatureInfos& m) { m.infos.resize(1); }, "0A 0A " + kFaceFeature0),
        enc<QVProtoGetFaceFeatureResult>("feature result does not check its feature", "0A 0A " + kFaceFeature0 + " 10 00"),
        enc<QVProtoFaceFeatureInfo>("feature changed above the 32-bit range",
                                    [](QVProtoFaceFeatureInfo& m) {
                                        // The face id is required and has to be filled before
                                        // anything is written. 2^40 has the same six-byte form as
                                        // the card memory size, so the change time is a 64-bit
                                        // number here as well.
                                        m.faceId = "f";
                                        m.changedTime = 1ull << 40;
                                    },
                                    "0A 01 66 12 00 18 80 80 80 80 80 20 20 00 2A 00"),
        enc<QVProtoGetFaceFeatureResponse>("feature response errCode -1",
                                           [](QVProtoGetFaceFeatureResponse& m) { m.interfaceErrCode = -1; },
                                           "10 " + kMinusOne),
        enc<QVProtoFaceImageRequest>("image request type -1",
                                     [](QVProtoFaceImageRequest& m) { m.type = -1; }, "0A 00 10 " + kMinusOne),
        enc<QVProtoFacePersonImportInfos>("default import", "08 00"),
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Required fields in memory: only empty texts (and nested records holding one) are missing;
// containers never look into their elements or optional nested records.

TEST(SmartAnalysisRequired, MissingFieldTextsInMemory) {
    // The last column is the text the check must produce: empty for a complete record, the member
    // name for an empty required text, an arrow path for one inside a nested record, and a comma
    // list in a fixed order when several are missing. Numbers and flags have no state that means
    // "not set", so rows holding only those expect an empty text even for a fresh record.
    const RequiredCase cases[] = {
        {"rule update", fresh<QVProtoAnprGroupRuleUpdate>(), "groupId"},
        {"list entry", fresh<QVProtoAnprPlateInfo>(), "plate"},
        {"import entry", fresh<QVProtoAnprPlateImportInfo>(), "plate"},
        {"recognised plate", fresh<QVProtoPlateInfo>(), "plate"},
        {"plate event notice", fresh<QVProtoPlateEventNotifyInfo>(), "plateInfo->plate"},
        {"kept plate event", fresh<QVProtoPlateEventInfo>(), "plateInfo->plate"},
        {"plate-number format", fresh<QVProtoEndAnprSerialFormatInfo>(), "format"},
        {"camera plate", fresh<QVProtoEndAnprPlate>(), "plate"},
        {"group capacity", fresh<QVProtoGroupPeopleCapacityInfo>(), "groupId"},
        {"group report", fresh<QVProtoGroupPeopleReportResult>(), "groupId"},
        {"graphics card", fresh<QVProtoKavrinServerGraphicsCardInfo>(), "name"},
        {"analytics server: address before mqId", fresh<QVProtoKavrinServerInfo>(), "address,mqId"},
        {"analytics server with address",
         built<QVProtoKavrinServerInfo>([](QVProtoKavrinServerInfo& m) { m.address = "a"; }), "mqId"},
        {"analytics server with mqId",
         built<QVProtoKavrinServerInfo>([](QVProtoKavrinServerInfo& m) { m.mqId = "q"; }), "address"},
        {"server basic info", fresh<QVProtoKavrinServerBasicInfo>(), "version"},
        {"face group reference", fresh<QVProtoFaceGroupValue>(), "name"},
        {"face group", fresh<QVProtoFaceGroupInfo>(), "name"},
        {"department", fresh<QVProtoFaceDepartmentInfo>(), "name"},
        {"face feature", fresh<QVProtoFaceFeatureInfo>(), "faceId"},
        {"feature request", fresh<QVProtoGetFaceFeatureReqeust>(), "id"},
        {"face id", fresh<QVProtoFaceIdInfo>(), "id"},

        // Filled in: complete.
        {"plate event whose plate has text",
         built<QVProtoPlateEventInfo>([](QVProtoPlateEventInfo& m) { m.plateInfo = plate("p"); }), ""},
        {"format with text",
         built<QVProtoEndAnprSerialFormatInfo>([](QVProtoEndAnprSerialFormatInfo& m) { m.format = "AA99"; }), ""},
        {"graphics card with name, ids 0",
         built<QVProtoKavrinServerGraphicsCardInfo>([](QVProtoKavrinServerGraphicsCardInfo& m) { m.name = "g"; }), ""},

        // Required numbers, flags, enumerations and camera ids always count as present.
        {"validity", fresh<QVProtoAnprValidTime>(), ""},
        {"alarm event", fresh<QVProtoEndVcaAlarmEvent>(), ""},
        {"frame result", fresh<QVProtoEndVcaResultInfo>(), ""},
        {"rule settings", fresh<QVProtoEndVcaEventInfo>(), ""},
        {"region rule", fresh<QVProtoEndVcaRegionPeopleCount>(), ""},
        {"event parameter", fresh<QVProtoEndVcaEventParam>(), ""},
        {"region report request", fresh<QVProtoEndVcaRegionPeopleReportRequest>(), ""},
        {"group report request", fresh<QVProtoGroupPeopleReportRequest>(), ""},
        {"compare notice", fresh<QVProtoFaceCompareNotify>(), ""},
        {"person import", fresh<QVProtoFacePersonImportInfos>(), ""},
        {"bind request", fresh<QVProtoFaceBindRequest>(), ""},

        // Containers do not look into their elements or optional nested records.
        {"plate detail with an empty entry", fresh<QVProtoAnprPlateDetailInfo>(), ""},
        {"list entries with an empty one",
         built<QVProtoAnprPlateInfos>([](QVProtoAnprPlateInfos& m) { m.infos.resize(1); }), ""},
        {"import result with an empty entry",
         built<QVProtoAnprPlateImportResults>([](QVProtoAnprPlateImportResults& m) { m.infos.resize(1); }), ""},
        {"settings with an empty format",
         built<QVProtoEndAnprInfo>([](QVProtoEndAnprInfo& m) { m.serialFormat.infos.resize(1); }), ""},
        {"camera plates with an empty plate",
         built<QVProtoEndAnprPlateResult>([](QVProtoEndAnprPlateResult& m) { m.plateInfo.resize(1); }), ""},
        {"configured server with an empty server", fresh<QVProtoKavrinConfigServerInfo>(), ""},
        {"basic info with a card without name",
         built<QVProtoKavrinServerBasicInfo>([](QVProtoKavrinServerBasicInfo& m) {
             // Without the version the record would be refused for its own text, and the row would
             // say nothing about the card. With it set, the nameless card is the only candidate
             // left, and it must not be reported.
             m.version = "v";
             m.graphicsCardInfos.resize(1);
         }),
         ""},
        {"capacity notice with an empty element",
         built<QVProtoGroupPeopleCapacityChangeNotify>(
             [](QVProtoGroupPeopleCapacityChangeNotify& m) { m.infos.resize(1); }),
         ""},
        {"compare notice with a nameless group",
         built<QVProtoFaceCompareNotify>([](QVProtoFaceCompareNotify& m) { m.groupInfos.resize(1); }), ""},
        {"group change notice with a nameless group",
         built<QVProtoFaceGroupChangeNotify>([](QVProtoFaceGroupChangeNotify& m) { m.infos.resize(1); }), ""},
        {"department list with a nameless department",
         built<QVProtoFaceDepartmentInfos>([](QVProtoFaceDepartmentInfos& m) { m.infos.resize(1); }), ""},
        {"feature result with an empty feature", fresh<QVProtoGetFaceFeatureResult>(), ""},
        {"face ids with an empty one", built<QVProtoFaceIdInfos>([](QVProtoFaceIdInfos& m) { m.infos.resize(1); }), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture quiet;
        // Every row builds its own record through the factory, so rows cannot influence one
        // another. The trace above names the row if a check fails inside the helper, and the log
        // capture lasts for one row, so warnings of one refusal do not reach the next.
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }

    // The refusal names the nested path.
    LogCapture cap;
    // The capture has to exist before this call, since the warning is issued during it. An empty
    // result alone does not prove a refusal: a complete record such as an empty server list also
    // encodes to no bytes. The warning with the record name and the path is what tells the two
    // apart.
    EXPECT_EQ(QVPacket::serializeAsString(QVProtoPlateEventNotifyInfo()), "");
    EXPECT_TRUE(hasWarning(cap, checkFailedText("Serialize", "QVProtoPlateEventNotifyInfo", "plateInfo->plate")));
}

// ---------------------------------------------------------------------------------------------
// Required fields on the wire: every required number must arrive with its own wire type; a
// required text that arrives empty passes the loop and fails the check after it.

template <class T>
ParseOutcomeCase reads(const char* what, const std::string& input, const std::string& reencoded) {
    // Describes an input that must be accepted. The second text is what the record encodes to
    // afterwards, and it is usually longer than the input, because members that did not arrive are
    // written with their defaults and fields come out in rising order.
    return {what, fresh<T>(), input, true, reencoded, ""};
}

// Describes an input that must be refused. With missing left empty the row stands for a required
// field that never arrived in usable form; with a text it stands for fields that did arrive but
// were empty, and it names them. Comparing the two uses in the table shows the difference: a list
// entry without field 2 names nothing, one with 12 00 names plate.
template <class T>
ParseOutcomeCase refused(const char* what, const std::string& input, const std::string& missing = "") {
    return {what, fresh<T>(), input, false, "", missing};
}

// Complements the check in memory, which cannot see a missing number. A validity with 10 05 18 06
// is refused because field 1 never came, though the same record built in memory is complete with
// mode 0. The required fields have to be tracked while the bytes are read.
TEST(SmartAnalysisRequired, RequiredFieldsOnTheWire) {
    // A nested record that fails counts as not arrived: in 0A 02 10 02 10 03 the camera lacks its
    // device id, so the get request is refused too. The same holds for a wrong wire type, as with
    // 15 01 00 00 00, field 2 sent as fixed32. Order does not matter: 1A 01 61 10 07 08 01 is
    // accepted and written back by rising number. Not every camera is required; the clear request
    // does without one and writes a zero camera.
    const ParseOutcomeCase cases[] = {
        refused<QVProtoAnprValidTime>("validity without its mode", "10 05 18 06"),
        reads<QVProtoAnprValidTime>("validity with its mode only", "08 02", "08 02 10 00 18 00 22 1C " + kSchedule),
        refused<QVProtoAnprGroupRuleUpdate>("rule update with an empty group id", "0A 00", "groupId"),
        reads<QVProtoAnprGroupRuleUpdate>("rule update g", "0A 01 67", "0A 01 67 12 02 08 00"),
        refused<QVProtoAnprPlateImportInfo>("import entry with fields 2 and 3 only", "12 01 61 1A 00"),
        refused<QVProtoAnprPlateInfo>("list entry without its plate field", "0A 01 31"),
        refused<QVProtoAnprPlateInfo>("list entry with an empty plate", "12 00", "plate"),
        refused<QVProtoPlateInfo>("plate without camera", "0A 01 70"),
        refused<QVProtoPlateInfo>("plate without text", "1A 04 08 00 10 00"),
        refused<QVProtoPlateInfo>("plate whose camera lacks its channel", "0A 01 70 1A 02 08 01"),
        reads<QVProtoPlateInfo>("plate: camera first, then text", "1A 04 08 00 10 00 0A 01 70", kPlateP),
        refused<QVProtoPlateEventInfo>("plate event without plate record", "8A 01 01 73"),
        refused<QVProtoPlateEventNotifyInfo>("plate event whose plate text is empty", "0A 08 0A 00 1A 04 08 00 10 00",
                                             "plateInfo->plate"),
        refused<QVProtoAnprRadarNotify>("radar notice without camera", "10 05"),
        refused<QVProtoAnprRadarReportRequest>("radar request without start", "12 04 08 01 10 02"),
        refused<QVProtoAnprRadarReportHourData>("radar bucket with its count only", "10 05"),
        reads<QVProtoAnprRadarCount>("radar count with camera", "0A 04 08 01 10 02", "0A 04 08 01 10 02 10 00"),
        refused<QVProtoAnprRadarReportResult>("radar report without camera", ""),
        refused<QVProtoEndAnprSerialFormatInfo>("format without its enable flag", "10 07 1A 01 61"),
        refused<QVProtoEndAnprSerialFormatInfo>("format without its count", "08 01 1A 01 61"),
        reads<QVProtoEndAnprSerialFormatInfo>("format complete", "1A 01 61 10 07 08 01", "08 01 10 07 1A 01 61"),
        refused<QVProtoEndAnprSerialFormatInfo>("format with an empty text", "08 01 10 07 1A 00", "format"),
        refused<QVProtoEndAnprPlate>("camera plate without text", "10 05"),
        refused<QVProtoEndAnprPlateResult>("camera plates without camera", "10 05"),
        refused<QVProtoEndVcaLineCrossDetection>("crossing line without enable", "08 01"),
        reads<QVProtoEndVcaLineCrossDetection>("crossing line with enable only", "10 00", kLineCrossDetection0),
        refused<QVProtoEndVcaEventInfo>("rule settings without type", "0A 04 08 00 10 00"),
        refused<QVProtoEndVcaEventInfo>("rule settings without camera", "10 01"),
        refused<QVProtoEndVcaEventInfo>("rule settings with type as fixed32", "0A 04 08 00 10 00 15 01 00 00 00"),
        reads<QVProtoEndVcaGetRequest>("get request reversed", "10 03 0A 04 08 01 10 02", "0A 04 08 01 10 02 10 03"),
        refused<QVProtoEndVcaGetRequest>("get request whose camera lacks its device", "0A 02 10 02 10 03"),
        refused<QVProtoEndVcaCrossPeopleDetection>("people line without enable", "08 01"),
        refused<QVProtoEndVcaRegionPeopleCountDetection>("counting area without index", "10 01"),
        refused<QVProtoEndVcaRegionPeopleCountDetection>("counting area without enable", "08 01"),
        refused<QVProtoEndVcaRegionPeopleCount>("region rule without sensitivity", ""),
        reads<QVProtoEndVcaCrossPeopleClearOsdRequest>("clear request without camera", "10 02",
                                                        "0A 04 08 00 10 00 10 02"),
        refused<QVProtoEndVcaAlarmEvent>("alarm event without alarm type", "0A 04 08 00 10 00 10 00"),
        refused<QVProtoEndVcaAlarmEvent>("alarm event without frame time", "0A 04 08 00 10 00 20 00"),
        refused<QVProtoEndVcaAlarmEvent>("alarm event without camera", "10 00 20 00"),
        reads<QVProtoEndVcaAlarmEvent>("alarm event with the three required fields", "0A 04 08 00 10 00 10 00 20 00",
                                       kAlarmEvent0),
        refused<QVProtoEndVcaResultInfo>("frame result without frame time", "0A 04 08 00 10 00"),
        reads<QVProtoEndVcaResultInfo>("frame result with camera and time", "10 00 0A 04 08 00 10 00", kResultInfo0),
        refused<QVProtoEndVcaAlarmInfo>("alarm info without event type", "08 02"),
        refused<QVProtoEndVcaEventParam>("event parameter with index only", "08 01"),
        refused<QVProtoEndVcaPeopleCountingParam>("line parameter without counts", "08 01"),
        reads<QVProtoEndVcaRegionPeopleCountingParam>("region parameter with counts only", "12 00",
                                                       "08 00 12 02 10 00"),
        refused<QVProtoCameraAnalysisInfo>("camera analysis without camera", "12 01 6E"),
        refused<QVProtoEndVcaAvailableRequest>("availability request without camera", "10 01"),
        refused<QVProtoEndVcaCrossPeopleChanged>("line change without camera", "28 01"),
        refused<QVProtoEndVcaCrossPeopleReportRequest>("line report request without camera", "08 01 10 00"),
        refused<QVProtoEndVcaRegionPeopleReportRequest>("region request without region type",
                                                        "08 00 10 00 1A 04 08 00 10 00"),
        reads<QVProtoEndVcaRegionPeopleReportRequest>("region request with its four required fields",
                                                       "08 00 10 00 1A 04 08 00 10 00 20 01",
                                                       "08 00 10 00 1A 04 08 00 10 00 20 01 28 00 30 00"),
        refused<QVProtoEndVcaCrossPeopleReportData>("line interval without time", "08 01"),
        refused<QVProtoEndVcaRegionPeopleReportData>("region interval without index", "10 01"),
        refused<QVProtoEndVcaRegionPeopleReportResult>("region result without statistics kind", "08 01"),
        refused<QVProtoKavrinServerInfo>("server without its compatibility flag", "0A 01 61 1A 01 71"),
        reads<QVProtoKavrinServerInfo>("server complete", "0A 01 61 1A 01 71 20 01", "0A 01 61 12 00 1A 01 71 20 01"),
        refused<QVProtoKavrinServerInfo>("server with empty texts", "0A 00 1A 00 20 00", "address,mqId"),
        refused<QVProtoKavrinServerGraphicsCardInfo>("card without memory size", "08 01 12 01 67"),
        refused<QVProtoKavrinServerBasicInfo>("basic info without bit width", "0A 01 76 10 01"),
        refused<QVProtoGroupPeopleCapacityInfo>("capacity without stay count", "0A 01 67"),
        refused<QVProtoGroupPeopleCapacityInfo>("capacity with an empty group", "0A 00 10 00", "groupId"),
        refused<QVProtoGroupPeopleReportRequest>("group request without start", "08 00"),
        refused<QVProtoGroupPeopleReportRequest>("group request without kind", "10 00"),
        refused<QVProtoGroupPeopleReportData>("group row without index", "10 00"),
        refused<QVProtoGroupPeopleReportResult>("group report from nothing", ""),
        refused<QVProtoFaceGroupValue>("group reference without name field", "0A 01 31"),
        refused<QVProtoFaceCompareNotify>("compare notice without time", "0A 04 08 00 10 00"),
        refused<QVProtoFaceCompareNotify>("compare notice without camera", "10 00"),
        refused<QVProtoFaceIdInfo>("face id without change time", "0A 01 66"),
        reads<QVProtoFaceIdInfo>("face id complete", "10 05 0A 01 66", "0A 01 66 10 05"),
        refused<QVProtoFaceBindRequest>("bind request without bind", "0A 04 08 00 10 00"),
        refused<QVProtoFacePersonImportInfos>("import without mode", ""),
        refused<QVProtoGetFaceFeatureReqeust>("feature request with an empty id", "0A 00", "id"),
        refused<QVProtoFaceDepartmentInfo>("department with an empty name", "12 00", "name"),
        reads<QVProtoKavrinDataPushInfo>("data push from nothing", "", kDataPush0),
        reads<QVProtoEndVcaEventInfos>("rule list from nothing", "", ""),
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Numbers in the gaps, fields of another wire type and packed lists are kept and written back
// first; a record of one kind read as its sibling keeps the sibling's fields.

TEST(SmartAnalysisWire, KeepsFieldsItDoesNotDeclare) {
    // Each pair names one kept field: first its kind, then its number. The kind is 1 for a varint,
    // 2 for a length-delimited field and 5 for fixed32, so the 1 is not the wire type, which is 0
    // for a varint. The final text has the kept fields in front in order of arrival, even where
    // the input mixes them with declared ones: 10 07, B8 01 01 and DA 01 00 move ahead of the
    // plate.
    const KeptFieldsCase cases[] = {
        {"plate: numbers 2, 23 and 27 are not declared", fresh<QVProtoPlateInfo>(),
         "10 07 0A 01 70 B8 01 01 1A 04 08 00 10 00 DA 01 00", {{1, 2}, {1, 23}, {2, 27}},
         "10 07 B8 01 01 DA 01 00 " + kPlateP},
        {"plate: azimuth as a varint", fresh<QVProtoPlateInfo>(), "68 05 0A 01 70 1A 04 08 00 10 00", {{1, 13}},
         "68 05 " + kPlateP},
        {"kept plate event read as a notice", fresh<QVProtoPlateEventNotifyInfo>(),
         "0A 48 " + kPlateP + " 72 00 7A 00 8A 01 00 90 01 00 D0 01 00 D8 01 00",
         {{2, 14}, {2, 15}, {1, 26}, {1, 27}},
         "72 00 7A 00 D0 01 00 D8 01 00 0A 48 " + kPlateP + " 8A 01 00 90 01 00 9A 01 00 A2 01 00"},
        {"plate notice read as a kept event", fresh<QVProtoPlateEventInfo>(),
         "0A 48 " + kPlateP + " 8A 01 00 90 01 00 9A 01 00 A2 01 00", {{2, 19}, {2, 20}},
         "9A 01 00 A2 01 00 0A 48 " + kPlateP + " 72 00 7A 00 8A 01 00 90 01 00 D0 01 00 D8 01 00"},
        {"radar measurement: field 1", fresh<QVProtoAnprRadarInfo>(), "08 09", {{1, 1}}, "08 09 " + kRadarInfo0},
        {"camera plate: field 14, 24 read", fresh<QVProtoEndAnprPlate>(), "70 03 0A 01 70 C0 01 05", {{1, 14}},
         "70 03 " + kEndPlateHead + " C0 01 05"},
        {"loitering: fields 2 and 3", fresh<QVProtoEndVcaLoitering>(), "10 01 1A 01 41", {{1, 2}, {2, 3}},
         "10 01 1A 01 41 " + kLoitering0},
        {"size limits: fields 1 and 2", fresh<QVProtoEndVcaObjLimitSize>(), "08 01 12 00", {{1, 1}, {2, 2}},
         "08 01 12 00 " + kLimitSize},
        {"line overlay: fields 2 to 6 and 9", fresh<QVProtoModuleCrossPeopleLineOsdInfo>(),
         "10 01 18 02 20 03 28 04 30 05 48 06", {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 9}},
         "10 01 18 02 20 03 28 04 30 05 48 06 " + kLineOsd0},
        {"frame result: field 6", fresh<QVProtoEndVcaResultInfo>(), "0A 04 08 00 10 00 32 01 41 10 00", {{2, 6}},
         "32 01 41 " + kResultInfo0},
        {"alarm info: field 2", fresh<QVProtoEndVcaAlarmInfo>(), "10 01 18 04", {{1, 2}}, "10 01 08 00 18 04"},
        {"compare notice: fields 15 and 16", fresh<QVProtoFaceCompareNotify>(), "78 01 82 01 00 0A 04 08 00 10 00 10 00",
         {{1, 15}, {2, 16}}, "78 01 82 01 00 " + kCompareHead + " " + kCompareTail},
        {"image update: fields 1 and 2", fresh<QVProtoFacePersonImageUpdate>(), "08 01 12 01 41", {{1, 1}, {2, 2}},
         "08 01 12 01 41 18 00 22 00 2A 00"},
        {"kind numbers packed", fresh<QVProtoEndVcaDetectionParam>(), "0A 02 01 02", {{2, 1}}, "0A 02 01 02"},
        {"line report request: lines packed", fresh<QVProtoEndVcaCrossPeopleReportRequest>(),
         "08 00 10 00 1A 04 08 00 10 00 22 02 01 02", {{2, 4}}, "22 02 01 02 08 00 10 00 1A 04 08 00 10 00"},
        {"workload as a varint", fresh<QVProtoKavrinWorkloadReport>(), "08 05", {{1, 1}}, "08 05 0D 00 00 00 00"},
        {"detection objects as fixed32", fresh<QVProtoEndVcaDetectionObj>(), "0D 01 00 00 00", {{5, 1}},
         "0D 01 00 00 00 08 00 10 00"},
    };
    // A known number with another wire type is treated like an unknown one. Azimuth sent as 68 05
    // is kept as a varint, and the float is still written afterwards with its default 0; nothing
    // is converted. The packed kind numbers 0A 02 01 02 come back alone, which shows that the list
    // itself stayed empty.
    expectCases(cases);
}

// Values behind two-byte tags and of every kind land in their members.
TEST(SmartAnalysisWire, ValuesLandInTheirMembers) {
    QVProtoPlateInfo p;
    ASSERT_TRUE(QVPacket::parseFromString(
        hexBytes("0A 02 41 42 1A 04 08 07 10 02 30 " + kMinusOne + " 42 02 4E 4C 6D 00 00 C0 3F 80 01 80 0F "
                 "A0 01 05 B0 01 " + kMinusOne + " C2 01 03 0A 01 67 C8 01 05 E0 01 02 EA 01 07 0A 05 0A 01 63 12 00 "
                 "F0 01 AC 02"),
        p, false));
    EXPECT_EQ(p.plate, "AB");
    EXPECT_EQ(p.cameraId.deviceId, 7u);
    EXPECT_EQ(p.cameraId.channelId, 2u);
    EXPECT_EQ(p.direction, -1);
    EXPECT_EQ(p.country, "NL");
    // Comparing floats for equality is fine here, because 1.5 is held exactly and the four bytes
    // are taken over without arithmetic.
    EXPECT_EQ(p.azimuth, 1.5f);
    EXPECT_EQ(p.resolutionHeight, 1920u);
    EXPECT_EQ(p.coordinateY2, 5u);
    EXPECT_EQ(p.vehicleBrand, -1);
    // A fatal check, so that a missing element ends the test before the next line would index an
    // empty vector. The same pattern guards customFields below and the lists in the later tests.
    ASSERT_EQ(p.groupTypeInfo.size(), 1u);
    EXPECT_EQ(p.groupTypeInfo[0].groupId, "g");
    EXPECT_TRUE(p.isVisitor);  // any non-zero varint
    EXPECT_EQ(p.analyticsMode, 2);
    ASSERT_EQ(p.customFields.infos.size(), 1u);
    EXPECT_EQ(p.customFields.infos[0].id, "c");
    EXPECT_EQ(p.captureTimeMsec, 300u);
    EXPECT_TRUE(p.unknownFields.empty());
    // The input held C8 01 05. Once read into a flag the 5 is gone, so a record that is read and
    // written again may differ from the bytes it came from. The match includes the following field
    // to pin the position.
    EXPECT_NE(hexOf(p).find("C8 01 01 E0 01 02"), std::string::npos);  // the flag is written back as 1

    QVProtoEndVcaCrossPeopleChanged changed;
    // Only the camera is required, so index and both changes are absent from the input and come
    // out as 10 00 18 00 20 00. The flag arrives as 2 and leaves as 1.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 04 08 01 10 02 28 02"), changed, false));
    EXPECT_TRUE(changed.clear);
    EXPECT_EQ(hexOf(changed), "0A 04 08 01 10 02 10 00 18 00 20 00 28 01");

    QVProtoEndAnprRepeatCheck check;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 3C 10 " + kMinusOne), check, false));
    EXPECT_EQ(check.time, 60u);
    EXPECT_EQ(check.uint, -1);

    QVProtoModuleCrossPeopleLineOsdInfo osd;
    // Fields 7 and 8 with different values, so that exchanged numbers for in and out cannot go
    // unnoticed.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("38 05 40 06"), osd, false));
    EXPECT_EQ(osd.in, 5u);
    EXPECT_EQ(osd.out, 6u);

    QVProtoEndVcaRegionPeopleReportResult region;
    // The same ten bytes are read twice with different results. The signed enumeration gives -1;
    // the unsigned region type of the request below keeps the low 32 bits and gives 4294967295.
    // Writing the request again would use five bytes, not the ten that were read.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 01 10 " + kMinusOne), region, false));
    EXPECT_EQ(static_cast<int32_t>(region.regionType), -1);
    QVProtoEndVcaRegionPeopleReportRequest request;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 00 10 00 1A 04 08 00 10 00 20 " + kMinusOne), request, false));
    EXPECT_EQ(request.regionType, 4294967295u);
}

// Parsing adds to what a record holds: scalars are replaced, list elements appended.
TEST(SmartAnalysisWire, ParsingAppendsToLists) {
    QVProtoEndVcaCrossPeopleReportRequest r;
    r.lines = {9};
    r.startTime = 4;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 01 10 05 10 06 1A 04 08 00 10 00 20 01 20 09"), r, false));
    EXPECT_EQ(r.lines, (std::vector<uint32_t>{9, 1, 9}));
    EXPECT_EQ(r.startTime, 6u);

    QVProtoEndVcaObjectInfo o;
    // The JSON reader follows the same rule. The element that was there stays at position 0 and
    // the one from the array lands at position 1, where its unnamed event type -2 is kept as a
    // number.
    o.alarmInfos.resize(1);
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"alarmInfos":[{"index":4,"eventType":-2}]})"), &o, false));
    ASSERT_EQ(o.alarmInfos.size(), 2u);
    EXPECT_EQ(o.alarmInfos[1].index, 4u);
    EXPECT_EQ(static_cast<int32_t>(o.alarmInfos[1].eventType), -2);
}

// ---------------------------------------------------------------------------------------------
// A list element or nested record that fails to parse loses nothing after it: the element is not
// appended, its bytes are kept as an unknown field, and reading goes on.

TEST(SmartAnalysisLists, FailedElementsAreKeptAndReadingGoesOn) {
    // A row gives the input, the contents of the elements that must be kept, a check on the
    // record, and the bytes written afterwards. The closing number is the field number of the
    // list, for example 2 for tag 12 and 5 for tag 2A; rows that expect a kept element and leave
    // it out have their list at field 1. Kept elements are written first, so a rejected one moves
    // in front of the camera or name it followed.
    const KeptElementsCase cases[] = {
        {"radar buckets: one without index", fresh<QVProtoAnprRadarReportResult>(),
         "0A 04 08 01 10 02 12 02 10 05 12 04 08 03 10 07", {"10 05"},
         checkRecord<QVProtoAnprRadarReportResult>([](const auto& m) {
             // One bucket remains of two: 10 05 has a count but no index and is rejected, 08 03 10
             // 07 is taken. The rejected one leaves no empty placeholder, so the good bucket is at
             // position 0.
             ASSERT_EQ(m.datas.size(), 1u);
             EXPECT_EQ(m.datas[0].index, 3u);
             EXPECT_EQ(m.datas[0].count, 7u);
         }),
         "12 02 10 05 0A 04 08 01 10 02 12 04 08 03 10 07", 2},
        {"alarm event: a parameter without track, then a line count", fresh<QVProtoEndVcaAlarmEvent>(),
         "0A 04 08 00 10 00 10 00 20 00 2A 02 08 01 32 04 08 02 12 00", {"08 01"},
         checkRecord<QVProtoEndVcaAlarmEvent>([](const auto& m) {
             // The parameter 08 01 lacks its track, so nothing is appended to params, yet the line
             // count after it arrives with index 2. That element was sent with an empty parameter,
             // 12 00, and is written back with all its zeros as 12 0C.
             EXPECT_TRUE(m.params.empty());
             ASSERT_EQ(m.crossPeople.size(), 1u);
             EXPECT_EQ(m.crossPeople[0].index, 2u);
         }),
         "2A 02 08 01 " + kAlarmEvent0 + " 32 10 08 02 12 0C " + kCountingParam0, 5},
        {"object: an alarm without event type", fresh<QVProtoEndVcaObjectInfo>(), "12 02 08 01 12 02 18 04",
         {"08 01"},
         checkRecord<QVProtoEndVcaObjectInfo>([](const auto& m) {
             // The first alarm has only an index and is rejected. The second has only an event
             // type and is taken, with index 0: the type is the required one of the two.
             ASSERT_EQ(m.alarmInfos.size(), 1u);
             EXPECT_EQ(static_cast<int32_t>(m.alarmInfos[0].eventType), 4);
         }),
         "12 02 08 01 0A 1A " + kTrack0 + " 12 04 08 00 18 04", 2},
        {"list entries: one without plate", fresh<QVProtoAnprPlateInfos>(), "0A 03 0A 01 31 0A 03 12 01 70",
         {"0A 01 31"},
         checkRecord<QVProtoAnprPlateInfos>([](const auto& m) {
             // The entry with only an id fails because field 2, the plate, did not come; the entry
             // with only a plate passes. The accepted one grows from 3 to 9 bytes when written, as
             // its empty members are filled in.
             ASSERT_EQ(m.infos.size(), 1u);
             EXPECT_EQ(m.infos[0].plate, "p");
         }),
         "0A 03 0A 01 31 0A 09 0A 00 12 01 70 1A 00 22 00"},
        {"line changes: one without camera", fresh<QVProtoEndVcaCrossPeopleChangedNotify>(),
         "0A 02 10 01 0A 06 0A 04 08 01 10 02", {"10 01"},
         checkRecord<QVProtoEndVcaCrossPeopleChangedNotify>([](const auto& m) {
             ASSERT_EQ(m.infos.size(), 1u);
             EXPECT_EQ(m.infos[0].cameraId.deviceId, 1u);
         }),
         "0A 02 10 01 0A 0E 0A 04 08 01 10 02 10 00 18 00 20 00 28 00"},
        {"face ids: one without change time", fresh<QVProtoFaceIdInfos>(), "0A 03 0A 01 66 0A 05 0A 01 67 10 01",
         {"0A 01 66"},
         checkRecord<QVProtoFaceIdInfos>([](const auto& m) {
             ASSERT_EQ(m.infos.size(), 1u);
             EXPECT_EQ(m.infos[0].id, "g");
         }),
         "0A 03 0A 01 66 0A 05 0A 01 67 10 01"},
        {"basic info: a card without id, server id still read", fresh<QVProtoKavrinServerBasicInfo>(),
         "0A 01 76 10 01 18 40 22 05 12 01 67 18 01 2A 01 73", {"12 01 67 18 01"},
         checkRecord<QVProtoKavrinServerBasicInfo>([](const auto& m) {
             // The card 12 01 67 18 01 has a name and a value but no id. Bits 64 (40) come before
             // it and the server id after it, and both are read, so the failure neither undoes
             // earlier fields nor stops the later ones.
             EXPECT_TRUE(m.graphicsCardInfos.empty());
             EXPECT_EQ(m.softwareSystemBits, 64u);
             EXPECT_EQ(m.serverId, "s");
         }),
         "22 05 12 01 67 18 01 0A 01 76 10 01 18 40 2A 01 73", 4},
        {"group reports: one row without time", fresh<QVProtoGroupPeopleReportResult>(),
         "0A 01 67 12 02 08 01 12 04 08 02 10 03", {"08 01"},
         checkRecord<QVProtoGroupPeopleReportResult>([](const auto& m) {
             // 08 01 is a row without a time and is dropped from datas; 08 02 10 03 is complete.
             // Index and time are both required, the counts are not and are written back as zeros.
             ASSERT_EQ(m.datas.size(), 1u);
             EXPECT_EQ(m.datas[0].time, 3u);
         }),
         "12 02 08 01 0A 01 67 12 0C 08 02 10 03 18 00 20 00 28 00 30 00", 2},
        {"event parameter: its track's box lacks bottom, the index after it is read",
         fresh<QVProtoEndVcaEventParam>(),
         "12 13 12 0F 0D 00 00 80 3E 15 00 00 00 3F 1D 00 00 40 3F 18 05 08 09", {},
         checkRecord<QVProtoEndVcaEventParam>([](const auto& m) {
             // Two levels of failure: the box has three floats and no bottom, so it is rejected,
             // but its length 0F tells the reader where it ends. The track goes on with 18 05 and
             // the parameter with 08 09. The track itself is still accepted, since it does not
             // require its box.
             EXPECT_EQ(m.track.objIndex, 5u);
             EXPECT_EQ(m.index, 9u);
         }),
         ""},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// JSON keys: the field names exactly, in declaration order.

TEST(SmartAnalysisJson, KeysInDeclarationOrder) {
    // The keys are compared letter by letter, and names that look alike differ between records:
    // errorcode in a plate result but errCode in a list import result, capacityCount for a line
    // interval but capCount for a group interval. Changing a spelling changes the format. Default
    // records are enough here because a member is written whatever its value, and empty lists keep
    // their key.
    const KeysCase cases[] = {
        {"track", jsonOf(QVProtoEndVcaTrackInfo()), {"objType", "objRect", "objIndex"}},
        {"line overlay", jsonOf(QVProtoModuleCrossPeopleLineOsdInfo()), {"index", "in", "out", "showCounting", "enable"}},
        {"camera overlay",
         jsonOf(QVProtoModuleCrossPeopleCameraOsdInfo()),
         {"cameraId", "lineOsdInfo", "type", "fontSize", "x", "y", "color", "fontsizeratio", "enable"}},
        {"rule overlay",
         jsonOf(QVProtoEndVcaCrossPeopleOsd()),
         {"enable", "type", "fontSize", "x", "y", "color", "fontsizeratio"}},
        {"repeat check", jsonOf(QVProtoEndAnprRepeatCheck()), {"time", "uint"}},
        {"line change", jsonOf(QVProtoEndVcaCrossPeopleChanged()), {"cameraId", "index", "inChanged", "outChanged", "clear"}},
        {"line interval",
         jsonOf(QVProtoEndVcaCrossPeopleReportData()),
         {"index", "time", "inCount", "outCount", "capacityCount", "sumCount"}},
        {"group interval",
         jsonOf(QVProtoGroupPeopleReportData()),
         {"index", "time", "inCount", "outCount", "capCount", "sumCount"}},
        {"recognised plate",
         jsonOf(plate("p")),
         {"plate", "cameraId", "captureTime", "vehicleSpeed", "direction", "detectionRegion", "country", "vehicleType",
          "vehicleColor", "plateColor", "distance", "azimuth", "confidence", "resolutionWidth", "resolutionHeight",
          "coordinateX1", "coordinateY1", "coordinateX2", "coordinateY2", "platetype", "vehicleBrand", "groupTypeInfo",
          "isVisitor", "analyticsMode", "customFields", "captureTimeMsec"}},
        {"compare notice",
         jsonOf(QVProtoFaceCompareNotify()),
         {"cameraId", "time", "score", "stranger", "captureImage", "personId", "personName", "personNo", "departmentId",
          "lastDepartmentName", "groupInfos", "isSave", "faceRect", "rectRatio", "attr", "faceTrackId", "bodyTrackId"}},
        {"collected counts",
         jsonOf(QVProtoKavrinCollectInfo()),
         {"analyingVcaCount", "analyingAnprCount", "serverCount", "graphicsInfos"}},
        {"card state",
         jsonOf(QVProtoKavrinServerGraphicsCardRunningInfo()),
         {"deviceId", "memoryUsageSize", "procesSpeed", "queueFrameSize", "gpuUsage", "vcaStatus", "anprStatus"}},
        {"running infos", jsonOf(QVProtoKavrinServerRunningInfos()), {"graphicsCardInfos", "connectSysInfos"}},
        {"workload", jsonOf(QVProtoKavrinWorkloadReport()), {"workingload"}},
        {"people group",
         jsonOf(QVProtoGroupPeopleInfo()),
         {"id", "name", "sourceInfos", "maxPeopletEnable", "maxPeopleNumber", "autoReset", "countOsd"}},
        {"crossing notice", jsonOf(QVProtoCrossPeopleCountNotify()), {"id", "sourceType", "param", "isEndVca"}},
        {"advanced motion",
         jsonOf(QVProtoEndVcaAdvancedMotion()),
         {"sensitivity", "detections", "ignorShortLivedMotion", "limitSize", "schedule"}},
        {"size limits", jsonOf(QVProtoEndVcaObjLimitSize()), {"limitMinSize", "limitMaxSize"}},
        {"frame result",
         jsonOf(QVProtoEndVcaResultInfo()),
         {"cameraId", "frameTime", "imageData", "imageWidth", "imageHeight", "peopleCount", "regionPleCount",
          "objectInfos"}},
        {"list with plates: groupInfo is a detail record",
         jsonOf(QVProtoAnprGroupAndPlateInfo())["groupInfo"],
         {"group", "autoRule", "bindPlateCount", "createTime", "updateTime", "groupStatus"}},
        {"plate result", jsonOf(QVProtoAnprPlateOptResult()), {"id", "plate", "errorcode"}},
        {"list import result", jsonOf(QVProtoAnprGroupImportResult()), {"groupName", "errCode"}},
        {"analysis count", jsonOf(QVProtoCameraAnalysisCount()), {"analyzingCount", "stopedCount"}},
        {"group report request", jsonOf(QVProtoGroupPeopleReportRequest()), {"type", "startTime", "groupIds"}},
        {"feature requests", jsonOf(QVProtoGetFaceFeatureReqeusts()), {"infos"}},
        {"person results", jsonOf(QVProtoFacePersonOptResults()), {"results"}},
    };
    // The order is that of the members, not of the field numbers: in the camera overlay, for
    // example, enable comes last and has number 9, while the line overlay lists in and out right
    // after index although their numbers are 7 and 8.
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// JSON objects of records: numbers signed or unsigned as declared, bytes as Base64, texts as
// texts, nested records as objects and lists as arrays.

struct ObjectCase {
    // Label shown in the trace when the row fails.
    const char* what;
    // Builds the record when the row is run; the loop dereferences the result to get at it. It may
    // come from fresh for a default record, built for a changed one, or copyOf for one already
    // made.
    Factory make;
    // Points at a string literal, which lives for the whole program. It is parsed before the
    // comparison, so line breaks and spacing between the members have no meaning.
    const char* json;
};

TEST(SmartAnalysisJson, ObjectsOfRecords) {
    // Every declared member has to be in the expected object, also those with default values,
    // because whole objects are compared. The literals use fractions such as 0.25 and 0.5 that are
    // the same number as float and as double; 0.1 would already differ after widening.
    const ObjectCase cases[] = {
        {"track", copyOf(track(1, 0.25f, 0.5f, 0.75f, 1.0f, 300)),
         R"({"objType":1,"objRect":{"left":0.25,"top":0.5,"right":0.75,"bottom":1.0},"objIndex":300})"},
        {"list entry: ids and custom fields are objects",
         built<QVProtoAnprPlateInfo>([](QVProtoAnprPlateInfo& m) {
             // ids and infos appear as extra levels in the object, since groupIds and customFields
             // are records that hold a list. The import entry below has the arrays directly, and
             // its custom fields are keyed by fieldName instead of id.
             m.plate = "p";
             m.groupIds.ids = {"a"};
             m.customFields.infos.resize(1);
             m.customFields.infos[0].id = "c";
             m.customFields.infos[0].value = "v";
         }),
         R"({"id":"","plate":"p","groupIds":{"ids":["a"]},"customFields":{"infos":[{"id":"c","value":"v"}]}})"},
        {"import entry: names and custom fields are arrays",
         built<QVProtoAnprPlateImportInfo>([](QVProtoAnprPlateImportInfo& m) {
             m.plate = "p";
             m.groupNames = {"a"};
             m.customFields.resize(1);
             m.customFields[0].fieldName = "c";
             m.customFields[0].value = "v";
         }),
         R"({"plate":"p","groupNames":["a"],"customFields":[{"fieldName":"c","value":"v"}]})"},
        {"enable update: group ids are a plain array",
         built<QVProtoAnprGroupEnableUpdate>([](QVProtoAnprGroupEnableUpdate& m) { m.groupIds = {"x"}; }),
         R"({"groupIds":["x"],"enable":false})"},
        {"camera plate: country is a number",
         built<QVProtoEndAnprPlate>([](QVProtoEndAnprPlate& m) {
             // country is a signed number in a camera plate but a text in a recognised plate,
             // where other tests set it to "NL". The three image bytes "abc" become the Base64
             // text YWJj; the image that was not set is an empty text, not a null.
             m.plate = "p";
             m.country = -3;
             m.plateImgData = SharedBuffer(std::string("abc"));
         }),
         R"({"plate":"p","vehicleSpeed":0,"direction":0,"detectionRegion":0,"country":-3,"vehicleType":0,
             "vehicleColor":0,"plateColor":0,"plateImgData":"YWJj","fullImgData":"","coordinateX1":0,
             "coordinateY1":0,"coordinateX2":0,"coordinateY2":0})"},
        {"region result: statistics kind -1",
         built<QVProtoEndVcaRegionPeopleReportResult>([](QVProtoEndVcaRegionPeopleReportResult& m) {
             // The signed kind is written as -1. The request in the next row carries the same 32
             // bits in an unsigned member and must show 4294967295, so the number type of the JSON
             // value has to follow the declaration and not the bit pattern.
             m.regionNo = 1;
             m.regionType = static_cast<QVProtoRegionPeopleStatisticsType>(-1);
         }),
         R"({"regionNo":1,"regionType":-1,"datas":[]})"},
        {"region request: the same bits unsigned",
         built<QVProtoEndVcaRegionPeopleReportRequest>(
             [](QVProtoEndVcaRegionPeopleReportRequest& m) { m.regionType = 4294967295u; }),
         R"({"type":0,"startTime":0,"cameraId":{"deviceId":0,"channelId":0},"regionType":4294967295,
             "lengthOfStay":0,"stayTime":0})"},
        {"rule settings: param is a plain text",
         built<QVProtoEndVcaEventInfo>([](QVProtoEndVcaEventInfo& m) { m.param = R"({"a":1})"; }),
         R"({"cameraId":{"deviceId":0,"channelId":0},"type":0,"param":"{\"a\":1}"})"},
        {"face image: data is Base64",
         built<QVProtoFaceImageData>([](QVProtoFaceImageData& m) { m.data = SharedBuffer(std::string("abc")); }),
         R"({"id":"","type":0,"data":"YWJj"})"},
        {"face feature: feature stays a text",
         built<QVProtoFaceFeatureInfo>([](QVProtoFaceFeatureInfo& m) {
             // The feature is declared as a text and stays "abc", while the image data of the row
             // above, with the same three letters, is turned into Base64. 2^40 is written in full
             // as 1099511627776 and as a number, not as a text.
             m.faceId = "f";
             m.feature = "abc";
             m.changedTime = 1ull << 40;
         }),
         R"({"faceId":"f","feature":"abc","changedTime":1099511627776,"duplicated":false,"ext":""})"},
        {"default alarm event",
         fresh<QVProtoEndVcaAlarmEvent>(),
         R"({"cameraId":{"deviceId":0,"channelId":0},"frameTime":0,"imageData":"","alarmType":0,"params":[],
             "crossPeople":[],"regionPeople":[]})"},
        {"camera analysis without name and states", fresh<QVProtoCameraAnalysisInfo>(),
         R"({"cameraId":{"deviceId":0,"channelId":0},"cameraName":"","cameraAddr":"","status":[]})"},
        {"empty server list", fresh<QVProtoKavrinServerListInfos>(), R"({"infos":[]})"},
        {"card state -1 and 64-bit memory",
         built<QVProtoKavrinServerGraphicsCardRunningInfo>([](QVProtoKavrinServerGraphicsCardRunningInfo& m) {
             // Three kinds of number in one record: an unsigned size above 32 bits, a float that
             // is exact, and a negative state. The members left at zero still have to appear.
             m.memoryUsageSize = 1ull << 40;
             m.gpuUsage = 0.5f;
             m.vcaStatus = -1;
         }),
         R"({"deviceId":0,"memoryUsageSize":1099511627776,"procesSpeed":0,"queueFrameSize":0,"gpuUsage":0.5,
             "vcaStatus":-1,"anprStatus":0})"},
        {"data push: the password travels like any text",
         built<QVProtoKavrinDataPushInfo>([](QVProtoKavrinDataPushInfo& m) { m.password = "pw"; }),
         R"({"enabled":false,"type":0,"postType":0,"method":0,"websocketPath":"","url":"","username":"",
             "password":"pw","pushPlateImage":false,"pushBackgroundImage":false})"},
        {"size limits hold object limits",
         built<QVProtoEndVcaObjLimitSize>([](QVProtoEndVcaObjLimitSize& m) { m.limitMaxSize.height = -1; }),
         R"({"limitMinSize":{"x":0,"y":0,"width":0,"height":0},"limitMaxSize":{"x":0,"y":0,"width":0,"height":-1}})"},
    };
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.what);
        const JsonValue json = jsonOf(*c.make());
        // Compares parsed values, not texts. On a mismatch the message shows the object that was
        // really written, which the equality alone would not make readable.
        EXPECT_EQ(json, parseJson(c.json)) << json.toString();
    }

    // Images of the plate notice are empty texts.
    QVProtoPlateEventNotifyInfo notify;
    // The plate text is filled so that the notice is complete. The images stay unset on purpose,
    // since their empty form is the subject here.
    notify.plateInfo = plate("p");
    const JsonValue n = jsonOf(notify);
    // Type and text are both checked, so an unset image has to be a real string value that is
    // empty. The same is asked of the country inside the nested plate, which is a text there.
    EXPECT_EQ(typeOf(n["resourceImg1Data"]), JsonValue::stringValue);
    EXPECT_EQ(n["resourceImg1Data"]->toString(), "");
    EXPECT_EQ(n["resourceImg2Data"]->toString(), "");
    EXPECT_EQ(n["plateInfo"]["country"]->toString(), "");
    EXPECT_EQ(typeOf(n["plateInfo"]["country"]), JsonValue::stringValue);

    // The compare notice: numbers, flags, Base64 and an array of group objects.
    QVProtoFaceCompareNotify compare;
    // The time is far above the 32-bit limit of about 4.29 * 10^9, so a narrower conversion would
    // show. The score 0.5 is exact, and the captured bytes "abc" have the known Base64 form YWJj.
    compare.time = 1700000000000ull;
    compare.score = 0.5f;
    compare.stranger = true;
    compare.captureImage = SharedBuffer(std::string("abc"));
    compare.groupInfos.resize(1);
    compare.groupInfos[0].id = "g";
    compare.groupInfos[0].name = "n";
    const JsonValue j = jsonOf(compare);
    EXPECT_EQ(j["time"]->toUint64(), 1700000000000ull);
    EXPECT_EQ(j["score"]->toFloat(), 0.5f);
    // One flag is set and the other left at its default, and both must be real booleans; a flag
    // written as 0 or 1 would fail here.
    EXPECT_EQ(typeOf(j["stranger"]), JsonValue::booleanValue);
    EXPECT_EQ(typeOf(j["isSave"]), JsonValue::booleanValue);
    EXPECT_EQ(j["captureImage"]->toString(), "YWJj");
    EXPECT_EQ(j["groupInfos"], parseJson(R"([{"id":"g","name":"n"}])"));
    EXPECT_EQ(typeOf(j["attr"]), JsonValue::objectValue);
}

// ---------------------------------------------------------------------------------------------
// JSON reads: lists that are not arrays stay as they were, missing members read as null, and the
// required check after the read names empty texts only.

TEST(SmartAnalysisJson, ReadsNonArraysMissingMembersAndRequiredTexts) {
    // The columns are the label, the record before the read, the JSON, the expected result, the
    // missing fields and a check. Rows with nullptr are interested in the result alone. Several
    // records start with elements already in them, because only then can "left as it was" be told
    // from "emptied". Members that are absent give zeros or empty texts, so required numbers that
    // the wire form insists on do not cause a refusal.
    const JsonReadOutcomeCase cases[] = {
        {"list of plate lists: infos an object",
         built<QVProtoAnprGroupInfos>([](QVProtoAnprGroupInfos& m) { m.infos.resize(1); }),
         parseJson(R"({"infos":{"id":"x"}})"), true, "",
         checkRecord<QVProtoAnprGroupInfos>([](const auto& m) {
             // The list began with one blank element. It still has exactly that one, so the object
             // was neither taken for an element nor used as a reason to clear the list.
             ASSERT_EQ(m.infos.size(), 1u);
             EXPECT_EQ(m.infos[0].id, "");
         })},
        {"radar report: datas a number, camera read", fresh<QVProtoAnprRadarReportResult>(),
         parseJson(R"({"cameraId":{"deviceId":5,"channelId":1},"datas":7})"), true, "",
         checkRecord<QVProtoAnprRadarReportResult>([](const auto& m) {
             // A number where a list belongs does not end the read: datas stays empty, and the
             // camera next to it is filled with device 5.
             EXPECT_TRUE(m.datas.empty());
             EXPECT_EQ(m.cameraId.deviceId, 5u);
         })},
        {"recognition settings: rois a text, snapOsdSort an object", fresh<QVProtoEndAnprInfo>(),
         parseJson(R"({"enable":true,"rois":"x","snapOsdSort":{},"featureIdentification":7})"), true, "",
         checkRecord<QVProtoEndAnprInfo>([](const auto& m) {
             // Two members have the wrong kind, a text for rois and an object for snapOsdSort, and
             // both lists stay empty. The flag and the number on either side are read normally,
             // and the read as a whole succeeds.
             EXPECT_TRUE(m.enable);
             EXPECT_TRUE(m.rois.empty());
             EXPECT_TRUE(m.snapOsdSort.empty());
             EXPECT_EQ(m.featureIdentification, 7u);
         })},
        {"camera plates: plateInfo a number, status read", fresh<QVProtoEndAnprPlateResult>(),
         parseJson(R"({"plateInfo":3,"status":-2})"), true, "",
         checkRecord<QVProtoEndAnprPlateResult>([](const auto& m) {
             EXPECT_TRUE(m.plateInfo.empty());
             EXPECT_EQ(m.status, -2);
         })},
        {"plate: groupTypeInfo an object leaves the list",
         built<QVProtoPlateInfo>([](QVProtoPlateInfo& m) { m.groupTypeInfo.resize(1); }),
         parseJson(R"({"plate":"p","groupTypeInfo":{"groupId":"g"}})"), true, "",
         checkRecord<QVProtoPlateInfo>([](const auto& m) {
             // The object has the shape of a valid membership, yet its group id "g" must not
             // appear: only an array is read into a list. The next row sends the same data inside
             // an array.
             ASSERT_EQ(m.groupTypeInfo.size(), 1u);
             EXPECT_EQ(m.groupTypeInfo[0].groupId, "");
         })},
        {"plate: groupTypeInfo array appended",
         built<QVProtoPlateInfo>([](QVProtoPlateInfo& m) { m.groupTypeInfo.resize(1); }),
         parseJson(R"({"plate":"p","groupTypeInfo":[{"groupId":"g","type":2,"groupName":"n"}]})"), true, "",
         checkRecord<QVProtoPlateInfo>([](const auto& m) {
             // The blank element keeps position 0 and the new one is appended at position 1, as
             // when reading from the wire. The array does not replace what the list held.
             ASSERT_EQ(m.groupTypeInfo.size(), 2u);
             EXPECT_EQ(m.groupTypeInfo[1].groupName, "n");
         })},
        {"line rule without detections keeps them",
         built<QVProtoEndVcaLineCross>([](QVProtoEndVcaLineCross& m) { m.detections.resize(2); }),
         parseJson(R"({"sensitivity":80})"), true, "",
         checkRecord<QVProtoEndVcaLineCross>([](const auto& m) {
             // detections is absent from the JSON altogether, and the two elements stay. A missing
             // list member behaves like one of the wrong kind, so a caller who wants an empty list
             // has to start from an empty record.
             EXPECT_EQ(m.detections.size(), 2u);
             EXPECT_EQ(m.sensitivity, 80u);
         })},
        {"camera overlays without infos still read isVMS", fresh<QVProtoModuleCrossPeopleOsdInfos>(),
         parseJson(R"({"isVMS":true})"), true, "",
         checkRecord<QVProtoModuleCrossPeopleOsdInfos>([](const auto& m) {
             EXPECT_TRUE(m.infos.empty());
             EXPECT_TRUE(m.isVMS);
         })},
        {"running infos: cards an object, systems read", fresh<QVProtoKavrinServerRunningInfos>(),
         parseJson(R"({"graphicsCardInfos":{},"connectSysInfos":[{"id":"s","masterServerAddr":"m"}]})"), true, "",
         checkRecord<QVProtoKavrinServerRunningInfos>([](const auto& m) {
             // One list is given as an object and the other as a proper array in the same record,
             // so each list is judged by itself.
             EXPECT_TRUE(m.graphicsCardInfos.empty());
             ASSERT_EQ(m.connectSysInfos.size(), 1u);
             EXPECT_EQ(m.connectSysInfos[0].masterServerAddr, "m");
         })},
        {"people group: sources a text, the rest read", fresh<QVProtoGroupPeopleInfo>(),
         parseJson(R"({"sourceInfos":"x","maxPeopletEnable":true,"maxPeopleNumber":9,"autoReset":{"hour":3}})"), true, "",
         checkRecord<QVProtoGroupPeopleInfo>([](const auto& m) {
             // The nested reset has only an hour. Its other members need not be present, and the
             // text given for sourceInfos leaves that list empty without affecting the limits that
             // follow.
             EXPECT_TRUE(m.sourceInfos.empty());
             EXPECT_TRUE(m.maxPeopletEnable);
             EXPECT_EQ(m.maxPeopleNumber, 9u);
             EXPECT_EQ(m.autoReset.hour, 3u);
         })},
        {"group report request: ids appended",
         built<QVProtoGroupPeopleReportRequest>([](QVProtoGroupPeopleReportRequest& m) { m.groupIds = {"a"}; }),
         parseJson(R"({"groupIds":["b","c"]})"), true, "",
         checkRecord<QVProtoGroupPeopleReportRequest>(
             [](const auto& m) { EXPECT_EQ(m.groupIds, (std::vector<std::string>{"a", "b", "c"})); })},
        {"line reports: infos an object", fresh<QVProtoEndVcaCrossPeopleReportResults>(), parseJson(R"({"infos":{}})"), true, "",
         checkRecord<QVProtoEndVcaCrossPeopleReportResults>([](const auto& m) { EXPECT_TRUE(m.infos.empty()); })},
        {"validity without a mode member", fresh<QVProtoAnprValidTime>(), parseJson(R"({"startTime":5})"), true, "",
         checkRecord<QVProtoAnprValidTime>([](const auto& m) {
             // The same record without its mode is refused on the wire. Here the absent member
             // becomes mode 0 and the read succeeds, so a successful JSON read does not prove that
             // the sender gave the mode.
             EXPECT_EQ(static_cast<int32_t>(m.type), 0);
             EXPECT_EQ(m.startTime, 5u);
         })},
        {"validity with an unnamed mode", fresh<QVProtoAnprValidTime>(), parseJson(R"({"type":-5})"), true, "",
         checkRecord<QVProtoAnprValidTime>([](const auto& m) { EXPECT_EQ(static_cast<int32_t>(m.type), -5); })},
        {"crossing line without enable", fresh<QVProtoEndVcaLineCrossDetection>(), parseJson(R"({"index":3})"), true, "", nullptr},
        {"counting area without index and enable", fresh<QVProtoEndVcaRegionPeopleCountDetection>(), parseJson("{}"), true, "",
         nullptr},
        {"event parameter without track", fresh<QVProtoEndVcaEventParam>(), parseJson(R"({"index":1})"), true, "", nullptr},
        {"alarm event from {}", fresh<QVProtoEndVcaAlarmEvent>(), parseJson("{}"), true, "", nullptr},
        {"plate with text only", fresh<QVProtoPlateInfo>(), parseJson(R"({"plate":"p"})"), true, "", nullptr},
        {"basic info without software kind", fresh<QVProtoKavrinServerBasicInfo>(), parseJson(R"({"version":"v"})"), true, "",
         checkRecord<QVProtoKavrinServerBasicInfo>([](const auto& m) { EXPECT_EQ(m.softwareSystemType, 0u); })},
        {"compare notice with a nameless group", fresh<QVProtoFaceCompareNotify>(), parseJson(R"({"groupInfos":[{"id":"g"}]})"),
         true, "",
         checkRecord<QVProtoFaceCompareNotify>([](const auto& m) { EXPECT_EQ(m.groupInfos.size(), 1u); })},
        {"rule update with an empty group id", fresh<QVProtoAnprGroupRuleUpdate>(),
         parseJson(R"({"groupId":"","autoRule":{"rules":["r"]}})"), false, "groupId",
         checkRecord<QVProtoAnprGroupRuleUpdate>(
             [](const auto& m) { EXPECT_EQ(m.autoRule.rules, (std::vector<std::string>{"r"})); })},
        {"server with address only", fresh<QVProtoKavrinServerInfo>(), parseJson(R"({"address":"a","versionCompatible":true})"),
         false, "mqId", nullptr},
        {"feature from {}", fresh<QVProtoFaceFeatureInfo>(), parseJson("{}"), false, "faceId", nullptr},
        {"face group without name", fresh<QVProtoFaceGroupInfo>(), parseJson(R"({"id":"g"})"), false, "name", nullptr},
        {"plate event whose plate is empty", fresh<QVProtoPlateEventInfo>(), parseJson(R"({"plateInfo":{"plate":""}})"), false,
         "plateInfo->plate", nullptr},
        {"capacity without group", fresh<QVProtoGroupPeopleCapacityInfo>(), parseJson(R"({"stayCount":3})"), false, "groupId",
         checkRecord<QVProtoGroupPeopleCapacityInfo>([](const auto& m) { EXPECT_EQ(m.stayCount, 3u); })},
        {"camera plate with an empty plate", fresh<QVProtoEndAnprPlate>(), parseJson(R"({"country":4})"), false, "plate",
         nullptr},
    };
    // The rows that expect a refusal also show that it comes at the end. For the rule update the
    // missing text is groupId, but the rules "r" are already in the record, and the capacity keeps
    // its stay count 3. After a failed read the record is therefore partly filled and not restored
    // to its earlier state. A plate text missing inside an event is named by its path,
    // plateInfo->plate.
    expectCases(cases);
}

// JSON written by a record reads back into the same record: same wire bytes afterwards.
TEST(SmartAnalysisJson, RoundTripsThroughJson) {
    // Each row fills a record with values that a careless conversion would damage: numbers above
    // 32 bits, negative ones, raw bytes and nested lists. Since the records are compared by their
    // wire bytes, a member that got lost or changed in the JSON shows even though no row checks
    // its members one by one.
    const JsonRoundTripCase cases[] = {
        jsonRoundTrip<QVProtoPlateInfo>("recognised plate", [](QVProtoPlateInfo& m) {
            // Replaces the whole record, so it must stay the first statement; all later settings
            // would be lost if it moved down. It also supplies the required text.
            m = plate("AB-12");
            m.cameraId = cam(1ull << 40, 3);
            m.captureTime = 1700000000000ull;
            m.direction = -1;
            m.country = "NL";
            m.azimuth = 0.25f;
            m.vehicleBrand = -7;
            m.groupTypeInfo.resize(1);
            m.groupTypeInfo[0].groupName = "g";
            m.isVisitor = true;
            m.customFields.infos.resize(1);
            m.customFields.infos[0].value = "v";
            m.captureTimeMsec = 999;
        }),
        jsonRoundTrip<QVProtoPlateEventNotifyInfo>("plate notice with images", [](QVProtoPlateEventNotifyInfo& m) {
            m.plateInfo = plate("p");
            m.eventid = 1ull << 50;
            // Three bytes with a zero in front, which is why the length is given. They are not
            // readable text and survive only through the Base64 form and back.
            m.resourceImg1Data = SharedBuffer(std::string("\x00\xFF\x10", 3));
        }),
        jsonRoundTrip<QVProtoAnprGroupAndPlateInfo>("list with plates", [](QVProtoAnprGroupAndPlateInfo& m) {
            m.groupInfo.group.validTime.type = static_cast<QVProtoAnprValidTimeType>(3);
            // 180 bytes with every bit set, which is no valid UTF-8 and has to pass through
            // Base64, where 180 bytes become 240 characters. The day bitmap is buried three
            // records deep, so each level on the way has to write and read its nested object.
            m.groupInfo.group.validTime.schedule.week1 = SharedBuffer(std::string(180, '\xFF'));
            m.groupInfo.autoRule.rules = {"a", "b"};
            m.groupInfo.groupStatus = -1;
            m.plateInfos.resize(1);
            m.plateInfos[0].plate.groupIds.ids = {"x"};
        }),
        jsonRoundTrip<QVProtoEndAnprInfo>("recognition settings", [](QVProtoEndAnprInfo& m) {
            m.rois.resize(1);
            m.rois[0].polygon.postions.resize(2);
            // The first position is left blank and only the second is changed. If blank elements
            // were dropped on the way, the changed one would move to the front and the bytes would
            // differ.
            m.rois[0].polygon.postions[1].x = 0.5f;
            m.repeatPlateCheck.uint = -1;
            m.serialFormat.infos.resize(1);
            m.serialFormat.infos[0].format = "AA";
            m.snapOsd.fontSize = 12.5f;
            m.snapOsdSort.resize(1);
        }),
        jsonRoundTrip<QVProtoEndVcaAlarmEvent>("alarm event", [](QVProtoEndVcaAlarmEvent& m) {
            m.frameTime = 1ull << 45;
            m.imageData = SharedBuffer(std::string("jpg"));
            m.alarmType = QVProtoCameraAlarmType_EndVcaLineCrossing;
            m.params.resize(1);
            // 0.1, 0.2, 0.3 and 0.4 have no exact binary form. The round trip must still return
            // the identical float bits, so the JSON text has to carry enough digits; nine
            // significant decimal digits identify any 32-bit float.
            m.params[0].track = track(2, 0.1f, 0.2f, 0.3f, 0.4f, 7);
            m.regionPeople.resize(1);
            m.regionPeople[0].param.regionStayObjs.resize(1);
            m.regionPeople[0].param.regionStayObjs[0].stayTime = 9;
        }),
        jsonRoundTrip<QVProtoEndVcaResultInfo>("frame result", [](QVProtoEndVcaResultInfo& m) {
            // Lists within nested records within lists: line counts, region counts with their
            // objects, and an object with its alarms. The unnamed event type -4 sits at the
            // deepest point and has to keep its sign.
            m.peopleCount.infos.resize(1);
            m.peopleCount.infos[0].resetNum = 2;
            m.regionPleCount.infos.resize(1);
            m.regionPleCount.infos[0].leaveObjs.resize(1);
            m.objectInfos.resize(1);
            m.objectInfos[0].alarmInfos.resize(1);
            m.objectInfos[0].alarmInfos[0].eventType = static_cast<QVProtoEndVcaEventType>(-4);
        }),
        jsonRoundTrip<QVProtoEndVcaCrossPeopleCount>("people counting rule", [](QVProtoEndVcaCrossPeopleCount& m) {
            m.detections.resize(1);
            // Sets one value in each nested record of the rule, the location, the reset, the size
            // limit and the overlay. A nested record skipped by the writer or the reader would
            // fall back to defaults and change the bytes.
            m.detections[0].lineLocation.stopY = 1.0f;
            m.detections[0].reset.second = 59;
            m.limitSize.limitMinSize.x = -2;
            m.osd.color = "#FF0000";
        }),
        jsonRoundTrip<QVProtoModuleCrossPeopleOsdInfos>("camera overlays", [](QVProtoModuleCrossPeopleOsdInfos& m) {
            m.infos.resize(1);
            m.infos[0].lineOsdInfo.resize(1);
            // The largest unsigned 32-bit number. Passed through a signed value on the way it
            // would turn into -1.
            m.infos[0].lineOsdInfo[0].in = 4294967295u;
            m.isVMS = true;
        }),
        jsonRoundTrip<QVProtoGroupPeopleUpdateInfo>("group update", [](QVProtoGroupPeopleUpdateInfo& m) {
            m.info.sourceInfos.resize(1);
            m.info.sourceInfos[0].sourceType = -1;
            m.info.countOsd.notAllowText2 = "full";
            m.imageData = SharedBuffer(std::string("png"));
        }),
        jsonRoundTrip<QVProtoKavrinServerListInfos>("server list", [](QVProtoKavrinServerListInfos& m) {
            m.infos.resize(1);
            m.infos[0].serverInfo.info.address = "10.0.0.1";
            // Address and mqId are both filled, the two texts a server requires. The memory size
            // below, 2^34, is again above the 32-bit range.
            m.infos[0].serverInfo.info.mqId = "q";
            m.infos[0].graphicsInfos.resize(1);
            m.infos[0].graphicsInfos[0].totalMemorySize = 1ull << 34;
        }),
        jsonRoundTrip<QVProtoFaceCompareNotify>("compare notice", [](QVProtoFaceCompareNotify& m) {
            m.time = 1700000000000ull;
            m.score = 0.75f;
            m.captureImage = SharedBuffer(std::string("\x01\x02", 2));
            m.groupInfos.resize(1);
            m.groupInfos[0].name = "n";
            // The compare notice has two boxes: faceRect, set to a negative whole number here, and
            // rectRatio, which holds float fractions. Giving each its own value shows whether they
            // are kept apart.
            m.faceRect.left = -1;
            m.rectRatio.bottom = 1.0f;
            m.attr.age = 30;
            m.bodyTrackId = "b";
        }),
        jsonRoundTrip<QVProtoFacePersonImportInfos>("person import", [](QVProtoFacePersonImportInfos& m) {
            // An import kind without relying on a name, then one person with a negative gender and
            // a one-byte thumbnail. A single byte is the Base64 case that needs two padding
            // characters.
            m.type = static_cast<QVProtoFacePersonImportType>(2);
            m.infos.resize(1);
            m.infos[0].info.gender = -1;
            m.infos[0].imageUpdate.thumbnailImageData = SharedBuffer(std::string("t"));
        }),
        jsonRoundTrip<QVProtoGetFaceFeatureResponse>("feature response", [](QVProtoGetFaceFeatureResponse& m) {
            // One result with its texts left empty and a change time above 32 bits. The response
            // is accepted like that, as it does not require anything of its elements.
            m.results.resize(1);
            m.results[0].info.changedTime = 1ull << 40;
            m.results[0].modelSuccess = true;
            m.interfaceErrCode = -1;
        }),
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Shapes that other code reads directly: the motion grid takes a vector of tracks and reads the
// four float fractions of each box; nested records are held by value, lists as vectors.

static_assert(std::is_same<decltype(QVProtoEndVcaTrackInfo::objRect), QVProtoRectRatio>::value, "");
// Checked while compiling, so a changed type stops the build of this test and needs no run.
// decltype on a member gives its declared type exactly: double in place of float would not match,
// even though it converts without a word.
static_assert(std::is_same<decltype(QVProtoRectRatio::left), float>::value, "");
static_assert(std::is_same<decltype(QVProtoRectRatio::bottom), float>::value, "");
// is_same accepts neither a pointer nor a smart pointer nor an optional around the record. Code
// that writes event.track.objRect without a null check depends on that.
static_assert(std::is_same<decltype(QVProtoEndVcaEventParam::track), QVProtoEndVcaTrackInfo>::value, "");
static_assert(std::is_same<decltype(QVProtoEndVcaRegionPeopleObj::track), QVProtoEndVcaTrackInfo>::value, "");
static_assert(std::is_same<decltype(QVProtoEndVcaDetectionInfo::detectionObj), QVProtoEndVcaDetectionObj>::value, "");
static_assert(std::is_same<decltype(QVProtoEndVcaCrossPeopleDetection::lineLocation), QVProtoEndVcaLineLocation>::value,
              "");
// The size limits are a record that holds two object limits, and the two assertions fix both
// levels: the rule holds the pair, and the pair holds the single limit. Exchanging the types would
// still look plausible in code that only passes them on.
static_assert(std::is_same<decltype(QVProtoEndVcaCrossPeopleCount::limitSize), QVProtoEndVcaObjLimitSize>::value, "");
static_assert(std::is_same<decltype(QVProtoEndVcaObjLimitSize::limitMinSize), QVProtoVcaObjectLimit>::value, "");
static_assert(std::is_same<decltype(QVProtoPlateInfo::groupTypeInfo), std::vector<QVProtoPlateGroupTypeInfo>>::value,
              "");
// The member has to be the enumeration itself; a plain int32_t would hold the same numbers but
// fail here. The two lines below fix the image as a SharedBuffer and the line numbers as unsigned
// 32-bit values.
static_assert(std::is_same<decltype(QVProtoEndVcaAlarmEvent::alarmType), QVProtoCameraAlarmType>::value, "");
static_assert(std::is_same<decltype(QVProtoEndVcaAlarmEvent::imageData), SharedBuffer>::value, "");
static_assert(std::is_same<decltype(QVProtoEndVcaCrossPeopleReportRequest::lines), std::vector<uint32_t>>::value, "");

// The camera alarm kinds that the event interpreters map onto triggers.
TEST(SmartAnalysisEnums, CameraAlarmKindsCarryTheirCodes) {
    // The codes are written out as numbers, so renumbering an enumerator fails even though reader
    // and writer would still agree with each other. The list has gaps, such as 1, 3 and 2003, and
    // must not be replaced by counting. The 2000 codes are 1000 above their counterparts in the
    // 1000 range: line crossing is 1004 and 2004, loitering 1005 and 2005.
    const std::pair<QVProtoCameraAlarmType, int32_t> kinds[] = {
        {QVProtoCameraAlarmType_Unknown, 0},
        {QVProtoCameraAlarmType_MotionDetection, 2},
        {QVProtoCameraAlarmType_ExternalInput, 4},
        {QVProtoCameraAlarmType_ExternalInputOther, 5},
        {QVProtoCameraAlarmType_Audio, 6},
        {QVProtoCameraAlarmType_VcaRegionEntrance, 1000},
        {QVProtoCameraAlarmType_VcaRegionExiting, 1001},
        {QVProtoCameraAlarmType_VcaAdvancedMotion, 1002},
        {QVProtoCameraAlarmType_VcaTamper, 1003},
        {QVProtoCameraAlarmType_VcaLineCrossing, 1004},
        {QVProtoCameraAlarmType_VcaLoitering, 1005},
        {QVProtoCameraAlarmType_VcaHumanDetection, 1006},
        {QVProtoCameraAlarmType_PeopleCounting, 1007},
        {QVProtoCameraAlarmType_VcaObjectLeft, 1008},
        {QVProtoCameraAlarmType_VcaObjectRemoved, 1009},
        {QVProtoCameraAlarmType_PeopleCountingRegional, 1010},
        {QVProtoCameraAlarmType_EndVcaRegionEntrance, 2000},
        {QVProtoCameraAlarmType_EndVcaRegionExiting, 2001},
        {QVProtoCameraAlarmType_EndVcaMotionDetection, 2002},
        {QVProtoCameraAlarmType_EndVcaLineCrossing, 2004},
        {QVProtoCameraAlarmType_EndVcaLoitering, 2005},
        {QVProtoCameraAlarmType_EndVcaCrossLinePeopleCounting, 2007},
        {QVProtoCameraAlarmType_EndVcaRegionalPeopleCounting, 2010},
    };
    for (const auto& k : kinds) {
        QVProtoEndVcaAlarmEvent event;
        event.alarmType = k.first;
        // The kind travels as its code on the wire and in JSON.
        QVProtoEndVcaAlarmEvent back;
        // The other members stay at their defaults; a default event is complete and can be
        // written. For Unknown the expected 0 is also what a fresh record holds, but the parse
        // would be refused if the alarm type had not arrived, so its success shows that the code
        // was really sent.
        ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(event), back, false));
        EXPECT_EQ(static_cast<int32_t>(back.alarmType), k.second);
        // In JSON the kind is a plain number as well, not the name of the enumerator.
        EXPECT_EQ(jsonOf(event)["alarmType"]->toInt(), k.second);
    }
}

}  // namespace
