#pragma once

// Registered structures in tests: one made and freed through its registry entry, every byte it
// holds, and a read of it through a coded stream; a stock message of a type by its name.

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "qvprotocol/qvpacket.h"
#include "qvpacketbasecpp.h"
#include "testutil.h"

// A structure of a registered type, given by its entry or its name.
class Packet {
public:
    explicit Packet(const Quorvel::Protocol::TypeEntry& type) : type_(&type), packet_(type.create()) {}
    explicit Packet(const char* name) : Packet(named(name)) {}
    ~Packet() { type_->destroy(packet_); }
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;
    Quorvel::Protocol::QVPacket& operator*() const { return *packet_; }
    Quorvel::Protocol::QVPacket* get() const { return packet_; }

private:
    static const Quorvel::Protocol::TypeEntry& named(const char* name) {
        for (const Quorvel::Protocol::TypeEntry& t : Quorvel::Protocol::registeredTypes())
            if (std::strcmp(t.name, name) == 0) return t;
        throw std::invalid_argument(std::string("no registered type ") + name);
    }
    const Quorvel::Protocol::TypeEntry* type_;
    Quorvel::Protocol::QVPacket* packet_;
};

// A new stock message of the type of that name (QuorvelStock.Protocol.<name>).
inline std::unique_ptr<google::protobuf::Message> stockMessage(const std::string& name) {
    const google::protobuf::Descriptor* d =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("QuorvelStock.Protocol." + name);
    if (d == nullptr) throw std::invalid_argument("no stock type " + name);
    return std::unique_ptr<google::protobuf::Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// Every field and kept field of a structure, whether it can be serialized or not.
inline std::string everyByteOf(const Quorvel::Protocol::QVPacket& packet) {
    const Quorvel::Protocol::QVPacketOBjectBase* handler = Quorvel::Protocol::getQVPacketOBjectBase(&packet);
    std::string out(handler->byteSize(packet) + Quorvel::Protocol::unknownFieldsByteSize(packet), '\0');
    handler->serializeToArray(packet, reinterpret_cast<uint8_t*>(&out[0]));
    return out;
}

// How a parse through a coded stream ended.
struct StreamEnd {
    Quorvel::Protocol::ParseStatus status;
    int position;      // where the stream was left
    std::string held;  // every byte the structure holds (everyByteOf)
    bool operator==(const StreamEnd& o) const {
        return status == o.status && position == o.position && held == o.held;
    }
};

// A coded stream over `bytes`: over its own array (`block` -1), in one buffer (0) or in blocks of
// `block` bytes, in place or copied into one reused buffer.
class StreamOver {
public:
    StreamOver(const std::string& bytes, int block, bool copied)
        : array_(bytes.data(), static_cast<int>(bytes.size()), blockSize(bytes, block)),
          copies_(bytes, blockSize(bytes, block)),
          adaptor_(&copies_, blockSize(bytes, block)),
          input_(block < 0 ? new google::protobuf::io::CodedInputStream(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                       static_cast<int>(bytes.size()))
                 : copied ? new google::protobuf::io::CodedInputStream(&adaptor_)
                          : new google::protobuf::io::CodedInputStream(&array_)) {}
    google::protobuf::io::CodedInputStream& operator*() { return *input_; }
    google::protobuf::io::CodedInputStream* operator->() { return input_.get(); }

private:
    static int blockSize(const std::string& bytes, int block) {
        return block > 0 ? block : static_cast<int>(bytes.size()) + 1;
    }
    google::protobuf::io::ArrayInputStream array_;
    BlockCopies copies_;
    google::protobuf::io::CopyingInputStreamAdaptor adaptor_;
    std::unique_ptr<google::protobuf::io::CodedInputStream> input_;
};

// Reads `bytes` into `record` through a coded stream (see StreamOver) within a limit of `limit`
// bytes, with a recursion limit of `recursion` and a total-bytes limit of `total` (-1: none, the
// stream's own), by `parse(record, stream)`, which gives a ParseStatus.
template <class Parse>
StreamEnd readThroughBy(Quorvel::Protocol::QVPacket& record, const std::string& bytes, int block, bool copied,
                        int limit, int recursion, int total, Parse parse) {
    StreamOver input(bytes, block, copied);
    if (limit >= 0) input->PushLimit(limit);
    if (recursion >= 0) input->SetRecursionLimit(recursion);
    if (total >= 0) input->SetTotalBytesLimit(total);
    const Quorvel::Protocol::ParseStatus status = parse(record, &*input);
    return {status, input->CurrentPosition(), everyByteOf(record)};
}

// The same by the handler's parseStatus.
inline StreamEnd readThrough(Quorvel::Protocol::QVPacket& record, const std::string& bytes, int block, bool copied,
                             int limit, int recursion = -1, int total = -1) {
    return readThroughBy(record, bytes, block, copied, limit, recursion, total,
                         [](Quorvel::Protocol::QVPacket& r, google::protobuf::io::CodedInputStream* stream) {
                             return Quorvel::Protocol::getQVPacketOBjectBase(&r)->parseStatus(r, stream);
                         });
}
