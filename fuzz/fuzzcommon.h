#pragma once

// Shared by the fuzzers: the type list, the silent log sink and the failure report.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Printer.h"
#include "qvprotocol/qvpacket.h"

namespace qvfuzz {

using Quorvel::Protocol::QVPacket;
using Quorvel::Protocol::TypeEntry;

// Every registered type, sorted by name so that an input picks the same type in every build that
// has the same types.
inline const std::vector<TypeEntry>& types() {
    static const std::vector<TypeEntry> sorted = [] {
        std::vector<TypeEntry> list = Quorvel::Protocol::registeredTypes();
        std::sort(list.begin(), list.end(),
                  [](const TypeEntry& a, const TypeEntry& b) { return std::strcmp(a.name, b.name) < 0; });
        if (list.empty()) {
            std::fprintf(stderr, "no registered types\n");
            std::abort();
        }
        return list;
    }();
    return sorted;
}

// The type picked by the first two input bytes (little endian, modulo the type count).
inline const TypeEntry& pickType(const uint8_t* data) {
    const std::vector<TypeEntry>& list = types();
    return list[(static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8)) % list.size()];
}

// An instance that is destroyed with its type's own destroy function.
class Packet {
public:
    explicit Packet(const TypeEntry& type) : type_(type), packet_(type.create()) {}
    ~Packet() { type_.destroy(packet_); }
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;
    QVPacket& operator*() const { return *packet_; }
    QVPacket* get() const { return packet_; }

private:
    const TypeEntry& type_;
    QVPacket* packet_;
};

// Log lines are dropped: the fuzzers feed malformed input all the time.
inline void silenceLog() {
    static const bool done = [] {
        Public::Base::setPrinterSink(
            [](Public::Base::LOG_Level, const char*, const char*, int, const std::string&) {});
        return true;
    }();
    (void)done;
}

inline std::string hex(const std::string& bytes, size_t max = 256) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < max; ++i) {
        if (i != 0) out += ' ';
        out += digits[static_cast<unsigned char>(bytes[i]) >> 4];
        out += digits[static_cast<unsigned char>(bytes[i]) & 15];
    }
    if (bytes.size() > max) out += " ...";
    return out;
}

[[noreturn]] inline void fail(const TypeEntry& type, const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "qvfuzz: %s: %s\n%s\n", type.name, what, detail.c_str());
    std::abort();
}

}  // namespace qvfuzz

namespace qvfuzz {

// A structure that a parse accepted writes itself whole: the serializations agree with each other
// and with the size it reports, none is refused, and the bytes written parse again into a fresh
// structure that writes the same bytes.
inline void checkWireRoundTrip(const TypeEntry& type, const QVPacket& packet) {
    const Quorvel::Protocol::QVPacketOBjectBase* handler = Quorvel::Protocol::getQVPacketOBjectBase(&packet);
    if (handler == nullptr) fail(type, "no handler");
    if (!handler->isInitialized(packet)) fail(type, "an accepted structure misses a required field");
    // The full size, not limited to what the serializers write (nothing is written with no room).
    Quorvel::Protocol::SizeCache cache;
    const uint64_t fullSize = handler->sizeAndWrite(packet, nullptr, 0, cache);
    const uint64_t length = QVPacket::serializeBytesLen(packet);
    const std::string first = QVPacket::serializeAsString(packet);
    if (first.size() != length) fail(type, "serializeBytesLen differs from the serialization", hex(first));
    if (first.size() != fullSize) fail(type, "an accepted structure is refused by the serializers", hex(first));
    const Public::Base::SharedBuffer bytes = QVPacket::serializeAsBytes(packet);
    if (bytes.toStdString() != first) fail(type, "serializeAsBytes differs from serializeAsString", hex(first));
    if (!first.empty()) {
        std::vector<char> buffer(first.size());
        if (QVPacket::serializeAsBuffer(packet, buffer.data(), buffer.size() - 1) != 0)
            fail(type, "serializeAsBuffer wrote into a buffer too small");
        if (QVPacket::serializeAsBuffer(packet, buffer.data(), buffer.size()) != first.size() ||
            std::memcmp(buffer.data(), first.data(), first.size()) != 0)
            fail(type, "serializeAsBuffer differs from serializeAsString", hex(first));
    }

    Packet again(type);
    if (!QVPacket::parseFromString(first, *again, false)) fail(type, "its own serialization does not parse", hex(first));
    const std::string second = QVPacket::serializeAsString(*again);
    if (second != first) fail(type, "the re-serialization differs", hex(first) + "\n" + hex(second));
    if (QVPacket::serializeBytesLen(*again) != second.size()) fail(type, "serializeBytesLen of the re-parse differs");
}

}  // namespace qvfuzz
