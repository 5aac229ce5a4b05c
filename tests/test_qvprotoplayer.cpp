// Player records: playback record information, overlay marks, download parameters, fisheye PTZ
// units, synopsis objects and relation tracks; wire bytes, required fields, failed elements, JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoplayer.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::Value;

namespace {

const std::string kCameraInfoDefault = "0A 04 08 00 10 00 12 00 1A 00";  // 10 bytes
const std::string kCameraRecordDefault = joinHex({"0A 0A", kCameraInfoDefault});  // 12 bytes
const std::string kRecordDefault =  // default segment, 29 bytes
    "0A 04 08 00 10 00 10 00 18 00 20 00 28 00 38 00 42 00 48 00 52 00 58 00 62 00 A0 01 00";
const std::string kPointDefault = "08 00 15 00 00 00 00 1D 00 00 00 00";  // 12 bytes
const std::string kRectangleDefault =                                     // 22 bytes
    "08 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 2D 00 00 00 00";
const std::string kTextMarkAbc = joinHex({"0A 03 61 62 63 12 00 18 00 20 00 2A 0C", kPointDefault, "30 00"});  // 27
const std::string kPictureMarkF = joinHex({"0A 01 66 12 0C", kPointDefault, "18 00 20 00 28 00"});            // 23

std::vector<EncodeCase> encodeCases() {
    return {
        // Playback record information.
        enc<QVProtoPlayerRecordGopIndex>("default GOP entry, 6 bytes", "08 00 10 00 18 00"),
        enc<QVProtoPlayerRecordGopIndex>(
            "utctime 2^63 takes ten bytes", [](QVProtoPlayerRecordGopIndex& m) { m.utctime = 1ull << 63; },
            "08 80 80 80 80 80 80 80 80 80 01 10 00 18 00"),
        enc<QVProtoRecordEventInfo>("default event colour", "08 00 10 00"),
        enc<QVProtoRecordEventInfo>(
            "largest colour", [](QVProtoRecordEventInfo& m) { m.color = 4294967295u; },
            joinHex({"08 00 10", kMaxUint32})),
        enc<QVProtoRecordEventConfig>(
            "event colour list", [](QVProtoRecordEventConfig& m) { m.infos.emplace_back(); }, "0A 04 08 00 10 00"),
        enc<QVProtoPlayerCameraRecordInfo>("default camera record, 12 bytes", kCameraRecordDefault),
        enc<QVProtoPlayerCameraRecordInfo>(
            "camera record with a segment and a GOP entry",
            [](QVProtoPlayerCameraRecordInfo& m) {
                m.recordInfos.emplace_back();
                m.recordGopInfos.emplace_back();
            },
            joinHex({kCameraRecordDefault, "12 1D", kRecordDefault, "1A 06 08 00 10 00 18 00"})),
        enc<QVProtoPlayerCameraRecordInfos>("empty playback information, 8 bytes", "0A 00 18 00 22 00 28 00"),
        enc<QVProtoPlayerCameraRecordInfos>(
            "export switched on", [](QVProtoPlayerCameraRecordInfos& m) { m.enableExport = true; },
            "0A 00 18 01 22 00 28 00"),
        enc<QVProtoPlayerCameraRecordInfos>(
            "one default camera", [](QVProtoPlayerCameraRecordInfos& m) { m.infos.emplace_back(); },
            joinHex({"0A 00 12 0C", kCameraRecordDefault, "18 00 22 00 28 00"})),

        // Overlay marks.
        enc<QVProtoPlayerPoint>("default point, 12 bytes", kPointDefault),
        enc<QVProtoPlayerPoint>(
            "point x 1.5, type -1",
            [](QVProtoPlayerPoint& m) {
                m.x = 1.5f;
                m.type = -1;
            },
            joinHex({"08", kMinusOne, "15 00 00 C0 3F 1D 00 00 00 00"})),
        enc<QVProtoPlayerRectangle>("default rectangle, 22 bytes", kRectangleDefault),
        enc<QVProtoPlayerRectangleMark>("default rectangle mark, 30 bytes",
                                        joinHex({"0A 16", kRectangleDefault, "10 00 18 00 20 00"})),
        enc<QVProtoPlayerTextMark>("text mark abc", [](QVProtoPlayerTextMark& m) { m.txt = "abc"; }, kTextMarkAbc),
        enc<QVProtoPlayerTimeMark>("time mark abc: the text mark's layout",
                                   [](QVProtoPlayerTimeMark& m) { m.format = "abc"; }, kTextMarkAbc),
        enc<QVProtoPlayerPictureMark>("picture mark f", [](QVProtoPlayerPictureMark& m) { m.filename = "f"; },
                                      kPictureMarkF),

        // Download parameters, fisheye PTZ units, synopsis objects, relation tracks.
        enc<QVProtoDownloadParameter>("download without marks, 10 bytes", "08 00 10 00 18 00 20 00 28 00"),
        enc<QVProtoDownloadParameter>(
            "largest width", [](QVProtoDownloadParameter& m) { m.width = 4294967295u; },
            joinHex({"08 00 10", kMaxUint32, "18 00 20 00 28 00"})),
        enc<QVProtoDownloadParameter>(
            "marks list by list, an empty text mark included",
            [](QVProtoDownloadParameter& m) {
                m.timeMarks.emplace_back();
                m.timeMarks[0].format = "abc";
                m.textMarks.emplace_back();
                m.rectangleMarks.emplace_back();
                m.pictureMarks.emplace_back();
                m.pictureMarks[0].filename = "f";
            },
            joinHex({"08 00 10 00 18 00 20 00 28 00 32 17", kPictureMarkF, "3A 18 0A 00 12 00 18 00 20 00 2A 0C",
                     kPointDefault, "30 00 42 1E 0A 16", kRectangleDefault, "10 00 18 00 20 00 4A 1B", kTextMarkAbc})),
        enc<QVProtoFishEyePtzUnitInfo>(
            "unit p with 1.0 and 2.0, one tag each",
            [](QVProtoFishEyePtzUnitInfo& m) {
                m.name = "p";
                m.values = {1.0f, 2.0f};
            },
            "0A 01 70 15 00 00 80 3F 15 00 00 00 40"),
        enc<QVProtoFishEyePtzInfos>(
            "PTZ setting with one empty unit",
            [](QVProtoFishEyePtzInfos& m) {
                m.infos.emplace_back();
                m.infos[0].units.emplace_back();
            },
            "0A 06 0A 00 12 02 0A 00"),
        enc<QVProtoVideoSynopsisObject>("default synopsis object, 14 bytes",
                                        "0A 08 08 00 10 00 18 00 20 00 10 00 18 00"),
        enc<QVProtoVideoSynopsisObject>(
            "objType -1, broken",
            [](QVProtoVideoSynopsisObject& m) {
                m.objType = -1;
                m.broken = true;
            },
            joinHex({"0A 08 08 00 10 00 18 00 20 00 10", kMinusOne, "18 01"})),
        enc<QVProtoVideoSynopsisObjects>("empty synopsis list", ""),
        enc<QVProtocolRelationTracks>(
            "tracks 1 and 300", [](QVProtocolRelationTracks& m) { m.infos = {1, 300}; }, "08 01 08 AC 02"),
    };
}

TEST(QVProtoPlayerWire, EncodesAndReadsBack) {
    expectCases(encodeCases());
}

TEST(QVProtoPlayerWire, MarksComeBackListByListAndPackedBlocksAreForeign) {
    const ReencodeCase cases[] = {
        {"a text mark before a picture mark", &reencodeHex<QVProtoDownloadParameter>,
         joinHex({"3A 1B", kTextMarkAbc, "32 17", kPictureMarkF}),
         normHex(joinHex({"08 00 10 00 18 00 20 00 28 00 32 17", kPictureMarkF, "3A 1B", kTextMarkAbc}))},
        {"packed unit values", &reencodeHex<QVProtoFishEyePtzUnitInfo>, "12 08 00 00 80 3F 00 00 00 40",
         "12 08 00 00 80 3F 00 00 00 40 0A 00"},
        {"packed relation tracks", &reencodeHex<QVProtocolRelationTracks>, "0A 02 01 02", "0A 02 01 02"},
        {"GOP entry field 4", &reencodeHex<QVProtoPlayerRecordGopIndex>, "20 01 08 00 10 00 18 00",
         "20 01 08 00 10 00 18 00"},
    };
    for (const ReencodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reencode(hexBytes(c.input)), c.output);
    }

