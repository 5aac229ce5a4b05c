// Records between a client and its player process: the command envelope and the bodies that ride
// in it; wire bytes, required fields, unsigned codes, packed runs and JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoremoteplayer.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

const std::string kEnvelopeZero = "08 00 10 00 18 00 20 00 2A 04 08 00 12 00 32 00 50 00";  // 18 bytes
const std::string kRecordDefault =  // default segment, 29 bytes
    "0A 04 08 00 10 00 10 00 18 00 20 00 28 00 38 00 42 00 48 00 52 00 58 00 62 00 A0 01 00";

std::vector<EncodeCase> encodeCases() {
    const std::string twoHundred(200, '\x5A');
    return {
        // Command envelope.
        enc<QVProtoPlayerCommond>("all-zero envelope, 18 bytes, the error record always written", kEnvelopeZero),
        enc<QVProtoPlayerCommond>(
            "msgid 300, cmd -1",
            [](QVProtoPlayerCommond& m) {
                m.msgid = 300;
                m.cmd = static_cast<QVProtoPlayerCmd>(-1);
            },
            joinHex({"08 AC 02 10 00 18", kMinusOne, "20 00 2A 04 08 00 12 00 32 00 50 00"})),
        enc<QVProtoPlayerCommond>(
            "200 bytes of body, unchanged",
            [twoHundred](QVProtoPlayerCommond& m) { m.paramter = SharedBuffer(twoHundred); },
            joinHex({"08 00 10 00 18 00 20 00 2A 04 08 00 12 00 32 C8 01", toHex(twoHundred), "50 00"})),
        enc<QVProtoPlayerCommond>(
            "error record, cmdType and videoSource",
            [](QVProtoPlayerCommond& m) {
                m.cmdType = static_cast<QVProtoPlayerCmdType>(3);
                m.errinfo.errcode = 4294967295u;
                m.errinfo.errmsg = "e";
                m.videoSource = -2;
            },
            joinHex({"08 00 10 00 18 00 20 03 2A 09 08", kMaxUint32, "12 01 65 32 00 50",
                     "FE FF FF FF FF FF FF FF FF 01"})),
        enc<QVProtoPlayerGenericResponse>("default reply", "08 00 12 00"),

        // Stream, seek, capture and time bodies.
        enc<QVProtoPlayerRefershRequest>(
            "refresh 1 2 3 4",
            [](QVProtoPlayerRefershRequest& m) {
                m.x = 1;
                m.y = 2;
                m.w = 3;
                m.h = 4;
            },
            "08 01 10 02 18 03 20 04"),
        enc<QVProtoPlayerRefershResponse>(
            "refreshed picture with a 64-bit handle",
            [](QVProtoPlayerRefershResponse& m) { m.handle = 1ull << 40; },
            "08 80 80 80 80 80 20 10 00 18 00 20 00"),
        enc<QVProtoPlayerPlayClear>(
            "clear in colour 4294967295", [](QVProtoPlayerPlayClear& m) { m.color = 4294967295u; },
            joinHex({"08 00 10 00 18 00 20 00 28", kMaxUint32})),
        enc<QVProtoPlayerSeekRequest>(
            "seek with autoNext", [](QVProtoPlayerSeekRequest& m) { m.autoNext = true; }, "08 00 10 01 18 00"),
        enc<QVProtoPlayerStreamUrl>(
            "two URLs, one tag each",
            [](QVProtoPlayerStreamUrl& m) {
                m.streamurl = {"a", "b"};
                m.multiGpu = true;
            },
            "0A 01 61 0A 01 62 10 00 18 01"),
        enc<QVProtoPlayerStreamUrl>("no URL", "10 00 18 00"),
        enc<QVProtoPlayerBuildUrl>(
            "playback URL description",
            [](QVProtoPlayerBuildUrl& m) {
                m.serverid = "s";
                m.fullrecordid = "f";
            },
            "0A 01 73 10 00 18 00 20 00 28 00 30 00 3A 01 66"),
        enc<QVProtoPlayerBuildUrl>(
            "stream type 2^31 is unsigned",
            [](QVProtoPlayerBuildUrl& m) {
                m.serverid = "s";
                m.fullrecordid = "f";
                m.streamType = 2147483648u;
            },
            "0A 01 73 10 00 18 00 20 80 80 80 80 08 28 00 30 00 3A 01 66"),
        enc<QVProtoPlayerPlayCaptureRequest>(
            "capture into a file", [](QVProtoPlayerPlayCaptureRequest& m) { m.filename = "c.jpg"; },
            "0A 05 63 2E 6A 70 67 10 00 18 00"),
        enc<QVProtoPlayerPlayCaptureMemoryRequest>("capture into memory", "08 00 10 00 18 00 20 00 28 00"),
        enc<QVProtoPlayerPlayCaptureMemory>(
            "captured image of three bytes",
            [](QVProtoPlayerPlayCaptureMemory& m) { m.imageData = std::string("\xFF\xD8\x00", 3); }, "0A 03 FF D8 00"),
        enc<QVProtoPlayerRendeTime>("render time 300", [](QVProtoPlayerRendeTime& m) { m.rendetime = 300; },
                                    "08 AC 02"),
        enc<QVProtoPlayerPlayedTimeRange>("played span", "08 00 10 00"),
        enc<QVProtoPlayerSpeed>("speed 2^31 is unsigned", [](QVProtoPlayerSpeed& m) { m.speed = 2147483648u; },
                                "08 80 80 80 80 08"),
        enc<QVProtoPlayerPlayDirect>(
            "largest direction code", [](QVProtoPlayerPlayDirect& m) { m.direction = 4294967295u; },
            joinHex({"08", kMaxUint32})),
        enc<QVProtoPosterizeTimeBySpeed>("posterize value", "08 00"),

        // Status and media property bodies.
        enc<QVProtoPlayerStatus>("status codes 1 and 2, one tag each",
                                 [](QVProtoPlayerStatus& m) { m.playStatus = {1, 2}; }, "08 01 08 02"),
        enc<QVProtoPlayerStatus>("no status code: no bytes", ""),
        enc<QVProtoPlayerStreamTypes>(
            "stream type codes are unsigned", [](QVProtoPlayerStreamTypes& m) { m.streamTypes = {4294967295u, 0}; },
            joinHex({"08", kMaxUint32, "08 00"})),
        enc<QVProtoPlayerDigitalZoom>(
            "zoom 1.0 at 0.5, 0.25",
            [](QVProtoPlayerDigitalZoom& m) {
                m.zoom = 1.0f;
                m.x = 0.5f;
                m.y = 0.25f;
            },
            "0D 00 00 80 3F 15 00 00 00 3F 1D 00 00 80 3E"),
        enc<QVProtoPlayerDigitalOrigin>("zoom origin", "0D 00 00 00 00 15 00 00 00 00"),
        enc<QVProtoPlayerChannel>(
            "process 1 channel 2",
            [](QVProtoPlayerChannel& m) {
                m.processid = 1;
                m.channel = 2;
            },
            "08 01 10 02"),
        enc<QVProtoPlayerEnableVolume>("sound on", [](QVProtoPlayerEnableVolume& m) { m.enable = true; }, "08 01"),
        enc<QVProtoPlayerDecodeInfo>(
            "decode info, empty GPU name", [](QVProtoPlayerDecodeInfo& m) { m.frameType = 3; }, "0A 00 10 03"),
        enc<QVProtoPlayerBandWidth>(
            "largest bandwidth", [](QVProtoPlayerBandWidth& m) { m.bandwidth = 4294967295u; },
            joinHex({"08", kMaxUint32})),
        enc<QVProtoPlayerResolution>("resolution", "08 00 10 00"),
        enc<QVProtoPlayerRecordTime>(
            "recorded time", [](QVProtoPlayerRecordTime& m) { m.recordtime = 1ull << 63; },
            "08 80 80 80 80 80 80 80 80 80 01"),
        enc<QVProtoPlayerTotalTime>("total time", "08 00"),
        enc<QVProtoPlayerVolume>("volume", "08 00"),
        enc<QVProtoPlayerStartRecord>("record into r", [](QVProtoPlayerStartRecord& m) { m.filename = "r"; },
                                      "0A 01 72"),
        enc<QVProtoPlayerAudioOutputDevice>("sound output device",
                                            [](QVProtoPlayerAudioOutputDevice& m) { m.deviceName = "o"; }, "0A 01 6F"),
        enc<QVProtoPlayerAudioInputDevice>("sound input device",
                                           [](QVProtoPlayerAudioInputDevice& m) { m.deviceName = "o"; }, "0A 01 6F"),
        enc<QVProtoPlayerFrameRate>("played frame rate", [](QVProtoPlayerFrameRate& m) { m.frameRate = 25; }, "08 19"),
        enc<QVProtoPlayerRecvFrameRate>("received frame rate",
                                        [](QVProtoPlayerRecvFrameRate& m) { m.frameRate = 25; }, "08 19"),
        enc<QVProtoPlayerCode>("code", "08 00"),
        enc<QVProtoPlayerVideoBitRate>("bit rate", "08 00"),
        enc<QVProtoPlayerStatusChanged>("status change", "08 00"),
        enc<QVProtoPlayerExtendData>("empty extension data", "0A 00"),
        enc<QVProtoPlayerProcess>("process", "08 00"),
        enc<QVProtoPlayerStreamType>("stream type", "08 00"),
        enc<QVProtoPlayerSourceType>(
            "source type 2^31 is unsigned", [](QVProtoPlayerSourceType& m) { m.sourceType = 2147483648u; },
            "08 80 80 80 80 08"),

        // Fisheye, projection, trigger, record-update and search bodies.
        enc<QVProtoPlayerEnableKavrinSearch>(
            "search on", [](QVProtoPlayerEnableKavrinSearch& m) { m.enableKavrinSearch = true; }, "08 01"),
        enc<QVProtoFishEyeSetPtzPreset>(
            "preset 1.0, 0.5, 0.25",
            [](QVProtoFishEyeSetPtzPreset& m) {
                m.pan = 1.0f;
                m.tile = 0.5f;
                m.zoom = 0.25f;
            },
            "0D 00 00 80 3F 15 00 00 00 3F 1D 00 00 80 3E"),
        enc<QVProtoFishEyeCreate>("fisheye view", "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00"),
        enc<QVProtoFishEyeSetPtzCmdSpeed>("PTZ speed", [](QVProtoFishEyeSetPtzCmdSpeed& m) { m.speed = -1.0f; },
                                          "0D 00 00 80 BF"),
        enc<QVProtoFishEyeSetRAspect>("aspect", "0D 00 00 00 00"),
        enc<QVProtoFishEyeGeneralControl>(
            "mode is unsigned", [](QVProtoFishEyeGeneralControl& m) { m.mode = 4294967295u; },
            joinHex({"08", kMaxUint32})),
        enc<QVProtoFishEyeMouseWheel>(
            "wheel -120 at 10, 20",
            [](QVProtoFishEyeMouseWheel& m) {
                m.zDelta = -120;
                m.x = 10;
                m.y = 20;
            },
            "08 88 FF FF FF FF FF FF FF FF 01 10 0A 18 14"),
        enc<QVProtoFishEyeMouseControl>(
            "pointer position is unsigned", [](QVProtoFishEyeMouseControl& m) { m.x = 4294967295u; },
            joinHex({"08", kMaxUint32, "10 00"})),
        enc<QVProtoPlayerProjection>(
            "projection target",
            [](QVProtoPlayerProjection& m) {
                m.name = "n";
                m.id = "i";
                m.serverid = "s";
            },
            "0A 01 6E 12 01 69 1A 01 73"),
        enc<QVProtoPlayerTrigger>("trigger", [](QVProtoPlayerTrigger& m) { m.trigger = 1ull << 63; },
                                  "08 80 80 80 80 80 80 80 80 80 01"),
        enc<QVProtoPlayerUpdateRecords>("empty record update: the list record always written", "0A 00 10 00 18 00"),
        enc<QVProtoPlayerUpdateRecords>(
            "record update with one segment",
            [](QVProtoPlayerUpdateRecords& m) {
                m.infos.infos.emplace_back();
                m.end = true;
            },
            joinHex({"0A 1F 0A 1D", kRecordDefault, "10 00 18 01"})),
        enc<QVProtoPlayerUpdateKavrinSearch>("empty search update: no span", "10 00 18 00"),
        enc<QVProtoPlayerUpdateKavrinSearch>(
            "one default span, begin",
            [](QVProtoPlayerUpdateKavrinSearch& m) {
                m.infos.emplace_back();
                m.begin = true;
            },
            "0A 04 08 00 10 00 10 01 18 00"),
        enc<QVProtoPlayerKavrinSearchInfo>("default span", "08 00 10 00"),
        enc<QVProtoPlayerGetEventTime>("event time", "08 00 10 00"),
    };
}

