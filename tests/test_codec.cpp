// The codec core: parse loop, unknown fields, nesting, required texts, entry points and their log lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <type_traits>

#include <google/protobuf/io/coded_stream.h>

#include "qvpacketbasecpp.h"
#include "qvprotocol/qvprotoaibox.pb.h"
#include "qvprotocol/qvprotocol.h"
#include "qvprotocol/qvtestmessages.pb.h"
#include "qvprotopublic.pb.h"
#include "recordcodec.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;
using Public::Base::Value;

namespace {

QVProtoCameraId camera(uint64_t device, uint32_t channel) {
    QVProtoCameraId id;
    id.deviceId = device;
    id.channelId = channel;
    return id;
}

// A chain of `levels` nested nodes below the top one, each holding the next as its only child.
std::string nestedNodes(int levels) {
    std::string body;
    for (int i = 0; i < levels; ++i) {
        std::string prefix = "\x0A";
        uint8_t len[10];
        uint8_t* e = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(
            static_cast<uint32_t>(body.size()), len);
        prefix.append(reinterpret_cast<char*>(len), e - len);
        body = prefix + body;
    }
    return body;
}

// The names of the messages declared in the library's schema files.
std::set<std::string> schemaMessageNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QV_PROTO_DIR)) {
        if (entry.path().extension() != ".proto") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string keyword, name;
            if (words >> keyword >> name && keyword == "message") names.insert(name);
        }
    }
    return names;
}

}  // namespace

TEST(TypeHash, FollowsTheNameRule) {
    EXPECT_EQ(typeNameHash("abc"), 1677554u);
    EXPECT_EQ(typeNameHash(""), 0u);
    EXPECT_EQ(QVProtoCameraId().typeHash(), typeNameHash("QVProtoCameraId"));
}

TEST(Registry, EveryTypeIsRegisteredUnderTheHashOfItsName) {
    std::set<uint64_t> hashes;
    for (const TypeEntry& type : registeredTypes()) {
        EXPECT_TRUE(hashes.insert(type.hash).second) << type.name;
        QVPacket* packet = type.create();
        EXPECT_STREQ(packet->typeName(), type.name);
        EXPECT_EQ(packet->typeHash(), typeNameHash(type.name)) << type.name;
        const QVPacketOBjectBase* handler = getQVPacketOBjectBase(packet);
        EXPECT_NE(handler, nullptr) << type.name;
        EXPECT_EQ(handler, getQVPacketOBjectBase(packet));
        type.destroy(packet);
    }
    // Exactly the messages that the schema files declare are registered.
    std::set<std::string> registered;
    for (const TypeEntry& type : registeredTypes()) registered.insert(type.name);
    const std::set<std::string> declared = schemaMessageNames();
    ASSERT_FALSE(declared.empty());
    for (const std::string& name : declared) EXPECT_EQ(registered.count(name), 1u) << name << " is not registered";
    for (const std::string& name : registered) EXPECT_EQ(declared.count(name), 1u) << name << " is not in a schema file";
    EXPECT_EQ(hashes.size(), declared.size());
}

TEST(Registry, NullAndUnregisteredLookups) {
    LogCapture log;
    EXPECT_EQ(getQVPacketOBjectBase(nullptr), nullptr);
    EXPECT_TRUE(log.lines.empty());

    QVTestNode unregistered;
    EXPECT_EQ(getQVPacketOBjectBase(&unregistered), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, 2);
    EXPECT_EQ(log.lines[0].file, "public/qvprotocol/src/qvpacket");
    EXPECT_EQ(log.lines[0].function, "Quorvel::Protocol::getQVPacketOBjectBase");
    EXPECT_EQ(log.lines[0].line, 22);
    EXPECT_EQ(log.lines[0].text, "Quorvel::Protocol::getQVPacketOBjectBase 22 QVTestNode ObjectFiledCallbackMap not find");
}

// ---- the parse loop --------------------------------------------------------------------------------

struct CameraIdCase {
    const char* input;
    bool ok;
    uint64_t deviceId;
    uint32_t channelId;
    const char* reencoded;  // serialization after the parse (when ok)
};

