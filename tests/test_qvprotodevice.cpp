// Device and device-command records: wire bytes, required fields, JSON form.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotodevice.pb.h"
#include "qvprotocol/qvprotodevicecmd.pb.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// A connection record with every field at its default: 24 fields, the last nine with two-byte tags.
std::string loginHex(const std::string& addrField) {
    // The caller passes the whole of field 3: tag, length and text. Field 17, the channel list, is
    // empty and leaves no bytes, so 80 01 is followed directly by 90 01. Fifteen fields of two
    // bytes and eight of three make the 54 bytes of the empty form.
    return joinHex({"08 00 10 00", addrField,
                    "20 00 2A 00 32 00 3A 00 42 00 4A 00 52 00 58 00 60 00 68 00 72 00 7A 00 80 01 00 90 01 00 "
                    "9A 01 00 A0 01 00 A8 01 00 B0 01 00 B8 01 00 C0 01 00"});
}
// The sizes matter beyond this point: 54 is hex 36 and 55 is hex 37, and the cases below write
// these as length prefixes by hand. A change to loginHex means changing those prefixes too.
const std::string kLoginEmpty = loginHex("1A 00");    // 54 bytes
const std::string kLoginA = loginHex("1A 01 61");      // 55 bytes, addr "a"
// 28 is hex 1C, the length written in front of this record inside a device. The fisheye record
// takes eight of these bytes, 52 06 and three zero fields.
const std::string kBasicDefault =                      // 28 bytes, with the nested fisheye record
    "08 00 12 00 1A 00 22 00 2A 00 32 00 3A 00 42 00 4A 00 52 06 08 00 10 00 18 00 58 00";
// Field 5, the channel status list, is empty and so absent between tags 20 and 30. Tag 50 is field
// 10, because the numbers 8 and 9 are not declared.
const std::string kStatusDefault = "08 00 10 00 1A 00 20 00 30 00 38 00 50 00";  // 14 bytes
// Fields 1 to 3 of a device with addr "a"; the cases append fields 4 and 5 themselves. It has to
// be defined after the strings it joins, since globals in one source file are initialized in order
// of definition.
const std::string kDeviceInfoHead = joinHex({"0A 37", kLoginA, "12 1C", kBasicDefault, "1A 0E", kStatusDefault});

// The smallest device that can be serialized: addr in the connection record is the only text a
// default device is missing. Its encoding starts with kDeviceInfoHead.
QVProtoDeviceInfo deviceWithAddr() {
    QVProtoDeviceInfo m;
    m.loginInfo.addr = "a";
    return m;
}

// Second-generation group "g" named "n" with one default resource (elements are not checked).
QVProtoDeviceGroupAllInfo_v2 groupWithResource() {
    QVProtoDeviceGroupAllInfo_v2 m;
    m.info.groupid = "g";
    m.info.name = "n";
    // On its own this resource would be refused for its empty resourceId. Inside the list it is
    // written as 0A 00 10 00 38 00.
    m.resource.push_back(QVProtoGroupResourceInfo_v2());
    return m;
}

