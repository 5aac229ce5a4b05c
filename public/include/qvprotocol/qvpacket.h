#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/ObjCounter.h"
#include "Base/SharedBuffer.h"
#include "Base/SharedBufferArray.h"
#include "qvprotocol/qvprotocoldefs.h"

namespace google {
namespace protobuf {
namespace io {
class CodedInputStream;
}  // namespace io
}  // namespace protobuf
}  // namespace google

namespace Quorvel {
namespace Protocol {

class WireInput;
struct ReadEnd;

// What a parse does with what the structure held: `Add` reads into it as it is (a number or text
// that arrives replaces the one held, list elements are appended); `Replace` leaves it as a parse
// into a new structure would, using the room of its texts, lists and kept fields again.
enum class ParseMode { Add, Replace };

// Hash of a type name: h = h * 131 + byte, modulo 2^64. It is the registry key of the type.
constexpr uint64_t typeNameHash(const char* name) {
    uint64_t h = 0;
    for (; *name != 0; ++name) h = h * 131 + static_cast<unsigned char>(*name);
    return h;
}

// A field that a parse met and did not take as one of the structure's own fields.
struct UnknownField {
    int32_t kind = 0;  // 1 varint, 2 length-delimited, 5 fixed32 (0 is written like 1)
    uint64_t varintValue = 0;
    std::string bytesValue;
    float fixed32Value = 0;  // the four received bytes, bit for bit
    int32_t fieldNumber = 0;
};

// Base of every message structure. Structures are plain values; their handlers do the coding.
struct QVPROTOCOL_API QVPacket {
    virtual const char* typeName() const = 0;
    virtual uint64_t typeHash() const = 0;

    std::vector<UnknownField> unknownFields;

    static bool parseFromString(const std::string& text, QVPacket& packet, bool log = true);
    static bool parseFromString(const std::string& text, QVPacket* packet, bool log = true);
    static bool parseFromBytes(const Public::Base::SharedBuffer& buffer, QVPacket& packet, bool log = true);
    static bool parseFromBytes(const Public::Base::SharedBuffer& buffer, QVPacket* packet, bool log = true);
    static bool parseFromPtr(const void* data, uint64_t size, QVPacket& packet, bool log = true);
    static bool parseFromPtr(const void* data, uint64_t size, QVPacket* packet, bool log = true);
    static bool parseFromBytesArray(const Public::Base::SharedBufferArray& array, uint64_t offset, uint64_t length,
                                    QVPacket& packet, bool log = true);
    static bool parseFromBytesArray(const Public::Base::SharedBufferArray& array, uint64_t offset, uint64_t length,
                                    QVPacket* packet, bool log = true);
    static bool parseFromJson(const Public::Base::JsonValue& json, QVPacket* packet, bool log = true);
    // The same with the mode given (the calls above add).
    static bool parseFromString(const std::string& text, QVPacket& packet, bool log, ParseMode mode);
    static bool parseFromString(const std::string& text, QVPacket* packet, bool log, ParseMode mode);
    static bool parseFromBytes(const Public::Base::SharedBuffer& buffer, QVPacket& packet, bool log, ParseMode mode);
    static bool parseFromBytes(const Public::Base::SharedBuffer& buffer, QVPacket* packet, bool log, ParseMode mode);
    static bool parseFromPtr(const void* data, uint64_t size, QVPacket& packet, bool log, ParseMode mode);
    static bool parseFromPtr(const void* data, uint64_t size, QVPacket* packet, bool log, ParseMode mode);
    static bool parseFromBytesArray(const Public::Base::SharedBufferArray& array, uint64_t offset, uint64_t length,
                                    QVPacket& packet, bool log, ParseMode mode);
    static bool parseFromBytesArray(const Public::Base::SharedBufferArray& array, uint64_t offset, uint64_t length,
                                    QVPacket* packet, bool log, ParseMode mode);
    static bool parseFromJson(const Public::Base::JsonValue& json, QVPacket* packet, bool log, ParseMode mode);