TEST(ParseLoop, CameraIdCases) {
    const CameraIdCase cases[] = {
        {"10 02 08 01", true, 1, 2, "08 01 10 02"},                          // written in declaration order
        {"08 01 10 02 10 07", true, 1, 7, "08 01 10 07"},                    // the later value wins
        {"08 01 00 10 02", false, 1, 9, ""},                                 // a zero byte ends the loop
        {"08 01 03 10 02", false, 1, 9, ""},                                 // so does a tag with number 0
        {"08 01 10 02 00 FF FF FF", true, 1, 2, "08 01 10 02"},              // bytes after the end are ignored
        {"08 01 10 02 00 08 05 10 07", true, 1, 2, "08 01 10 02"},           // ... neither read nor kept
        {"08 01 10 02 80 80 80 80 10 08 05", true, 1, 2, "08 01 10 02"},     // field 0 in five bytes
        {"10 02 88 80 80 80 10 07", true, 7, 2, "08 07 10 02"},              // a five-byte tag's low 32 bits
        {"08 01 10 02 80 80 80 80 80 00", false, 1, 2, ""},                  // a six-byte tag is too long
        {"08 01 10 02 18 81 80 00", true, 1, 2, "18 01 08 01 10 02"},        // a kept varint comes back short
        {"08 01 10 02 18 FF FF FF FF FF FF FF FF FF 7F", true, 1, 2,           // ... without bits past the 64th
         "18 FF FF FF FF FF FF FF FF FF 01 08 01 10 02"},
        {"08 01 0C 10 02", true, 1, 2, "08 01 10 02"},                       // an end-group tag alone is passed over
        {"08 01 15 02 00 00 00 10 02", true, 1, 2, "15 02 00 00 00 08 01 10 02"},  // wrong wire type kept
        {"80 01 05 08 01 10 02", true, 1, 2, "80 01 05 08 01 10 02"},        // field 16 kept as unknown
        {"08 01 10 02 19 05 00 00 00 00 00 00 00", true, 1, 2, "08 01 10 02"},  // fixed64 passed over whole
        {"19 01 02 03 04 05 06 07 08 08 01 10 02", true, 1, 2, "08 01 10 02"},  // ... and fields after it read
        {"1B 08 05 12 01 41 1C 08 01 10 02", true, 1, 2, "08 01 10 02"},     // a group passed over whole
        {"1B 23 08 01 24 1C 08 01 10 02", true, 1, 2, "08 01 10 02"},        // ... with a group inside
        {"1B 92 80 80 80 00 01 41 1C 08 01 10 02", true, 1, 2, "08 01 10 02"},  // a five-byte tag inside
        {"08 01 10 02 1B FD FF FF FF FF 01 00 00 00 00 1C", false, 1, 2, ""},  // a six-byte tag inside
        {"08 01 10 02 1B 08 01", false, 1, 2, ""},                           // a group that does not end
        {"08 01 10 02 1B 24", false, 1, 2, ""},                              // ... ended as another group
        {"08 01 10 02 1B 24 1C", false, 1, 2, ""},                           // ... also when its own end follows
        {"08 01 10 02 1B 00 1C", false, 1, 2, ""},                           // ... cut by field number 0
        {"08 01 10 02 1B 0E 1C", false, 1, 2, ""},                           // wire type 6 inside a group
        {"08 01 10 02 1E", false, 1, 2, ""},                                 // wire type 6 is corrupt
        {"08 01 10 02 1F", false, 1, 2, ""},                                 // wire type 7 is corrupt
        {"08 01 10", false, 1, 9, ""},                                       // truncated value: keeps 9
        {"08 01 10 FF FF", false, 1, 9, ""},                                 // truncated varint
        {"08 01 10 02 19 00 00", false, 1, 2, ""},                           // truncated fixed64
        {"08 01 10 02 1A 05 41", false, 1, 2, ""},                           // length past the end
        {"08 FF FF FF FF FF FF FF FF FF FF 01 10 02", false, 0, 9, ""},      // varint over ten bytes
        {"", false, 0, 9, ""},
    };
    for (const CameraIdCase& c : cases) {
        QVProtoCameraId id;
        id.channelId = 9;
        EXPECT_EQ(QVPacket::parseFromString(hexBytes(c.input), id, false), c.ok) << c.input;
        EXPECT_EQ(id.deviceId, c.deviceId) << c.input;
        EXPECT_EQ(id.channelId, c.channelId) << c.input;
        if (c.ok) {
            EXPECT_EQ(toHex(QVPacket::serializeAsString(id)), c.reencoded) << c.input;
        }
    }
}

// A length sent in six to ten bytes is read as its value, bits past the 64th dropped; a stock peer
// refuses one of more than five bytes.
TEST(ParseLoop, LengthsOfSixToTenBytesAreRead) {
    const struct {
        const char* input;
        bool ok;
    } cases[] = {
        {"0A 83 80 80 80 80 00 61 62 63", true},
        {"0A 83 80 80 80 80 80 80 80 80 00 61 62 63", true},
        {"0A 83 80 80 80 80 80 80 80 80 7E 61 62 63", true},     // the bits past the 64th
        {"0A 83 80 80 80 80 80 80 80 80 01 61 62 63", false},    // bit 63: past 2^31
        {"0A 83 80 80 80 80 80 80 80 80 80 00 61 62 63", false},  // eleven bytes
    };
    for (const auto& c : cases) {
        QVProtoEmailSendRequest mail;
        EXPECT_EQ(QVPacket::parseFromString(hexBytes(c.input), mail, false), c.ok) << c.input;
        if (c.ok) {
            EXPECT_EQ(mail.reqId, "abc") << c.input;
        }
        QuorvelStock::Protocol::QVProtoEmailSendRequest stock;
        EXPECT_FALSE(stock.ParseFromString(hexBytes(c.input))) << c.input;
    }
}

// Groups count against the nesting limit with the records around them.
TEST(ParseLoop, GroupsNestWithinTheLimit) {
    for (const int groups : {100, 101}) {
        const std::string input = hexBytes("08 01 10 02") + std::string(groups, '\x1B') + std::string(groups, '\x1C');
        QVProtoCameraId id;
        EXPECT_EQ(QVPacket::parseFromString(input, id, false), groups == 100) << groups;
    }
}

