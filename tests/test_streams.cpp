// The zero-copy input over buffer arrays, the bytes-field writer, and parses through a coded stream.

#include <gtest/gtest.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/stubs/common.h>

#include <algorithm>
#include <cstring>

#include "allocationfaults.h"
#include "qvpacketbasecpp.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "qvprotopublic.pb.h"
#include "streams/bytearrayinputstream.h"
#include "streams/bytesfield.h"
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


struct StreamEnd {
    ParseStatus status;
    int position;   // where the stream was left
    std::string held;  // what the structure holds, every field and kept field
    bool operator==(const StreamEnd& o) const {
        return status == o.status && position == o.position && held == o.held;
    }
};

std::string heldBy(const QVPacket& p) {
    const auto* handler = Quorvel::Protocol::getQVPacketOBjectBase(&p);
    std::string out(Quorvel::Protocol::unknownFieldsByteSize(p) + handler->byteSize(p), '\0');
    handler->serializeToArray(p, reinterpret_cast<uint8_t*>(&out[0]));
    return toHex(out);
}

// Reads `bytes` as a `T` through a coded stream of blocks of `block` bytes (0: one buffer), in
// place or copied into one reused buffer, within a limit of `limit` bytes (-1: none).
template <class T>
StreamEnd parseThrough(const std::string& bytes, int block, bool copied, int limit) {
    const int size = static_cast<int>(bytes.size());
    ArrayInputStream array(bytes.data(), size, block == 0 ? size + 1 : block);
    BlockCopies copies(bytes, block == 0 ? size + 1 : block);
    CopyingInputStreamAdaptor adaptor(&copies, block == 0 ? size + 1 : block);
    CodedInputStream input(copied ? static_cast<ZeroCopyInputStream*>(&adaptor) : &array);
    if (limit >= 0) input.PushLimit(limit);
    T record;
    const ParseStatus status = Quorvel::Protocol::getQVPacketOBjectBase(&record)->parseStatus(record, &input);
    return {status, input.CurrentPosition(), heldBy(record)};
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

namespace {

// A stream of `blocks` blocks of 64 KiB, all alike: `first` then zeros; counts the blocks handed out.
class LongStream : public ZeroCopyInputStream {
public:
    LongStream(const std::string& first, int64_t blocks)
        : block_(first + std::string(kBlock - first.size(), '\0')), left_(blocks) {}
    bool Next(const void** data, int* size) override {
        if (backedUp_ > 0) {
            *data = block_.data() + kBlock - backedUp_;
            *size = backedUp_;
            backedUp_ = 0;
            return true;
        }
        if (left_ == 0) return false;
        --left_;
        ++handedOut_;
        *data = block_.data();
        *size = kBlock;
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
