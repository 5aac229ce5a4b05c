// Deprecated records: old trigger and action parameters, e-map blink settings, client database
// rows and on-camera analytics configurations. Wire bytes, required numbers on input, required
// texts, the forms they share with current records, and JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoabandon.pb.h"
#include "qvprotocol/qvprotoevent.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// The bytes are protobuf wire data. A tag is the field number times 8 plus the wire type, so 0D is
// field 1 as a 32-bit value, followed by these four bytes for 0.0. Defaults are written out too,
// which is why the expected texts are full of zeros.
const std::string kFloat0 = "00 00 00 00";
// Four numbers of two bytes each, so the parents embed it with length 08.
const std::string kLimit = "08 00 10 00 18 00 20 00";  // default object-size limit
const std::string kDetectionObj = "08 00 10 00";
// Fourteen fields of two bytes, 28 in total, hence the length 1C in the parents. Tags 0A to 3A are
// seven empty length-delimited fields, 40 to 70 seven numbers.
const std::string kSchedule =
    "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00";
// Four floats of five bytes and one number of two: 4 * 5 + 2 = 22, embedded with length 16 in hex.
// The constants are built from earlier ones, so their order of definition matters: within a file
// they are initialised from top to bottom.
const std::string kLineLocation =  // 22 bytes
    joinHex({"0D", kFloat0, "15", kFloat0, "1D", kFloat0, "25", kFloat0, "28 00"});
// Adds up to 2 + 6 + 10 + 10 + 30 = 58 with tags and lengths included, so parents embed it as 0A
// 3A. A change to one of the nested texts means recounting this length.
const std::string kNormalConfig =  // 58 bytes
    joinHex({"08 00 12 04", kDetectionObj, "1A 08", kLimit, "22 08", kLimit, "2A 1C", kSchedule});
// Three numbers of two bytes, three floats of five and one empty text of two make 23, which is 17
// in hex.
const std::string kOsd = joinHex({"08 00 10 00 18 00 25", kFloat0, "2D", kFloat0, "32 00 3D", kFloat0});  // 23
const std::string kReset = "08 00 10 00 18 00 20 00 28 00";
// 2 + 2 + 6 + 24 + 30 = 64, so a line is embedded with length 40 in hex.
const std::string kLineCrossDetail =  // 64 bytes
    joinHex({"08 00 10 00 1A 04", kDetectionObj, "22 16", kLineLocation, "2A 1C", kSchedule});
// The empty polygon is still written, as 1A 00. With it the sum is 2 + 2 + 2 + 30 = 36, or 24 in
// hex.
const std::string kRegionDetail = joinHex({"08 00 10 00 1A 00 22 1C", kSchedule});  // 36 bytes

// Serves the records whose one field is an enum called type. Taking the enum type from the member
// saves naming it at each call.
template <class T>
EncodeCase typeMinusOne(const char* what) {
    // In protobuf a negative enum value is sign-extended to 64 bits and fills ten varint bytes, so
    // a cut to 32 bits would show here.
    return enc<T>(what, [](T& m) { m.type = static_cast<decltype(m.type)>(-1); }, joinHex({"08", kMinusOne}));
}