// Each entry pairs a filled record with its complete encoding. The groups look at what is easy to
// get wrong: write order, signedness, tag width, numbering gaps and unchecked nested records.
std::vector<EncodeCase> encodeCases() {
    return {
        // Number 3 is unused: mac (tag 22) follows addr directly.
        enc<QVProtoDisconveryDeviceInfo>(
            "discovered device, 29 bytes",
            [](QVProtoDisconveryDeviceInfo& m) { m.addr = "a"; },
            "08 00 12 01 61 22 00 2A 00 32 00 3A 00 42 00 48 00 52 00 58 00 60 00 68 00 70 00 78 00"),
        enc<QVProtoDisconveryDeviceInfos>(
            "discovery list does not check its elements",
            [](QVProtoDisconveryDeviceInfos& m) { m.infos.push_back(QVProtoDisconveryDeviceInfo()); },
            "0A 1C 08 00 12 00 22 00 2A 00 32 00 3A 00 42 00 48 00 52 00 58 00 60 00 68 00 70 00 78 00"),

        // Declared 1, 2, 3, 5, 4: the camera list goes out before opttype.
        enc<QVProtoDeviceInfo>(
            "device info tail: camera list, then opttype",
            [](QVProtoDeviceInfo& m) {
                // The assignment replaces the whole record, so it has to come before the other
                // changes.
                m = deviceWithAddr();
                QVProtoCameraChanged changed;
                // The element is eight bytes, 0A 04 08 07 10 01 for the camera and 10 00 for its
                // own opttype, which gives the prefix 2A 08.
                changed.cameraId = cam(7, 1);
                m.cameraChanged.push_back(changed);
                m.opttype = 3;
            },
            joinHex({kDeviceInfoHead, "2A 08 0A 04 08 07 10 01 10 00 20 03"})),
        enc<QVProtoDeviceInfo>(
            "device info without cameras ends with opttype",
            [](QVProtoDeviceInfo& m) {
                // An empty camera list writes nothing, so the head is followed straight by 20 03.
                m = deviceWithAddr();
                m.opttype = 3;
            },
            joinHex({kDeviceInfoHead, "20 03"})),

        // Signed against unsigned error codes.
        enc<QVProtoDeviceOptResult>(
            "device result: signed errcode -1 in ten bytes, flag with a two-byte tag",
            [](QVProtoDeviceOptResult& m) {
                // Tag 38 is followed by ten bytes, because a signed -1 is extended to 64 bits. The
                // channel result below writes the same 32 bits as unsigned and needs only five.
                m.errcode = -1;
                // Field 16 as text has the tag 16 * 8 + 2 = 130, which no longer fits in seven
                // bits and becomes 82 01. Field 12, the empty channel list, is the gap between 58
                // and 6A.
                m.flag = "x";
            },
            joinHex({"08 00 10 00 1A 00 20 00 2A 00 32 00 38", kMinusOne,
                     "42 00 48 00 50 00 58 00 6A 00 72 00 7A 00 82 01 01 78"})),
        enc<QVProtoChannelInfoOptResult>(
            "channel result: unsigned errcode with the same bits in five bytes",
            [](QVProtoChannelInfoOptResult& m) { m.errcode = 4294967295u; },
            "0A 04 08 00 12 00 10 FF FF FF FF 0F 1A 00"),
        enc<QVProtoDeviceStatus>(
            "device status: int64 interval -1, qvwpStatus as field 10",
            [](QVProtoDeviceStatus& m) {
                // An int64 of -1 gives the same ten bytes as an int32 of -1, since the narrower
                // type is sign-extended first.
                m.intervalTime = -1;
                m.qvwpStatus = 2;
            },
            joinHex({"08 00 10 00 1A 00 20 00 30", kMinusOne, "38 00 50 02"})),
        enc<QVProtoCapabilityInfo>(
            "capability -1 takes ten bytes and still serializes",
            [](QVProtoCapabilityInfo& m) {
                // A number outside the usual range is forced in by the cast; the serializer passes
                // it on without checking it against the enumeration.
                m.capability = static_cast<QVProtoCapability>(-1);
                m.support = true;
            },
            joinHex({"08", kMinusOne, "10 01"})),
        enc<QVProtoGetDeviceDateRequest>(
            "date keys are one tag each, a negative one sign-extended",
            [](QVProtoGetDeviceDateRequest& m) { m.infos = {1, -1}; },
            joinHex({"08 01 08", kMinusOne})),

        // Two-byte tags from field 16 on.
        enc<QVProtoDeviceLoginInfo>(
            "connection record with a channel and https login",
            [](QVProtoDeviceLoginInfo& m) {
                m.addr = "a";
                // Field 16 as a varint has the tag 128, written 80 01, so this field takes three
                // bytes even for a small value.
                m.deviceType = 5;
                QVProtoChannelInfo ch;
                // 300 is 2 * 128 + 44, so the varint is AC 02. With the two-letter name the
                // channel takes seven bytes, hence 8A 01 07, where 8A 01 is field 17 with a
                // length.
                ch.channelId = 300;
                ch.channelName = "ab";
                m.channelInfos.push_back(ch);
                // The last field, number 24, has the tag 192, written C0 01; the final 01 is the
                // flag.
                m.loginusedhttps = true;
            },
            "08 00 10 00 1A 01 61 20 00 2A 00 32 00 3A 00 42 00 4A 00 52 00 58 00 60 00 68 00 72 00 "
            "7A 00 80 01 05 8A 01 07 08 AC 02 12 02 61 62 90 01 00 9A 01 00 A0 01 00 A8 01 00 B0 01 00 "
            "B8 01 00 C0 01 01"),
        enc<QVProtoDeviceLoginInfos>(
            "connection list writes an element with an empty addr",
            [](QVProtoDeviceLoginInfos& m) { m.infos.push_back(QVProtoDeviceLoginInfo()); },
            joinHex({"0A 36", kLoginEmpty, "10 00 18 00"})),

        // Numbering gaps and a list held in field 2.
        enc("second-generation group skips number 5", groupWithResource(),
            "0A 0C 0A 01 67 12 00 1A 01 6E 20 00 30 00 12 06 0A 00 10 00 38 00 18 00"),
        enc<QVProtoGroupResourceInfo_v2>(
            "group resource skips numbers 3 to 6",
            [](QVProtoGroupResourceInfo_v2& m) {
                m.resourceId = "r";
                m.resourceType = 2;
                // The index has number 7, so its tag is 38 and follows 10 02 directly.
                m.index = 5;
            },
            "0A 01 72 10 02 38 05"),
        enc<QVProtoDeviceDateConfigInfos>(
            "date settings are held in field 2",
            [](QVProtoDeviceDateConfigInfos& m) {
                // The element 08 01 12 01 76 is the same as in the system settings below. The
                // lists differ only in the outer tag, 12 here and 0A there, so one is not readable
                // as the other.
                QVProtoDeviceDateConfigInfo item;
                item.type = static_cast<QVProtoDeviceDateConfig>(1);
                item.value = "v";
                m.infos.push_back(item);
            },
            "12 05 08 01 12 01 76"),
        enc<QVProtoDeviceSystemInfos>(
            "system settings are held in field 1",
            [](QVProtoDeviceSystemInfos& m) {
                QVProtoDeviceSystemInfo item;
                item.type = static_cast<QVProtoDeviceSystemConfig>(1);
                item.value = "v";
                m.infos.push_back(item);
            },
            "0A 05 08 01 12 01 76"),

        // Nested records are always written; optional ones are not checked.
        enc<QVProtoDeviceBasicInfo>("default basic info writes its fisheye record", kBasicDefault),
        enc<QVProtoDeviceTimeSyncResponse>(
            "time sync answer with an empty connection record and errcode -1",
            [](QVProtoDeviceTimeSyncResponse& m) { m.errcode = -1; },
            joinHex({"0A 36", kLoginEmpty, "12 00 18", kMinusOne, "20 00 28 00 32 06 0A 00 12 00 1A 00"})),
        enc<QVProtoDeviceOnlineDetail>(
            "online detail writes a server entry with an empty id",
            [](QVProtoDeviceOnlineDetail& m) { m.byServer.push_back(QVProtoDeviceOnlineByServer()); },
            "0A 06 0A 00 10 00 18 00 18 00 20 00"),
        enc<QVProtoCameraFailoverInfos>(
            "failover list, device 1 channel 0 priority 2",
            [](QVProtoCameraFailoverInfos& m) {
                // Here the camera is required and complete. Channel 0 is a normal value and has to
                // be written as 10 00, otherwise the element would be refused when read.
                QVProtoCameraFailoverInfo info;
                info.cameraId = cam(1, 0);
                info.priority = static_cast<QVProtoFailoverPriority>(2);
                m.infos.push_back(info);
            },
            "0A 08 0A 04 08 01 10 00 10 02"),
        enc<QVProtoStreamRecordStatus>(
            "stream record status",
            [](QVProtoStreamRecordStatus& m) {
                m.needrecord = true;
                // This text is required, so the record could not be serialized on its own with it
                // left empty.
                m.errmsg = "abc";
                m.errcode = 7;
            },
            "08 01 10 00 1A 03 61 62 63 20 07"),

        // Device commands.
        enc<QVProtoUpgradeInfo>(
            "upgrade data with a one-byte key",
            [](QVProtoUpgradeInfo& m) {
                // The key must not be empty, or serialization is refused. The total is a number,
                // and 10 appears as 0A, which here is a value and not a tag.
                m.key = "k";
                m.total = 10;
            },
            "0A 01 6B 10 0A 1A 00 20 00 2A 00"),
        enc<QVProtoDeviceCommandInfo>(
            "device command to the largest device id",
            [](QVProtoDeviceCommandInfo& m) {
                // The largest unsigned 64-bit number has all 64 bits set, exactly like a
                // sign-extended -1, so kMinusOne serves for both.
                m.deviceId = UINT64_MAX;
                m.command = static_cast<QVProtoDeviceCommand>(2);
            },
            joinHex({"08", kMinusOne, "10 02 1A 00 20 00"})),
        enc<QVProtoDevHttpRequest>(
            "http request keeps its headers in order between method and body",
            [](QVProtoDevHttpRequest& m) {
                m.url = "u";
                m.method = "GET";
                // Three elements make an exchange or loss visible: they must come out as a=1, b=2,
                // c=3, each as 1A 06 with two one-byte texts.
                for (const char* k : {"a", "b", "c"}) {
                    QVProtoDevHttpHeader h;
                    h.key = k;
                    // Turns the key letter into a digit: for "b", 'b' - 'a' + '1' is '2', byte 32
                    // in hex.
                    h.value = std::string(1, static_cast<char>(k[0] - 'a' + '1'));
                    m.headers.push_back(h);
                }
                m.body = SharedBuffer(std::string("x"));
            },
            "0A 01 75 12 03 47 45 54 1A 06 0A 01 61 12 01 31 1A 06 0A 01 62 12 01 32 1A 06 0A 01 63 12 "
            "01 33 22 01 78"),
        enc<QVProtoDevHttpResponse>(
            "http response with the largest unsigned error code",
            [](QVProtoDevHttpResponse& m) { m.errorCode = 4294967295u; },
            "08 FF FF FF FF 0F 12 00 22 00"),
    };
}