TEST(ParseLoop, UnknownFieldRecords) {
    QVProtoCameraId id;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 01 10 02 A0 06 AC 02 3A 01 41 2D 00 00 A0 7F"), id));
    ASSERT_EQ(id.unknownFields.size(), 3u);
    EXPECT_EQ(id.unknownFields[0].kind, 1);
    EXPECT_EQ(id.unknownFields[0].varintValue, 300u);
    EXPECT_EQ(id.unknownFields[0].fieldNumber, 100);
    EXPECT_EQ(id.unknownFields[1].kind, 2);
    EXPECT_EQ(id.unknownFields[1].bytesValue, "A");
    EXPECT_EQ(id.unknownFields[1].fieldNumber, 7);
    EXPECT_EQ(id.unknownFields[2].kind, 5);
    EXPECT_EQ(id.unknownFields[2].fieldNumber, 5);
    // Unknown fields first, in arrival order, the signalling NaN bit for bit.
    EXPECT_EQ(toHex(QVPacket::serializeAsString(id)), "A0 06 AC 02 3A 01 41 2D 00 00 A0 7F 08 01 10 02");
    const QVPacketOBjectBase* handler = getQVPacketOBjectBase(&id);
    EXPECT_EQ(handler->byteSize(id) + 12, QVPacket::serializeBytesLen(id));
    // The JSON form has no place for them.
    EXPECT_EQ(QVPacket::serializeAsJson(id).memberNames(), (std::vector<std::string>{"deviceId", "channelId"}));

    // Parsing again appends.
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 01 10 02 A0 06 AC 02"), id));
    EXPECT_EQ(id.unknownFields.size(), 4u);
}

TEST(ParseLoop, HugeFieldNumbersAreSizedAsWritten) {
    const char* inputs[] = {
        "80 80 80 80 08 05 08 01 10 02",  // field 2^28: tag 2^31 in five bytes
        "F8 FF FF FF 0F 05 08 01 10 02",  // field 2^29 - 1
    };
    for (const char* input : inputs) {
        QVProtoCameraId id;
        ASSERT_TRUE(QVPacket::parseFromString(hexBytes(input), id)) << input;
        EXPECT_EQ(QVPacket::serializeBytesLen(id), 10u);
        EXPECT_EQ(toHex(QVPacket::serializeAsString(id)), input);
    }
}

TEST(UnknownFields, KindsAreWrittenOrSkippedAsDeclared) {
    QVProtoCameraId id = camera(1, 2);
    UnknownField zero;
    zero.kind = 0;
    zero.fieldNumber = 3;
    zero.varintValue = 1;
    UnknownField three = zero;
    three.kind = 3;
    UnknownField negative = zero;
    negative.kind = -1;
    id.unknownFields = {zero, three, negative};
    EXPECT_EQ(toHex(QVPacket::serializeAsString(id)), "18 01 08 01 10 02");
    EXPECT_EQ(QVPacket::serializeBytesLen(id), 6u);
}

TEST(ParseLoop, FailedListElementLosesNothing) {
    // The first element lacks channelId: it is not appended, its bytes are kept, and the second is read.
    QVProtoCameraIds ids;
    const std::string input = hexBytes("0A 02 08 01 0A 04 08 02 10 03");
    ASSERT_TRUE(QVPacket::parseFromString(input, ids));
    ASSERT_EQ(ids.ids.size(), 1u);
    EXPECT_EQ(ids.ids[0].deviceId, 2u);
    EXPECT_EQ(ids.ids[0].channelId, 3u);
    ASSERT_EQ(ids.unknownFields.size(), 1u);
    EXPECT_EQ(ids.unknownFields[0].kind, 2);
    EXPECT_EQ(ids.unknownFields[0].fieldNumber, 1);
    EXPECT_EQ(toHex(ids.unknownFields[0].bytesValue), "08 01");
    EXPECT_EQ(QVPacket::serializeAsString(ids), input);
}

TEST(ParseLoop, FailedNestedFieldResumesAfterItsBytes) {
    // The required id ends early at a zero tag: the enclosing parse reads the name after it, and
    // fails only because its required id was never read.
    QVProtoCameraInfo info;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 03 08 05 00 12 01 4E"), info, false));
    EXPECT_EQ(info.id.deviceId, 5u);
    EXPECT_EQ(info.name, "N");
    // A truncated nested record fails the whole parse.
    QVProtoCameraInfo truncated;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 06 08 05 10 01"), truncated, false));
    // A hostile length prefix fails without reading past the input.
    QVProtoCameraIds hostile;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A FF FF FF FF 07 08 01"), hostile, false));
}