// A row without a setter encodes the default record. Numbers and texts appear even when zero or
// empty, but an empty list writes nothing: the default blink inside the map camera is 08 00 10 00
// 22 00, with no tag 1A. Field 20 of people counting has the tag 20 * 8 = 160, which is past 127
// and so takes two bytes, A0 01.
std::vector<EncodeCase> triggerActionAndMapCases() {
    return {
        enc<Abandon_QVProtoEventTriggerSmartAnalysis>(
            "smart analysis: no field 2, bytes with tag 26",
            [](Abandon_QVProtoEventTriggerSmartAnalysis& m) {
                m.eventType = static_cast<Abandon_QVProtoEventTriggerSmartAnalysisType>(3);
                // The length is given because the data starts with a zero byte; without it the
                // string would end there and be empty.
                m.alarmParam = SharedBuffer(std::string("\x00\x01", 2));
            },
            "08 03 1A 02 00 01"),
        enc<Abandon_QVProtoEventTriggerANPR>("plate recognition mode and speeds", "08 00 10 00 18 00"),
        typeMinusOne<Abandon_QVProtoEventTriggerRTPPacketLoss>("packet loss -1"),
        typeMinusOne<Abandon_QVProtoEventTriggerServerIssue>("server issue -1"),
        typeMinusOne<Abandon_QVProtoEventTriggerFailover>("failover -1"),
        typeMinusOne<Abandon_QVProtoEventTriggerStorageIssue>("storage issue -1"),
        typeMinusOne<Abandon_QVProtoEventTriggerUserAccess>("user access -1"),
        enc<Abandon_QVProtoEventTriggerUserExpiration>("user expiration", "08 00 10 00"),
        enc<Abandon_QVProtoEventTriggerRegionPeopleCountParam>(
            "four fixed regions",
            [](Abandon_QVProtoEventTriggerRegionPeopleCountParam& m) {
                m.enableRegion4 = true;
                // 300 is 2 * 128 + 44, so the varint is AC (44 with the continuation bit) and then
                // 02. The region's flag is written under tag 50 and this maximum under tag 60.
                m.maxRegion4 = 300;
            },
            "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 01 58 00 60 AC 02"),
        enc<Abandon_QVProtoEventActionSendHttpRequest>(
            "HTTP request", [](Abandon_QVProtoEventActionSendHttpRequest& m) { m.httpUrl = "u"; },
            "0A 01 75 12 00 1A 00 22 00"),
        enc<Abandon_QVProtoEventActionAccessControl>(
            "access control with two accesses and command -1",
            [](Abandon_QVProtoEventActionAccessControl& m) {
                // A repeated text has one tag and length per element: 12 01 31 for the first and
                // 12 01 32 for the second.
                m.accessIds = {"1", "2"};
                m.cmd = -1;
            },
            joinHex({"0A 00 12 01 31 12 01 32 18", kMinusOne, "20 00"})),
        enc<Abandon_QVProtoEmapEventBlink>(
            "blink with one event record under tag 26",
            [](Abandon_QVProtoEmapEventBlink& m) {
                m.enable = true;
                m.events.emplace_back();
                // The event becomes 08 00 10 02, so its unset main type is written as well, and
                // the record is embedded as 1A 04.
                m.events[0].subType = 2;
            },
            "08 01 10 00 1A 04 08 00 10 02 22 00"),
        enc<Abandon_QVProtoEmapCameraProperty>(
            "camera on a map, blink under tag 66",
            "08 00 10 00 18 00 20 00 28 00 30 00 38 00 42 06 08 00 10 00 22 00"),
        enc<Abandon_QVProtoClientDBNotifyFilter>(
            "notify filter main type -1",
            [](Abandon_QVProtoClientDBNotifyFilter& m) { m.mMainNotifyType = -1; },
            joinHex({"08", kMinusOne, "10 00 18 00"})),
        enc<Abandon_QVProtoClientDBTypeInfo>("database row type", "08 00 10 00"),
        enc<Abandon_QVProtoEventActionPlaySound>(
            "sound file", [](Abandon_QVProtoEventActionPlaySound& m) { m.soundFile = "s"; }, "0A 01 73"),
        enc<Abandon_QVProtoEventTriggerPeopleCountParam>(
            "people counting, field 20 in three bytes",
            [](Abandon_QVProtoEventTriggerPeopleCountParam& m) { m.onlyWhenCrossThreshold = true; },
            "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 A0 01 01"),
    };
}