TEST(QVProtoDeviceWire, EncodesAndReadsBack) {
    // make() supplies the filled record and blank() the empty one to read into. The trace adds the
    // case's label to a failure.
    for (const EncodeCase& c : encodeCases()) {
        SCOPED_TRACE(c.what);
        expectWireForm(*c.make(), *c.blank(), c.hex);
    }
}

// The reader takes fields in any order; the writer goes back to declaration order.
TEST(QVProtoDeviceWire, DeviceInfoReadsOpttypeBeforeCameras) {
    // The tail arrives as field 4 and then field 5, the reverse of the order in which the writer
    // puts them.
    QVProtoDeviceInfo m;
    ASSERT_TRUE(QVPacket::parseFromString(
        hexBytes(joinHex({kDeviceInfoHead, "20 03 2A 08 0A 04 08 07 10 01 10 00"})), m, false));
    EXPECT_EQ(m.opttype, 3);
    // An assertion rather than an expectation, because the next checks index the first element.
    ASSERT_EQ(m.cameraChanged.size(), 1u);
    EXPECT_EQ(m.cameraChanged[0].cameraId.deviceId, 7u);
    EXPECT_EQ(m.cameraChanged[0].cameraId.channelId, 1u);
    EXPECT_EQ(m.loginInfo.addr, "a");
    // Fields that arrive out of order are still recognized; none is set aside as foreign, so the
    // output below starts with the normal head.
    EXPECT_TRUE(m.unknownFields.empty());
    EXPECT_EQ(hexOf(m), joinHex({kDeviceInfoHead, "2A 08 0A 04 08 07 10 01 10 00 20 03"}));
}

// A signed and an unsigned field read the same bits: the low 32 bits are kept either way.
TEST(QVProtoDeviceWire, SignedAndUnsignedErrorCodesShareBits) {
    QVProtoChannelInfoOptResult channel;
    // Field 2 receives all 64 bits set. Keeping the low 32 gives 4294967295 in the unsigned
    // member.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(joinHex({"10", kMinusOne})), channel, false));
    EXPECT_EQ(channel.errcode, 4294967295u);

    QVProtoDeviceOptResult device;
    // The opposite direction: five bytes carry 2^32 - 1, and the same 32 bits read as signed are
    // -1.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("38 FF FF FF FF 0F"), device, false));
    EXPECT_EQ(device.errcode, -1);
    // Writing does not reproduce the short input form: the signed member is extended again and
    // takes ten bytes. The flag is now empty, 82 01 00.
    EXPECT_EQ(hexOf(device), joinHex({"08 00 10 00 1A 00 20 00 2A 00 32 00 38", kMinusOne,
                                      "42 00 48 00 50 00 58 00 6A 00 72 00 7A 00 82 01 00"}));
}

// The cameras to delete have the camera-id list's wire form.
TEST(QVProtoDeviceWire, DeleteListSharesCameraIdsBytes) {
    // Both records hold their cameras as field 1 with the same element type, so the bytes of one
    // can be read as the other. Changing the number or the element in either record would break
    // this.
    QVProtoDeleteDeviceIds del;
    del.cameraIds = {cam(1, 2), cam(3, 4)};
    QVProtoCameraIds ids;
    ids.ids = del.cameraIds;
    EXPECT_EQ(hexOf(del), "0A 04 08 01 10 02 0A 04 08 03 10 04");
    EXPECT_EQ(hexOf(del), hexOf(ids));

    QVProtoCameraIds back;
    // The cross-read checks the claim through the parser too, not just by comparing hex.
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(del), back, false));
    ASSERT_EQ(back.ids.size(), 2u);
    EXPECT_EQ(back.ids[1].deviceId, 3u);
}