TEST(ParseLoop, SingleNestedRecordsKeepWhatArrived) {
    // An optional record is read into the one held, field by field: what arrived stays, with
    // nothing kept aside, though its required fields are missing.
    QVProtoSensorInfo sensor;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 03 0A 01 67 12 01 6E"), sensor));
    EXPECT_EQ(sensor.sensorId.gatewayId, "g");
    EXPECT_EQ(sensor.name, "n");
    EXPECT_TRUE(sensor.unknownFields.empty() && sensor.sensorId.unknownFields.empty());
    QVProtoAIBoxStreamStatusInfo status;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 10 01 10 01"), status));
    EXPECT_EQ(toHex(QVPacket::serializeAsString(status)), "0A 04 08 00 10 01 10 01");
    // Only required records are looked into: a required record inside an optional one may lack its
    // fields.
    QVProtoEventCrossLineDetail crossLine;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 06 0A 04 0A 02 08 05 10 03"), crossLine));
    EXPECT_EQ(crossLine.alarmDetail.cameraInfo.id.deviceId, 5u);
    // Occurrences of a record merge; a required one counts once one of them arrived whole.
    QVProtoAIBoxStreamStatusInfo split;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 08 05 0A 02 10 01"), split));
    EXPECT_EQ(split.cameraId.deviceId, 5u);
    EXPECT_EQ(split.cameraId.channelId, 1u);
    const struct {
        const char* input;
        bool ok;
        uint64_t deviceId;
        uint32_t channelId;
    } pieces[] = {
        {"0A 04 08 01 10 02 0A 02 08 05", true, 5, 2},  // whole, then a piece merged into it
        {"0A 02 08 05 0A 04 08 01 10 02", true, 1, 2},  // a piece, then a whole one
        {"0A 02 08 00 0A 02 10 01", false, 0, 1},       // no piece whole
    };
    for (const auto& c : pieces) {
        QVProtoEndVcaCrossPeopleChanged changed;
        EXPECT_EQ(QVPacket::parseFromString(hexBytes(c.input), changed, false), c.ok) << c.input;
        EXPECT_EQ(changed.cameraId.deviceId, c.deviceId) << c.input;
        EXPECT_EQ(changed.cameraId.channelId, c.channelId) << c.input;
    }
    // A record with bytes after a tag of field number 0 in it did not arrive whole.
    QVProtoCameraInfo camera;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 07 08 05 10 02 00 08 07 12 01 4E"), camera, false));
    EXPECT_EQ(camera.id.deviceId, 5u);
    EXPECT_EQ(camera.name, "N");
    EXPECT_TRUE(QVPacket::parseFromString(hexBytes("0A 05 08 05 10 02 00 12 01 4E"), camera, false));
    // A list element that is not taken is kept and written back before the known fields.
    QVProtoCameraQueryCond cond;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("12 04 08 01 10 02 12 02 08 01 12 02 10 02"), cond));
    EXPECT_EQ(toHex(QVPacket::serializeAsString(cond)), "12 02 08 01 12 02 10 02 08 00 12 04 08 01 10 02");
    // An element fails too with bytes after a tag of field number 0, or when a required record in it
    // is not whole; with nothing after that tag it is taken.
    const struct {
        const char* input;
        size_t taken;
        const char* written;
    } elements[] = {
        {"12 05 08 01 00 10 02", 0, "12 05 08 01 00 10 02 08 00"},
        {"12 05 08 01 10 02 00", 1, "08 00 12 04 08 01 10 02"},
    };
    for (const auto& c : elements) {
        QVProtoCameraQueryCond query;
        ASSERT_TRUE(QVPacket::parseFromString(hexBytes(c.input), query)) << c.input;
        EXPECT_EQ(query.cameraIds.size(), c.taken) << c.input;
        EXPECT_EQ(toHex(QVPacket::serializeAsString(query)), c.written) << c.input;
    }
    QVProtoEndVcaCrossPeopleChangedNotify notify;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 04 0A 02 08 05"), notify));
    EXPECT_TRUE(notify.infos.empty());
    EXPECT_EQ(toHex(QVPacket::serializeAsString(notify)), "0A 04 0A 02 08 05");
}

TEST(ParseLoop, PackedListIsKeptAsUnknownField) {
    QVProtoUints values;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 05 08 07"), values));
    EXPECT_EQ(values.values, (std::vector<uint32_t>{5, 7}));
    QVProtoUints packed;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 05 07"), packed));
    EXPECT_TRUE(packed.values.empty());
    ASSERT_EQ(packed.unknownFields.size(), 1u);
    EXPECT_EQ(toHex(QVPacket::serializeAsString(packed)), "0A 02 05 07");
}

TEST(ParseLoop, ParsingTwiceAddsToTheStructure) {
    QVProtoUints values;
    const std::string input = hexBytes("08 05 58 01");  // one element and one unknown field 11
    ASSERT_TRUE(QVPacket::parseFromString(input, values));
    ASSERT_TRUE(QVPacket::parseFromString(input, values));
    EXPECT_EQ(values.values, (std::vector<uint32_t>{5, 5}));
    EXPECT_EQ(values.unknownFields.size(), 2u);
}

TEST(Encoding, DefaultsAndEmptyValuesAreWritten) {
    EXPECT_EQ(toHex(QVPacket::serializeAsString(QVProtoCameraInfo())), "0A 04 08 00 10 00 12 00 1A 00");
    EXPECT_EQ(toHex(QVPacket::serializeAsString(QVProtoCameraIds())), "");
    QVTestEmpty empty;
    EXPECT_EQ(encode(empty), "");
    ASSERT_EQ(decode(hexBytes("08 01 12 01 41 1D 00 00 00 00"), empty), ParseStatus::Ok);
    EXPECT_EQ(empty.unknownFields.size(), 3u);
    EXPECT_EQ(toHex(encode(empty)), "08 01 12 01 41 1D 00 00 00 00");
}