// The settings shared by several analytics sit in a nested record under field 1 in region
// entrance, advanced motion and loitering. The expected bytes reuse the constants above, with the
// length of each constant in front of it.
std::vector<EncodeCase> analyticsConfigurationCases() {
    return {
        enc<Abandon_QVProtoEndVcaNormalConfig>("shared settings", kNormalConfig),
        enc<Abandon_QVProtoEndVcaRegionEntranceOrExit>(
            "region entrance: nested settings, sensitivity, empty polygon",
            joinHex({"0A 3A", kNormalConfig, "10 00 1A 00"})),
        enc<Abandon_QVProtoEndVcaAdvancedMotion>(
            "advanced motion: 300 in two bytes after its tag",
            [](Abandon_QVProtoEndVcaAdvancedMotion& m) { m.ignorShortLivedMotion = 300; },
            joinHex({"0A 3A", kNormalConfig, "10 00 1A 00 20 AC 02"})),
        enc<Abandon_QVProtoEndVcaLoitering>("loitering", joinHex({"0A 3A", kNormalConfig, "12 00 18 00"})),
        enc<Abandon_QVProtoEndVcaLineCrossDetail>("one crossing line", kLineCrossDetail),
        enc<Abandon_QVProtoEndVcaLineCross>(
            "line crossing with two lines",
            [](Abandon_QVProtoEndVcaLineCross& m) {
                m.details.resize(2);
                // The second line differs from the first in its number alone. The expected text
                // therefore starts with 08 01 and continues with the constant from character 6 on,
                // past the six characters of "08 00 ". The size stays 64 bytes, so both lines
                // carry length 40 in hex.
                m.details[1].index = 1;
            },
            joinHex({"08 00 12 40", kLineCrossDetail, "12 40 08 01", kLineCrossDetail.substr(6), "1A 08", kLimit,
                     "22 08", kLimit})),
        enc<Abandon_QVProtoEndVcaCrossPeopleCount>(
            "crossing people count with overlay and reset",
            joinHex({"08 00 12 16", kLineLocation, "1A 08", kLimit, "22 08", kLimit, "2A 1C", kSchedule, "32 17", kOsd,
                     "3A 0A", kReset})),
        enc<Abandon_QVProtoEndVcaRegionPeopleCountDetail>("one counting region", kRegionDetail),
        enc<Abandon_QVProtoEndVcaRegionPeopleCount>(
            "region counting with one region",
            [](Abandon_QVProtoEndVcaRegionPeopleCount& m) { m.regionDetails.emplace_back(); },
            joinHex({"08 00 12 24", kRegionDetail, "1A 08", kLimit, "22 08", kLimit})),
    };
}

TEST(QVProtoAbandonWire, EncodesAndReadsBack) {
    // The braced list keeps both tables alive for the whole loop, so the references to them stay
    // valid.
    for (const auto& cases : {triggerActionAndMapCases(), analyticsConfigurationCases()}) {
        expectCases(cases);
    }
}

// The old and the current people-counting trigger share their wire form; the region forms do not.
TEST(QVProtoAbandonWire, SharedAndDifferingFormsOfCurrentRecords) {
    // Three fields are set, among them the one with the two-byte tag, so that an agreement in the
    // forms cannot come from defaults alone.
    Abandon_QVProtoEventTriggerPeopleCountParam old;
    old.peopleIn = 5;
    old.enablePeopleSum = true;
    old.onlyWhenCrossThreshold = true;
    QVProtoEventTriggerIotPeopleCountParam current;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(old), current, false));
    EXPECT_EQ(current.peopleIn, 5u);
    EXPECT_TRUE(current.enablePeopleSum);
    EXPECT_TRUE(current.onlyWhenCrossThreshold);
    // Encoding the current record again gives the old bytes, so no field was dropped, moved or
    // left among the unknown ones on the way.
    EXPECT_EQ(hexOf(current), hexOf(old));

    // The old HTTP request read as the current one: its user name and password land elsewhere.
    Abandon_QVProtoEventActionSendHttpRequest oldHttp;
    oldHttp.httpUrl = "u";
    // The old record sends this as text under field 2. The current record has another kind of
    // field there, so the text is not read into its userName.
    oldHttp.userName = "n";
    QVProtoEventActionSendHttpRequest http;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(oldHttp), http, false));
    EXPECT_EQ(http.url, "u");
    EXPECT_EQ(http.userName, "");
    // Stays at 0: the texts of the old record do not end up in this number.
    EXPECT_EQ(http.contentType, 0);
    EXPECT_EQ(http.unknownFields.size(), 2u);  // user name (2) and method (4) have other kinds here
}

// The current map blink sends its events as varints under tag 24: they are kept, not read.
TEST(QVProtoAbandonWire, CurrentBlinkFormKeepsItsEventCodes) {
    // The input holds both flags, then field 3 twice as a varint (18 05 and 18 07), then the
    // colour. The old record expects nested events under field 3, so the wire type does not fit.
    Abandon_QVProtoEmapEventBlink blink;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 01 10 00 18 05 18 07 22 01 72"), blink, false));
    EXPECT_TRUE(blink.enable);
    EXPECT_FALSE(blink.anyEvent);
    EXPECT_EQ(blink.color, "r");
    // A value of the wrong kind must not create an empty event, and it must not stop the colour
    // after it from being read.
    EXPECT_TRUE(blink.events.empty());
    // Both codes are kept as separate entries. The check has to stop the test on failure, because
    // the next line indexes the second entry.
    ASSERT_EQ(blink.unknownFields.size(), 2u);
    EXPECT_EQ(blink.unknownFields[1].fieldNumber, 3);
    // Kept fields come out first and in the order they arrived, then the known ones by number. The
    // codes 5 and 7 therefore move ahead of the flags, and nothing is lost.
    EXPECT_EQ(hexOf(blink), "18 05 18 07 08 01 10 00 22 01 72");
}