TEST(QVProtoRemotePlayerWire, EncodesAndReadsBack) {
    expectCases(encodeCases());
}

// Fields 7 to 9 of the envelope and packed runs are foreign: kept and written back first.
TEST(QVProtoRemotePlayerWire, ForeignFieldsWrittenBackFirst) {
    const ReencodeCase cases[] = {
        {"envelope field 8", &reencodeHex<QVProtoPlayerCommond>, "08 00 10 00 18 00 20 00 40 05",
         normHex(joinHex({"40 05", kEnvelopeZero}))},
        {"envelope field 9 length-delimited", &reencodeHex<QVProtoPlayerCommond>, "08 00 10 00 18 00 20 00 4A 01 78",
         normHex(joinHex({"4A 01 78", kEnvelopeZero}))},
        {"envelope field 7 fixed32", &reencodeHex<QVProtoPlayerCommond>, "3D 01 02 03 04 08 00 10 00 18 00 20 00",
         normHex(joinHex({"3D 01 02 03 04", kEnvelopeZero}))},
        {"packed status run", &reencodeHex<QVProtoPlayerStatus>, "0A 02 01 02", "0A 02 01 02"},
        {"packed stream types", &reencodeHex<QVProtoPlayerStreamTypes>, "0A 01 05 08 06", "0A 01 05 08 06"},
        {"packed URLs are texts: each tag one element", &reencodeHex<QVProtoPlayerStreamUrl>, "0A 02 61 62",
         "0A 02 61 62 10 00 18 00"},
        {"begin and end read any non-zero value as true", &reencodeHex<QVProtoPlayerUpdateKavrinSearch>, "10 05 18 00",
         "10 01 18 00"},
    };
    for (const ReencodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reencode(hexBytes(c.input)), c.output);
    }
    QVProtoPlayerStatus status;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 01 02"), status, false));
    EXPECT_TRUE(status.playStatus.empty());
    ASSERT_EQ(status.unknownFields.size(), 1u);
}