    // Text and time marks share one wire layout: only the type and the JSON key of field 1 differ.
    QVProtoPlayerTimeMark time;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(kTextMarkAbc), time, false));
    EXPECT_EQ(time.format, "abc");
    EXPECT_TRUE(time.unknownFields.empty());

    QVProtoFishEyePtzUnitInfo unit;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("12 08 00 00 80 3F 00 00 00 40"), unit, false));
    EXPECT_TRUE(unit.values.empty());
}

// ---------------------------------------------------------------------------------------------
// Required fields.

TEST(QVProtoPlayerRequired, ParseNeedsEveryRequiredField) {
    const WireParseCase cases[] = {
        {"GOP entry without frameCount", &parsesHex<QVProtoPlayerRecordGopIndex>, "08 05 10 06", false},
        {"GOP entry complete", &parsesHex<QVProtoPlayerRecordGopIndex>, "08 05 10 06 18 00", true},
        {"event colour without colour", &parsesHex<QVProtoRecordEventInfo>, "08 00", false},
        {"camera record from nothing", &parsesHex<QVProtoPlayerCameraRecordInfo>, "", false},
        {"camera record with a broken camera id", &parsesHex<QVProtoPlayerCameraRecordInfo>, "0A 04 0A 02 08 00",
         false},
        {"camera record with its camera", &parsesHex<QVProtoPlayerCameraRecordInfo>, "0A 06 0A 04 08 00 10 00", true},
        {"playback information from nothing", &parsesHex<QVProtoPlayerCameraRecordInfos>, "", true},
        {"text mark without font file", &parsesHex<QVProtoPlayerTextMark>, "0A 01 61 18 00 20 00 2A 00 30 00", true},
        {"text mark without text", &parsesHex<QVProtoPlayerTextMark>, "18 00 20 00 2A 00 30 00", false},
        {"text mark with an empty text", &parsesHex<QVProtoPlayerTextMark>, "0A 00 18 00 20 00 2A 00 30 00", false},
        {"time mark without z", &parsesHex<QVProtoPlayerTimeMark>, "0A 01 61 18 00 20 00 2A 00", false},
        {"picture mark without height", &parsesHex<QVProtoPlayerPictureMark>, "0A 01 66 12 00 18 00 20 00", false},
        {"picture mark complete", &parsesHex<QVProtoPlayerPictureMark>, "0A 01 66 12 00 18 00 20 00 28 00", true},
        {"rectangle mark without colour", &parsesHex<QVProtoPlayerRectangleMark>, "0A 00 10 00 18 00", false},
        {"rectangle mark complete", &parsesHex<QVProtoPlayerRectangleMark>, "0A 00 10 00 18 00 20 00", true},
        {"point from nothing", &parsesHex<QVProtoPlayerPoint>, "", true},
        {"download from nothing", &parsesHex<QVProtoDownloadParameter>, "", true},
    };
    expectCases(cases);

    // A mark input without field 2 leaves the font file as it was.
    QVProtoPlayerTextMark mark;
    mark.fontFile = "kept.ttf";
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 01 61 18 00 20 00 2A 00 30 00"), mark, false));
    EXPECT_EQ(mark.fontFile, "kept.ttf");
}