TEST(QVProtoAbandonWire, ForeignFieldsWrittenBackFirst) {
    // The known fields that follow include defaults absent from the input, such as the two size
    // limits. A nested record lacking a required number is treated like a foreign field: 12 02 08
    // 01 holds a line number but no flag, so its bytes are kept whole.
    const ReencodeCase cases[] = {
        {"line crossing field 10", &reencodeHex<Abandon_QVProtoEndVcaLineCross>, "08 03 52 00",
         joinHex({"52 00 08 03 1A 08", kLimit, "22 08", kLimit})},
        {"smart analysis field 2", &reencodeHex<Abandon_QVProtoEventTriggerSmartAnalysis>, "08 00 10 01",
         "10 01 08 00 1A 00"},
        {"line without its flag is kept, not appended", &reencodeHex<Abandon_QVProtoEndVcaLineCross>, "12 02 08 01",
         joinHex({"12 02 08 01 08 00 1A 08", kLimit, "22 08", kLimit})},
        {"region without its number is kept, not appended", &reencodeHex<Abandon_QVProtoEndVcaRegionPeopleCount>,
         "08 00 12 02 10 01", joinHex({"12 02 10 01 08 00 1A 08", kLimit, "22 08", kLimit})},
        {"an empty access id is one element", &reencodeHex<Abandon_QVProtoEventActionAccessControl>, "12 00",
         "0A 00 12 00 18 00 20 00"},
    };
    expectCases(cases);
    // The bytes written back do not show whether the line was also added to the list, so the list
    // is checked here. Parsing the outer record succeeds all the same.
    Abandon_QVProtoEndVcaLineCross cross;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("12 02 08 01"), cross, false));
    EXPECT_TRUE(cross.details.empty());
}

// ---------------------------------------------------------------------------------------------
// Required fields.

