// The zero-copy input over buffer arrays, the bytes-field writer, and parses through a coded stream.

#include <gtest/gtest.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/stubs/common.h>
#include <google/protobuf/stubs/logging.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <pthread.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "allocationfaults.h"
#include "qvpacketbasecpp.h"
#include "qvprotocol/qvprotocol.h"
#include "qvprotopublic.pb.h"
#include "qvprotosystem.pb.h"
#include "streams/bytearrayinputstream.h"
#include "streams/bytesfield.h"
#include "packets.h"
#include "testutil.h"

using google::protobuf::io::ByteArrayInputStream;
using google::protobuf::io::CodedInputStream;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;

namespace {

SharedBufferArray threeBuffers() {  // 0..9, 10..19, 20..29 in three buffers of ten bytes
    SharedBufferArray array;
    for (int b = 0; b < 3; ++b) {
        std::string bytes;
        for (int i = 0; i < 10; ++i) bytes += static_cast<char>(b * 10 + i);
        array.push_back(SharedBuffer(bytes));
    }
    return array;
}

}  // namespace

TEST(ByteArrayInputStream, HandsOutTheArraysOwnPieces) {
    const SharedBufferArray array = threeBuffers();
    struct Case {
        uint64_t offset, length;
        std::vector<int> pieces;  // sizes handed out
        int first;                // first byte
    };
    const Case cases[] = {
        {0, 30, {10, 10, 10}, 0},
        {5, 20, {5, 10, 5}, 5},
        {12, 3, {3}, 12},
        {0, 0, {}, -1},
    };
    for (const Case& c : cases) {
        ByteArrayInputStream stream(&array, c.offset, c.length);
        std::vector<int> sizes;
        const void* data;
        int size;
        int first = -1;
        while (stream.Next(&data, &size)) {
            if (first < 0) first = *static_cast<const char*>(data);
            sizes.push_back(size);
        }
        EXPECT_EQ(sizes, c.pieces) << c.offset;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(stream.ByteCount(), static_cast<int64_t>(c.length));
    }
}

TEST(ByteArrayInputStream, BackUpAndSkip) {
    SharedBufferArray array;
    array.push_back(SharedBuffer(std::string(100, 'a') + std::string(50, 'b')));
    ByteArrayInputStream stream(&array, 0, 150);
    const void* data;
    int size;
    ASSERT_TRUE(stream.Next(&data, &size));
    EXPECT_EQ(size, 150);
    stream.BackUp(80);
    EXPECT_EQ(stream.ByteCount(), 70);
    ASSERT_TRUE(stream.Next(&data, &size));
    EXPECT_EQ(size, 80);
    EXPECT_EQ(static_cast<const char*>(data) - array.at(0).buf(), 70);

    ByteArrayInputStream skipper(&array, 0, 150);
    EXPECT_TRUE(skipper.Skip(150));
    EXPECT_EQ(skipper.ByteCount(), 150);
    ByteArrayInputStream over(&array, 0, 150);
    EXPECT_TRUE(over.Skip(100));
    EXPECT_FALSE(over.Skip(51));
    EXPECT_EQ(over.ByteCount(), 150);
}

TEST(ByteArrayInputStream, ContractViolationsAreChecked) {
    SharedBufferArray array;
    array.push_back(SharedBuffer(std::string(10, 'a')));
    ByteArrayInputStream stream(&array, 0, 10);
    try {
        stream.BackUp(-1);
        FAIL() << "BackUp(-1) passed";
    } catch (const google::protobuf::FatalException& e) {
        EXPECT_EQ(std::string(e.message()), "CHECK failed: (count) <= (position): ");
    }
    try {
        stream.Skip(11);
        FAIL() << "Skip(11) passed";
    } catch (const google::protobuf::FatalException& e) {
        EXPECT_EQ(std::string(e.message()), "CHECK failed: (count) <= (len): ");
    }
}