TEST(Encoding, ScalarKinds) {
    struct Case {
        void (*set)(QVTestKinds&);
        const char* bytes;  // the field's own bytes within the encoding
    };
    const Case cases[] = {
        {[](QVTestKinds& k) { k.i32 = -1; }, "08 FF FF FF FF FF FF FF FF FF 01"},
        {[](QVTestKinds& k) { k.u32 = 4294967295u; }, "10 FF FF FF FF 0F"},
        {[](QVTestKinds& k) { k.i64 = -1; }, "18 FF FF FF FF FF FF FF FF FF 01"},
        {[](QVTestKinds& k) { k.flag = true; }, "28 01"},
        {[](QVTestKinds& k) { k.ratio = 1.0f; }, "35 00 00 80 3F"},
        {[](QVTestKinds& k) { k.colour = static_cast<QVTestColour>(77); }, "48 4D"},
        {[](QVTestKinds& k) { k.u32s = {1, 2, 300}; }, "60 01 60 02 60 AC 02"},
        {[](QVTestKinds& k) { k.i32s = {-1}; }, "58 FF FF FF FF FF FF FF FF FF 01"},
        {[](QVTestKinds& k) { k.ratios = {1.0f}; }, "85 01 00 00 80 3F"},            // two-byte tag
        {[](QVTestKinds& k) { k.cameras = {camera(1, 2)}; }, "FA 02 04 08 01 10 02"},  // field 47
        {[](QVTestKinds& k) { k.texts = {"", "a"}; }, "8A 01 00 8A 01 01 61"},
    };
    for (const Case& c : cases) {
        QVTestKinds k;
        c.set(k);
        const std::string bytes = encode(k);
        EXPECT_NE(toHex(bytes).find(c.bytes), std::string::npos) << c.bytes << " in " << toHex(bytes);
        QVTestKinds back;
        ASSERT_EQ(decode(bytes, back), ParseStatus::Ok) << c.bytes;
        EXPECT_EQ(encode(back), bytes);
    }
    // A bool read from the varint 02 is true; an int32 read keeps the low 32 bits of a long varint.
    QVTestKinds k;
    ASSERT_EQ(decode(hexBytes("28 02 08 FF FF FF FF FF FF FF FF FF 01"), k), ParseStatus::Ok);
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.i32, -1);
}

TEST(Encoding, FailedReadsKeepThePreviousValue) {
    const char* inputs[] = {"10", "10 80", "08 80 80", "35 00 00", "3A 05 41 42 43", "42 05 41 42 43", "18 FF"};
    for (const char* input : inputs) {
        QVTestKinds k;
        k.i32 = 5;
        k.u32 = 6;
        k.i64 = 7;
        k.ratio = 2.0f;
        k.text = "keep";
        k.data = SharedBuffer(std::string("keep"));
        EXPECT_EQ(decode(hexBytes(input), k), ParseStatus::Corrupt) << input;
        EXPECT_EQ(k.i32, 5);
        EXPECT_EQ(k.u32, 6u);
        EXPECT_EQ(k.i64, 7);
        EXPECT_EQ(k.ratio, 2.0f);
        EXPECT_EQ(k.text, "keep");
        EXPECT_EQ(k.data.toStdString(), "keep");
    }
}

TEST(Encoding, InitialValuesFromTheSchema) {
    QVTestDefaults d;
    EXPECT_EQ(d.level, -3);
    EXPECT_EQ(d.port, 554u);
    EXPECT_TRUE(d.enabled);
    EXPECT_EQ(d.scale, 1.5f);
    EXPECT_EQ(d.name, "main");
    EXPECT_EQ(d.colour, QVTestColour_Green);
}

// ---- nesting -------------------------------------------------------------------------------------

TEST(Nesting, DepthHundredIsReadAndDeeperIsKept) {
    for (int levels : {100, 101, 10000}) {
        const std::string bytes = nestedNodes(levels);
        QVTestNode top;
        ASSERT_EQ(decode(bytes, top), ParseStatus::Ok) << levels;
        const QVTestNode* node = &top;
        int depth = 0;
        while (!node->children.empty()) {
            node = &node->children[0];
            ++depth;
        }
        EXPECT_EQ(depth, 100) << levels;
        // Deeper records were not read but nothing is lost: they are kept and written back.
        EXPECT_EQ(node->unknownFields.size(), levels > 100 ? 1u : 0u);
        EXPECT_EQ(encode(top), bytes);
    }
}

TEST(Nesting, JsonStopsAtTheSameDepth) {
    QVTestNode top;
    ASSERT_EQ(decode(nestedNodes(100), top), ParseStatus::Ok);
    JsonValue json;
    EXPECT_TRUE(QVTestNode::Handler::toJsonValue(top, json, 0));
    QVTestNode back;
    EXPECT_TRUE(QVTestNode::Handler::fromJsonValue(back, json, 0));
    EXPECT_EQ(encode(back), encode(top));

    // One level more: the writer fails cleanly, and so does the reader on a deeper JSON value.
    QVTestNode* deepest = &top;
    while (!deepest->children.empty()) deepest = &deepest->children[0];
    deepest->children.emplace_back();
    EXPECT_FALSE(QVTestNode::Handler::toJsonValue(top, json, 0));
    JsonValue deep(JsonValue::objectValue);
    for (int i = 0; i < 101; ++i) {
        JsonValue parent(JsonValue::objectValue);
        parent["children"] = JsonValue(JsonValue::arrayValue);
        parent["children"].append(deep);
        deep = parent;
    }
    QVTestNode fromDeep;
    EXPECT_FALSE(QVTestNode::Handler::fromJsonValue(fromDeep, deep, 0));
}

// ---- required fields -----------------------------------------------------------------------------

