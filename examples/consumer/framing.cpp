// Messages framed by their length in one stream (the README's snippet of a framing loop).
#include <cstdint>
#include <cstdio>
#include <string>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "qvprotocol/qvprotopublic.pb.h"

using namespace Quorvel::Protocol;
using google::protobuf::io::CodedInputStream;

// Reads a frame's size, a varint of at most ten bytes, into `size` when it is at most `cap`; false
// at the stream's end, for a longer varint and for a larger value. The value is compared with the
// cap as its bytes come, so that none wraps to a small one: ReadVarint32 keeps only the low 32 bits
// of a longer varint, ReadVarint64 the low 64 bits.
bool readSize(CodedInputStream& input, uint32_t cap, uint32_t& size) {
    uint64_t value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        uint8_t byte;
        if (!input.ReadRaw(&byte, 1)) return false;
        const uint64_t bits = byte & 0x7F;
        if (bits != 0 && (shift > 28 || (value |= bits << shift) > cap)) return false;
        if (byte < 0x80) {
            size = static_cast<uint32_t>(value);
            return true;
        }
    }
    return false;  // more than ten bytes
}

// Reads frames (a varint of the message's size, then a QVProtoCameraIds) until the stream ends, a
// frame's size is malformed (a varint of more than ten bytes) or a frame is larger than this server
// takes, whatever its size's length; gives what each frame held.
std::string readFrames(google::protobuf::io::ZeroCopyInputStream* connection) {
    std::string seen;
    for (;;) {
        // A CodedInputStream for each frame: one counts every byte it reads against its total-bytes
        // limit (2^31 - 1), and gives the bytes it did not read back to the connection as it goes.
        CodedInputStream input(connection);
        uint32_t size;
        if (!readSize(input, 1024 * 1024, size)) break;
        input.PushLimit(static_cast<int>(size));
        QVProtoCameraIds ids;
        const ParseStatus status = getQVPacketOBjectBase(&ids)->parseStatus(ids, &input);
        // A parse stops early on a malformed message or a tag of field number 0: pass over what is
        // left of the frame. Only a stream that ends inside the frame leaves some of it.
        if (!input.Skip(input.BytesUntilLimit())) break;
        seen += status == ParseStatus::Ok ? std::to_string(ids.ids.size()) + " cameras\n" : "a bad message\n";
    }
    return seen;
}

int main() {
    std::string frames;  // as a peer sends them
    const auto send = [&frames](const std::string& message) {
        uint8_t size[5];
        const uint8_t* end = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(
            static_cast<uint32_t>(message.size()), size);
        frames.append(reinterpret_cast<const char*>(size), static_cast<size_t>(end - size));
        frames += message;
    };
    QVProtoCameraIds ids;
    ids.ids.resize(2);
    const std::string two = QVPacket::serializeAsString(ids);  // 12 bytes
    send(two);
    send(std::string("\x0A\x04\x08\x01\x10\x02\x0A\x09\x08\x01", 10));  // its second camera runs past the frame
    send(std::string("\x0A\x04\x08\x01\x10\x02\x00\xFF\xFF", 9));      // ended by field number 0
    send(std::string("\x0A\x02\x08\x01\x0F", 5));                      // wire type 7
    send(two);
    // Sizes at which the loop stops, each before a message of 12 bytes that it does not read.
    const std::string stops[] = {
        std::string("\x81\x80\x40", 3),                                  // 2^20 + 1, past the cap
        std::string("\x8C\x80\x80\x80\x10", 5),                          // 2^32 + 12, 12 to ReadVarint32
        std::string("\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 10),      // 2^63, 0 to ReadVarint32
        std::string("\x8C\x80\x80\x80\x80\x80\x80\x80\x80\x02", 10),      // 2^64 + 12, 12 to ReadVarint64
        std::string("\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 11),  // eleven bytes
    };

    std::string stream = frames + stops[0] + two;
    google::protobuf::io::ArrayInputStream whole(stream.data(), static_cast<int>(stream.size()));
    const std::string seen = readFrames(&whole);
    std::printf("%s", seen.c_str());
    // 2 cameras
    // a bad message
    // 1 cameras
    // a bad message
    // 2 cameras
    for (const std::string& stop : stops) {
        stream = frames + stop + two;
        for (int block : {1, 2, 3, 7, 64}) {  // the same frames, however the connection cuts them
            google::protobuf::io::ArrayInputStream blocks(stream.data(), static_cast<int>(stream.size()), block);
            if (readFrames(&blocks) != seen) return 1;
        }
    }
    return seen == "2 cameras\na bad message\n1 cameras\na bad message\n2 cameras\n" ? 0 : 1;
}