// Fields a record does not declare (unused numbers, the other generation's fields, the twin's list
// number) are kept and written back ahead of the known fields.
TEST(QVProtoDeviceWire, ForeignFieldsWrittenBackFirst) {
    // In the first three cases the foreign field stands after or between known ones in the input
    // and moves to the front in the output: 1A 01 7A precedes 08 00 12 01 61. The last two consist
    // of a foreign field alone, so input and output are equal.
    const ReencodeCase cases[] = {
        {"discovered device field 3", &reencodeHex<QVProtoDisconveryDeviceInfo>, "08 00 12 01 61 1A 01 7A",
         "1A 01 7A 08 00 12 01 61 22 00 2A 00 32 00 3A 00 42 00 48 00 52 00 58 00 60 00 68 00 70 00 78 00"},
        {"first-generation group read as second generation", &reencodeHex<QVProtoDeviceGroupInfo_v2>,
         "0A 01 67 12 00 1A 01 6E 20 00 2A 01 75 30 00", "2A 01 75 0A 01 67 12 00 1A 01 6E 20 00 30 00"},
        {"device status field 8 and 9", &reencodeHex<QVProtoDeviceStatus>, "08 01 10 01 40 09 4A 01 7A",
         "40 09 4A 01 7A 08 01 10 01 1A 00 20 00 30 00 38 00 50 00"},
        {"date settings under field 1", &reencodeHex<QVProtoDeviceDateConfigInfos>, "0A 05 08 01 12 01 76",
         "0A 05 08 01 12 01 76"},
        {"packed date keys", &reencodeHex<QVProtoGetDeviceDateRequest>, "0A 02 01 02", "0A 02 01 02"},
    };
    // reencode parses the input and serializes the result, so a case passes only if both
    // directions keep the foreign bytes.
    for (const ReencodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reencode(hexBytes(c.input)), c.output);
    }

    // Looks inside the record that the table checked by its bytes alone: the element was not taken
    // for a date setting but stored under its field number 1.
    QVProtoDeviceDateConfigInfos dates;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 05 08 01 12 01 76"), dates, false));
    EXPECT_TRUE(dates.infos.empty());
    ASSERT_EQ(dates.unknownFields.size(), 1u);
    EXPECT_EQ(dates.unknownFields[0].fieldNumber, 1);

    // Standard protobuf parsers accept a packed list here. This reader takes one tag for each key,
    // so 0A 02 01 02 leaves the list empty and the bytes are kept as foreign.
    QVProtoGetDeviceDateRequest keys;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 01 02"), keys, false));
    EXPECT_TRUE(keys.infos.empty());
}

// ---------------------------------------------------------------------------------------------
// Required fields on input: each listed number must arrive with its own wire type, whatever the
// field's kind; an empty required text fails the check that follows.

TEST(QVProtoDeviceRequired, ParseNeedsEveryRequiredField) {
    // Presence counts, not value: 08 00 is a valid channel with id 0, while a missing field 1
    // fails. For required texts an empty value fails as well. A field with the right number but
    // another wire type does not count, as 0A 01 00 shows for the device time. Similar records can
    // differ: an online count needs its server id, but a group count is accepted without its group
    // id.
    const WireParseCase cases[] = {
        {"channel without id", &parsesHex<QVProtoChannelInfo>, "12 01 61", false},
        {"channel with id 0", &parsesHex<QVProtoChannelInfo>, "08 00", true},
        {"connection complete", &parsesHex<QVProtoDeviceLoginInfo>, "10 00 1A 01 61 20 00", true},
        {"connection without port", &parsesHex<QVProtoDeviceLoginInfo>, "10 00 1A 01 61", false},
        {"connection without dctype", &parsesHex<QVProtoDeviceLoginInfo>, "1A 01 61 20 00", false},
        {"connection with an empty addr", &parsesHex<QVProtoDeviceLoginInfo>, "10 00 1A 00 20 00", false},
        {"device time from nothing", &parsesHex<QVProtoDeviceTime>, "", false},
        {"device time length-delimited", &parsesHex<QVProtoDeviceTime>, "0A 01 00", false},
        {"discovered device without addr", &parsesHex<QVProtoDisconveryDeviceInfo>, "08 00", false},
        {"group flag from nothing", &parsesHex<QVProtoDeviceGroupConfigured_v2>, "", false},
        {"group flag false", &parsesHex<QVProtoDeviceGroupConfigured_v2>, "08 00", true},
        {"fisheye mount without transmode", &parsesHex<QVProtoFisheyeMountInfo>, "08 01 10 02", false},
        {"fisheye mount complete", &parsesHex<QVProtoFisheyeMountInfo>, "08 01 10 02 18 03", true},
        {"play info without play type", &parsesHex<QVProtoCameraStreamPlayInfo>, "2A 04 08 01 10 00", false},
        {"play info without camera", &parsesHex<QVProtoCameraStreamPlayInfo>, "08 00", false},
        {"play info complete", &parsesHex<QVProtoCameraStreamPlayInfo>, "08 00 2A 04 08 01 10 00", true},
        {"failover with camera only", &parsesHex<QVProtoCameraFailoverInfo>, "0A 04 08 01 10 00", false},
        {"failover with an incomplete camera", &parsesHex<QVProtoCameraFailoverInfo>, "0A 02 08 01 10 02", false},
        {"failover complete", &parsesHex<QVProtoCameraFailoverInfo>, "0A 04 08 01 10 00 10 02", true},
        {"server count without server id", &parsesHex<QVProtoDeviceOnlineByServer>, "10 01 18 02", false},
        {"group count without group id", &parsesHex<QVProtoDeviceOnlineByGroup>, "10 01 18 02", true},
        {"group count without online count", &parsesHex<QVProtoDeviceOnlineByGroup>, "0A 00 18 02", false},
        {"recorded group count without total", &parsesHex<QVProtoDeviceHasRecordByGroup>, "0A 00 10 01", false},
        {"stream status with an empty errmsg", &parsesHex<QVProtoStreamRecordStatus>, "08 01 10 00 1A 00", false},
        {"stream status complete", &parsesHex<QVProtoStreamRecordStatus>, "08 01 10 00 1A 01 65", true},
        {"device info with an empty addr", &parsesHex<QVProtoDeviceInfo>,
         joinHex({"0A 36", kLoginEmpty, "12 1C", kBasicDefault, "1A 0E", kStatusDefault}), false},
        {"device info without status", &parsesHex<QVProtoDeviceInfo>, joinHex({"0A 37", kLoginA, "12 02 08 00"}),
         false},
        {"upgrade data with an empty key", &parsesHex<QVProtoUpgradeInfo>, "0A 00 10 01", false},
        {"upgrade data without total", &parsesHex<QVProtoUpgradeInfo>, "0A 01 6B", false},
        {"upgrade data complete", &parsesHex<QVProtoUpgradeInfo>, "0A 01 6B 10 00", true},
        {"online upgrade with an empty url", &parsesHex<QVProtoUpgradeOnline>, "0A 00", false},
        {"upgrading from nothing", &parsesHex<QVProtoUpgrading>, "", false},
        {"system setting without key", &parsesHex<QVProtoDeviceSystemInfo>, "12 01 76", false},
        {"device command without command", &parsesHex<QVProtoDeviceCommandInfo>, "08 01 1A 00", false},
        {"fisheye answer without value", &parsesHex<QVProtoFishEyeResponse>, "08 01 10 02", false},
        {"fisheye answer complete", &parsesHex<QVProtoFishEyeResponse>, "08 01 10 02 18 00", true},
        {"http request from nothing", &parsesHex<QVProtoDevHttpRequest>, "", true},
        {"time sync answer from nothing", &parsesHex<QVProtoDeviceTimeSyncResponse>, "", true},
    };
    expectCases(cases);
}