    static uint64_t serializeBytesLen(const QVPacket& packet);
    static uint64_t serializeBytesLen(const QVPacket* packet);
    static uint64_t serializeAsBuffer(const QVPacket& packet, void* buffer, uint64_t size);
    static uint64_t serializeAsBuffer(const QVPacket* packet, void* buffer, uint64_t size);
    static Public::Base::SharedBuffer serializeAsBytes(const QVPacket& packet);
    static Public::Base::SharedBuffer serializeAsBytes(const QVPacket* packet);
    static std::string serializeAsString(const QVPacket& packet);
    static std::string serializeAsString(const QVPacket* packet);
    static Public::Base::JsonValue serializeAsJson(const QVPacket& packet);
    static Public::Base::JsonValue serializeAsJson(const QVPacket* packet);

    QVPacket() = default;
    QVPacket(const QVPacket&) = default;
    QVPacket(QVPacket&&) = default;

protected:
    // A structure is assigned as its own type: through this base, an assignment would take only
    // the kept unknown fields.
    QVPacket& operator=(const QVPacket&) = default;
    QVPacket& operator=(QVPacket&&) = default;
    // A structure is destroyed as its own type (one that TypeEntry::create made, by its destroy):
    // through this base, which has no virtual destructor, deleting one does not compile.
    ~QVPacket() = default;
};

// Outcome of reading one structure from the wire.
enum class ParseStatus : uint8_t {
    Ok,       // every required field was read
    Missing,  // the loop ended with a required field never read
    Corrupt,  // the input is truncated or malformed: the whole parse fails
    Incomplete,  // read whole, but the structure still misses a required value (an empty required
                 // text, or what it held before): only a handler's parseStatus gives it
};

// Sizes of nested records computed by the sizing pass and replayed by the writing pass, in the same
// pre-order, so one serialization sizes every record once.
class QVPROTOCOL_API SizeCache {
public:
    SizeCache() = default;
    SizeCache(const SizeCache&) = delete;
    SizeCache& operator=(const SizeCache&) = delete;
    ~SizeCache() {
        if (data_ != inline_) delete[] data_;
    }

    size_t reserveSlot() {
        if (count_ == capacity_) grow();
        return count_++;
    }
    // A size past 32 bits is kept as the largest 32-bit value: such an encoding is refused anyway.
    void set(size_t slot, uint64_t size) {
        data_[slot] = size < UINT32_MAX ? static_cast<uint32_t>(size) : UINT32_MAX;
    }
    uint32_t next() { return data_[read_++]; }

    // Nesting level of the record being sized: false, and no level taken, past `limit`.
    bool enter(int limit) {
        if (depth_ >= limit) return false;
        ++depth_;
        return true;
    }
    void leave() { --depth_; }

private:
    void grow();

    uint32_t inline_[64];
    uint32_t* data_ = inline_;
    size_t count_ = 0;
    size_t capacity_ = 64;
    size_t read_ = 0;
    int depth_ = 0;
};

// Base of every handler. A handler holds no state: one shared instance serves every structure of its type.
class QVPROTOCOL_API QVPacketOBjectBase {
public:
    virtual ~QVPacketOBjectBase();
    // Encoded size of the known fields only; 0 when the encoding would be 2^31 bytes or more.
    virtual uint32_t byteSize(const QVPacket& packet) const = 0;
    // Writes the kept unknown fields, then the known fields; returns the byte after the last one written
    // (`target` itself, with nothing written, for an encoding of 2^31 bytes or more).
    virtual uint8_t* serializeToArray(const QVPacket& packet, uint8_t* target) const = 0;
    virtual bool parseFromCodedStream(QVPacket& packet, google::protobuf::io::CodedInputStream* input) const = 0;
    virtual bool isInitialized(const QVPacket& packet) const = 0;
    virtual std::string missingRequiredFields(const QVPacket& packet) const = 0;
    virtual Public::Base::JsonValue toJson(const QVPacket& packet) const = 0;
    virtual bool fromJson(QVPacket& packet, const Public::Base::JsonValue& json) const = 0;

    // The same work with nested sizes kept from the sizing pass (see sizeAndWrite), and the parse's
    // outcomes with the required check done. The entry points use these.
    virtual uint8_t* serializeCached(const QVPacket& packet, uint8_t* target, SizeCache& cache) const = 0;
    virtual ParseStatus parseStatus(QVPacket& packet, google::protobuf::io::CodedInputStream* input) const = 0;
    virtual bool toJsonInto(const QVPacket& packet, Public::Base::JsonValue& out) const = 0;

