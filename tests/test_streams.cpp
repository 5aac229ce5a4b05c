// The zero-copy input over buffer arrays and the bytes-field reader and writer.

#include <gtest/gtest.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/stubs/common.h>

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

TEST(BytesField, ReadAndWrite) {
    struct Case {
        const char* input;
        bool ok;
        std::string value;  // the buffer afterwards; it starts as "old"
    };
    const Case cases[] = {
        {"00", true, ""},
        {"03 41 42 43", true, "ABC"},
        {"05 41 42 43", false, "old"},              // runs past the end: untouched
        {"80 80 80 80 08 41", false, "old"},        // 2^31: negative as a signed count
        {"FF FF FF FF 07 41", false, "old"},        // 2^31 - 1 with one byte after it
    };
    for (const Case& c : cases) {
        const std::string bytes = hexBytes(c.input);
        CodedInputStream input(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
        SharedBuffer buffer(std::string("old"));
        EXPECT_EQ(Quorvel::Protocol::readBytesField(&input, buffer), c.ok) << c.input;
        EXPECT_EQ(buffer.toStdString(), c.value) << c.input;
    }
    // Across pieces of a buffer array.
    SharedBufferArray array;
    array.push_back(SharedBuffer(hexBytes("04 41")));
    array.push_back(SharedBuffer(hexBytes("42 43 44")));
    ByteArrayInputStream stream(&array, 0, 5);
    CodedInputStream input(&stream);
    SharedBuffer buffer;
    EXPECT_TRUE(Quorvel::Protocol::readBytesField(&input, buffer));
    EXPECT_EQ(buffer.toStdString(), "ABCD");

    uint8_t out[8];
    EXPECT_EQ(Quorvel::Protocol::writeBytesFieldToArray(SharedBuffer(), out) - out, 1);
    EXPECT_EQ(out[0], 0);
}

// A bytes field read from a stream takes its own bytes and no more, in one buffer or across pieces.
TEST(BytesField, ReadTakesOnlyItsBytes) {
    SharedBufferArray array;
    array.push_back(SharedBuffer(hexBytes("04 41")));
    array.push_back(SharedBuffer(hexBytes("42 43 44 07")));
    for (bool limited : {false, true}) {
        ByteArrayInputStream stream(&array, 0, 6);
        CodedInputStream input(&stream);
        if (limited) input.PushLimit(6);
        SharedBuffer buffer;
        EXPECT_TRUE(Quorvel::Protocol::readBytesField(&input, buffer));
        EXPECT_EQ(buffer.toStdString(), "ABCD");
        EXPECT_EQ(input.CurrentPosition(), 5) << limited;
        EXPECT_EQ(input.ReadTag(), 7u) << limited;
    }
    const std::string bytes = hexBytes("02 41 42 07");
    CodedInputStream input(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    SharedBuffer buffer;
    EXPECT_TRUE(Quorvel::Protocol::readBytesField(&input, buffer));
    EXPECT_EQ(buffer.toStdString(), "AB");
    EXPECT_EQ(input.ReadTag(), 7u);
}