TEST(QVProtoPlayerRequired, MissingFieldTextsAndSerialization) {
    const RequiredCase cases[] = {
        {"default text mark", fresh<QVProtoPlayerTextMark>(), "txt"},
        {"default time mark", fresh<QVProtoPlayerTimeMark>(), "format"},
        {"default picture mark", fresh<QVProtoPlayerPictureMark>(), "filename"},
        {"download with an empty text mark",
         built<QVProtoDownloadParameter>([](QVProtoDownloadParameter& m) { m.textMarks.emplace_back(); }), ""},
        {"default rectangle mark", fresh<QVProtoPlayerRectangleMark>(), ""},
        {"default GOP entry", fresh<QVProtoPlayerRecordGopIndex>(), ""},
        {"default camera record", fresh<QVProtoPlayerCameraRecordInfo>(), ""},
        {"default event colour", fresh<QVProtoRecordEventInfo>(), ""},
        {"default playback information", fresh<QVProtoPlayerCameraRecordInfos>(), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }
    LogCapture cap;
    EXPECT_TRUE(QVPacket::serializeAsString(QVProtoPlayerTextMark()).empty());
    EXPECT_TRUE(hasWarning(cap, checkFailedText("Serialize", "QVProtoPlayerTextMark", "txt")));
}

// A segment that fails inside a camera of the playback information loses nothing after it: the
// segment is kept with its camera, the GOP entry after it and the fields after the camera arrive.
TEST(QVProtoPlayerLists, FailedSegmentLosesNothingAfterIt) {
    const std::string badSegment = "0A 04 08 00 10 00 10 00 18 00 20 00 38 00";  // no recordsize
    const std::string camera = joinHex({"0A 0A 0A 04 08 01 10 02 12 00 1A 00", "12 1D", kRecordDefault, "12 0E",
                                        badSegment, "1A 06 08 05 10 06 18 07"});  // 67 bytes
    const std::string input = joinHex({"0A 01 70 12 43", camera, "18 01 22 00 28 05"});
    QVProtoPlayerCameraRecordInfos infos;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(input), infos, false));
    EXPECT_EQ(infos.password, "p");
    EXPECT_TRUE(infos.enableExport);
    EXPECT_EQ(infos.posterizeTimeBySpeed, 5u);
    EXPECT_TRUE(infos.unknownFields.empty());
    ASSERT_EQ(infos.infos.size(), 1u);
    const QVProtoPlayerCameraRecordInfo& cam12 = infos.infos[0];
    EXPECT_EQ(cam12.cameraInfo.id.deviceId, 1u);
    EXPECT_EQ(cam12.recordInfos.size(), 1u);
    ASSERT_EQ(cam12.recordGopInfos.size(), 1u);
    EXPECT_EQ(cam12.recordGopInfos[0].utctime, 5u);
    EXPECT_EQ(cam12.recordGopInfos[0].frameCount, 7u);
    ASSERT_EQ(cam12.unknownFields.size(), 1u);
    EXPECT_EQ(cam12.unknownFields[0].fieldNumber, 2);
    EXPECT_EQ(toHex(cam12.unknownFields[0].bytesValue), normHex(badSegment));
    // Written again, the kept segment leads its camera and the bytes read back the same.
    const std::string again = QVPacket::serializeAsString(infos);
    EXPECT_EQ(toHex(again), normHex(joinHex({"0A 01 70 12 43 12 0E", badSegment, "0A 0A 0A 04 08 01 10 02 12 00 1A 00",
                                             "12 1D", kRecordDefault, "1A 06 08 05 10 06 18 07 18 01 22 00 28 05"})));

    // A camera without its camera record is kept whole and the next camera is read.
    QVProtoPlayerCameraRecordInfos two;
    ASSERT_TRUE(QVPacket::parseFromString(
        hexBytes(joinHex({"12 08 1A 06 08 00 10 00 18 00 12 0C", kCameraRecordDefault, "28 09"})), two, false));
    ASSERT_EQ(two.infos.size(), 1u);
    EXPECT_TRUE(two.infos[0].recordGopInfos.empty());
    ASSERT_EQ(two.unknownFields.size(), 1u);
    EXPECT_EQ(toHex(two.unknownFields[0].bytesValue), "1A 06 08 00 10 00 18 00");
    EXPECT_EQ(two.posterizeTimeBySpeed, 9u);
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoPlayerJson, KeysAndValues) {
    QVProtoPlayerTextMark text;
    text.txt = "t";
    QVProtoPlayerTimeMark time;
    time.format = "f";
    QVProtoPlayerPictureMark picture;
    picture.filename = "p";
    const JsonValue cameraJson = jsonOf(QVProtoPlayerCameraRecordInfo());
    const KeysCase cases[] = {
        {"camera record", cameraJson, {"cameraInfo", "recordInfos", "recordGopInfos"}},
        {"playback information", jsonOf(QVProtoPlayerCameraRecordInfos()),
         {"password", "infos", "enableExport", "recordEventConfig", "posterizeTimeBySpeed"}},
        {"GOP entry", jsonOf(QVProtoPlayerRecordGopIndex()), {"utctime", "offsetSize", "frameCount"}},
        {"text mark", jsonOf(text), {"txt", "fontFile", "fontSize", "color", "point", "z"}},
        {"time mark", jsonOf(time), {"format", "fontFile", "fontSize", "color", "point", "z"}},
        {"picture mark", jsonOf(picture), {"filename", "point", "z", "width", "height"}},
        {"rectangle mark", jsonOf(QVProtoPlayerRectangleMark()), {"rect", "z", "borderSize", "color"}},
        {"rectangle", jsonOf(QVProtoPlayerRectangle()), {"type", "left", "top", "right", "bottom"}},
        {"download", jsonOf(QVProtoDownloadParameter()),
         {"bitRate", "width", "height", "posterizeTimeBySpeed", "posterizeTimeByFrameRate", "pictureMarks",
          "textMarks", "rectangleMarks", "timeMarks"}},
        {"PTZ unit", jsonOf(QVProtoFishEyePtzUnitInfo()), {"name", "values"}},
        {"PTZ setting", jsonOf(QVProtoFishEyePtzInfo()), {"mode", "units"}},
        {"synopsis object", jsonOf(QVProtoVideoSynopsisObject()), {"rect", "objType", "broken"}},
        {"relation tracks", jsonOf(QVProtocolRelationTracks()), {"infos"}},
    };
    expectCases(cases);
    EXPECT_EQ(typeOf(cameraJson["recordInfos"]), 5);
    EXPECT_EQ(cameraJson["recordInfos"].size(), 0u);
    EXPECT_EQ(typeOf(cameraJson["recordGopInfos"]), 5);

    // A default time mark is refused; its JSON is null.
    LogCapture cap;
    EXPECT_TRUE(QVPacket::serializeAsJson(QVProtoPlayerTimeMark()).isNull());

    QVProtoPlayerRecordGopIndex gop;
    gop.utctime = 1ull << 63;
    EXPECT_EQ(jsonOf(gop)["utctime"]->toUint64(), 1ull << 63);

    QVProtoFishEyePtzUnitInfo unit;
    unit.name = "p";
    unit.values = {1.0f, 2.0f};
    JsonValue json = jsonOf(unit);
    ASSERT_EQ(json["values"].size(), 2u);
    EXPECT_EQ(json["values"][1]->toFloat(), 2.0f);

    QVProtocolRelationTracks tracks;
    tracks.infos = {1, 1ull << 63};
    json = jsonOf(tracks);
    ASSERT_EQ(json["infos"].size(), 2u);
    EXPECT_EQ(json["infos"][1]->toUint64(), 1ull << 63);

    QVProtoVideoSynopsisObject object;
    object.objType = -1;
    EXPECT_EQ(jsonOf(object)["objType"]->toInt(), -1);

    // A float read from JSON is the float nearest to the number, handed back widened to double.
    QVProtoPlayerPoint point;
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"x\": 0.1}"), &point, false));
    EXPECT_EQ(point.x, 0.1f);
    EXPECT_EQ(jsonOf(point)["x"]->toDouble(), static_cast<double>(0.1f));
}