    // What serializeAsBuffer does, in one call: kNotInitialized when a required field is missing,
    // else the full size, with the bytes written when the size is below 2^31 and fits `capacity`
    // (kSizeMismatch if the writing pass then wrote another count).
    static constexpr uint64_t kNotInitialized = ~uint64_t(0);
    static constexpr uint64_t kSizeMismatch = ~uint64_t(0) - 1;
    virtual uint64_t sizeAndWrite(const QVPacket& packet, uint8_t* target, uint64_t capacity,
                                  SizeCache& cache) const = 0;

    // The parses of the entry points: the wire form from the library's own input at `ptr` (how it
    // ended), and the JSON form in the given mode (without the required check).
    virtual ReadEnd parseWire(QVPacket& packet, const uint8_t* ptr, WireInput& input, unsigned flags) const = 0;
    virtual bool parseJson(QVPacket& packet, const Public::Base::JsonValue& json, ParseMode mode) const = 0;
};

// Declarations of a generated handler class: the virtual slots and the typed static forms that
// enclosing handlers call directly.
#define QVPROTOCOL_HANDLER_MEMBERS(Type)                                                                     \
public:                                                                                                     \
    uint32_t byteSize(const QVPacket& packet) const override;                                               \
    uint8_t* serializeToArray(const QVPacket& packet, uint8_t* target) const override;                      \
    bool parseFromCodedStream(QVPacket& packet, google::protobuf::io::CodedInputStream* input) const override; \
    bool isInitialized(const QVPacket& packet) const override;                                              \
    std::string missingRequiredFields(const QVPacket& packet) const override;                               \
    Public::Base::JsonValue toJson(const QVPacket& packet) const override;                                  \
    bool fromJson(QVPacket& packet, const Public::Base::JsonValue& json) const override;                    \
    uint8_t* serializeCached(const QVPacket& packet, uint8_t* target, SizeCache& cache) const override;     \
    ParseStatus parseStatus(QVPacket& packet, google::protobuf::io::CodedInputStream* input) const override; \
    bool toJsonInto(const QVPacket& packet, Public::Base::JsonValue& out) const override;                   \
    uint64_t sizeAndWrite(const QVPacket& packet, uint8_t* target, uint64_t capacity, SizeCache& cache)    \
        const override;                                                                                     \
    ReadEnd parseWire(QVPacket& packet, const uint8_t* ptr, WireInput& input, unsigned flags) const override; \
    bool parseJson(QVPacket& packet, const Public::Base::JsonValue& json, ParseMode mode) const override;   \
    static uint64_t sizeOf(const Type& p, SizeCache* cache);                                                \
    static uint8_t* writeTo(const Type& p, uint8_t* target, SizeCache* cache);                              \
    static ReadEnd read(Type& p, const uint8_t* ptr, WireInput& in, size_t* block, unsigned flags);         \
    static ParseStatus readFrom(Type& p, google::protobuf::io::CodedInputStream* input);                    \
    static void resetFields(Type& p);                                                                       \
    static void finishRead(Type& p, const size_t* cursors);                                                 \
    static void renew(Type& p);                                                                             \
    static bool initialized(const Type& p);                                                                 \
    static void appendMissing(const Type& p, std::string& list);                                            \
    static bool toJsonValue(const Type& p, Public::Base::JsonValue& out, int depth);                        \
    static bool fromJsonValue(Type& p, const Public::Base::JsonValue& json, int depth, bool fresh = false);

// One registered structure type: its name, its hash, and how to make and free a default structure
// of it, for a program that learns the type of a message at run time.
struct TypeEntry {
    const char* name;
    uint64_t hash;
    QVPacket* (*create)();  // a new default structure, null when there is no memory for it
    void (*destroy)(QVPacket*);  // frees what create gave
};

// Handler registered for the structure's typeHash, or null (logged).
QVPROTOCOL_API QVPacketOBjectBase* getQVPacketOBjectBase(const QVPacket* packet);

// Every registered type, in no particular order.
QVPROTOCOL_API const std::vector<TypeEntry>& registeredTypes();

}  // namespace Protocol
}  // namespace Quorvel
