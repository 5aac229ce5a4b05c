// Buffer arrays: the same bytes cut into pieces at chosen points parse exactly as one block does.
//
// Input: two bytes pick the type; one byte gives the number of cuts (low four bits) and whether the
// range is asked with a length past the array's end (bit 4); one byte each gives the junk before
// and after the range (low three bits); two bytes per cut give its position; the rest is the range.

#include <algorithm>

#include "Base/SharedBufferArray.h"
#include "fuzzcommon.h"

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
    return 0;
}