// A broken element or nested record loses nothing that follows it.
TEST(QVProtoDeviceRequired, BrokenNestedRecordLosesNothingAfterIt) {
    // The first element lacks its priority: it is kept as foreign bytes, the second one is appended.
    const std::string input = "0A 06 0A 04 08 01 10 00 0A 08 0A 04 08 02 10 00 10 01";
    // The first element is six bytes holding only a camera. The second is eight bytes: device 2,
    // channel 0, priority 1.
    QVProtoCameraFailoverInfos list;
    // The list itself is accepted although one of its elements was not; a caller who looks only at
    // the result does not learn of the rejected element.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(input), list, false));
    ASSERT_EQ(list.infos.size(), 1u);
    EXPECT_EQ(list.infos[0].cameraId.deviceId, 2u);
    EXPECT_EQ(static_cast<int32_t>(list.infos[0].priority), 1);
    ASSERT_EQ(list.unknownFields.size(), 1u);
    EXPECT_EQ(list.unknownFields[0].fieldNumber, 1);
    // The stored bytes are the payload without the tag and length, which are put back when the
    // list is written.
    EXPECT_EQ(toHex(list.unknownFields[0].bytesValue), "0A 04 08 01 10 00");
    // The output equals the input because the rejected element came first, and foreign fields are
    // written first. Had it been the second element, the order would have changed.
    EXPECT_EQ(hexOf(list), input);

    // The camera lacks its channel: the record fails, the fields after the camera still arrive.
    QVProtoDeviceRunStatusInfo run;
    // 0A 02 08 01 is a camera with a device but no channel. After it come 12 01 65, 18 07 and 22
    // 01 73, which are checked one by one below.
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 02 08 01 12 01 65 18 07 22 01 73"), run, false));
    EXPECT_EQ(run.errmsg, "e");
    EXPECT_EQ(run.errcode, 7);
    EXPECT_EQ(run.runServerid, "s");

    // A connection record with an empty addr: every field is read before the check refuses it.
    QVProtoDeviceLoginInfo login;
    // Field 3 is present but empty, 1A 00, and the fields behind it are still read: 20 50 is port
    // 80 and 2A 01 75 is the user name. On failure the target is therefore partly filled, not
    // reset.
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("10 02 1A 00 20 50 2A 01 75"), login, false));
    EXPECT_EQ(static_cast<int32_t>(login.dctype), 2);
    EXPECT_EQ(login.port, 80u);
    EXPECT_EQ(login.username, "u");
}

