// Numbers, lengths and fixed-width values read from one piece of input and from two pieces cut at
// every position: the same values and the same failures either way.

#include <gtest/gtest.h>

#include <string>

#include "qvprotocol/qvprotocol.h"
#include "qvprotocol/qvprotocameraptz.pb.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;

namespace {

struct Case {
    const char* input;
    const char* written;  // what the parsed structure writes back; null when the parse fails
};

template <class T>
void expectSameWholeAndCut(const Case& c) {
    const std::string bytes = hexBytes(c.input);
    T whole;
    ASSERT_EQ(QVPacket::parseFromString(bytes, whole, false), c.written != nullptr) << c.input;
    if (c.written != nullptr) {
        EXPECT_EQ(QVPacket::serializeAsString(whole), hexBytes(c.written)) << c.input;
    }
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        SharedBufferArray array;
        array.push_back(SharedBuffer(bytes.substr(0, cut)));
        array.push_back(SharedBuffer(bytes.substr(cut)));
        T pieces;
        ASSERT_EQ(QVPacket::parseFromBytesArray(array, 0, bytes.size(), pieces, false), c.written != nullptr)
            << c.input << " cut at " << cut;
        if (c.written != nullptr) {
            EXPECT_EQ(QVPacket::serializeAsString(pieces), hexBytes(c.written)) << c.input << " cut at " << cut;
        }
    }
}

}  // namespace

TEST(WireReads, VarintsAndLengthsReadTheSameWholeOrCut) {
    const Case cases[] = {
        // device id 2^64-1 in ten bytes
        {"0A 0D 08 FF FF FF FF FF FF FF FF FF 01 10 07", "0A 0D 08 FF FF FF FF FF FF FF FF FF 01 10 07"},
        // the tenth byte's bits past 64 are dropped
        {"0A 0D 08 80 80 80 80 80 80 80 80 80 7F 10 07", "0A 0D 08 80 80 80 80 80 80 80 80 80 01 10 07"},
        {"0A 0E 08 FF FF FF FF FF FF FF FF FF FF 01 10 07", nullptr},  // eleven bytes
        // a 32-bit channel keeps the low bits of a ten-byte number
        {"0A 0D 08 01 10 FF FF FF FF FF FF FF FF FF 01", "0A 08 08 01 10 FF FF FF FF 0F"},
        {"0A 84 80 80 80 00 08 01 10 02", "0A 04 08 01 10 02"},     // a length in five bytes
        {"0A 84 80 80 80 80 00 08 01 10 02", "0A 04 08 01 10 02"},  // ... and in six
        {"0A 80 80 80 80 08 08 01 10 02", nullptr},                  // a length of 2^31
        {"0A FF FF FF FF 0F 08 01 10 02", nullptr},                  // a length of 2^32-1
        {"0A 05 08 01 10 02", nullptr},                              // a length past the end
        {"0A 04 08 01 10 82", nullptr},                              // a number cut by its record
        {"0A 04 08 01 10 02 0A 02 08 81", nullptr},                  // ... and by the end of the input
        {"0A 04 08 01 10 02 0A", nullptr},                           // a length missing
        // a three-byte number whose record ends in a byte with the continuation bit (kept bytes)
        {"0A 09 08 EA 84 3D 10 07 22 01 FF", "0A 09 22 01 FF 08 EA 84 3D 10 07"},
        // a three-byte number that ends the input
        {"0A 06 10 07 08 EA 84 3D", "0A 06 08 EA 84 3D 10 07"},
        // two elements, numbers of one to five bytes
        {"0A 05 08 81 01 10 02 0A 09 08 80 80 80 80 01 10 FF 7F",
         "0A 05 08 81 01 10 02 0A 09 08 80 80 80 80 01 10 FF 7F"},
    };
    for (const Case& c : cases) expectSameWholeAndCut<QVProtoCameraIds>(c);
}

TEST(WireReads, FixedWidthValuesReadTheSameWholeOrCut) {
    const Case cases[] = {
        {"08 00 15 00 00 80 3F 1D 00 00 00 40 25 00 00 40 40 2D 00 00 80 40",
         "08 00 15 00 00 80 3F 1D 00 00 00 40 25 00 00 40 40 2D 00 00 80 40"},
        {"08 00 15 00 00 80 3F 1D 00 00 00 40 25 00 00 40 40 2D 00 00 80", nullptr},  // cut by the end
    };
    for (const Case& c : cases) expectSameWholeAndCut<QVProtoPtzTrackPointInfo>(c);
}