TEST(Required, MissingFieldTexts) {
    QVTestOuter outer;
    EXPECT_FALSE(QVTestOuter::Handler::initialized(outer));
    std::string list;
    QVTestOuter::Handler::appendMissing(outer, list);
    EXPECT_EQ(list, "A,B->C,D");

    outer.A = "a";
    outer.B.D = "d";
    list.clear();
    QVTestOuter::Handler::appendMissing(outer, list);
    EXPECT_EQ(list, "B->C");
    outer.B.C = "c";
    EXPECT_TRUE(QVTestOuter::Handler::initialized(outer));  // the optional inner record is not looked into

    QVTestDeep deep;
    list.clear();
    QVTestDeep::Handler::appendMissing(deep, list);
    EXPECT_EQ(list, "B->E->F");

    QVTestRequiredNumber numbers;  // 0, false and any enumeration count as present
    list.clear();
    QVTestRequiredNumber::Handler::appendMissing(numbers, list);
    EXPECT_EQ(list, "blob");
    numbers.blob = SharedBuffer(std::string("x"));
    EXPECT_TRUE(QVTestRequiredNumber::Handler::initialized(numbers));
}

TEST(Required, ParseNeedsEveryRequiredFieldOnTheWire) {
    QVTestRequiredNumber numbers;
    EXPECT_EQ(decode(hexBytes("08 00 12 01 41 18 00"), numbers), ParseStatus::Missing);  // flag never arrives
    QVTestRequiredNumber all;
    EXPECT_EQ(decode(hexBytes("08 00 12 01 41 18 00 20 00"), all), ParseStatus::Ok);
}

// ---- entry points and their log lines ------------------------------------------------------------

TEST(EntryPoints, ParseFailuresAreLoggedOnlyWhenAsked) {
    struct Case {
        const char* input;
        int line;
        const char* text;
    };
    const std::string missing =
        "CHECK failed: Can't Parse message of type \"QVProtoIOTSensorId\" because it is missing required fields: "
        "gatewayId,euiId";
    const Case cases[] = {
        {"0A 00", 77, "parseFromPtr failed: QVProtoIOTSensorId"},  // field 2 never arrives
        {"0A 00 12 00", 88, missing.c_str()},                       // arrived, but empty
    };
    for (const Case& c : cases) {
        LogCapture log;
        QVProtoIOTSensorId id;
        EXPECT_FALSE(QVPacket::parseFromString(hexBytes(c.input), &id, false));
        EXPECT_TRUE(log.lines.empty());
        EXPECT_FALSE(QVPacket::parseFromString(hexBytes(c.input), id, true));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, 3);
        EXPECT_EQ(log.lines[0].file, "public/qvprotocol/src/qvpacket");
        EXPECT_EQ(log.lines[0].function, "Quorvel::Protocol::QVPacket::parseFromPtr");
        EXPECT_EQ(log.lines[0].line, c.line);
        EXPECT_EQ(log.lines[0].text, c.text);

        // The same through a buffer array, with its own line numbers.
        SharedBufferArray array;
        array.push_back(SharedBuffer(hexBytes(c.input)));
        log.lines.clear();
        EXPECT_FALSE(QVPacket::parseFromBytesArray(array, 0, 100, id, true));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].function, "Quorvel::Protocol::QVPacket::parseFromBytesArray");
        EXPECT_EQ(log.lines[0].line, c.line == 77 ? 108 : 119);
    }
}

TEST(EntryPoints, JsonParseLines) {
    LogCapture log;
    QVProtoIOTSensorId id;
    EXPECT_FALSE(QVPacket::parseFromJson(JsonValue(JsonValue::objectValue), &id, true));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].line, 148);
    EXPECT_EQ(log.lines[0].function, "Quorvel::Protocol::QVPacket::parseFromJson");

    log.lines.clear();
    QVTestNode unregistered;
    EXPECT_FALSE(QVPacket::parseFromJson(JsonValue(JsonValue::objectValue), &unregistered, true));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, 2);
    EXPECT_EQ(log.lines[1].line, 137);
    EXPECT_EQ(log.lines[1].text, "parseFromJson failed: QVTestNode");
    EXPECT_FALSE(QVPacket::parseFromJson(JsonValue(), nullptr, true));
}

TEST(EntryPoints, SerializeFailures) {
    LogCapture log;
    QVProtoIOTSensorId id;  // empty texts: cannot be serialized
    const std::string text =
        "CHECK failed: Can't Serialize message of type \"QVProtoIOTSensorId\" because it is missing required "
        "fields: gatewayId,euiId";
    EXPECT_EQ(QVPacket::serializeBytesLen(id), 0u);
    char buffer[16];
    memset(buffer, 0x55, sizeof buffer);
    EXPECT_EQ(QVPacket::serializeAsBuffer(id, buffer, sizeof buffer), 0u);
    EXPECT_EQ(buffer[0], 0x55);
    EXPECT_EQ(QVPacket::serializeAsBytes(id).size(), 0u);
    EXPECT_EQ(QVPacket::serializeAsString(&id), "");
    EXPECT_TRUE(QVPacket::serializeAsJson(id).isNull());
    const std::vector<int> lines = {163, 163, 163, 222, 251};
    ASSERT_EQ(log.lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(log.lines[i].line, lines[i]);
        EXPECT_EQ(log.lines[i].text, text);
        EXPECT_EQ(log.lines[i].level, 3);
    }
    EXPECT_EQ(log.lines[3].function, "Quorvel::Protocol::QVPacket::serializeAsString");
    EXPECT_EQ(log.lines[4].function, "Quorvel::Protocol::QVPacket::serializeAsJson");

    // Null structures fail quietly.
    log.lines.clear();
    EXPECT_EQ(QVPacket::serializeBytesLen(static_cast<const QVPacket*>(nullptr)), 0u);
    EXPECT_EQ(QVPacket::serializeAsString(static_cast<const QVPacket*>(nullptr)), "");
    EXPECT_FALSE(QVPacket::parseFromPtr("", 0, static_cast<QVPacket*>(nullptr), true));
    EXPECT_TRUE(log.lines.empty());
}