// Required fields in memory: only empty required texts are missing; lists and optional records are
// not looked into.
TEST(QVProtoDeviceRequired, MissingFieldTextsAndSerialization) {
    // With the id set, only the name is missing. The same group is then nested below to show how
    // the path is reported.
    QVProtoDeviceGroupInfo_v1 groupIdOnly;
    groupIdOnly.groupid = "g";
    QVProtoDeviceGroupAllInfo_v1 unnamedGroup;
    unnamedGroup.info = groupIdOnly;
    // The second generation without an id is the counterpart of the first-generation group without
    // a name.
    QVProtoDeviceGroupInfo_v2 nameOnly;
    nameOnly.name = "n";
    // This list and those that follow hold one default element that would be refused on its own.
    // They show that the check stops at the container.
    QVProtoDeviceGroupAllInfos_v1 userGroups;
    userGroups.infos.push_back(QVProtoDeviceGroupAllInfo_v1());
    QVProtoDeviceLoginInfos logins;
    logins.infos.push_back(QVProtoDeviceLoginInfo());
    QVProtoDeviceInfos devices;
    devices.infos.push_back(QVProtoDeviceInfo());
    QVProtoRecordStatus recordStatus;  // both stream states have an empty errmsg
    QVProtoDeviceOnlineDetail online;
    online.byServer.push_back(QVProtoDeviceOnlineByServer());
    QVProtoDeviceHasRecordDetail recorded;
    recorded.byServer.push_back(QVProtoDeviceHasRecordByServer());
    QVProtoCapabilityInfo negative;
    // The value is negative but the field is a number, and numbers are not treated as missing
    // whatever they hold.
    negative.capability = static_cast<QVProtoCapability>(-1);

    // The last column is the list of missing names in declaration order, joined by commas. A
    // nested record puts its path in front once, so a default group inside its container reads
    // "info->groupid,name" and not two full paths. The check follows required nested records like
    // loginInfo, but not list elements or optional records.
    const RequiredCase cases[] = {
        {"default connection record", fresh<QVProtoDeviceLoginInfo>(), "addr"},
        {"default discovered device", fresh<QVProtoDisconveryDeviceInfo>(), "addr"},
        {"default first-generation group", fresh<QVProtoDeviceGroupInfo_v1>(), "groupid,name"},
        {"first-generation group without name", copyOf(groupIdOnly), "name"},
        {"default group with cameras", fresh<QVProtoDeviceGroupAllInfo_v1>(), "info->groupid,name"},
        {"group with cameras, unnamed", copyOf(unnamedGroup), "info->name"},
        {"second-generation group without id", copyOf(nameOnly), "groupid"},
        {"default group with resources", fresh<QVProtoDeviceGroupAllInfo_v2>(), "info->groupid,name"},
        {"default group resource", fresh<QVProtoGroupResourceInfo_v2>(), "resourceId"},
        {"default stream record status", fresh<QVProtoStreamRecordStatus>(), "errmsg"},
        {"default device info", fresh<QVProtoDeviceInfo>(), "loginInfo->addr"},
        {"default online count of a server", fresh<QVProtoDeviceOnlineByServer>(), "serverId"},
        {"default recorded count of a server", fresh<QVProtoDeviceHasRecordByServer>(), "serverId"},
        {"default upgrade data", fresh<QVProtoUpgradeInfo>(), "key"},
        {"default online upgrade", fresh<QVProtoUpgradeOnline>(), "url"},
        // Never missing: numbers, flags and enumerations, unchecked elements and optional records.
        {"group with an empty resource", copyOf(groupWithResource()), ""},
        {"user groups with an empty group", copyOf(userGroups), ""},
        {"connection list with an empty addr", copyOf(logins), ""},
        {"device list with an empty addr", copyOf(devices), ""},
        {"record status with empty stream states", copyOf(recordStatus), ""},
        {"online detail with an empty server id", copyOf(online), ""},
        {"recorded detail with an empty server id", copyOf(recorded), ""},
        {"time sync answer with an empty connection", fresh<QVProtoDeviceTimeSyncResponse>(), ""},
        {"default channel status info", fresh<QVProtoChannelStatusInfo>(), ""},
        {"default play info", fresh<QVProtoCameraStreamPlayInfo>(), ""},
        {"default failover", fresh<QVProtoCameraFailoverInfo>(), ""},
        {"capability -1", copyOf(negative), ""},
        {"default fisheye answer", fresh<QVProtoFishEyeResponse>(), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One helper covers both halves of the table: names in the last column mean that a refusal
        // is expected, an empty text that there must be none.
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }
}

TEST(QVProtoDeviceRequired, RefusalIsLoggedWithTheNestedPath) {
    // The capture has to exist before the serialization, since the refusal is logged during that
    // call.
    LogCapture cap;
    // A refused record gives an empty string. The caller has to tell this apart from valid output,
    // as no exception is expected here.
    EXPECT_TRUE(QVPacket::serializeAsString(QVProtoDeviceInfo()).empty());
    // The type appears without its namespace, and the path uses the same form as the table above.
    const std::string expected =
        "Can't Serialize message of type \"QVProtoDeviceInfo\" because it is missing required fields: "
        "loginInfo->addr";
    // Searching for a part of the line leaves room for whatever the logger puts around the
    // message.
    EXPECT_TRUE(hasLineContaining(cap, expected));
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoDeviceJson, KeysInDeclarationOrder) {
    QVProtoDeviceLoginInfo login;
    // The addr is filled in because a default connection record lacks this required text; the
    // discovered device below needs it for the same reason.
    login.addr = "a";
    QVProtoDisconveryDeviceInfo found;
    found.addr = "a";
    QVProtoDeviceOptResult result;
    // One element is needed so that the keys of a channel result can be looked up under index 0.
    result.channelInfos.push_back(QVProtoChannelInfoOptResult());

    // These documents are kept in variables because several rows look at records nested inside
    // them, some two levels down.
    const JsonValue deviceJson = jsonOf(deviceWithAddr());
    const JsonValue basicJson = jsonOf(QVProtoDeviceBasicInfo());
    const JsonValue channelJson = jsonOf(QVProtoChannelStatus());
    const JsonValue groupJson = jsonOf(groupWithResource());
    const JsonValue resultJson = jsonOf(result);

    // The names are compared as spelled, so capabilitys, channalId and runServerid are part of the
    // format. The order is the declaration order, not the field number: for a device, opttype (4)
    // comes after cameraChanged (5).
    const KeysCase cases[] = {
        {"device info, opttype last", deviceJson, {"loginInfo", "basicInfo", "status", "cameraChanged", "opttype"}},
        {"connection record", jsonOf(login),
         {"id", "dctype", "addr", "port", "username", "password", "name", "mac", "mainstreamurl", "substreamurl",
          "streamprotocol", "iconid", "isdisable", "serverid", "runserverid", "deviceType", "channelInfos",
          "opttype", "flag", "autoName", "httpport", "httpsport", "loginport", "loginusedhttps"}},
        {"device result", resultJson,
         {"id", "dctype", "addr", "port", "mac", "name", "errcode", "errmsg", "deviceType", "type", "channalId",
          "channelInfos", "serverId", "mainStreamUrl", "subStreamUrl", "flag"}},
        {"channel result element", resultJson["channelInfos"][0], {"info", "errcode", "errmsg"}},
        {"discovered device", jsonOf(found),
         {"dctype", "addr", "mac", "name", "model", "firmwareVersion", "manufacturer", "deviceType", "serverid",
          "hasAdd", "httpport", "httpsport", "httpenable", "httpsenable"}},
        {"device status", deviceJson["status"],
         {"devId", "online", "errmsg", "errcode", "channelStatus", "intervalTime", "opttype", "qvwpStatus"}},
        {"basic info", basicJson,
         {"devId", "firmwareVersion", "manufacturer", "model", "standardModel", "serialNumber", "hardwareVersion",
          "deviceName", "chipInfo", "fisheyeInfo", "opttype"}},
        {"fisheye mount", basicJson["fisheyeInfo"], {"display", "install", "transmode"}},
        {"channel status", channelJson, {"channelId", "online", "errmsg", "errcode", "capabilitys", "recordStatus"}},
        {"record status", channelJson["recordStatus"], {"hasrecord", "mainStreamStatus", "subStreamStatus"}},
        {"sub stream status", channelJson["recordStatus"]["subStreamStatus"],
         {"needrecord", "recordstatus", "errmsg", "errcode"}},
        {"group with resources", groupJson, {"info", "resource", "opttype"}},
        {"second-generation group", groupJson["info"], {"groupid", "parentid", "name", "iconid", "index"}},
        {"group resource", groupJson["resource"][0], {"resourceId", "resourceType", "index"}},
        {"camera in a group", jsonOf(QVProtoGroupDeviceInfo_v1()), {"cameraId", "deviceType"}},
        {"device states", jsonOf(QVProtoDeviceStatuss()), {"status"}},
        {"device results", jsonOf(QVProtoDeviceOptResults()), {"results"}},
        {"cameras to delete", jsonOf(QVProtoDeleteDeviceIds()), {"cameraIds"}},
        {"camera ids", jsonOf(QVProtoCameraIds()), {"ids"}},
        {"date settings", jsonOf(QVProtoDeviceDateConfigInfos()), {"infos"}},
        {"run status", jsonOf(QVProtoDeviceRunStatusInfo()),
         {"cameraId", "errmsg", "errcode", "runServerid"}},
        {"time sync answer", jsonOf(QVProtoDeviceTimeSyncResponse()),
         {"logininfo", "errmsg", "errcode", "autosync", "synctime", "authinfo"}},
        {"http response", jsonOf(QVProtoDevHttpResponse()),
         {"errorCode", "errorMsg", "headers", "body"}},
    };
    expectCases(cases);
    // Empty lists are written as empty arrays.
    EXPECT_EQ(typeOf(deviceJson["cameraChanged"]), 5);
    // On the wire an empty list leaves no trace, but in JSON its key is present with an array of
    // size 0.
    EXPECT_EQ(deviceJson["cameraChanged"].size(), 0u);
    // The same holds for a list inside a nested record.
    EXPECT_EQ(typeOf(channelJson["capabilitys"]), 5);
}

TEST(QVProtoDeviceJson, SignednessAndWideValues) {
    {
        // The same 32 bits are stored in a signed and an unsigned member. In JSON they must
        // differ: -1 with type 1, and 4294967295 with type 2.
        QVProtoDeviceOptResult device;
        device.errcode = -1;
        QVProtoChannelInfoOptResult channel;
        channel.errcode = 4294967295u;
        const JsonValue dj = QVPacket::serializeAsJson(device);
        const JsonValue cj = QVPacket::serializeAsJson(channel);
        EXPECT_EQ(typeOf(dj["errcode"]), 1);
        EXPECT_EQ(dj["errcode"]->toInt(), -1);
        EXPECT_EQ(typeOf(cj["errcode"]), 2);
        EXPECT_EQ(cj["errcode"]->toUint32(), 4294967295u);
        // Reading into separate new records shows that each form finds its way back into a member
        // of its own signedness.
        QVProtoDeviceOptResult deviceBack;
        ASSERT_TRUE(QVPacket::parseFromJson(dj, &deviceBack, false));
        EXPECT_EQ(deviceBack.errcode, -1);
        QVProtoChannelInfoOptResult channelBack;
        ASSERT_TRUE(QVPacket::parseFromJson(cj, &channelBack, false));
        EXPECT_EQ(channelBack.errcode, 4294967295u);
    }
    {
        // int64 goes out signed; its unsigned two's-complement form still reads.
        QVProtoDeviceStatus status;
        // A time span is stored as a signed 64-bit number, so -1 must not come out as a large
        // positive value.
        status.intervalTime = -1;
        JsonValue json = QVPacket::serializeAsJson(status);
        EXPECT_EQ(json["intervalTime"]->toInt64(), -1);
        QVProtoDeviceStatus back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(back.intervalTime, -1);
        // 2^64 - 1 has the same bits as -1. The document is changed in place, and the reader has
        // to take the bits over instead of rejecting the number as out of range.
        json["intervalTime"] = Value(uint64_t(UINT64_MAX));
        QVProtoDeviceStatus old;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &old, false));
        EXPECT_EQ(old.intervalTime, -1);
    }
    {
        QVProtoCapabilityInfo cap;
        // The counterpart of the wire case: the out-of-range enumeration value goes through JSON
        // as a plain signed number.
        cap.capability = static_cast<QVProtoCapability>(-1);
        const JsonValue json = QVPacket::serializeAsJson(cap);
        EXPECT_EQ(json["capability"]->toInt(), -1);
        QVProtoCapabilityInfo back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(static_cast<int32_t>(back.capability), -1);
    }
    {
        QVProtoDeviceCommandInfo cmd;
        cmd.deviceId = UINT64_MAX;
        cmd.command = static_cast<QVProtoDeviceCommand>(2);
        JsonValue json = QVPacket::serializeAsJson(cmd);
        EXPECT_EQ(json["deviceId"]->toUint64(), UINT64_MAX);
        // An empty body is an empty text and not null, so readers can rely on the type of this
        // key.
        EXPECT_EQ(typeOf(json["body"]), 4);
        EXPECT_EQ(json["body"]->toString(), "");

        // The two-byte length is given explicitly because the data begins with a zero byte, which
        // would otherwise end the string at once.
        cmd.body = SharedBuffer(std::string("\x00\xff", 2));
        json = QVPacket::serializeAsJson(cmd);
        EXPECT_EQ(typeOf(json["body"]), 4);
        QVProtoDeviceCommandInfo back;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(back.deviceId, UINT64_MAX);
        // Comparing with the same explicit length shows that the zero byte and the byte above 7F
        // both survive the text form.
        EXPECT_EQ(back.body.toStdString(), std::string("\x00\xff", 2));
        EXPECT_EQ(static_cast<int32_t>(back.command), 2);
    }
}