TEST(QVProtoAbandonRequired, EmptyInputAndMissingNumbers) {
    // The last column tells whether parsing succeeds. For numbers and flags, presence counts and
    // not the value: user access fails on empty input but accepts 08 00. Texts have to be
    // non-empty, so 0A 00 fails for the url and the sound file. Some rows hold another field, such
    // as 10 05, to show that it does not stand in for the missing one. The two counting and
    // crossing lists differ: line crossing accepts empty input, region counting needs its
    // sensitivity.
    const WireParseCase cases[] = {
        {"region thresholds from nothing", &parsesHex<Abandon_QVProtoEventTriggerRegionPeopleCountParam>, "", true},
        {"access control from nothing", &parsesHex<Abandon_QVProtoEventActionAccessControl>, "", true},
        {"notify filter from nothing", &parsesHex<Abandon_QVProtoClientDBNotifyFilter>, "", true},
        {"row type from nothing", &parsesHex<Abandon_QVProtoClientDBTypeInfo>, "", true},
        {"people counting from nothing", &parsesHex<Abandon_QVProtoEventTriggerPeopleCountParam>, "", true},
        {"smart analysis from nothing", &parsesHex<Abandon_QVProtoEventTriggerSmartAnalysis>, "1A 00", false},
        {"plate recognition from nothing", &parsesHex<Abandon_QVProtoEventTriggerANPR>, "10 00", false},
        {"packet loss from nothing", &parsesHex<Abandon_QVProtoEventTriggerRTPPacketLoss>, "", false},
        {"server issue from nothing", &parsesHex<Abandon_QVProtoEventTriggerServerIssue>, "", false},
        {"failover from nothing", &parsesHex<Abandon_QVProtoEventTriggerFailover>, "", false},
        {"storage issue from nothing", &parsesHex<Abandon_QVProtoEventTriggerStorageIssue>, "", false},
        {"user access from nothing", &parsesHex<Abandon_QVProtoEventTriggerUserAccess>, "", false},
        {"user access type 0", &parsesHex<Abandon_QVProtoEventTriggerUserAccess>, "08 00", true},
        {"user expiration from nothing", &parsesHex<Abandon_QVProtoEventTriggerUserExpiration>, "10 05", false},
        {"HTTP request from nothing", &parsesHex<Abandon_QVProtoEventActionSendHttpRequest>, "", false},
        {"HTTP request with an empty url", &parsesHex<Abandon_QVProtoEventActionSendHttpRequest>, "0A 00", false},
        {"sound with an empty file", &parsesHex<Abandon_QVProtoEventActionPlaySound>, "0A 00", false},
        {"map event from nothing", &parsesHex<Abandon_QVProtoEmapEvent>, "10 01", false},
        {"blink with enable only", &parsesHex<Abandon_QVProtoEmapEventBlink>, "08 01", false},
        {"blink with both flags", &parsesHex<Abandon_QVProtoEmapEventBlink>, "08 01 10 00", true},
        {"map camera with fields 1 to 7", &parsesHex<Abandon_QVProtoEmapCameraProperty>,
         "08 00 10 00 18 00 20 00 28 00 30 00 38 00", true},
        {"map camera without field 7", &parsesHex<Abandon_QVProtoEmapCameraProperty>,
         "08 00 10 00 18 00 20 00 28 00 30 00 42 04 08 00 10 00", false},
        {"shared settings from nothing", &parsesHex<Abandon_QVProtoEndVcaNormalConfig>, "", true},
        {"region entrance from nothing", &parsesHex<Abandon_QVProtoEndVcaRegionEntranceOrExit>, "", true},
        {"advanced motion from nothing", &parsesHex<Abandon_QVProtoEndVcaAdvancedMotion>, "", true},
        {"loitering from nothing", &parsesHex<Abandon_QVProtoEndVcaLoitering>, "", true},
        {"line crossing from nothing", &parsesHex<Abandon_QVProtoEndVcaLineCross>, "", true},
        {"crossing count from nothing", &parsesHex<Abandon_QVProtoEndVcaCrossPeopleCount>, "", true},
        {"line from nothing", &parsesHex<Abandon_QVProtoEndVcaLineCrossDetail>, "", false},
        {"line without its flag", &parsesHex<Abandon_QVProtoEndVcaLineCrossDetail>, "08 00", false},
        {"line with number and flag", &parsesHex<Abandon_QVProtoEndVcaLineCrossDetail>, "08 00 10 00", true},
        {"region from nothing", &parsesHex<Abandon_QVProtoEndVcaRegionPeopleCountDetail>, "", false},
        {"region counting from nothing", &parsesHex<Abandon_QVProtoEndVcaRegionPeopleCount>, "", false},
        {"region counting with sensitivity", &parsesHex<Abandon_QVProtoEndVcaRegionPeopleCount>, "08 00", true},
    };
    expectCases(cases);
}