TEST(QVProtoPlayerJson, ListsAndRequiredTexts) {
    QVProtoPlayerCameraRecordInfos infos;
    infos.infos.emplace_back();
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"infos\": 1, \"enableExport\": true}"), &infos, false));
    EXPECT_EQ(infos.infos.size(), 1u);
    EXPECT_TRUE(infos.enableExport);
    ASSERT_TRUE(QVPacket::parseFromJson(
        parseJson("{\"infos\": [{\"cameraInfo\": {\"name\": \"a\"}}, {\"recordGopInfos\": [{\"utctime\": 3}]}]}"),
        &infos, false));
    ASSERT_EQ(infos.infos.size(), 3u);
    EXPECT_EQ(infos.infos[1].cameraInfo.name, "a");
    // An entry without frameCount is still read and appended.
    ASSERT_EQ(infos.infos[2].recordGopInfos.size(), 1u);
    EXPECT_EQ(infos.infos[2].recordGopInfos[0].utctime, 3u);
    EXPECT_EQ(infos.infos[2].recordGopInfos[0].frameCount, 0u);

    QVProtoDownloadParameter download;
    download.timeMarks.emplace_back();
    ASSERT_TRUE(QVPacket::parseFromJson(
        parseJson("{\"textMarks\": [{\"txt\": \"a\"}, {\"txt\": \"b\", \"z\": 2}], \"bitRate\": 4}"), &download, false));
    EXPECT_EQ(download.timeMarks.size(), 1u);
    ASSERT_EQ(download.textMarks.size(), 2u);
    EXPECT_EQ(download.textMarks[1].z, 2u);
    EXPECT_EQ(download.bitRate, 4u);

    QVProtocolRelationTracks tracks;
    tracks.infos = {7};
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"infos\": 7}"), &tracks, false));
    EXPECT_EQ(tracks.infos, (std::vector<uint64_t>{7}));

    // The picture mark is read field by field, then refused for its empty file name.
    LogCapture cap;
    QVProtoPlayerPictureMark picture;
    EXPECT_FALSE(QVPacket::parseFromJson(parseJson("{\"filename\": \"\", \"width\": 5}"), &picture, true));
    EXPECT_EQ(picture.width, 5u);
    EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", "QVProtoPlayerPictureMark", "filename")));
}