// The envelope carries a body as opaque bytes; the body is parsed with its own handler.
TEST(QVProtoRemotePlayerWire, BodyRidesInTheEnvelopeUnchanged) {
    QVProtoPlayerSeekRequest seek;
    seek.seektime = 1700000000000ull;
    seek.backForward = true;
    QVProtoPlayerCommond command;
    command.msgid = 9;
    command.channel = 2;
    command.paramter = QVPacket::serializeAsBytes(seek);
    const std::string wire = QVPacket::serializeAsString(command);

    QVProtoPlayerCommond received;
    ASSERT_TRUE(QVPacket::parseFromString(wire, received, false));
    EXPECT_EQ(received.msgid, 9u);
    EXPECT_EQ(received.channel, 2u);
    QVProtoPlayerSeekRequest body;
    ASSERT_TRUE(QVPacket::parseFromString(received.paramter.toStdString(), body, false));
    EXPECT_EQ(body.seektime, 1700000000000ull);
    EXPECT_TRUE(body.backForward);
    EXPECT_EQ(hexOf(body), hexOf(seek));
}

// ---------------------------------------------------------------------------------------------
// Required fields.

TEST(QVProtoRemotePlayerRequired, ParseNeedsEveryRequiredField) {
    const WireParseCase cases[] = {
        {"envelope without cmdType", &parsesHex<QVProtoPlayerCommond>, "08 00 10 00 18 00", false},
        {"envelope with fields 1 to 4 only", &parsesHex<QVProtoPlayerCommond>, "08 00 10 00 18 00 20 00", true},
        {"envelope whose error record lacks its code", &parsesHex<QVProtoPlayerCommond>,
         "08 00 10 00 18 00 20 00 2A 02 12 00", true},
        {"reply without code", &parsesHex<QVProtoPlayerGenericResponse>, "12 01 65", false},
        {"refresh without h", &parsesHex<QVProtoPlayerRefershRequest>, "08 01 10 02 18 03", false},
        {"refreshed picture without linesize", &parsesHex<QVProtoPlayerRefershResponse>, "08 01 10 02 18 03", false},
        {"seek without backForward", &parsesHex<QVProtoPlayerSeekRequest>, "08 00 10 01", false},
        {"clear without colour", &parsesHex<QVProtoPlayerPlayClear>, "08 00 10 00 18 00 20 00", false},
        {"capture with file and type only", &parsesHex<QVProtoPlayerPlayCaptureRequest>, "0A 01 63 10 00", true},
        {"capture with an empty file", &parsesHex<QVProtoPlayerPlayCaptureRequest>, "0A 00 10 00", false},
        {"memory capture without h", &parsesHex<QVProtoPlayerPlayCaptureMemoryRequest>, "08 00 10 00 18 00", false},
        {"captured image empty", &parsesHex<QVProtoPlayerPlayCaptureMemory>, "0A 00", false},
        {"played time from nothing", &parsesHex<QVProtoPlayerPlayedTime>, "", false},
        {"played span without stop", &parsesHex<QVProtoPlayerPlayedTimeRange>, "08 00", false},
        {"URL description without record id", &parsesHex<QVProtoPlayerBuildUrl>,
         "0A 01 73 10 00 18 00 20 00 28 00 30 00", false},
        {"stream URLs from nothing", &parsesHex<QVProtoPlayerStreamUrl>, "", true},
        {"status from nothing", &parsesHex<QVProtoPlayerStatus>, "", true},
        {"record start without file", &parsesHex<QVProtoPlayerStartRecord>, "", false},
        {"zoom without y", &parsesHex<QVProtoPlayerDigitalZoom>, "0D 00 00 80 3F 15 00 00 00 3F", false},
        {"zoom as varints", &parsesHex<QVProtoPlayerDigitalZoom>, "08 01 10 00 18 00", false},
        {"channel without channel", &parsesHex<QVProtoPlayerChannel>, "08 01", false},
        {"decode info with field 2 only", &parsesHex<QVProtoPlayerDecodeInfo>, "10 03", true},
        {"decode info with field 1 only", &parsesHex<QVProtoPlayerDecodeInfo>, "0A 00", false},
        {"extension data from nothing", &parsesHex<QVProtoPlayerExtendData>, "", true},
        {"fisheye view without height", &parsesHex<QVProtoFishEyeCreate>, "0D 00 00 00 00 15 00 00 00 00", false},
        {"wheel without y", &parsesHex<QVProtoFishEyeMouseWheel>, "08 01 10 02", false},
        {"projection without server", &parsesHex<QVProtoPlayerProjection>, "0A 01 6E 12 01 69", false},
        {"projection with an empty id", &parsesHex<QVProtoPlayerProjection>, "0A 01 6E 12 00 1A 01 73", false},
        {"trigger from nothing", &parsesHex<QVProtoPlayerTrigger>, "", false},
        {"record update from nothing", &parsesHex<QVProtoPlayerUpdateRecords>, "", true},
        {"event time from nothing", &parsesHex<QVProtoPlayerGetEventTime>, "", true},
    };
    expectCases(cases);

    // Parsing assigns only what it reads: the privacy switch stays as it was.
    QVProtoPlayerPlayCaptureRequest capture;
    capture.enablePrivacyMask = true;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 01 63 10 02"), capture, false));
    EXPECT_TRUE(capture.enablePrivacyMask);
    EXPECT_EQ(capture.imageType, 2u);
}

