// Buffer arrays: the same bytes cut into pieces at chosen points parse exactly as one block does;
// and so do they through a coded stream, in blocks of any size, whatever the stream's limit, which
// it leaves at the same place.
//
// Input: two bytes pick the type; one byte gives the number of cuts (low four bits) and whether the
// range is asked with a length past the array's end (bit 4); one byte each gives the junk before
// and after the range (low three bits; the high five bits of the first are the size of the blocks
// a coded stream copies); two bytes per cut give its position; the rest is the range.

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <algorithm>

#include "Base/SharedBufferArray.h"
#include "fuzzcommon.h"
#include "qvpacketbasecpp.h"
#include "streams/bytearrayinputstream.h"
#include "testutil.h"

namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::ZeroCopyInputStream;
using Quorvel::Protocol::ParseStatus;

struct StreamEnd {
    ParseStatus status;
    int position;
    std::string held;  // every field and kept field
    bool operator!=(const StreamEnd& o) const { return status != o.status || position != o.position || held != o.held; }
};

// A parse of `type` through a coded stream over `stream`, within `limit` bytes (-1: none).
StreamEnd parseThrough(const qvfuzz::TypeEntry& type, ZeroCopyInputStream* stream, int limit) {
    CodedInputStream input(stream);
    if (limit >= 0) input.PushLimit(limit);
    qvfuzz::Packet packet(type);
    const auto* handler = Quorvel::Protocol::getQVPacketOBjectBase(packet.get());
    const ParseStatus status = handler->parseStatus(*packet, &input);
    std::string held(Quorvel::Protocol::unknownFieldsByteSize(*packet) + handler->byteSize(*packet), '\0');
    handler->serializeToArray(*packet, reinterpret_cast<uint8_t*>(&held[0]));
    return {status, input.CurrentPosition(), held};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qvfuzz::QVPacket;
    qvfuzz::silenceLog();
    if (size < 5) return 0;
    const qvfuzz::TypeEntry& type = qvfuzz::pickType(data);
    const size_t cuts = data[2] & 15;
    const bool pastEnd = (data[2] & 16) != 0;
    const size_t before = data[3] & 7;
    const size_t after = pastEnd ? 0 : (data[4] & 7);
    size_t header = 5 + 2 * cuts;
    if (size < header) return 0;
    const uint8_t* payload = data + header;
    const size_t payloadSize = size - header;

    std::string whole(before, '\xFF');
    whole.append(reinterpret_cast<const char*>(payload), payloadSize);
    whole.append(after, '\x80');
    std::vector<size_t> points;
    for (size_t i = 0; i < cuts; ++i)
        points.push_back((static_cast<size_t>(data[5 + 2 * i]) | (static_cast<size_t>(data[6 + 2 * i]) << 8)) %
                         (whole.size() + 1));
    std::sort(points.begin(), points.end());
    points.push_back(whole.size());
    Public::Base::SharedBufferArray array;
    size_t start = 0;
    for (size_t point : points) {
        array.push_back(Public::Base::SharedBuffer(whole.data() + start, point - start));
        start = point;
    }

    qvfuzz::Packet single(type);
    const bool singleOk = QVPacket::parseFromPtr(payload, payloadSize, *single, false);
    qvfuzz::Packet pieces(type);
    const uint64_t length = pastEnd ? payloadSize + 1 + data[4] : payloadSize;
    const bool piecesOk = QVPacket::parseFromBytesArray(array, before, length, *pieces, false);
    if (singleOk != piecesOk)
        qvfuzz::fail(type, singleOk ? "parses from one block only" : "parses from pieces only",
                     qvfuzz::hex(std::string(reinterpret_cast<const char*>(payload), payloadSize)));
    const std::string a = QVPacket::serializeAsString(*single);
    const std::string b = QVPacket::serializeAsString(*pieces);
    if (a != b)
        qvfuzz::fail(type, "pieces give another structure",
                     qvfuzz::hex(std::string(reinterpret_cast<const char*>(payload), payloadSize)) + "\none block: " +
                         qvfuzz::hex(a) + "\npieces:    " + qvfuzz::hex(b));

    // Through a coded stream: the bytes in one buffer, in the array's pieces and copied in blocks,
    // within no limit, the range's own and a shorter one, end alike and where one buffer ends.
    const int rangeSize = static_cast<int>(payloadSize);
    const std::string range(reinterpret_cast<const char*>(payload), payloadSize);
    const int block = 1 + (data[3] >> 3);
    for (int limit : {-1, rangeSize, rangeSize / 2}) {
        google::protobuf::io::ArrayInputStream one(payload, rangeSize);
        const StreamEnd reference = parseThrough(type, &one, limit);
        google::protobuf::io::ByteArrayInputStream inPieces(&array, before, payloadSize);
        BlockCopies copies(range, block);
        google::protobuf::io::CopyingInputStreamAdaptor copied(&copies, block);
        for (ZeroCopyInputStream* stream : {static_cast<ZeroCopyInputStream*>(&inPieces),
                                            static_cast<ZeroCopyInputStream*>(&copied)}) {
            const StreamEnd end = parseThrough(type, stream, limit);
            if (end != reference)
                qvfuzz::fail(type, "a coded stream in blocks ends otherwise than in one buffer",
                             qvfuzz::hex(range) + "\nlimit " + std::to_string(limit) + ", block " +
                                 std::to_string(block) + ": status " + std::to_string(static_cast<int>(end.status)) + " at " +
                                 std::to_string(end.position) + " against " +
                                 std::to_string(static_cast<int>(reference.status)) + " at " +
                                 std::to_string(reference.position));
        }
        // Within the range's own limit, the buffer holds it all: read in place, as by parseFromPtr.
        if (limit == rangeSize && (reference.status == ParseStatus::Ok) != singleOk)
            qvfuzz::fail(type, "a coded stream and parseFromPtr disagree", qvfuzz::hex(range));
    }
    return 0;
}