// A whole device goes to JSON and back to the same bytes.
TEST(QVProtoDeviceJson, DeviceInfoRoundTrip) {
    // Starts from a device that already has its required addr, then fills something at each level:
    // a channel, the fisheye record, a capability and a changed camera.
    QVProtoDeviceInfo m = deviceWithAddr();
    m.loginInfo.port = 8000;
    m.loginInfo.loginusedhttps = true;
    QVProtoChannelInfo ch;
    ch.channelId = 2;
    ch.channelName = "c";
    m.loginInfo.channelInfos.push_back(ch);
    m.basicInfo.devId = 9;
    // The other two fisheye values stay at zero, so a reader that mixed up the members would
    // change the bytes.
    m.basicInfo.fisheyeInfo.install = static_cast<QVProtoFishEyeInstall>(4);
    m.status.devId = 9;
    m.status.online = true;
    QVProtoChannelStatus chs;
    chs.channelId = 2;
    QVProtoCapabilityInfo capability;
    capability.capability = static_cast<QVProtoCapability>(6);
    capability.support = true;
    chs.capabilitys.push_back(capability);
    // Only the main stream gets a text. The sub stream keeps an empty one, which is allowed
    // because the record status is not looked into by the required check.
    chs.recordStatus.mainStreamStatus.errmsg = "none";
    m.status.channelStatus.push_back(chs);
    QVProtoCameraChanged changed;
    changed.cameraId = cam(9, 2);
    changed.opttype = 1;
    m.cameraChanged.push_back(changed);
    m.opttype = 3;

    const JsonValue json = QVPacket::serializeAsJson(m);
    // Stops here if the record was refused, as the lookups below need a filled document.
    ASSERT_FALSE(json.isNull());
    // Spot checks of the nesting in the written document; without them, writer and reader could
    // agree on a wrong structure and still pass the round trip.
    EXPECT_EQ(json["loginInfo"]["channelInfos"][0]["channelName"]->toString(), "c");
    EXPECT_EQ(json["status"]["channelStatus"][0]["capabilitys"][0]["capability"]->toInt(), 6);
    QVProtoDeviceInfo back;
    ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
    // Since fields are written even when zero, equal bytes cover the members of all nested records
    // and the order of the lists in one comparison.
    EXPECT_EQ(hexOf(back), hexOf(m));
}