TEST(EntryPoints, SerializeAsBufferNeedsRoomForTheWhole) {
    QVProtoCameraInfo info;
    info.id = camera(7, 1);
    info.name = "gate";
    const uint64_t n = QVPacket::serializeBytesLen(info);
    ASSERT_GT(n, 0u);
    std::string buffer(n, 'x');
    EXPECT_EQ(QVPacket::serializeAsBuffer(info, &buffer[0], n - 1), 0u);
    EXPECT_EQ(buffer, std::string(n, 'x'));
    EXPECT_EQ(QVPacket::serializeAsBuffer(&info, &buffer[0], n), n);
    EXPECT_EQ(buffer, QVPacket::serializeAsBytes(info).toStdString());
    EXPECT_EQ(buffer, QVPacket::serializeAsString(info));
}

TEST(EntryPoints, AllInputFormsAgree) {
    const std::string bytes = hexBytes("0A 04 08 07 10 01 12 04 67 61 74 65 1A 01 41");
    QVProtoCameraInfo fromString, fromPtr, fromBuffer, fromArray;
    ASSERT_TRUE(QVPacket::parseFromString(bytes, fromString));
    ASSERT_TRUE(QVPacket::parseFromPtr(bytes.data(), bytes.size(), fromPtr));
    ASSERT_TRUE(QVPacket::parseFromBytes(SharedBuffer(bytes), fromBuffer));
    SharedBufferArray array;  // split inside the nested record and inside a text
    array.push_back(SharedBuffer(bytes.substr(0, 3)));
    array.push_back(SharedBuffer(std::string()));
    array.push_back(SharedBuffer(bytes.substr(3, 6)));
    array.push_back(SharedBuffer(bytes.substr(9)));
    ASSERT_TRUE(QVPacket::parseFromBytesArray(array, 0, bytes.size(), fromArray));
    for (const QVProtoCameraInfo* info : {&fromString, &fromPtr, &fromBuffer, &fromArray})
        EXPECT_EQ(QVPacket::serializeAsString(*info), bytes);

    // A failed element spanning two buffers is kept whole.
    const std::string list = hexBytes("0A 02 08 01 0A 04 08 02 10 03");
    SharedBufferArray pieces;
    pieces.push_back(SharedBuffer(std::string("zz") + list.substr(0, 3)));
    pieces.push_back(SharedBuffer(list.substr(3)));
    QVProtoCameraIds ids;
    ASSERT_TRUE(QVPacket::parseFromBytesArray(pieces, 2, list.size(), ids));
    EXPECT_EQ(ids.ids.size(), 1u);
    EXPECT_EQ(QVPacket::serializeAsString(ids), list);

    // Empty input: fine exactly when nothing is required.
    QVProtoCameraIds empty;
    QVProtoCameraId id;
    EXPECT_TRUE(QVPacket::parseFromPtr(nullptr, 0, empty, false));
    EXPECT_FALSE(QVPacket::parseFromBytes(SharedBuffer(), id, false));
}

// Texts of every length around a copy's 32 bytes, read from pieces of every size, as from one block.
TEST(EntryPoints, TextsReadFromPiecesOfEverySize) {
    for (size_t letters = 0; letters <= 48; ++letters) {
        QVProtoEmailSendRequest mail;
        mail.reqId = "r";
        mail.subject = std::string(letters, 'S');
        mail.content = std::string(letters / 2, 'C');
        const std::string bytes = QVPacket::serializeAsString(mail);
        for (size_t piece = 1; piece <= bytes.size(); ++piece) {
            QVProtoEmailSendRequest m;
            ASSERT_TRUE(QVPacket::parseFromBytesArray(inPieces(bytes, piece), 0, bytes.size(), m));
            ASSERT_EQ(toHex(QVPacket::serializeAsString(m)), toHex(bytes)) << letters << " letters, pieces of " << piece;
        }
    }
}

TEST(EntryPoints, SizesOfTwoGigabytesAreRefused) {
    static const char byte = 0x08;
    QVProtoCameraIds ids;
    EXPECT_FALSE(QVPacket::parseFromPtr(&byte, uint64_t(1) << 31, ids, false));
    EXPECT_FALSE(QVPacket::parseFromPtr(&byte, uint64_t(1) << 32, ids, false));
}

// ---- JSON ----------------------------------------------------------------------------------------