// An empty expected text means that nothing is missing. Only the url and the sound file are
// reported here. Numbers left at their defaults are not, although the same records fail above when
// wire input lacks those numbers.
TEST(QVProtoAbandonRequired, MissingFieldTexts) {
    Abandon_QVProtoEventTriggerSmartAnalysis negative;
    // A negative type still counts as a value, so it must not be reported as missing.
    negative.eventType = static_cast<Abandon_QVProtoEventTriggerSmartAnalysisType>(-1);
    Abandon_QVProtoEmapEventBlink blink;
    // The event is left at its defaults, to show that nested records add no complaint about their
    // numbers.
    blink.events.emplace_back();
    const RequiredCase cases[] = {
        {"default HTTP request", fresh<Abandon_QVProtoEventActionSendHttpRequest>(), "httpUrl"},
        {"default sound", fresh<Abandon_QVProtoEventActionPlaySound>(), "soundFile"},
        {"smart analysis type -1", copyOf(negative), ""},
        {"default map camera", fresh<Abandon_QVProtoEmapCameraProperty>(), ""},
        {"blink with a default event", copyOf(blink), ""},
        {"default region counting", fresh<Abandon_QVProtoEndVcaRegionPeopleCount>(), ""},
        {"default line", fresh<Abandon_QVProtoEndVcaLineCrossDetail>(), ""},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoAbandonJson, KeysAndValues) {
    Abandon_QVProtoEventTriggerSmartAnalysis smart;
    // Three bytes give four Base64 characters without padding, which the check on YWJj below
    // relies on.
    smart.alarmParam = SharedBuffer(std::string("abc"));
    Abandon_QVProtoEventActionAccessControl access;
    access.accessIds = {"1", "2"};
    Abandon_QVProtoEmapEventBlink blink;
    // One default element is enough to look at the keys of a nested event; with an empty list
    // there would be nothing at index 0. The line added below serves the same purpose.
    blink.events.emplace_back();
    Abandon_QVProtoEndVcaLineCross cross;
    cross.details.emplace_back();
    // Kept in variables because the table and the checks after it reach into nested values of the
    // same JSON.
    const JsonValue smartJson = jsonOf(smart);
    const JsonValue accessJson = jsonOf(access);
    const JsonValue blinkJson = jsonOf(blink);
    const JsonValue camera = jsonOf(Abandon_QVProtoEmapCameraProperty());
    const JsonValue crossJson = jsonOf(cross);
    const JsonValue counting = jsonOf(Abandon_QVProtoEndVcaCrossPeopleCount());

    // Nested records are listed as rows of their own, so a key missing further down is reported by
    // name. Keys have to appear for default values as well, since most of these records are not
    // filled in.
    const KeysCase cases[] = {
        {"smart analysis", smartJson, {"eventType", "alarmParam"}},
        {"access control", accessJson, {"areaId", "accessIds", "cmd", "keepOpenTime"}},
        {"blink", blinkJson, {"enable", "anyEvent", "events", "color"}},
        {"map event", blinkJson["events"][0], {"mainType", "subType"}},
        {"map camera", camera,
         {"positionX", "positionY", "opacity", "fieldOfViewEnable", "fieldOfViewRangeAngle", "fieldOfViewDirection",
          "fieldOfViewDistance", "eventblink"}},
        {"its blink", camera["eventblink"], {"enable", "anyEvent", "events", "color"}},
        {"notify filter", jsonOf(Abandon_QVProtoClientDBNotifyFilter()),
         {"mMainNotifyType", "mSubNotifyType", "mHaveSub"}},
        {"line crossing", crossJson, {"sensitivity", "details", "limitMinSize", "limitMaxSize"}},
        {"one line", crossJson["details"][0], {"index", "enable", "detectionObj", "lineLocation", "schedule"}},
        {"object-size limit", crossJson["limitMaxSize"], {"x", "y", "width", "height"}},
        {"crossing count", counting,
         {"enable", "lineLocation", "limitMinSize", "limitMaxSize", "schedule", "osd", "reset"}},
        {"region", jsonOf(Abandon_QVProtoEndVcaRegionPeopleCountDetail()), {"index", "enable", "polygon", "schedule"}},
        {"region counting", jsonOf(Abandon_QVProtoEndVcaRegionPeopleCount()),
         {"sensitivity", "regionDetails", "limitMinSize", "limitMaxSize"}},
        {"shared settings", jsonOf(Abandon_QVProtoEndVcaNormalConfig()),
         {"enable", "detectionObj", "limitMinSize", "limitMaxSize", "schedule"}},
        {"region entrance", jsonOf(Abandon_QVProtoEndVcaRegionEntranceOrExit()),
         {"config", "sensitivity", "polygonRegion"}},
    };
    expectCases(cases);
    EXPECT_EQ(smartJson["alarmParam"]->toString(), "YWJj");
    // Stops the test if the ids are not a list, because the next line takes the second element.
    // Lists give 5 here and for the lines below, while the nested osd record gives 6.
    ASSERT_EQ(typeOf(accessJson["accessIds"]), 5);
    EXPECT_EQ(accessJson["accessIds"][1]->toString(), "2");
    EXPECT_EQ(typeOf(crossJson["details"]), 5);
    EXPECT_EQ(typeOf(counting["osd"]), 6);
}

// JSON input is more lenient than wire input about numbers: an empty object makes a valid line,
// while the empty wire form is refused. Empty required texts still fail and name the field.
TEST(QVProtoAbandonJson, ReadsWithoutPresenceChecks) {
    // Columns four and five are the expected success and the name of the missing field. A null
    // check means that the outcome alone is tested. The Base64 row decodes AAE= to the bytes 00
    // 01, again compared with an explicit length because of the leading zero byte.
    const JsonReadOutcomeCase cases[] = {
        {"line without index and enable", fresh<Abandon_QVProtoEndVcaLineCrossDetail>(), jsonObject(), true, "",
         nullptr},
        {"region counting without sensitivity", fresh<Abandon_QVProtoEndVcaRegionPeopleCount>(),
         jsonObject({{"regionDetails", jsonArray({jsonObject(), jsonObject({{"index", Value(uint32_t(2))}})})}}), true,
         "",
         checkRecord<Abandon_QVProtoEndVcaRegionPeopleCount>([](const auto& m) {
             // The first element was an empty object and still counts. In wire input a region
             // without its number is kept aside instead of being added.
             ASSERT_EQ(m.regionDetails.size(), 2u);
             EXPECT_EQ(m.regionDetails[1].index, 2u);
         })},
        {"map camera from its blink only", fresh<Abandon_QVProtoEmapCameraProperty>(),
         jsonObject({{"eventblink", jsonObject({{"events", jsonArray({jsonObject({{"mainType", Value(int32_t(-1))}})})}})}}),
         true, "",
         checkRecord<Abandon_QVProtoEmapCameraProperty>([](const auto& m) {
             ASSERT_EQ(m.eventblink.events.size(), 1u);
             // The negative main type has to survive as a number, although the field is an enum.
             EXPECT_EQ(static_cast<int32_t>(m.eventblink.events[0].mainType), -1);
         })},
        {"access ids not an array", fresh<Abandon_QVProtoEventActionAccessControl>(),
         jsonObject({{"accessIds", text("1")}, {"cmd", Value(int32_t(2))}}), true, "",
         checkRecord<Abandon_QVProtoEventActionAccessControl>([](const auto& m) {
             // A text where a list is expected leaves the list empty and does not fail the
             // reading: cmd, which comes with it, is still taken.
             EXPECT_TRUE(m.accessIds.empty());
             EXPECT_EQ(m.cmd, 2);
         })},
        {"alarm parameters from Base64", fresh<Abandon_QVProtoEventTriggerSmartAnalysis>(),
         jsonObject({{"alarmParam", text("AAE=")}}), true, "",
         checkRecord<Abandon_QVProtoEventTriggerSmartAnalysis>(
             [](const auto& m) { EXPECT_EQ(m.alarmParam.toStdString(), std::string("\x00\x01", 2)); })},
        {"HTTP request without url", fresh<Abandon_QVProtoEventActionSendHttpRequest>(),
         jsonObject({{"userName", text("n")}}), false, "httpUrl", nullptr},
        {"sound without file", fresh<Abandon_QVProtoEventActionPlaySound>(), jsonObject(), false, "soundFile", nullptr},
    };
    expectCases(cases);
}

// The values are chosen so that a loss in the conversion would change them, and fields left unset
// have to come back as defaults.
TEST(QVProtoAbandonJson, RoundTripsThroughJson) {
    Abandon_QVProtoEndVcaCrossPeopleCount count;
    count.enable = true;
    // 0.75 and -1.5 are exact in binary, so the conversion to JSON and back involves no rounding
    // that could blur the comparison.
    count.lineLocation.stopY = 0.75f;
    count.lineLocation.direction = -1;
    count.limitMaxSize.width = 640;
    // 180 bytes become 240 Base64 characters, so a longer value passes through without padding.
    count.schedule.week3 = SharedBuffer(std::string(180, '\x0F'));
    count.osd.color = "#00FF00";
    count.reset.weekDay = 6;
    Abandon_QVProtoEmapCameraProperty camera;
    // The largest 32-bit unsigned number. Passing through a signed 32-bit value would turn it into
    // -1.
    camera.opacity = 4294967295u;
    // The first event stays at its defaults and the second gets a value, so both the number of
    // events and their order have to be kept.
    camera.eventblink.events.resize(2);
    camera.eventblink.events[1].subType = 9;
    Abandon_QVProtoEndVcaLineCross cross;
    cross.details.resize(1);
    cross.details[0].lineLocation.startX = -1.5f;
    // Sits two levels below the record, inside a list element, so it is lost if nested records in
    // a list are not read in full.
    cross.details[0].detectionObj.vehicleDetection = true;

    const JsonRoundTripCase cases[] = {
        jsonRoundTrip("crossing people count", count),
        jsonRoundTrip("map camera with two blink events", camera),
        jsonRoundTrip("line crossing with one line", cross),
    };
    expectCases(cases);
}

}  // namespace