TEST(BytesField, WritesItsLengthThenItsBytes) {
    uint8_t out[8];
    EXPECT_EQ(Quorvel::Protocol::writeBytesFieldToArray(SharedBuffer(), out) - out, 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(Quorvel::Protocol::writeBytesFieldToArray(SharedBuffer(hexBytes("41 42 43")), out) - out, 4);
    EXPECT_EQ(toHex(std::string(reinterpret_cast<char*>(out), 4)), "03 41 42 43");
}

// ---- parses through a coded stream ---------------------------------------------------------------

namespace {

using google::protobuf::io::ArrayInputStream;
using google::protobuf::io::CopyingInputStreamAdaptor;
using google::protobuf::io::ZeroCopyInputStream;
using Quorvel::Protocol::ParseStatus;
using Quorvel::Protocol::QVPacket;

// `bytes` read into a new `T`, or one that read `before` first (see readThrough).
template <class T>
StreamEnd parseThrough(const std::string& bytes, int block, bool copied, int limit, const std::string& before = "") {
    T record;
    if (!before.empty()) QVPacket::parseFromString(before, record, false);
    return readThrough(record, bytes, block, copied, limit);
}

}  // namespace

// A parse through a coded stream reads it as it goes and leaves it after the bytes it read, at the
// same place whatever its blocks: after the structure or a tag of field number 0 that ends it, or
// where the parse found the input corrupt (the end of the record or the input when a value runs
// past them).
TEST(CodedStream, StopsInOnePlaceWhateverTheBlocks) {
    using Quorvel::Protocol::QVProtoCameraId;
    using Quorvel::Protocol::QVProtoCameraIds;
    const struct {
        const char* input;
        int limit;
        ParseStatus status;
        int position;
    } cameraIds[] = {
        {"08 01 10 02", -1, ParseStatus::Ok, 4},
        {"08 01 10 02 00 10 03", -1, ParseStatus::Ok, 5},  // after the tag of field number 0
        {"08 01 10 02 00 10 03", 9, ParseStatus::Ok, 5},   // a limit past the stream's end
        {"08 01 10 02", 9, ParseStatus::Ok, 4},            // ... which the stream's end ends
        {"08 01 10 02 00 10 03", 7, ParseStatus::Ok, 5},
        {"08 01 10 02 80 80 00 10 03", -1, ParseStatus::Ok, 7},  // a longer tag of field number 0
        {"08 01 10 02 08", 5, ParseStatus::Corrupt, 5},  // the value runs past the limit
        {"08 01 10 02 08", -1, ParseStatus::Corrupt, 5},  // past the stream's end
        {"08 01 10 02 08 01 17 05", -1, ParseStatus::Corrupt, 7},  // wire type 7, after its tag
        {"08 01 10 02 FF FF FF FF FF FF 10 02", -1, ParseStatus::Corrupt, 9},  // a tag of six bytes
        {"08 01 08 FF FF FF FF FF FF FF FF FF FF 01", -1, ParseStatus::Corrupt, 13},  // a varint of eleven
        {"10 02 08", -1, ParseStatus::Corrupt, 3},
        {"10 02", -1, ParseStatus::Missing, 2},
    };
    for (const auto& c : cameraIds)
        for (int block : {0, 1, 2, 3, 7, 64})
            for (bool copied : {false, true}) {
                const StreamEnd end = parseThrough<QVProtoCameraId>(hexBytes(c.input), block, copied, c.limit);
                const std::string what = std::string(c.input) + ", limit " + std::to_string(c.limit) + ", blocks of " +
                                         std::to_string(block) + (copied ? ", copied" : "");
                EXPECT_EQ(end.status, c.status) << what;
                EXPECT_EQ(end.position, c.position) << what;
            }

    // Records and lists: the same result, structure and place from every cut, and stock's place
    // where both accept.
    const std::string lists[] = {
        "0A 04 08 01 10 02 0A 04 08 03 10 04",
        "0A 04 08 01 10 02 0A 06 08 05 10 06 00 0F 0A 04 08 07 10 08",  // an element ended early
        "0A 02 08 01 0A 04 08 03 10 04 0A 03 08 05 00",                  // elements that fail
        "0A 04 08 01 10 02 0A 06 08 03 17 04 10 04",                     // corrupt inside an element
        "0A 04 08 01 10 02 00 0A 04 08 03 10 04",
        "0A 04 08 01 10 02 0A 85 00 08 03 10 04 00 0A 02 08 09",          // a longer length
        "0A 04 08 01 10 02 0A 08",                                       // an element cut short
        "0A 04 08 01 10 02 0A 09 08 03 1A 02 41 42",                      // ... after a kept text
    };
    for (const std::string& hex : lists) {
        const std::string bytes = hexBytes(hex);
        for (int limit : {-1, static_cast<int>(bytes.size()), static_cast<int>(bytes.size()) - 3}) {
            const StreamEnd whole = parseThrough<QVProtoCameraIds>(bytes, 0, false, limit);
            for (int block : {1, 2, 3, 5, 7, 16, 17})
                for (bool copied : {false, true})
                    EXPECT_TRUE(parseThrough<QVProtoCameraIds>(bytes, block, copied, limit) == whole)
                        << hex << ", limit " << limit << ", blocks of " << block << (copied ? ", copied" : "");
            if (whole.status != ParseStatus::Ok) continue;
            QuorvelStock::Protocol::QVProtoCameraIds stock;
            ArrayInputStream array(bytes.data(), static_cast<int>(bytes.size()), 1);
            CodedInputStream input(&array);
            if (limit >= 0) input.PushLimit(limit);
            if (stock.MergePartialFromCodedStream(&input)) {
                EXPECT_EQ(input.CurrentPosition(), whole.position) << hex;
            }
        }
    }
}

// A tag or a length whose value runs past its record, the limit or the stream's end leaves the stream
// at the first of their ends, as stock does, whatever the blocks: the same bytes stop at the same place with
// a limit, without one, and over the stream's own array. A value that the stream's end cuts short
// is left as the array parse leaves it.
TEST(CodedStream, ALengthPastItsEndStopsAtTheFirstEnd) {
    const struct {
        const char* type;
        const char* input;
        int limit;     // -1: none
        bool goesOn;   // the stream goes on past the limit
        int position;  // where the stream is left, here and by stock
    } cases[] = {
        {"QVProtoAddSystemInfo", "0A 0D 0A", -1, false, 3},
        {"QVProtoAddSystemInfo", "0A 0D 0A", 3, false, 3},
        {"QVProtoAddSystemInfo", "0A 0D 0A", 3, true, 3},
        {"QVProtoCameraIds", "0A 04 08 01 10 02 0A 09 08 01", -1, false, 10},
        {"QVProtoCameraIds", "0A 04 08 01 10 02 0A 09 08 01", 10, false, 10},
        {"QVProtoCameraIds", "0A 04 08 01 10 02 0A 09 08 01", 10, true, 10},
        {"QVProtoIotGatewayInfos", "0A 71 0A", 103, false, 3},  // a limit past the stream's end
        {"QVProtoCameraId", "08 01 10 02 FA 7C 08 61", -1, false, 8},  // an unknown field, 1 of 8 bytes sent
        {"QVProtoCameraId", "08 01 10 02 FA 7C 08 61", 8, true, 8},
        {"QVProtoCameraId", "08 01 10 02 FA 7C 08 61", 20, false, 8},
        {"QVProtoCameraId", "08 01 10 02 08", 5, true, 5},        // a tag without its value
        {"QVProtoEmailSendRequest", "0A 10 61 62 63", 5, true, 5},  // a text
        {"QVProtoEmapImageData", "0A 07 74 65", 100, false, 4},     // bytes
        {"QVProtoEmailSendRequest", "0A FF FF FF FF 07 61 62 63", -1, true, 15},  // without a limit: to the end
    };
    for (const auto& c : cases) {
        std::string bytes = hexBytes(c.input);
        if (c.goesOn) bytes += hexBytes("08 01 10 02 0A 00");
        for (int block : {-1, 0, 1, 3, 64})
            for (bool copied : {false, true}) {
                const std::string what = std::string(c.type) + " from " + c.input + ", limit " +
                                         std::to_string(c.limit) + (c.goesOn ? " of a longer stream" : "") +
                                         ", blocks of " + std::to_string(block) + (copied ? ", copied" : "");
                if (block < 0 && copied) continue;  // the stream's own array is not copied
                Packet ours(c.type);
                const StreamEnd end = readThrough(*ours, bytes, block, copied, c.limit);
                EXPECT_EQ(end.status, ParseStatus::Corrupt) << what;
                EXPECT_EQ(end.position, c.position) << what;
                if (block <= 0 || copied) continue;
                const std::unique_ptr<google::protobuf::Message> stock = stockMessage(c.type);
                ArrayInputStream array(bytes.data(), static_cast<int>(bytes.size()), block);
                CodedInputStream input(&array);
                if (c.limit >= 0) input.PushLimit(c.limit);
                EXPECT_FALSE(stock->MergePartialFromCodedStream(&input)) << what;
                EXPECT_EQ(input.CurrentPosition(), c.position) << what << ", stock";
            }
    }
}

// A text, bytes value or kept field that the stream's end cuts short, whatever the blocks, with no
// limit or one past the end, is left as the array parse leaves it: what the structure held, and no
// kept field; never bytes that were not sent, nor bytes it held behind them. A record that it cuts
// is read as far as its bytes go.
TEST(CodedStream, AValueCutShortHoldsOnlyWhatWasSent) {
    const struct {
        const char* type;
        const char* held;  // read first
        const char* input;
    } cases[] = {
        {"QVProtoDecodeHLSResponse", "", "0A 02"},
        {"QVProtoDecodeHLSResponse", "", "0A 02 49"},
        {"QVProtoEmailSendRequest", "0A 1C 53 45 43 52 45 54 2D 46 52 4F 4D 2D 54 48 45 2D 4C 41 53 54 2D 4D 45 53 53 41 47 45",
         "0A 10 61 62 63"},  // "SECRET-FROM-THE-LAST-MESSAGE", then "abc" of sixteen
        {"QVProtoHttpSchedule", "", "12 03 41 42 43 12 04 44"},
        {"QVProtoEmapImageData", "", "0A 07 74 65"},
        {"QVProtoEmapImageData", "0A 14 4F 4C 44 2D 42 59 54 45 53 2D 4F 4C 44 2D 42 59 54 45 53 21", "0A 10 61 62 63"},
        {"QVProtoCameraId", "", "08 01 10 02 A2 06 7F 61 62 63"},
        {"QVProtoCameraId", "", "08 01 10 02 A2 06 08 61"},
        {"QVProtoCameraId", "1A 03 4F 4C 44", "08 01 10 02 A2 06 08 61"},
    };
    for (const auto& c : cases) {
        const std::string held = hexBytes(c.held), bytes = hexBytes(c.input);
        Packet array(c.type);
        QVPacket::parseFromString(held, *array, false);
        EXPECT_FALSE(QVPacket::parseFromString(bytes, *array, false));
        for (int block : {0, 1, 3, 7, 64})
            for (bool copied : {false, true})
                for (int limit : {-1, static_cast<int>(bytes.size()) + 100}) {
                    const std::string what = std::string(c.type) + " from " + c.input + ", blocks of " +
                                             std::to_string(block) + (copied ? ", copied" : "") + ", limit " +
                                             std::to_string(limit);
                    Packet ours(c.type);
                    QVPacket::parseFromString(held, *ours, false);
                    const StreamEnd end = readThrough(*ours, bytes, block, copied, limit);
                    EXPECT_EQ(end.status, ParseStatus::Corrupt) << what;
                    EXPECT_EQ(end.held, everyByteOf(*array)) << what;
                    EXPECT_EQ(end.position, static_cast<int>(bytes.size())) << what;
                }
    }

    // A record cut by the stream's end: what arrived whole of it stands, a text cut short in it is
    // left as it was.
    const std::string held = hexBytes("0A 1A 0A 06 4F 4C 44 2D 49 44 12 10") + "OLD-SYSTEM-NAME-";
    const std::string bytes = hexBytes("0A 10 0A 02 49 44 12 0A 61 62 63");
    for (int block : {0, 1, 3, 7})
        for (int limit : {-1, 100}) {
            Quorvel::Protocol::QVProtoAddSystemInfo info;
            QVPacket::parseFromString(held, info, false);
            const StreamEnd end = readThrough(info, bytes, block, false, limit);
            EXPECT_EQ(end.status, ParseStatus::Corrupt);
            EXPECT_EQ(info.systemInfo.systemId, "ID") << block << ", limit " << limit;
            EXPECT_EQ(info.systemInfo.systemName, "OLD-SYSTEM-NAME-") << block << ", limit " << limit;
        }
}

namespace {

// A text, a bytes value and a kept field, each the last field of its record; `tag` is its tag.
const struct Gathered {
    const char* type;
    const char* tag;
} gathered[] = {
    {"QVProtoEmailSendRequest", "0A"},      // reqId, a text
    {"QVProtoEmapImageData", "0A"},         // data, bytes
    {"QVProtoCameraId", "08 01 10 02 1A"},  // field 3, kept
};

}  // namespace

// A value whose bytes span a coded stream's buffers is gathered in room that starts at the smaller
// of its length and 64 KiB and doubles, never past its length: a claim costs no more than the
// reserve whatever it claims, a value ends in room of its size, and one cut short keeps nothing.
TEST(CodedStream, AValueAcrossBuffersTakesTheRoomOfItsBytes) {
    using Quorvel::Protocol::kGatherReserve;
    for (const Gathered& g : gathered)
        for (bool limited : {false, true}) {
            const std::string what = std::string(g.type) + (limited ? ", within a limit" : "");
            // A claim of 2^30 bytes, 100 of them sent.
            for (int block : {7, 64}) {
                const std::string bytes = hexBytes(g.tag) + varintBytes(1u << 30) + std::string(100, 'x');
                Packet ours(g.type);
                const AllocationPeak heap;
                const StreamEnd end = readThrough(*ours, bytes, block, true, limited ? (1 << 30) + 10 : -1);
                EXPECT_EQ(end.status, ParseStatus::Corrupt) << what;
                EXPECT_EQ(end.position, static_cast<int>(bytes.size())) << what;
                EXPECT_LE(heap.peak(), kGatherReserve + 8192) << what << ", blocks of " << block;
            }
            // 64 MiB in blocks of 64 KiB, whole and cut at half.
            const size_t size = size_t(64) << 20;
            const std::string head = hexBytes(g.tag) + varintBytes(size);
            const std::string bytes = head + std::string(size, 'v');
            for (size_t sent : {size, size / 2}) {
                const std::string how = what + (sent < size ? ", cut at half" : "");
                Packet ours(g.type);
                ArrayInputStream blocks(bytes.data(), static_cast<int>(head.size() + sent), 64 << 10);
                CodedInputStream input(&blocks);
                if (limited) input.PushLimit(static_cast<int>(bytes.size()));
                const AllocationPeak heap;
                const ParseStatus status = Quorvel::Protocol::getQVPacketOBjectBase(ours.get())->parseStatus(*ours, &input);
                EXPECT_EQ(status, sent < size ? ParseStatus::Corrupt : ParseStatus::Ok) << how;
                EXPECT_LE(heap.held(), sent < size ? 4096 : size + size / 10) << how;
                EXPECT_LE(heap.peak(), 2 * sent) << how;
            }
        }

    // A list element that claims 2^30 bytes, and a kept field in it that claims nearly as many:
    // the reserve for the element's own bytes and the one for the field's.
    for (bool limited : {false, true})
        for (int block : {7, 64}) {
            const std::string bytes = hexBytes("0A") + varintBytes(1u << 30) + hexBytes("1A") +
                                      varintBytes((1u << 30) - 6) + std::string(100, 'x');
            Quorvel::Protocol::QVProtoCameraIds ids;
            const AllocationPeak heap;
            const StreamEnd end = readThrough(ids, bytes, block, true, limited ? (1 << 30) + 10 : -1);
            EXPECT_EQ(end.status, ParseStatus::Corrupt);
            EXPECT_EQ(end.position, static_cast<int>(bytes.size()));
            EXPECT_LE(heap.peak(), 2 * kGatherReserve + 8192) << "an element, blocks of " << block;
        }

    // Texts of 100 bytes across blocks of 7: one allocation a text.
    Quorvel::Protocol::QVProtoEmailSendRequest mail;
    mail.emailAddrs.assign(10000, std::string(100, 'a'));
    const std::string bytes = QVPacket::serializeAsString(mail);
    for (int limit : {-1, static_cast<int>(bytes.size())}) {
        Quorvel::Protocol::QVProtoEmailSendRequest read;
        const AllocationFaults count(0, false);
        EXPECT_EQ(readThrough(read, bytes, 7, false, limit).status, ParseStatus::Ok);
        EXPECT_LE(count.made(), 11000u) << "limit " << limit;
        EXPECT_EQ(read.emailAddrs, mail.emailAddrs);
    }
}

// The room of a value gathered piece by piece, of any length and in pieces of any size: it starts
// at the smaller of the length and 64 KiB, doubles, never passes the length nor twice the bytes
// gathered (or 64 KiB), ends at the length, and the old room and the new one together stay below
// twice the length and three times the bytes gathered (or 64 KiB and them).
template <class Value>
void expectGatheredRoom(const char* kind) {
    using Quorvel::Protocol::kGatherReserve;
    for (size_t length : {16, 29, 30, 100, 65535, 65536, 65537, 200003, 1000003, 3 << 20})
        for (size_t piece : {1, 7, 1460, 65536}) {
            if (length > 300000 && piece == 1) continue;
            const std::string bytes(length, 'g');
            Value value;
            size_t grew = 0;
            for (size_t at = 0; at < length; at += piece) {
                const size_t n = std::min(piece, length - at);
                const size_t before = value.capacity();
                Quorvel::Protocol::gatherInto(value, reinterpret_cast<const uint8_t*>(bytes.data()) + at, n, length);
                const size_t size = at + n, room = value.capacity();
                const std::string what = std::string(kind) + " of " + std::to_string(length) + " in pieces of " +
                                         std::to_string(piece) + ", at " + std::to_string(size);
                ASSERT_LE(room, length) << what;
                ASSERT_LE(room, std::max(2 * size, kGatherReserve)) << what;
                if (room != before) {
                    ++grew;
                    ASSERT_LT(before + room, 2 * length + 16) << what;
                    ASSERT_LT(before + room, std::max(3 * size, kGatherReserve + size) + 16) << what;
                }
            }
            EXPECT_EQ(value.capacity(), length) << kind << " of " << length << " in pieces of " << piece;
            EXPECT_EQ(value.size(), length);
            EXPECT_LE(grew, 8u + (length > kGatherReserve ? 64 - __builtin_clzll(length / kGatherReserve) : 0));
        }
}

TEST(CodedStream, AGatheredValuesRoomFollowsItsRule) {
    expectGatheredRoom<std::string>("a text");
    expectGatheredRoom<SharedBuffer>("a bytes value");
}

// A list element that fails inside, where a length runs past it, is passed over to its end without
// keeping the bytes passed: what it kept of them is not needed once the parse failed.
TEST(CodedStream, PassingOverAFailedElementKeepsNothing) {
    const size_t size = size_t(64) << 20;
    std::string bytes = hexBytes("0A") + varintBytes(size);
    const size_t end = bytes.size() + size;
    bytes += hexBytes("08 01 10 02 1A FE FF FF FF 07");  // a field 3 that claims 2^31 - 2 bytes
    bytes.resize(end + (1 << 20), 'z');                  // the stream goes on 1 MiB past the element
    for (int block : {1460, 64 << 10})
        for (int limit : {-1, static_cast<int>(bytes.size())}) {
            Quorvel::Protocol::QVProtoCameraIds ids;
            const AllocationPeak heap;
            const StreamEnd at = readThrough(ids, bytes, block, false, limit);
            EXPECT_EQ(at.status, ParseStatus::Corrupt);
            EXPECT_EQ(at.position, static_cast<int>(end));
            EXPECT_LT(heap.peak(), size_t(8) << 20) << "blocks of " << block << ", limit " << limit;
        }
}

namespace {

// A stream of `blocks` blocks of 64 KiB, all alike: `first` then `fill`; counts the blocks handed out.
class LongStream : public ZeroCopyInputStream {
public:
    // The last block holds its first `last` bytes.
    LongStream(const std::string& first, int64_t blocks, char fill = '\0', int last = kBlock)
        : block_(first + std::string(kBlock - first.size(), fill)), left_(blocks), last_(last) {}
    bool Next(const void** data, int* size) override {
        if (backedUp_ > 0) {
            *data = block_.data() + given_ - backedUp_;
            *size = backedUp_;
            backedUp_ = 0;
            return true;
        }
        if (left_ == 0) return false;
        --left_;
        ++handedOut_;
        given_ = left_ == 0 ? last_ : kBlock;
        *data = block_.data();
        *size = given_;
        return true;
    }
    void BackUp(int count) override { backedUp_ = count; }
    bool Skip(int count) override {
        const void* data;
        int size;
        while (count > 0 && Next(&data, &size)) {
            if (size > count) BackUp(size - count);
            count -= std::min(size, count);
        }
        return count == 0;
    }
    int64_t ByteCount() const override { return 0; }
    int64_t handedOut() const { return handedOut_; }

private:
    static constexpr int kBlock = 64 * 1024;
    std::string block_;
    int64_t left_;
    int last_;
    int given_ = 0;  // the size of the block handed out last
    int64_t handedOut_ = 0;
    int backedUp_ = 0;
};

}  // namespace

// A parse through a long stream without a limit takes only the blocks its bytes are in, and
// allocates nothing for them.
TEST(CodedStream, TakesOnlyTheBlocksItReads) {
    using Quorvel::Protocol::QVProtoCameraId;
    using Quorvel::Protocol::QVProtoCameraIds;
    const struct {
        const char* first;  // the first bytes of 256 MiB
        bool list;          // read as a QVProtoCameraIds, else a QVProtoCameraId
        ParseStatus status;
        int position;
    } cases[] = {
        {"0F", false, ParseStatus::Corrupt, 1},                       // wire type 7 at once
        {"FF FF FF FF FF FF", false, ParseStatus::Corrupt, 5},        // a tag of six bytes
        {"08 01 10 02 00", false, ParseStatus::Ok, 5},                // ended by field number 0
        {"0A FF FF FF 07 08 01 0F", true, ParseStatus::Corrupt, 8},  // corrupt inside a long element
    };
    for (const auto& c : cases) {
        LongStream stream(hexBytes(c.first), 4096);
        ParseStatus status;
        size_t made;
        int position;
        {
            CodedInputStream input(&stream);
            QVProtoCameraId id;
            QVProtoCameraIds ids;
            QVPacket& record = c.list ? static_cast<QVPacket&>(ids) : id;
            const AllocationFaults count(0, false);
            status = Quorvel::Protocol::getQVPacketOBjectBase(&record)->parseStatus(record, &input);
            made = count.made();
            position = input.CurrentPosition();
        }
        EXPECT_EQ(status, c.status) << c.first;
        EXPECT_EQ(position, c.position) << c.first;
        EXPECT_EQ(stream.handedOut(), 1) << c.first;
        EXPECT_EQ(made, 0u) << c.first;
    }
}

// A stream's total-bytes limit (2^31 - 1 bytes by default) ends what it hands out, but it is no end
// of the input: a parse that reaches it before its own limit, or without a limit, is refused, also
// where it falls between two fields.
TEST(CodedStream, ATotalBytesLimitThatCutsTheInputRefusesIt) {
    using Quorvel::Protocol::QVProtoCameraIds;
    QVProtoCameraIds ten;
    ten.ids.resize(10);
    for (auto& id : ten.ids) id.deviceId = id.channelId = 1;
    const std::string bytes = QVPacket::serializeAsString(ten);  // ten ids of six bytes
    const struct {
        int total;
        int limit;  // -1: none
        ParseStatus status;
        int position;
    } cases[] = {
        {30, -1, ParseStatus::Corrupt, 30},  // between two ids
        {33, -1, ParseStatus::Corrupt, 33},  // inside one
        {30, 60, ParseStatus::Corrupt, 30},  // before the limit
        {60, 60, ParseStatus::Ok, 60},       // the limit comes first
        {100, -1, ParseStatus::Ok, 60},      // the stream's end comes first
    };
    google::protobuf::LogSilencer quiet;  // the stream logs that its limit cut a message
    for (const auto& c : cases)
        for (int block : {1, 7, 64}) {
            ArrayInputStream array(bytes.data(), static_cast<int>(bytes.size()), block);
            CodedInputStream input(&array);
            input.SetTotalBytesLimit(c.total);
            if (c.limit >= 0) input.PushLimit(c.limit);
            QVProtoCameraIds ids;
            EXPECT_EQ(QVProtoCameraIds::Handler::readFrom(ids, &input), c.status) << c.total << ", blocks of " << block;
            EXPECT_EQ(input.CurrentPosition(), c.position) << c.total << ", blocks of " << block;
        }
    // Stock takes the limit between two ids for the end of the input.
    ArrayInputStream array(bytes.data(), static_cast<int>(bytes.size()), 7);
    CodedInputStream stockInput(&array);
    stockInput.SetTotalBytesLimit(30);
    QuorvelStock::Protocol::QVProtoCameraIds stock;
    EXPECT_TRUE(stock.MergePartialFromCodedStream(&stockInput));
    EXPECT_EQ(stock.ids_size(), 5);

    // The default limit, in a stream of 3 GiB without a limit of its own and in one of exactly 2^31 - 1
    // bytes, whose end the stream does not tell from the limit, read from 1,000 bytes before it:
    // end-group tags without their groups, which are passed over, one a byte. A limit that ends
    // there, pushed at the start or 1,000 bytes before, is none to the stream.
    enum { kNone, kFromTheStart, kBefore } const limits[] = {kNone, kFromTheStart, kBefore};
    for (const int64_t blocks : {49152, 32768})
        for (const auto limit : limits) {
            if (blocks == 49152 && limit != kNone) continue;
            const std::string what = std::to_string(blocks) + " blocks, limit " + std::to_string(limit);
            LongStream stream("", blocks, '\x0C', blocks == 32768 ? 65535 : 65536);
            CodedInputStream input(&stream);
            if (limit == kFromTheStart) input.PushLimit(INT_MAX);
            ASSERT_TRUE(input.Skip(INT_MAX - 1000));
            if (limit == kBefore) input.PushLimit(1000);
            EXPECT_EQ(input.BytesUntilLimit(), -1) << what;
            QVProtoCameraIds ids;
            EXPECT_EQ(QVProtoCameraIds::Handler::readFrom(ids, &input), ParseStatus::Corrupt) << what;
            EXPECT_EQ(input.CurrentPosition(), INT_MAX) << what;
            EXPECT_FALSE(input.Skip(1)) << what;  // the stream has no more
        }
}

// A parse that reaches a stream's total-bytes limit is refused without a line, whatever the
// stream's buffers; protobuf writes its own ERROR line when the program reads on past that limit,
// to protobuf's log handler and not to the library's sink. A limit of the frame's own writes none.
TEST(CodedStream, ATotalBytesLimitReachedWritesProtobufsLineOnlyForTheProgramsOwnReads) {
    static std::vector<std::string> lines;
    const auto handler = [](google::protobuf::LogLevel level, const char*, int, const std::string& message) {
        if (level == google::protobuf::LOGLEVEL_ERROR) lines.push_back(message);
    };
    google::protobuf::LogHandler* const before = google::protobuf::SetLogHandler(handler);
    const std::string bytes = hexBytes("08 01 10 02 08 01");
    const struct {
        int total, limit, sent;  // limits -1: none
        ParseStatus status;
        size_t lines;  // once the program reads on
    } cases[] = {
        {5, -1, 6, ParseStatus::Corrupt, 1},  // the total-bytes limit one byte past a cap of 4
        {5, -1, 4, ParseStatus::Ok, 0},       // a message within that cap
        {-1, 4, 6, ParseStatus::Ok, 0},       // the frame's own limit
        {0, -1, 6, ParseStatus::Corrupt, 1},  // lowered to where the stream stands
        {INT_MAX, -1, 6, ParseStatus::Ok, 0}, // raised as far as it goes: none
    };
    for (const auto& c : cases)
        for (int block : {1, 2, 3, 5, 6, 64}) {
            const std::string what = std::to_string(c.total) + ", blocks of " + std::to_string(block);
            lines.clear();
            const LogCapture ours;
            ArrayInputStream array(bytes.data(), c.sent, block);
            CodedInputStream input(&array);
            if (c.total >= 0) input.SetTotalBytesLimit(c.total);
            if (c.limit >= 0) input.PushLimit(c.limit);
            Quorvel::Protocol::QVProtoCameraId id;
            EXPECT_EQ(Quorvel::Protocol::QVProtoCameraId::Handler::readFrom(id, &input), c.status) << what;
            EXPECT_TRUE(lines.empty()) << what << ": " << lines.front();
            EXPECT_EQ(input.ReadTag(), 0u) << what;  // the program reads on
            EXPECT_EQ(lines.size(), c.lines) << what;
            if (!lines.empty()) {
                const std::string want = "A protocol message was rejected because it was too big (more than " +
                                         std::to_string(c.total) + " bytes)";
                EXPECT_EQ(lines[0].rfind(want, 0), 0u) << lines[0];
            }
            EXPECT_TRUE(ours.lines.empty()) << what << ": the library's sink took " << ours.lines.size() << " lines";
        }
    google::protobuf::SetLogHandler(before);
}

namespace {

// Blocks of an array whose every Next() from offset `from` on sets the total-bytes limit of the
// coded stream that reads it to `total`, as a stream that moves the limit as it goes may do.
class LimitMovingStream : public ZeroCopyInputStream {
public:
    LimitMovingStream(const std::string& bytes, int block, int from, int total)
        : array_(bytes.data(), static_cast<int>(bytes.size()), block), from_(from), total_(total) {}
    bool Next(const void** data, int* size) override {
        if (input != nullptr && array_.ByteCount() >= from_) input->SetTotalBytesLimit(total_);
        return array_.Next(data, size);
    }
    void BackUp(int count) override { array_.BackUp(count); }
    bool Skip(int count) override { return array_.Skip(count); }
    int64_t ByteCount() const override { return array_.ByteCount(); }
    CodedInputStream* input = nullptr;

private:
    ArrayInputStream array_;
    int from_, total_;
};

}  // namespace

// A total-bytes limit that the stream moves while a parse reads is read where the parse stands when
// a buffer runs out: raised, the parse reads on to its own end, as stock does; lowered, it is cut
// there and refused, where stock takes a limit between two fields for the end. No parse ends as if
// the stream had ended. At the limit the parse asks the stream for nothing more, so a limit that
// the stream raises only when asked there ends it, where stock asks and reads on.
TEST(CodedStream, ATotalBytesLimitMovedWhileAParseReadsIsRead) {
    using Quorvel::Protocol::QVProtoCameraInfo;
    const std::string bytes = hexBytes("0A 04 08 05 10 02 12 05 68 65 6C 6C 6F 1A 04 61 64 64 72 08 01");
    const struct {
        int total;          // before the parse; -1: the default
        int from, movedTo;  // the stream sets it to movedTo from offset `from` on
        ParseStatus status;
        int position;
        int stockAt;  // where stock's ParseFromCodedStream accepts the message; -1: it refuses it
    } cases[] = {
        {6, 1, INT_MAX, ParseStatus::Ok, 21, 21},     // raised past the message
        {6, 1, 30, ParseStatus::Ok, 21, 21},
        {6, 6, INT_MAX, ParseStatus::Corrupt, 6, 21},  // raised only when asked at the limit
        {6, 1, 13, ParseStatus::Corrupt, 13, 13},     // raised to a place between two fields
        {-1, 4, 10, ParseStatus::Corrupt, 10, -1},    // lowered, inside a field
    };
    google::protobuf::LogSilencer quiet;
    for (const auto& c : cases)
        for (int limit : {-1, 21})
            for (int block : {1, 2, 3}) {
                const std::string what = std::to_string(c.total) + " to " + std::to_string(c.movedTo) + " from " +
                                         std::to_string(c.from) + ", limit " + std::to_string(limit) +
                                         ", blocks of " + std::to_string(block);
                LimitMovingStream stream(bytes, block, c.from, c.movedTo);
                CodedInputStream input(&stream);
                if (c.total >= 0) input.SetTotalBytesLimit(c.total);
                if (limit >= 0) input.PushLimit(limit);
                stream.input = &input;
                QVProtoCameraInfo info;
                EXPECT_EQ(QVProtoCameraInfo::Handler::readFrom(info, &input), c.status) << what;
                EXPECT_EQ(input.CurrentPosition(), c.position) << what;
                if (c.status == ParseStatus::Ok) {
                    QVProtoCameraInfo whole;
                    ASSERT_TRUE(QVPacket::parseFromString(bytes, whole));
                    EXPECT_EQ(everyByteOf(info), everyByteOf(whole)) << what;
                }
                LimitMovingStream stockStream(bytes, block, c.from, c.movedTo);
                CodedInputStream stockInput(&stockStream);
                if (c.total >= 0) stockInput.SetTotalBytesLimit(c.total);
                if (limit >= 0) stockInput.PushLimit(limit);
                stockStream.input = &stockInput;
                QuorvelStock::Protocol::QVProtoCameraInfo stock;
                EXPECT_EQ(stock.ParseFromCodedStream(&stockInput), c.stockAt >= 0) << what;
                if (c.stockAt >= 0) {
                    EXPECT_EQ(stockInput.CurrentPosition(), c.stockAt) << what;
                }
            }
}

// Past the stream's recursion budget a list element is kept aside, as one past 100 levels is, and
// the parse goes on; a single record there fails the parse, so that nothing is passed over unkept.
TEST(CodedStream, PastTheRecursionBudget) {
    using Quorvel::Protocol::QVProtoAddSystemInfo;
    using Quorvel::Protocol::QVProtoCameraIds;
    const std::string element = hexBytes("0A 04 08 01 10 02"), single = hexBytes("0A 05 12 03 61 62 63");
    for (int block : {0, 1, 7}) {
        ArrayInputStream elementStream(element.data(), static_cast<int>(element.size()), block == 0 ? 64 : block);
        CodedInputStream elementInput(&elementStream);
        elementInput.SetRecursionLimit(0);
        QVProtoCameraIds ids;
        EXPECT_EQ(QVProtoCameraIds::Handler::readFrom(ids, &elementInput), ParseStatus::Ok);
        EXPECT_TRUE(ids.ids.empty());
        EXPECT_EQ(toHex(QVPacket::serializeAsString(ids)), toHex(element));  // kept as an unknown field

        ArrayInputStream singleStream(single.data(), static_cast<int>(single.size()), block == 0 ? 64 : block);
        CodedInputStream singleInput(&singleStream);
        singleInput.SetRecursionLimit(0);
        QVProtoAddSystemInfo info;
        EXPECT_EQ(QVProtoAddSystemInfo::Handler::readFrom(info, &singleInput), ParseStatus::Corrupt);
        EXPECT_EQ(singleInput.CurrentPosition(), 2);  // after its length
    }
    // Stock refuses both.
    for (const std::string* bytes : {&element, &single}) {
        ArrayInputStream array(bytes->data(), static_cast<int>(bytes->size()));
        CodedInputStream input(&array);
        input.SetRecursionLimit(0);
        std::unique_ptr<google::protobuf::Message> stock;
        if (bytes == &element) stock.reset(new QuorvelStock::Protocol::QVProtoCameraIds);
        else stock.reset(new QuorvelStock::Protocol::QVProtoAddSystemInfo);
        EXPECT_FALSE(stock->MergePartialFromCodedStream(&input)) << toHex(*bytes);
    }
    // With a budget of one level the record is read.
    ArrayInputStream array(single.data(), static_cast<int>(single.size()));
    CodedInputStream input(&array);
    input.SetRecursionLimit(1);
    QVProtoAddSystemInfo info;
    EXPECT_EQ(QVProtoAddSystemInfo::Handler::readFrom(info, &input), ParseStatus::Ok);
    EXPECT_EQ(info.systemInfo.systemName, "abc");
}

namespace {

// A QVProtoServerInfoNotify_v2 whose one `infos` element holds a chain of `levels` records, each
// the `otherServers` element of the one before: `0A 00 12 03 0A 01 61`, then `2A` and the next.
std::string serverChain(int levels) {
    const std::string chain = otherServersChain(hexBytes("0A 00 12 03 0A 01 61"), static_cast<size_t>(levels));
    return '\x0A' + varintBytes(chain.size()) + chain;
}

// The chain read through a coded stream whose recursion limit is `limit`, over its array or in
// blocks of 4 KiB: as the array parse reads it, and written back whole in both forms.
void expectReadAsFromAnArray(const std::string& bytes, int limit, bool blocks) {
    using Quorvel::Protocol::QVProtoServerInfoNotify_v2;
    QVProtoServerInfoNotify_v2 fromArray;
    const bool arrayOk = QVPacket::parseFromString(bytes, fromArray, false);
    StreamOver input(bytes, blocks ? 4096 : -1, false);
    input->SetRecursionLimit(limit);
    QVProtoServerInfoNotify_v2 read;
    const ParseStatus status = Quorvel::Protocol::getQVPacketOBjectBase(&read)->parseStatus(read, &*input);
    const std::string what = std::to_string(bytes.size()) + " bytes, limit " + std::to_string(limit) +
                             (blocks ? ", in blocks" : "");
    EXPECT_TRUE(arrayOk) << what;
    EXPECT_EQ(status, ParseStatus::Ok) << what;
    EXPECT_EQ(input->CurrentPosition(), static_cast<int>(bytes.size())) << what;
    EXPECT_TRUE(everyByteOf(read) == everyByteOf(fromArray)) << what;
    EXPECT_FALSE(QVPacket::serializeAsString(read).empty()) << what;
    EXPECT_FALSE(QVPacket::serializeAsJson(read).isNull()) << what;
}

}  // namespace

// A stream whose recursion limit is raised past 100 keeps the library's own bound: a list element
// past 100 levels is kept aside as from every other way in, so that whatever is accepted is
// written back, and no chain of any length runs the stack out, on a thread of 2 MiB too.
TEST(CodedStream, ARaisedRecursionLimitKeepsTheDepthBound) {
    for (int levels : {99, 150, 6500, 20000})
        for (int limit : {100, 101, 200, 1000, 10000, INT_MAX})
            for (bool blocks : {false, true}) expectReadAsFromAnArray(serverChain(levels), limit, blocks);

    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, size_t(2) << 20), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void*) -> void* {
                      for (bool blocks : {false, true}) expectReadAsFromAnArray(serverChain(1700), INT_MAX, blocks);
                      return nullptr;
                  },
                  nullptr),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