TEST(Json, KindsAndKeys) {
    QVTestKinds k;
    k.i32 = -5;
    k.i64 = -1;
    k.u64 = 18446744073709551615ull;
    k.ratio = 0.1f;
    k.data = SharedBuffer(std::string("abc"));
    k.colour = static_cast<QVTestColour>(3);
    JsonValue json;
    ASSERT_TRUE(QVTestKinds::Handler::toJsonValue(k, json, 0));
    EXPECT_EQ(json["i32"]->toInt(), -5);
    EXPECT_EQ(json["i64"].type(), JsonValue::intValue);  // signed, not two's-complement bits
    EXPECT_EQ(json["i64"]->toInt64(), -1);
    EXPECT_EQ(json["u64"]->toUint64(), 18446744073709551615ull);
    EXPECT_EQ(json["ratio"]->toDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(json["data"]->toString(), "YWJj");
    EXPECT_EQ(json["colour"]->toInt(), 3);
    EXPECT_EQ(json["texts"].type(), JsonValue::arrayValue);
    EXPECT_EQ(json["camera"]["deviceId"]->toUint64(), 0u);
    const std::vector<std::string> keys = {"i32", "u32", "i64", "u64", "flag", "ratio", "text", "data", "colour",
                                           "camera", "i32s", "u32s", "i64s", "u64s", "flags", "ratios", "texts",
                                           "datas", "colours", "cameras"};
    EXPECT_EQ(json.memberNames(), keys);

    QVTestKinds back;
    ASSERT_TRUE(QVTestKinds::Handler::fromJsonValue(back, json, 0));
    EXPECT_EQ(encode(back), encode(k));

    // The unsigned two's-complement form of an int64, as older writers made it, still reads.
    JsonValue old(JsonValue::objectValue);
    old["i64"] = Value(uint64_t(18446744073709551615ull));
    QVTestKinds fromOld;
    ASSERT_TRUE(QVTestKinds::Handler::fromJsonValue(fromOld, old, 0));
    EXPECT_EQ(fromOld.i64, -1);
}

TEST(Json, ListsAppendAndIgnoreNonArrays) {
    QVTestKinds k;
    k.u32s = {7};
    JsonValue json(JsonValue::objectValue);
    json["u32s"] = JsonValue(JsonValue::arrayValue);
    json["u32s"].append(JsonValue(Value(1)));
    json["u32s"].append(JsonValue(Value(2)));
    json["texts"] = Value("not a list");
    k.texts = {"x"};
    ASSERT_TRUE(QVTestKinds::Handler::fromJsonValue(k, json, 0));
    EXPECT_EQ(k.u32s, (std::vector<uint32_t>{7, 1, 2}));
    EXPECT_EQ(k.texts, (std::vector<std::string>{"x"}));
}

TEST(Json, EntryPointsOnRegisteredTypes) {
    const QVProtoCameraId id = camera(1, 2);
    const JsonValue json = QVPacket::serializeAsJson(id);
    EXPECT_EQ(json.memberNames(), (std::vector<std::string>{"deviceId", "channelId"}));
    EXPECT_EQ(json["deviceId"]->toUint64(), 1u);
    EXPECT_EQ(json["channelId"]->toUint32(), 2u);
    QVProtoCameraId fromEmpty = camera(5, 5);
    EXPECT_TRUE(QVPacket::parseFromJson(JsonValue(JsonValue::objectValue), &fromEmpty));
    EXPECT_EQ(fromEmpty.deviceId, 0u);
}

// ---- value semantics -----------------------------------------------------------------------------

TEST(Structures, CopyMoveAndSelfAssignment) {
    QVProtoCameraInfo info;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 04 08 07 10 01 12 01 41 A0 06 AC 02"), info));
    const std::string bytes = QVPacket::serializeAsString(info);

    QVProtoCameraInfo copy(info);
    EXPECT_EQ(QVPacket::serializeAsString(copy), bytes);

    QVProtoCameraInfo moved(std::move(copy));
    EXPECT_EQ(QVPacket::serializeAsString(moved), bytes);
    EXPECT_TRUE(copy.unknownFields.empty());
    EXPECT_TRUE(copy.name.empty());
    EXPECT_EQ(copy.id.deviceId, 7u);  // scalars keep their values
    copy = info;                      // and the source stays assignable
    EXPECT_EQ(QVPacket::serializeAsString(copy), bytes);

    QVProtoCameraInfo& self = info;
    info = self;
    EXPECT_EQ(QVPacket::serializeAsString(info), bytes);
}

// A structure is destroyed and assigned as its own type: deleting one through its base, which has
// no virtual destructor, does not compile, nor does assigning through it (since 2.2, whose minor
// version says so); the derivable records have a virtual destructor for their derived classes.
static_assert(QVPROTOCOL_VERSION_MAJOR == 2 && QVPROTOCOL_VERSION_MINOR >= 2, "QVPacket's base is protected since 2.2");
static_assert(!std::is_destructible<QVPacket>::value, "QVPacket's destructor is protected");
static_assert(!std::is_copy_assignable<QVPacket>::value && !std::is_move_assignable<QVPacket>::value,
              "QVPacket's assignments are protected");
static_assert(std::is_nothrow_destructible<QVProtoCameraId>::value, "a structure is destroyed as itself");
static_assert(std::has_virtual_destructor<QVProtoServerRecvInfo>::value, "a derivable record");
static_assert(std::is_nothrow_move_constructible<QVProtoCameraId>::value &&
                  std::is_copy_assignable<QVProtoCameraId>::value && std::is_move_assignable<QVProtoCameraId>::value,
              "structures copy and move as before");