// From JSON nothing is tested for presence; only the required check after the read can fail.
TEST(QVProtoDeviceJson, RequiredChecksAfterTheRead) {
    // An object without keys stands for a document in which nothing was sent; the other inputs add
    // just the required texts.
    const JsonValue empty(JsonValue::objectValue);
    const JsonValue withAddr = parseJson("{\"addr\": \"a\"}");
    const JsonValue deviceWithLogin = parseJson("{\"loginInfo\": {\"addr\": \"a\"}}");
    const JsonValue namedGroup = parseJson("{\"info\": {\"groupid\": \"g\", \"name\": \"n\"}}");
    const JsonValue key = parseJson("{\"key\": \"k\"}");

    // An absent number keeps its default and is accepted, so the failover record and the device
    // time can be read from {} although their empty wire forms are refused. Only records with a
    // required text, directly or in a required nested record, fail.
    const JsonParseCase cases[] = {
        {"connection from {}", &parsesJson<QVProtoDeviceLoginInfo>, empty, false},
        {"connection with addr", &parsesJson<QVProtoDeviceLoginInfo>, withAddr, true},
        {"discovered device from {}", &parsesJson<QVProtoDisconveryDeviceInfo>, empty, false},
        {"discovered device with addr", &parsesJson<QVProtoDisconveryDeviceInfo>, withAddr, true},
        {"device info from {}", &parsesJson<QVProtoDeviceInfo>, empty, false},
        {"device info with an addr", &parsesJson<QVProtoDeviceInfo>, deviceWithLogin, true},
        {"group with cameras from {}", &parsesJson<QVProtoDeviceGroupAllInfo_v1>, empty, false},
        {"group with cameras, named", &parsesJson<QVProtoDeviceGroupAllInfo_v1>, namedGroup, true},
        {"group with resources, named", &parsesJson<QVProtoDeviceGroupAllInfo_v2>, namedGroup, true},
        {"stream status from {}", &parsesJson<QVProtoStreamRecordStatus>, empty, false},
        {"server count from {}", &parsesJson<QVProtoDeviceOnlineByServer>, empty, false},
        {"group count from {}", &parsesJson<QVProtoDeviceOnlineByGroup>, empty, true},
        {"upgrade data from {}", &parsesJson<QVProtoUpgradeInfo>, empty, false},
        {"upgrade data with a key", &parsesJson<QVProtoUpgradeInfo>, key, true},
        {"online upgrade from {}", &parsesJson<QVProtoUpgradeOnline>, empty, false},
        {"failover from {}", &parsesJson<QVProtoCameraFailoverInfo>, empty, true},
        {"fisheye answer from {}", &parsesJson<QVProtoFishEyeResponse>, empty, true},
        {"device time from {}", &parsesJson<QVProtoDeviceTime>, empty, true},
    };
    // parse builds its own record and reports only success; what a failed read leaves behind is
    // looked at separately below.
    for (const JsonParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.parse(c.json), c.ok);
    }

    // The refused record still holds what was read.
    QVProtoDeviceLoginInfo login;
    // The addr is missing, so the read fails, but the port and user name are already stored by
    // then. A caller should not take the record as untouched after a failure.
    EXPECT_FALSE(QVPacket::parseFromJson(parseJson("{\"port\": 80, \"username\": \"u\"}"), &login, false));
    EXPECT_EQ(login.port, 80u);
    EXPECT_EQ(login.username, "u");
}

TEST(QVProtoDeviceJson, ListsThatAreNotArrays) {
    QVProtoCameraFailoverInfos failover;
    // An element is put in beforehand so that the test can tell "left alone" from "cleared".
    failover.infos.push_back(QVProtoCameraFailoverInfo());
    // A number in place of the list is skipped without an error: the read succeeds and the old
    // element stays.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"infos\": 5}"), &failover, false));
    EXPECT_EQ(failover.infos.size(), 1u);

    // Headers that are not an array stay as they are; an array appends to them.
    QVProtoDevHttpRequest req;
    QVProtoDevHttpHeader first;
    first.key = "a";
    req.headers.push_back(first);
    // The wrong type affects only its own key; the url in the same document is still read.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"url\": \"/x\", \"headers\": \"h\"}"), &req, false));
    ASSERT_EQ(req.headers.size(), 1u);
    EXPECT_EQ(req.url, "/x");
    // The reader does not clear the list first, so reading into a record that is already in use
    // makes it grow: one header before, two after, with the old one in front.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson("{\"headers\": [{\"key\": \"b\", \"value\": \"2\"}]}"),
                                        &req, false));
    ASSERT_EQ(req.headers.size(), 2u);
    EXPECT_EQ(req.headers[0].key, "a");
    EXPECT_EQ(req.headers[1].key, "b");
    EXPECT_EQ(req.headers[1].value, "2");
}

}  // namespace