// Filled records go to JSON text and back to the same bytes.
TEST(QVProtoPlayerJson, RoundTripsThroughJson) {
    const std::vector<EncodeCase> records = {
        enc<QVProtoPlayerCameraRecordInfos>("playback information", [](QVProtoPlayerCameraRecordInfos& m) {
            m.password = "s3cret";
            m.infos.emplace_back();
            m.infos[0].cameraInfo.id = cam(3, 1);
            m.infos[0].recordInfos.emplace_back();
            m.infos[0].recordInfos[0].fullrecordid = "r";
            m.infos[0].recordGopInfos.emplace_back();
            m.infos[0].recordGopInfos[0].offsetSize = 1ull << 35;
            m.recordEventConfig.infos.emplace_back();
            m.recordEventConfig.infos[0].color = 0xFF00FF00u;
            m.posterizeTimeBySpeed = 2;
        }, ""),
        enc<QVProtoDownloadParameter>("download", [](QVProtoDownloadParameter& m) {
            m.pictureMarks.emplace_back();
            m.pictureMarks[0].filename = "logo.png";
            m.pictureMarks[0].point.x = 0.25f;
            m.rectangleMarks.emplace_back();
            m.rectangleMarks[0].rect.bottom = 0.5f;
            m.timeMarks.emplace_back();
            m.timeMarks[0].format = "%Y";
            m.timeMarks[0].fontFile = "f.ttf";
        }, ""),
        enc<QVProtoFishEyePtzInfos>("PTZ settings", [](QVProtoFishEyePtzInfos& m) {
            m.infos.emplace_back();
            m.infos[0].mode = "4P";
            m.infos[0].units.emplace_back();
            m.infos[0].units[0].values = {-1.5f, 0.0f};
        }, ""),
        enc<QVProtoVideoSynopsisObjects>("synopsis", [](QVProtoVideoSynopsisObjects& m) {
            m.infos.emplace_back();
            m.infos[0].rect.left = -3;
            m.infos[0].broken = true;
        }, ""),
    };
    expectJsonTextRoundTrips(records);
}

}  // namespace