namespace {

// Blocks of pseudo-random sizes from 0 to 70 bytes, empty ones among them.
class RandomBlocks : public ZeroCopyInputStream {
public:
    RandomBlocks(const std::string& bytes, uint32_t seed) : bytes_(bytes), seed_(seed) {}
    bool Next(const void** data, int* size) override {
        if (at_ == bytes_.size()) return false;
        seed_ = seed_ * 1103515245u + 12345u;
        const size_t n = std::min<size_t>((seed_ >> 16) % 71, bytes_.size() - at_);
        *data = bytes_.data() + at_;
        *size = static_cast<int>(n);
        at_ += n;
        return true;
    }
    void BackUp(int count) override { at_ -= static_cast<size_t>(count); }
    bool Skip(int count) override {
        const size_t n = std::min<size_t>(static_cast<size_t>(count), bytes_.size() - at_);
        at_ += n;
        return n == static_cast<size_t>(count);
    }
    int64_t ByteCount() const override { return static_cast<int64_t>(at_); }

private:
    const std::string& bytes_;
    uint32_t seed_;
    size_t at_ = 0;
};

}  // namespace

// Frames of a length and a message, good and malformed ones among them, read by a framing loop
// (ReadVarint32, PushLimit, parseStatus, passing over the rest of the limit, PopLimit) over one
// coded stream and, as the README's loop does, over one for each frame: every frame reads as it
// does alone, whatever the blocks, and the loop never loses its place.
TEST(CodedStream, AFramingLoopKeepsItsPlace) {
    using Quorvel::Protocol::QVProtoCameraIds;
    const std::string malformed[] = {
        hexBytes("0A 04 08 01 10 02 0A 09 08 01"),  // an element runs past the frame
        hexBytes("0A 04 08 01 10 02 00 FF FF"),     // ended by field number 0
        hexBytes("0A 02 08 01 0F"),                 // wire type 7
        hexBytes("0A 04 08 01 10 02 0A FF FF FF FF 0F"),  // a length of more than 2^31
        hexBytes("0A 02 08 01 0A 02 10 02"),        // elements that fail
        hexBytes("08 FF FF FF FF FF FF FF FF FF FF 01"),  // a varint of eleven bytes
        hexBytes("0A 03 08 81"),                    // a value cut by its element's end
    };
    std::string stream;
    std::vector<std::string> frames;
    for (int i = 0; i < 300; ++i) {
        std::string message;
        if (i % 3 == 1) {
            message = malformed[(i / 3) % (sizeof malformed / sizeof malformed[0])];
        } else {
            QVProtoCameraIds ids;
            ids.ids.resize(static_cast<size_t>(i % 7));
            for (auto& id : ids.ids) id.deviceId = 1000u * static_cast<unsigned>(i), id.channelId = 1;
            message = QVPacket::serializeAsString(ids);
        }
        uint8_t size[5];
        const uint8_t* end = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(
            static_cast<uint32_t>(message.size()), size);
        stream.append(reinterpret_cast<const char*>(size), static_cast<size_t>(end - size));
        stream += message;
        frames.push_back(message);
    }
    stream += hexBytes("0A 0A 04 08");  // a last frame that the stream's end cuts

    std::vector<StreamEnd> alone;
    for (const std::string& frame : frames) alone.push_back(parseThrough<QVProtoCameraIds>(frame, 0, false, -1));
    for (uint32_t seed = 1; seed <= 40; ++seed)
        for (bool streamPerFrame : {false, true}) {
            RandomBlocks blocks(stream, seed);
            std::unique_ptr<CodedInputStream> input(new CodedInputStream(&blocks));
            size_t n = 0;
            uint32_t size;
            while (input->ReadVarint32(&size)) {
                const CodedInputStream::Limit limit = input->PushLimit(static_cast<int>(size));
                QVProtoCameraIds ids;
                const ParseStatus status = QVProtoCameraIds::Handler::readFrom(ids, input.get());
                const bool whole = input->Skip(input->BytesUntilLimit());
                input->PopLimit(limit);
                if (!whole) break;
                ASSERT_LT(n, frames.size()) << "seed " << seed;
                EXPECT_EQ(status, alone[n].status) << "frame " << n << ", seed " << seed;
                EXPECT_EQ(everyByteOf(ids), alone[n].held) << "frame " << n << ", seed " << seed;
                ++n;
                if (streamPerFrame) {  // the stream gives back what it did not read as it goes
                    input.reset();
                    input.reset(new CodedInputStream(&blocks));
                }
            }
            EXPECT_EQ(n, frames.size()) << "seed " << seed;
            EXPECT_EQ(blocks.ByteCount(), static_cast<int64_t>(stream.size())) << "seed " << seed;
        }
}
