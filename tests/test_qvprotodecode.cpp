// Decode records: image, HLS and download requests and their answers; wire bytes, required fields
// and JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotodecode.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;

namespace {

// Nine bytes of 80 carry 63 zero bits, and the final 01 is bit 63. A 64-bit varint cannot be
// longer than these ten bytes.
const std::string kTwoTo63 = "80 80 80 80 80 80 80 80 80 01";

// Wire expectations for the decode records. Hex pieces are joined so that the ten-byte values can
// be named instead of spelled out. The three time stamps at 2^63 sit in differently numbered
// fields, with tags 20, 28 and 18.
std::vector<EncodeCase> encodeCases() {
    return {
        enc<QVProtoDecodeImageRequest>("zero image request, 12 bytes", "0A 04 08 00 10 00 10 00 18 00 20 00"),
        enc<QVProtoDecodeImageRequest>(
            "time stamp 2^63, negative codes",
            [](QVProtoDecodeImageRequest& m) {
                m.cameraId = cam(1, 2);
                // The cast puts a negative number into the enumeration; it is sign-extended like
                // an ordinary integer and fills ten bytes after tag 10.
                m.imageType = static_cast<QVProtoDecodeImageType>(-1);
                m.streamType = static_cast<QVProtoStreamType>(1);
                // Bit 63 is set, so the value only fits an unsigned 64-bit field; a signed one
                // would turn it negative.
                m.timesmtap = 1ull << 63;
            },
            joinHex({"0A 04 08 01 10 02 10", kMinusOne, "18 01 20", kTwoTo63})),
        enc<QVProtoDecodeImageResponse>("empty image", "0A 00 10 00"),
        enc<QVProtoDecodeImageResponse>(
            "image bytes",
            [](QVProtoDecodeImageResponse& m) {
                // The explicit length 3 is needed because the data ends in a zero byte; without it
                // the string would stop there and the length prefix would be 02.
                m.imageData = SharedBuffer(std::string("\xFF\xD8\x00", 3));
                // No cast here: unlike in the image request, this field accepts a plain integer.
                m.imageType = -1;
            },
            joinHex({"0A 03 FF D8 00 10", kMinusOne})),
        enc<QVProtoDecodeHLSRequest>(
            "HLS span ending at 2^63",
            [](QVProtoDecodeHLSRequest& m) {
                m.hlsType = static_cast<QVProtoDecodeHLSType>(2);
                // Only the end of the span is set. The start in front of it is still written, as
                // 20 00.
                m.stopTime = 1ull << 63;
            },
            joinHex({"0A 04 08 00 10 00 10 02 18 00 20 00 28", kTwoTo63})),
        enc<QVProtoDecodeHLSResponse>(
            "HLS address", [](QVProtoDecodeHLSResponse& m) { m.hlsUrl = "u"; }, "0A 01 75"),
        enc<QVProtoDecodeDownloadRequest>(
            "download g starting at 2^63",
            [](QVProtoDecodeDownloadRequest& m) {
                m.streamType = -1;
                // The mirror image of the HLS case: the start is large and the end stays 20 00.
                // The text in field 5 follows as 2A 01 67.
                m.startTime = 1ull << 63;
                m.guid = "g";
            },
            joinHex({"0A 04 08 00 10 00 10", kMinusOne, "18", kTwoTo63, "20 00 2A 01 67"})),
        enc<QVProtoDecodeDownloadProgress>(
            "progress 0.5, 7 bytes", [](QVProtoDecodeDownloadProgress& m) { m.progress = 0.5f; },
            "0A 00 15 00 00 00 3F"),
        enc<QVProtoDecodeDownloadFinish>("download finished", "0A 00"),
    };
}

TEST(QVProtoDecodeWire, EncodesAndReadsBack) {
    expectCases(encodeCases());
}

TEST(QVProtoDecodeRequired, ParseNeedsEveryRequiredField) {
    // Which fields must arrive depends on the record. The HLS and image requests need their camera
    // and the type fields, but not their times. A camera of 0A 02 08 00 lacks its channel and
    // makes the image request fail, while the download request accepts the same bytes because its
    // camera is optional.
    const WireParseCase cases[] = {
        {"HLS request without stream type", &parsesHex<QVProtoDecodeHLSRequest>, "0A 04 08 00 10 00 10 00 20 00 28 00",
         false},
        {"HLS request with fields 1 to 3", &parsesHex<QVProtoDecodeHLSRequest>, "0A 04 08 00 10 00 10 00 18 00", true},
        {"image request without camera", &parsesHex<QVProtoDecodeImageRequest>, "10 00 18 00 20 00", false},
        {"image request with a broken camera", &parsesHex<QVProtoDecodeImageRequest>, "0A 02 08 00 10 00 18 00",
         false},
        {"image request without time stamp", &parsesHex<QVProtoDecodeImageRequest>, "0A 04 08 00 10 00 10 00 18 00",
         true},
        {"download request from nothing", &parsesHex<QVProtoDecodeDownloadRequest>, "", true},
        {"download request with a broken camera", &parsesHex<QVProtoDecodeDownloadRequest>, "0A 02 08 00 2A 01 67",
         true},
        {"progress from nothing", &parsesHex<QVProtoDecodeDownloadProgress>, "", true},
        {"image answer from nothing", &parsesHex<QVProtoDecodeImageResponse>, "", true},
    };
    expectCases(cases);
    // No decode record is ever refused for a missing field.
    const RequiredCase required[] = {
        {"default image request", fresh<QVProtoDecodeImageRequest>(), ""},
        {"default HLS request", fresh<QVProtoDecodeHLSRequest>(), ""},
        {"default download request", fresh<QVProtoDecodeDownloadRequest>(), ""},
    };
    // The empty missing text means that serialization must succeed. This does not contradict the
    // parse failures above: a default record writes its zero fields, so they are present when its
    // bytes are read again.
    for (const RequiredCase& c : required) {
        SCOPED_TRACE(c.what);
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }
}

TEST(QVProtoDecodeJson, KeysAndValues) {
    // The keys repeat the member spelling, so timesmtap has to stay as it is for both writing and
    // reading.
    const KeysCase cases[] = {
        {"image request: timesmtap", jsonOf(QVProtoDecodeImageRequest()),
         {"cameraId", "imageType", "streamType", "timesmtap"}},
        {"image answer", jsonOf(QVProtoDecodeImageResponse()), {"imageData", "imageType"}},
        {"HLS request", jsonOf(QVProtoDecodeHLSRequest()), {"cameraId", "hlsType", "streamType", "startTime", "stopTime"}},
        {"HLS answer", jsonOf(QVProtoDecodeHLSResponse()), {"hlsUrl"}},
        {"download request", jsonOf(QVProtoDecodeDownloadRequest()),
         {"cameraId", "streamType", "startTime", "stopTime", "guid"}},
        {"download finish", jsonOf(QVProtoDecodeDownloadFinish()), {"guid"}},
        {"download progress", jsonOf(QVProtoDecodeDownloadProgress()), {"guid", "progress"}},
    };
    expectCases(cases);

    const JsonValue emptyImage = jsonOf(QVProtoDecodeImageResponse());
    // Empty image data still gives a text value, type 4 here, rather than null.
    EXPECT_EQ(typeOf(emptyImage["imageData"]), 4);
    EXPECT_EQ(emptyImage["imageData"]->toString(), "");

    QVProtoDecodeImageRequest request;
    request.timesmtap = 1ull << 63;
    request.imageType = static_cast<QVProtoDecodeImageType>(-1);
    JsonValue json = jsonOf(request);
    // 2^63 is one above the largest signed 64-bit number, so the value has to be stored as
    // unsigned, type 2 here, to survive.
    EXPECT_EQ(typeOf(json["timesmtap"]), 2);
    EXPECT_EQ(json["timesmtap"]->toUint64(), 1ull << 63);
    EXPECT_EQ(json["imageType"]->toInt(), -1);
    // A new record is used so that the values checked below can only have come from the JSON.
    QVProtoDecodeImageRequest back;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
    EXPECT_EQ(back.timesmtap, 1ull << 63);
    EXPECT_EQ(static_cast<int32_t>(back.imageType), -1);

    QVProtoDecodeDownloadProgress progress;
    // Input written by hand rather than by the serializer; 0.75 is exact in binary, so the float
    // comes back equal.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"guid\": \"g\", \"progress\": 0.75}"), &progress, false));
    EXPECT_EQ(progress.guid, "g");
    EXPECT_EQ(progress.progress, 0.75f);

    QVProtoDecodeImageResponse image;
    image.imageData = SharedBuffer(std::string("\x00\xFF", 2));
    json = jsonOf(image);
    // Bytes travel through JSON as base64. 00 FF splits into the six-bit groups 0, 15 and 60,
    // giving A, P and 8, with one = as padding.
    EXPECT_EQ(json["imageData"]->toString(), "AP8=");
    QVProtoDecodeImageResponse imageBack;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &imageBack, false));
    // The length argument matters again: the data starts with a zero byte and would otherwise be
    // taken as empty.
    EXPECT_EQ(imageBack.imageData.toStdString(), std::string("\x00\xFF", 2));
}

}  // namespace