TEST(QVProtoRemotePlayerRequired, MissingFieldTextsAndSerialization) {
    QVProtoPlayerProjection noId;
    noId.name = "n";
    noId.serverid = "s";
    const RequiredCase cases[] = {
        {"URL description with empty texts", fresh<QVProtoPlayerBuildUrl>(), "serverid,fullrecordid"},
        {"capture without file", fresh<QVProtoPlayerPlayCaptureRequest>(), "filename"},
        {"captured image empty", fresh<QVProtoPlayerPlayCaptureMemory>(), "imageData"},
        {"record start without file", fresh<QVProtoPlayerStartRecord>(), "filename"},
        {"sound output without name", fresh<QVProtoPlayerAudioOutputDevice>(), "deviceName"},
        {"sound input without name", fresh<QVProtoPlayerAudioInputDevice>(), "deviceName"},
        {"default projection", fresh<QVProtoPlayerProjection>(), "name,id,serverid"},
        {"projection without id", copyOf(noId), "id"},
        {"default envelope", fresh<QVProtoPlayerCommond>(), ""},
        {"default reply", fresh<QVProtoPlayerGenericResponse>(), ""},
        {"default decode info", fresh<QVProtoPlayerDecodeInfo>(), ""},
        {"default extension data", fresh<QVProtoPlayerExtendData>(), ""},
        {"default record update", fresh<QVProtoPlayerUpdateRecords>(), ""},
        {"default wheel", fresh<QVProtoFishEyeMouseWheel>(), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoRemotePlayerJson, KeysAndValues) {
    const JsonValue envelope = jsonOf(QVProtoPlayerCommond());
    QVProtoPlayerUpdateRecords update;
    update.infos.infos.emplace_back();
    const JsonValue updateJson = jsonOf(update);
    const KeysCase cases[] = {
        {"envelope", envelope, {"msgid", "channel", "cmd", "cmdType", "errinfo", "paramter", "videoSource"}},
        {"its error record", envelope["errinfo"], {"errcode", "errmsg"}},
        {"search switch", jsonOf(QVProtoPlayerEnableKavrinSearch()), {"enableKavrinSearch"}},
        {"span", jsonOf(QVProtoPlayerKavrinSearchInfo()), {"starttime", "stoptime"}},
        {"record update", updateJson, {"infos", "begin", "end"}},
        {"its segment list record", updateJson["infos"], {"infos"}},
        {"fisheye aspect", jsonOf(QVProtoFishEyeSetRAspect()), {"aspect_f"}},
        {"fisheye preset", jsonOf(QVProtoFishEyeSetPtzPreset()), {"pan", "tile", "zoom"}},
        {"wheel", jsonOf(QVProtoFishEyeMouseWheel()), {"zDelta", "x", "y"}},
        {"decode info", jsonOf(QVProtoPlayerDecodeInfo()), {"gpuname", "frameType"}},
        {"stream URLs", jsonOf(QVProtoPlayerStreamUrl()), {"streamurl", "enableGpu", "multiGpu"}},
        {"render time", jsonOf(QVProtoPlayerRendeTime()), {"rendetime"}},
        {"memory capture", jsonOf(QVProtoPlayerPlayCaptureMemoryRequest()),
         {"capturetime", "imageType", "w", "h", "enablePrivacyMask"}},
        {"posterize value", jsonOf(QVProtoPosterizeTimeBySpeed()), {"posterizeTimeBySpeed"}},
        {"status", jsonOf(QVProtoPlayerStatus()), {"playStatus"}},
        {"channel", jsonOf(QVProtoPlayerChannel()), {"processid", "channel"}},
    };
    expectCases(cases);
    EXPECT_EQ(typeOf(envelope["paramter"]), 4);
    EXPECT_EQ(envelope["paramter"]->toString(), "");
    EXPECT_EQ(typeOf(updateJson["infos"]["infos"]), 5);
    EXPECT_EQ(jsonOf(QVProtoPlayerKavrinSearchInfo())["starttime"]->toUint64(), 0u);

    QVProtoPlayerCommond command;
    command.cmd = static_cast<QVProtoPlayerCmd>(-1);
    command.msgid = 1ull << 63;
    command.paramter = SharedBuffer(std::string("\x01\x02\x03", 3));
    JsonValue json = jsonOf(command);
    EXPECT_EQ(json["cmd"]->toInt(), -1);
    EXPECT_EQ(json["msgid"]->toUint64(), 1ull << 63);
    EXPECT_EQ(json["paramter"]->toString(), "AQID");

    QVProtoPlayerBandWidth bandwidth;
    bandwidth.bandwidth = 4294967295u;
    json = jsonOf(bandwidth);
    EXPECT_EQ(typeOf(json["bandwidth"]), 2);
    EXPECT_EQ(json["bandwidth"]->toUint32(), 4294967295u);

    QVProtoFishEyeMouseWheel wheel;
    wheel.zDelta = -120;
    EXPECT_EQ(jsonOf(wheel)["zDelta"]->toInt(), -120);

    QVProtoPlayerStreamTypes types;
    types.streamTypes = {2147483648u};
    EXPECT_EQ(jsonOf(types)["streamTypes"][0]->toUint32(), 2147483648u);
}

// The captured image travels in a text field: JSON holds the text itself, not Base64, and its
// bytes come back unchanged through the JSON value and its text.
TEST(QVProtoRemotePlayerJson, CapturedImageIsAPlainText) {
    QVProtoPlayerPlayCaptureMemory capture;
    capture.imageData = "abc";
    EXPECT_EQ(jsonOf(capture)["imageData"]->toString(), "abc");

    capture.imageData = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    const JsonValue json = jsonOf(capture);
    EXPECT_EQ(typeOf(json["imageData"]), 4);
    QVProtoPlayerPlayCaptureMemory back;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
    EXPECT_EQ(back.imageData, capture.imageData);
    JsonValue text;
    ASSERT_TRUE(JsonValue::parse(json.toStyledString(), text));
    QVProtoPlayerPlayCaptureMemory fromText;
    ASSERT_TRUE(QVPacket::parseFromJson(text, &fromText, false));
    EXPECT_EQ(fromText.imageData, capture.imageData);
}

TEST(QVProtoRemotePlayerJson, ListsAndNestedReads) {
    QVProtoPlayerUpdateKavrinSearch search;
    search.infos.emplace_back();
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"infos\": {\"starttime\": 1}, \"begin\": true, \"end\": true}"),
                                        &search, false));
    EXPECT_EQ(search.infos.size(), 1u);
    EXPECT_TRUE(search.begin);
    EXPECT_TRUE(search.end);
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"infos\": [{\"starttime\": 5, \"stoptime\": 6}]}"), &search, false));
    ASSERT_EQ(search.infos.size(), 2u);
    EXPECT_EQ(search.infos[1].stoptime, 6u);

    QVProtoPlayerStreamUrl urls;
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"streamurl\": \"rtsp://x\", \"enableGpu\": true}"), &urls, false));
    EXPECT_TRUE(urls.streamurl.empty());
    EXPECT_TRUE(urls.enableGpu);

    QVProtoPlayerUpdateRecords update;
    ASSERT_TRUE(QVPacket::parseFromJson(
        parseJson("{\"infos\": {\"infos\": [{\"recordid\": 4}, {\"recordid\": 5}]}, \"end\": true}"), &update, false));
    ASSERT_EQ(update.infos.infos.size(), 2u);
    EXPECT_EQ(update.infos.infos[1].recordid, 5u);
    EXPECT_TRUE(update.end);

    // The envelope's error record is read from an object, and from nothing when the key is missing.
    QVProtoPlayerCommond command;
    ASSERT_TRUE(QVPacket::parseFromJson(
        parseJson("{\"msgid\": 7, \"errinfo\": {\"errcode\": 3, \"errmsg\": \"busy\"}, \"paramter\": \"AQID\"}"),
        &command, false));
    EXPECT_EQ(command.msgid, 7u);
    EXPECT_EQ(command.errinfo.errcode, 3u);
    EXPECT_EQ(command.errinfo.errmsg, "busy");
    EXPECT_EQ(command.paramter.toStdString(), std::string("\x01\x02\x03", 3));
    ASSERT_TRUE(QVPacket::parseFromJson(JsonValue(JsonValue::objectValue), &command, false));

    const JsonValue empty(JsonValue::objectValue);
    const JsonParseCase cases[] = {
        {"projection from {}", &parsesJson<QVProtoPlayerProjection>, empty, false},
        {"URL description from {}", &parsesJson<QVProtoPlayerBuildUrl>, empty, false},
        {"sound input from {}", &parsesJson<QVProtoPlayerAudioInputDevice>, empty, false},
        {"envelope from {}", &parsesJson<QVProtoPlayerCommond>, empty, true},
        {"zoom from {}", &parsesJson<QVProtoPlayerDigitalZoom>, empty, true},
    };
    for (const JsonParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.parse(c.json), c.ok);
    }
}

}  // namespace
