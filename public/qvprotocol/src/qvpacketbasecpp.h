#pragma once

// Field codecs shared by every generated handler: size, write, read, required check and JSON
// conversion per field kind. Each operation is one template (or overload) over the field's type with
// the field number as an ordinary argument.

#include <climits>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <google/protobuf/io/coded_stream.h>

#include "Base/Base64.h"
#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "Base/Value.h"
#include "qvprotocol/qvpacket.h"
#include "streams/bytesfield.h"

namespace Quorvel {
namespace Protocol {

using CodedInput = google::protobuf::io::CodedInputStream;
using CodedOutput = google::protobuf::io::CodedOutputStream;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

// Deepest nesting of records accepted in both forms: the structure handed in is level 0.
constexpr int kMaxNestingDepth = 100;

enum class ReadResult : uint8_t {
    Ok,            // the value was read into the field
    WrongType,     // the tag carries another wire type: nothing consumed
    Corrupt,       // the value runs past the end of the input or is malformed: the parse fails
    NestedFailed,  // a nested record failed; its bytes were passed over and the parse goes on
};

// ---- kept unknown fields --------------------------------------------------------------------------

uint64_t unknownFieldsByteSize(const QVPacket& packet);
uint8_t* writeUnknownFieldsSlow(const QVPacket& packet, uint8_t* target);
inline uint8_t* writeUnknownFields(const QVPacket& packet, uint8_t* target) {
    return packet.unknownFields.empty() ? target : writeUnknownFieldsSlow(packet, target);
}
// Keeps a field of wire type 0, 2 or 5; passes over wire types 1, 3 and 4 whole. Corrupt on a
// truncated value or wire type 6 or 7.
ReadResult keepUnknownField(QVPacket& packet, int fieldNumber, uint32_t tag, CodedInput* input);

// What the parse loop does with a field it did not read: false ends the parse as corrupt.
inline bool handleUnread(ReadResult r, QVPacket& packet, uint32_t tag, CodedInput* input) {
    if (r == ReadResult::NestedFailed) return true;
    if (r == ReadResult::Corrupt) return false;
    return keepUnknownField(packet, static_cast<int>(tag >> 3), tag, input) != ReadResult::Corrupt;
}

inline ParseStatus parseEnd(uint64_t pendingRequired) {
    return pendingRequired == 0 ? ParseStatus::Ok : ParseStatus::Missing;
}

// ---- sizes ---------------------------------------------------------------------------------------

// Sizes are 64-bit and never wrap: a length-delimited part counts as at most kSizeTooLarge bytes,
// which is past every size that can be written (the entry points refuse 2^31 bytes or more). No
// structure that fits in memory holds enough such parts to wrap the sum.
constexpr uint64_t kSizeTooLarge = uint64_t(1) << 32;
inline uint64_t cappedSize(uint64_t size) { return size < kSizeTooLarge ? size : kSizeTooLarge; }

inline uint32_t tagSize(uint32_t number) { return CodedOutput::VarintSize32(number << 3); }
inline uint64_t lengthDelimitedSize(uint64_t length) {
    length = cappedSize(length);
    return CodedOutput::VarintSize64(length) + length;
}

template <class T>
inline uint32_t int32FieldByteSize(uint32_t n, T v) {
    return tagSize(n) + CodedOutput::VarintSize32SignExtended(static_cast<int32_t>(v));
}
inline uint32_t uint32FieldByteSize(uint32_t n, uint32_t v) { return tagSize(n) + CodedOutput::VarintSize32(v); }
inline uint32_t int64FieldByteSize(uint32_t n, int64_t v) {
    return tagSize(n) + static_cast<uint32_t>(CodedOutput::VarintSize64(static_cast<uint64_t>(v)));
}
inline uint32_t uint64FieldByteSize(uint32_t n, uint64_t v) {
    return tagSize(n) + static_cast<uint32_t>(CodedOutput::VarintSize64(v));
}
inline uint32_t boolFieldByteSize(uint32_t n, bool) { return tagSize(n) + 1; }
inline uint32_t floatFieldByteSize(uint32_t n, float) { return tagSize(n) + 4; }
inline uint64_t stringFieldByteSize(uint32_t n, const std::string& v) {
    return tagSize(n) + lengthDelimitedSize(v.size());
}
inline uint64_t bytesFieldByteSize(uint32_t n, const SharedBuffer& v) {
    return tagSize(n) + lengthDelimitedSize(v.size());
}

// Full encoded size of a record: its kept unknown fields plus its known fields.
template <class T>
inline uint64_t packetByteSize(const T& record, SizeCache* cache) {
    return (record.unknownFields.empty() ? 0 : unknownFieldsByteSize(record)) + T::Handler::sizeOf(record, cache);
}

// A nested record deeper than kMaxNestingDepth is not sized: it counts as too large, so that the
// encoding is refused without walking further down.
template <class T>
inline uint64_t messageFieldByteSize(uint32_t n, const T& record, SizeCache* cache) {
    uint64_t size;
    if (cache != nullptr) {
        const size_t slot = cache->reserveSlot();
        if (cache->enter(kMaxNestingDepth)) {
            size = cappedSize(packetByteSize(record, cache));
            cache->leave();
        } else {
            size = kSizeTooLarge;
        }
        cache->set(slot, size);
    } else {
        size = packetByteSize(record, nullptr);
    }
    return tagSize(n) + lengthDelimitedSize(size);
}

// Sum over a list of elements that each take the tag plus `size(element)` bytes.
template <class List, class Size>
inline uint64_t repeatedByteSize(uint32_t n, const List& v, Size size) {
    uint64_t s = static_cast<uint64_t>(tagSize(n)) * v.size();
    for (const auto& e : v) s += size(e);
    return s;
}
template <class T>
inline uint64_t repeatedInt32ByteSize(uint32_t n, const std::vector<T>& v) {
    return repeatedByteSize(n, v, [](T e) { return CodedOutput::VarintSize32SignExtended(static_cast<int32_t>(e)); });
}
inline uint64_t repeatedUint32ByteSize(uint32_t n, const std::vector<uint32_t>& v) {
    return repeatedByteSize(n, v, [](uint32_t e) { return CodedOutput::VarintSize32(e); });
}
inline uint64_t repeatedInt64ByteSize(uint32_t n, const std::vector<int64_t>& v) {
    return repeatedByteSize(n, v, [](int64_t e) { return CodedOutput::VarintSize64(static_cast<uint64_t>(e)); });
}
inline uint64_t repeatedUint64ByteSize(uint32_t n, const std::vector<uint64_t>& v) {
    return repeatedByteSize(n, v, [](uint64_t e) { return CodedOutput::VarintSize64(e); });
}
inline uint64_t repeatedBoolByteSize(uint32_t n, const std::vector<bool>& v) {
    return static_cast<uint64_t>(tagSize(n) + 1) * v.size();
}
inline uint64_t repeatedFloatByteSize(uint32_t n, const std::vector<float>& v) {
    return static_cast<uint64_t>(tagSize(n) + 4) * v.size();
}
inline uint64_t repeatedStringByteSize(uint32_t n, const std::vector<std::string>& v) {
    return repeatedByteSize(n, v, [](const std::string& e) { return lengthDelimitedSize(e.size()); });
}
inline uint64_t repeatedBytesByteSize(uint32_t n, const std::vector<SharedBuffer>& v) {
    return repeatedByteSize(n, v, [](const SharedBuffer& e) { return lengthDelimitedSize(e.size()); });
}
template <class T>
inline uint64_t repeatedMessageByteSize(uint32_t n, const std::vector<T>& v, SizeCache* cache) {
    uint64_t s = 0;
    for (const T& e : v) s += messageFieldByteSize(n, e, cache);
    return s;
}

// ---- writes --------------------------------------------------------------------------------------

// Varint writes inline, so that constant tags fold into stores.
inline uint8_t* writeVarint32(uint32_t v, uint8_t* t) {
    while (v >= 0x80) {
        *t++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *t++ = static_cast<uint8_t>(v);
    return t;
}
inline uint8_t* writeVarint64(uint64_t v, uint8_t* t) {
    while (v >= 0x80) {
        *t++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *t++ = static_cast<uint8_t>(v);
    return t;
}

inline uint8_t* writeTag(uint32_t n, uint32_t wireType, uint8_t* t) { return writeVarint32((n << 3) | wireType, t); }
template <class T>
inline uint8_t* writeInt32Field(uint32_t n, T v, uint8_t* t) {
    // A negative value is sign-extended to ten bytes.
    return writeVarint64(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))), writeTag(n, 0, t));
}
inline uint8_t* writeUint32Field(uint32_t n, uint32_t v, uint8_t* t) { return writeVarint32(v, writeTag(n, 0, t)); }
inline uint8_t* writeInt64Field(uint32_t n, int64_t v, uint8_t* t) {
    return writeVarint64(static_cast<uint64_t>(v), writeTag(n, 0, t));
}
inline uint8_t* writeUint64Field(uint32_t n, uint64_t v, uint8_t* t) { return writeVarint64(v, writeTag(n, 0, t)); }
inline uint8_t* writeBoolField(uint32_t n, bool v, uint8_t* t) {
    t = writeTag(n, 0, t);
    *t = v ? 1 : 0;
    return t + 1;
}
inline uint8_t* writeFloatField(uint32_t n, float v, uint8_t* t) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return CodedOutput::WriteLittleEndian32ToArray(bits, writeTag(n, 5, t));
}
inline uint8_t* writeStringField(uint32_t n, const std::string& v, uint8_t* t) {
    t = writeVarint32(static_cast<uint32_t>(v.size()), writeTag(n, 2, t));
    if (!v.empty()) {
        memcpy(t, v.data(), v.size());
        t += v.size();
    }
    return t;
}
inline uint8_t* writeBytesField(uint32_t n, const SharedBuffer& v, uint8_t* t) {
    return writeBytesFieldToArray(v, writeTag(n, 2, t));
}

template <class T>
inline uint8_t* writeMessageField(uint32_t n, const T& record, uint8_t* t, SizeCache* cache) {
    const uint64_t size = cache != nullptr ? cache->next() : packetByteSize(record, nullptr);
    t = writeVarint32(static_cast<uint32_t>(size), writeTag(n, 2, t));
    return T::Handler::writeTo(record, writeUnknownFields(record, t), cache);
}

// One complete field per element, never packed.
template <class List, class Write>
inline uint8_t* writeEach(const List& v, uint8_t* t, Write write) {
    for (const auto& e : v) t = write(e, t);
    return t;
}
template <class T>
inline uint8_t* writeRepeatedInt32Field(uint32_t n, const std::vector<T>& v, uint8_t* t) {
    return writeEach(v, t, [n](T e, uint8_t* p) { return writeInt32Field(n, e, p); });
}
inline uint8_t* writeRepeatedUint32Field(uint32_t n, const std::vector<uint32_t>& v, uint8_t* t) {
    return writeEach(v, t, [n](uint32_t e, uint8_t* p) { return writeUint32Field(n, e, p); });
}
inline uint8_t* writeRepeatedInt64Field(uint32_t n, const std::vector<int64_t>& v, uint8_t* t) {
    return writeEach(v, t, [n](int64_t e, uint8_t* p) { return writeInt64Field(n, e, p); });
}
inline uint8_t* writeRepeatedUint64Field(uint32_t n, const std::vector<uint64_t>& v, uint8_t* t) {
    return writeEach(v, t, [n](uint64_t e, uint8_t* p) { return writeUint64Field(n, e, p); });
}
inline uint8_t* writeRepeatedBoolField(uint32_t n, const std::vector<bool>& v, uint8_t* t) {
    return writeEach(v, t, [n](bool e, uint8_t* p) { return writeBoolField(n, e, p); });
}
inline uint8_t* writeRepeatedFloatField(uint32_t n, const std::vector<float>& v, uint8_t* t) {
    return writeEach(v, t, [n](float e, uint8_t* p) { return writeFloatField(n, e, p); });
}
inline uint8_t* writeRepeatedStringField(uint32_t n, const std::vector<std::string>& v, uint8_t* t) {
    return writeEach(v, t, [n](const std::string& e, uint8_t* p) { return writeStringField(n, e, p); });
}
inline uint8_t* writeRepeatedBytesField(uint32_t n, const std::vector<SharedBuffer>& v, uint8_t* t) {
    return writeEach(v, t, [n](const SharedBuffer& e, uint8_t* p) { return writeBytesField(n, e, p); });
}
template <class T>
inline uint8_t* writeRepeatedMessageField(uint32_t n, const std::vector<T>& v, uint8_t* t, SizeCache* cache) {
    for (const T& e : v) t = writeMessageField(n, e, t, cache);
    return t;
}

// ---- reads ---------------------------------------------------------------------------------------
// Every read compares the tag first (WrongType consumes nothing) and stores only a complete value.

bool readTagSlow(CodedInput* input, uint32_t& tag);

// Decodes a varint of up to ten bytes from the `available` bytes at `p` (bits past 64 are dropped):
// the bytes it took, -1 for a varint longer than ten bytes, 0 when the buffer may end inside it.
inline int decodeVarint(const uint8_t* p, int available, uint64_t& v) {
    // Unless ten bytes are there, the buffer's last byte must end a varint, so that none of the
    // reads below passes the buffer.
    if (available < 10 && (available <= 0 || p[available - 1] >= 0x80)) return 0;
    // Each byte adds itself shifted and takes its continuation bit back off.
    uint64_t r = 0;
#define QV_VARINT_BYTE(i)                 \
    {                                     \
        const uint64_t b = p[i];          \
        r += b << (7 * (i));              \
        if (b < 0x80) {                   \
            v = r;                        \
            return (i) + 1;               \
        }                                 \
        r -= uint64_t(0x80) << (7 * (i)); \
    }
    QV_VARINT_BYTE(0) QV_VARINT_BYTE(1) QV_VARINT_BYTE(2) QV_VARINT_BYTE(3) QV_VARINT_BYTE(4)
    QV_VARINT_BYTE(5) QV_VARINT_BYTE(6) QV_VARINT_BYTE(7) QV_VARINT_BYTE(8) QV_VARINT_BYTE(9)
#undef QV_VARINT_BYTE
    return -1;
}

inline const uint8_t* bufferAt(CodedInput* input, int& available) {
    const void* data;
    input->GetDirectBufferPointerInline(&data, &available);
    return static_cast<const uint8_t*>(data);
}

#if defined(__GNUC__)
#define QVPROTOCOL_ALWAYS_INLINE inline __attribute__((always_inline))
#define QVPROTOCOL_COLD __attribute__((noinline, cold))
#else
#define QVPROTOCOL_ALWAYS_INLINE inline
#define QVPROTOCOL_COLD
#endif

// Reads a varint from the buffer when it is all there, else through the stream: the same value,
// ten-byte limit and failures either way. One and two bytes are read in place.
bool readVarint64Slow(CodedInput* input, uint64_t& v);
QVPROTOCOL_ALWAYS_INLINE bool readVarint64(CodedInput* input, uint64_t& v) {
    int available;
    const uint8_t* p = bufferAt(input, available);
    if (available > 0 && p[0] < 0x80) {
        v = p[0];
        return input->Skip(1);
    }
    if (available > 1 && p[1] < 0x80) {
        v = (p[0] & 0x7Fu) | (static_cast<uint64_t>(p[1]) << 7);
        return input->Skip(2);
    }
    return readVarint64Slow(input, v);
}
QVPROTOCOL_ALWAYS_INLINE bool readVarint32(CodedInput* input, uint32_t& v) {
    uint64_t wide;
    if (!readVarint64(input, wide)) return false;
    v = static_cast<uint32_t>(wide);
    return true;
}

// Reads the next tag into `tag`: 0 at the end of the input or of the enclosing record, and for a
// well-formed tag whose field number is 0. False when the tag runs past that end or is longer than
// five bytes: the input is corrupt.
QVPROTOCOL_ALWAYS_INLINE bool readTag(CodedInput* input, uint32_t& tag) {
    int available;
    const uint8_t* p = bufferAt(input, available);
    if (available > 0) {
        if (p[0] < 0x80) {
            tag = p[0];
            input->Skip(1);
            return true;
        }
        if (available >= 2 && p[1] < 0x80) {
            tag = (p[0] & 0x7Fu) | (static_cast<uint32_t>(p[1]) << 7);
            input->Skip(2);
            return true;
        }
    } else if (input->ExpectAtEnd()) {
        tag = 0;  // the end of the enclosing record
        return true;
    }
    return readTagSlow(input, tag);
}

inline int bytesLeft(CodedInput* input) {
    const int left = input->BytesUntilLimit();
    return left < 0 ? INT_MAX : left;
}

template <class T>
inline ReadResult readInt32Field(uint32_t n, uint32_t tag, T& field, CodedInput* input) {
    if (tag != (n << 3)) return ReadResult::WrongType;
    uint32_t v;
    if (!readVarint32(input, v)) return ReadResult::Corrupt;
    field = static_cast<T>(static_cast<int32_t>(v));
    return ReadResult::Ok;
}
inline ReadResult readUint32Field(uint32_t n, uint32_t tag, uint32_t& field, CodedInput* input) {
    if (tag != (n << 3)) return ReadResult::WrongType;
    uint32_t v;
    if (!readVarint32(input, v)) return ReadResult::Corrupt;
    field = v;
    return ReadResult::Ok;
}
inline ReadResult readInt64Field(uint32_t n, uint32_t tag, int64_t& field, CodedInput* input) {
    if (tag != (n << 3)) return ReadResult::WrongType;
    uint64_t v;
    if (!readVarint64(input, v)) return ReadResult::Corrupt;
    field = static_cast<int64_t>(v);
    return ReadResult::Ok;
}
inline ReadResult readUint64Field(uint32_t n, uint32_t tag, uint64_t& field, CodedInput* input) {
    if (tag != (n << 3)) return ReadResult::WrongType;
    uint64_t v;
    if (!readVarint64(input, v)) return ReadResult::Corrupt;
    field = v;
    return ReadResult::Ok;
}
inline ReadResult readBoolField(uint32_t n, uint32_t tag, bool& field, CodedInput* input) {
    if (tag != (n << 3)) return ReadResult::WrongType;
    uint64_t v;
    if (!readVarint64(input, v)) return ReadResult::Corrupt;
    field = v != 0;
    return ReadResult::Ok;
}
inline ReadResult readFloatField(uint32_t n, uint32_t tag, float& field, CodedInput* input) {
    if (tag != ((n << 3) | 5)) return ReadResult::WrongType;
    uint32_t bits;
    if (!input->ReadLittleEndian32(&bits)) return ReadResult::Corrupt;
    memcpy(&field, &bits, sizeof bits);
    return ReadResult::Ok;
}

// Reads a length prefix that must fit in what is left of the input. The stream's current buffer
// never reaches past the current limit, so a length that fits in it needs no further check.
bool readLengthSlow(CodedInput* input, int& length);
QVPROTOCOL_ALWAYS_INLINE bool readLength(CodedInput* input, int& length) {
    int available;
    const uint8_t* p = bufferAt(input, available);
    if (available > 0 && p[0] < 0x80) {
        length = p[0];
        input->Skip(1);
        return length < available || length <= bytesLeft(input);
    }
    return readLengthSlow(input, length);
}

// Replaces `field` with the next `length` bytes, which are known to be there.
inline bool readStringBytes(CodedInput* input, int length, std::string& field) {
    const void* data;
    int available;
    input->GetDirectBufferPointerInline(&data, &available);
    if (available >= length) {
        if (field.capacity() >= static_cast<size_t>(length))
            field.assign(static_cast<const char*>(data), static_cast<size_t>(length));
        else
            field = std::string(static_cast<const char*>(data), static_cast<size_t>(length));
        return input->Skip(length);
    }
    std::string fresh;
    if (!input->ReadString(&fresh, length)) return false;
    field.swap(fresh);
    return true;
}

inline ReadResult readStringField(uint32_t n, uint32_t tag, std::string& field, CodedInput* input) {
    if (tag != ((n << 3) | 2)) return ReadResult::WrongType;
    int length;
    if (!readLength(input, length) || !readStringBytes(input, length, field)) return ReadResult::Corrupt;
    return ReadResult::Ok;
}
inline ReadResult readBytesFieldTagged(uint32_t n, uint32_t tag, SharedBuffer& field, CodedInput* input) {
    if (tag != ((n << 3) | 2)) return ReadResult::WrongType;
    return readBytesField(input, field) ? ReadResult::Ok : ReadResult::Corrupt;
}

// Reads one nested record in place from the stream; the length prefix has been read and fits.
// A record is read only when the records it always writes below itself stay within the nesting
// limit too, so that whatever is read can be written back.
template <class T>
ReadResult readNestedBody(T& record, int length, CodedInput* input) {
    if (!input->IncrementRecursionDepth() || input->RecursionBudget() < T::Handler::kNestedLevels) {
        // Too deep: pass over the record whole and give the level back.
        input->DecrementRecursionDepth();
        input->Skip(length);
        return ReadResult::NestedFailed;
    }
    const CodedInput::Limit limit = input->PushLimit(length);
    const ParseStatus status = T::Handler::readFrom(record, input);
    if (status == ParseStatus::Corrupt) return ReadResult::Corrupt;
    const int rest = input->ExpectAtEnd() ? 0 : input->BytesUntilLimit();
    if (rest > 0) input->Skip(rest);  // the record's loop ended early: resume after its bytes
    input->PopLimit(limit);
    input->DecrementRecursionDepth();
    return status == ParseStatus::Ok && rest == 0 ? ReadResult::Ok : ReadResult::NestedFailed;
}

template <class T>
ReadResult readMessageField(uint32_t n, uint32_t tag, T& record, CodedInput* input) {
    if (tag != ((n << 3) | 2)) return ReadResult::WrongType;
    int length;
    if (!readLength(input, length)) return ReadResult::Corrupt;
    return readNestedBody(record, length, input);
}

// ---- list growth ---------------------------------------------------------------------------------
// A list that has room takes the next element in place. A full list grows only once an element was
// read, and then geometrically: by at least as many elements as it holds, by more when the input
// shows a run of the same field's elements that follow, and never by more elements than the rest of
// the enclosing record can hold at two bytes an element. Runs are counted only when a list grows,
// from where the last count ended or beyond, so counting stays linear in the input.

// Records a list makes room for beyond doubling and kRunRoom take at most this many times their
// bytes on the wire.
constexpr size_t kRunExpansion = 16;
// The bytes of records a full list may grow by for a run, whatever their size on the wire.
constexpr size_t kRunRoom = 64 * 1024;

// Elements of one field that follow one another in the stream's buffer, and their bytes.
struct Run {
    size_t count = 0;
    size_t bytes = 0;
};

// The elements of the length-delimited field `tag` that follow one another in the stream's buffer
// from the current position (at a tag): up to `limit`, and beyond it while `elementSize` bytes for
// each element counted stay within kRunExpansion times their bytes on the wire.
Run lengthDelimitedRun(CodedInput* input, uint32_t tag, size_t limit, size_t elementSize);

// Makes room in a full list for the element just read and the `after` elements counted after it:
// at least as many as the list holds, never more than the rest of the enclosing record can hold
// beyond them at two bytes an element.
template <class T>
inline void growList(std::vector<T>& list, Run after, CodedInput* input) {
    const size_t run = 1 + after.count;
    const size_t room = run > list.size() ? run : list.size();
    const size_t fit = run + (static_cast<size_t>(bytesLeft(input)) - after.bytes) / 2;
    list.reserve(list.size() + (room < fit ? room : fit));
}

// The most records of a run a full list grows by: as many as it holds, or kRunRoom bytes of them.
template <class T>
inline size_t growthLimit(const std::vector<T>& list) {
    constexpr size_t room = kRunRoom / sizeof(T) > 0 ? kRunRoom / sizeof(T) : 1;
    return list.size() > room ? list.size() : room;
}

// Grows a full list of records for the record just read and those of its run that the stream's
// buffer holds after it.
template <class T>
inline void growRecords(std::vector<T>& list, uint32_t tag, CodedInput* input) {
    growList(list, lengthDelimitedRun(input, tag, growthLimit(list) - 1, sizeof(T)), input);
}

// Keeps the bytes of a list element that failed as a length-delimited unknown field of its owner.
void keepFailedElement(QVPacket& owner, uint32_t n, const void* data, int length);

// Appends the record that `read` fills, unless it fails. While the list has room the record is read
// in place; a full list calls `grow` only once the record was read, so records that fail take no
// room.
template <class T, class Read, class Grow>
inline ReadResult appendRecord(std::vector<T>& list, Read read, Grow grow) {
    if (list.size() < list.capacity()) {
        list.emplace_back();
        const ReadResult r = read(list.back());
        if (r != ReadResult::Ok) list.pop_back();
        return r;
    }
    T record;
    const ReadResult r = read(record);
    if (r == ReadResult::Ok) {
        grow();
        list.push_back(std::move(record));
    }
    return r;
}

// An element that spans input pieces: gathered once and parsed from that copy.
template <class T>
ReadResult readSpanningElement(uint32_t n, uint32_t tag, std::vector<T>& list, QVPacket& owner, int length,
                               CodedInput* input) {
    std::string aside;
    if (!input->ReadString(&aside, length)) return ReadResult::Corrupt;
    CodedInput sub(reinterpret_cast<const uint8_t*>(aside.data()), length);
    sub.SetRecursionLimit(input->RecursionBudget());
    const ReadResult r = appendRecord(
        list, [&](T& record) { return readNestedBody(record, length, &sub); },
        [&] { growRecords(list, tag, input); });
    if (r == ReadResult::NestedFailed) keepFailedElement(owner, n, aside.data(), length);
    return r;
}

// Reads one list element; an element that fails is not appended, and its bytes are kept as a
// length-delimited unknown field of the enclosing record so that nothing is lost.
template <class T>
ReadResult readRepeatedMessageElement(uint32_t n, uint32_t tag, std::vector<T>& list, QVPacket& owner,
                                      CodedInput* input) {
    if (tag != ((n << 3) | 2)) return ReadResult::WrongType;
    int length;
    if (!readLength(input, length)) return ReadResult::Corrupt;
    int available;
    const uint8_t* start = bufferAt(input, available);
    if (available < length) return readSpanningElement(n, tag, list, owner, length, input);
    const ReadResult r = appendRecord(
        list, [&](T& record) { return readNestedBody(record, length, input); },
        [&] { growRecords(list, tag, input); });
    if (r == ReadResult::NestedFailed) keepFailedElement(owner, n, start, length);
    return r;
}

// Appends the value that `Read` gives. A full list grows for it, and for a text or bytes field also
// for the run of values that follows in the stream's buffer (all of them are read, since their
// lengths fit).
template <class T, ReadResult (*Read)(uint32_t, uint32_t, T&, CodedInput*), bool kLengthDelimited = false>
inline ReadResult readElement(uint32_t n, uint32_t tag, std::vector<T>& list, CodedInput* input) {
    T v{};
    const ReadResult r = Read(n, tag, v, input);
    if (r == ReadResult::Ok) {
        if (list.size() == list.capacity())
            growList(list, kLengthDelimited ? lengthDelimitedRun(input, tag, SIZE_MAX, 0) : Run(), input);
        list.push_back(std::move(v));
    }
    return r;
}
template <class T>
inline ReadResult readRepeatedInt32Element(uint32_t n, uint32_t tag, std::vector<T>& l, CodedInput* in) {
    return readElement<T, readInt32Field<T>>(n, tag, l, in);
}
inline ReadResult readRepeatedUint32Element(uint32_t n, uint32_t tag, std::vector<uint32_t>& l, CodedInput* in) {
    return readElement<uint32_t, readUint32Field>(n, tag, l, in);
}
inline ReadResult readRepeatedInt64Element(uint32_t n, uint32_t tag, std::vector<int64_t>& l, CodedInput* in) {
    return readElement<int64_t, readInt64Field>(n, tag, l, in);
}
inline ReadResult readRepeatedUint64Element(uint32_t n, uint32_t tag, std::vector<uint64_t>& l, CodedInput* in) {
    return readElement<uint64_t, readUint64Field>(n, tag, l, in);
}
inline ReadResult readRepeatedFloatElement(uint32_t n, uint32_t tag, std::vector<float>& l, CodedInput* in) {
    return readElement<float, readFloatField>(n, tag, l, in);
}
inline ReadResult readRepeatedBoolElement(uint32_t n, uint32_t tag, std::vector<bool>& l, CodedInput* in) {
    return readElement<bool, readBoolField>(n, tag, l, in);
}
inline ReadResult readRepeatedStringElement(uint32_t n, uint32_t tag, std::vector<std::string>& l,
                                            CodedInput* in) {
    return readElement<std::string, readStringField, true>(n, tag, l, in);
}
inline ReadResult readRepeatedBytesElement(uint32_t n, uint32_t tag, std::vector<SharedBuffer>& l,
                                           CodedInput* in) {
    return readElement<SharedBuffer, readBytesFieldTagged, true>(n, tag, l, in);
}

// ---- required fields -----------------------------------------------------------------------------

inline bool checkRequiredField(int label, const std::string& field) { return label != 1 || !field.empty(); }
inline bool checkRequiredField(int label, const SharedBuffer& field) { return label != 1 || field.size() != 0; }
template <class T>
inline bool checkRequiredField(int label, const T& record) {
    if constexpr (std::is_base_of<QVPacket, T>::value)
        return label != 1 || T::Handler::initialized(record);
    else
        return true;  // numbers, flags and enumerations always count as present
}

inline void appendMissingFieldName(std::string& list, const char* name) {
    if (!list.empty()) list += ',';
    list += name;
}
template <class T>
inline void appendMissingMessageFieldName(const T& record, std::string& list, const char* name) {
    std::string nested;
    T::Handler::appendMissing(record, nested);
    if (!list.empty()) list += ',';
    list += name;
    list += "->";
    list += nested;
}

// ---- JSON ----------------------------------------------------------------------------------------

inline JsonValue bytesToBase64Json(const SharedBuffer& v) {
    return JsonValue::base64Text(v.buf(), v.size());
}
inline SharedBuffer base64JsonToBytes(const JsonValue& j) {
    return SharedBuffer(Public::Base::Base64::decode(j->toString()));
}

template <class T>
inline bool messageFieldToJson(const T& record, JsonValue& out, int depth) {
    return T::Handler::toJsonValue(record, out, depth + 1);
}
template <class T>
inline bool messageFieldFromJson(T& record, const JsonValue& json, int depth) {
    return T::Handler::fromJsonValue(record, json, depth + 1);
}

// An array of the list's elements, each made into its JSON value by `element`.
template <class V, class Element>
inline void vectorToJsonArray(const V& v, JsonValue& out, Element element) {
    out = JsonValue(JsonValue::arrayValue);
    out.reserve(v.size());
    for (const auto& e : v) out.append(element(e));
}
template <class T>
inline void int32VectorToJsonArray(const std::vector<T>& v, JsonValue& out) {
    vectorToJsonArray(v, out, [](T e) { return JsonValue(Value(static_cast<int32_t>(e))); });
}
template <class T>
inline void scalarVectorToJsonArray(const std::vector<T>& v, JsonValue& out) {
    vectorToJsonArray(v, out, [](const T& e) { return JsonValue(Value(e)); });
}
inline void uint32VectorToJsonArray(const std::vector<uint32_t>& v, JsonValue& out) { scalarVectorToJsonArray(v, out); }
inline void int64VectorToJsonArray(const std::vector<int64_t>& v, JsonValue& out) { scalarVectorToJsonArray(v, out); }
inline void uint64VectorToJsonArray(const std::vector<uint64_t>& v, JsonValue& out) { scalarVectorToJsonArray(v, out); }
inline void boolVectorToJsonArray(const std::vector<bool>& v, JsonValue& out) { scalarVectorToJsonArray(v, out); }
inline void stringVectorToJsonArray(const std::vector<std::string>& v, JsonValue& out) {
    scalarVectorToJsonArray(v, out);
}
inline void floatVectorToJsonArray(const std::vector<float>& v, JsonValue& out) {
    vectorToJsonArray(v, out, [](float e) { return JsonValue(Value(static_cast<double>(e))); });
}
inline void bytesVectorToJsonArray(const std::vector<SharedBuffer>& v, JsonValue& out) {
    vectorToJsonArray(v, out, bytesToBase64Json);
}
template <class T>
inline bool messageVectorToJsonArray(const std::vector<T>& v, JsonValue& out, int depth) {
    out = JsonValue(JsonValue::arrayValue);
    out.reserve(v.size());
    for (const T& e : v)  // each element is built in place
        if (!T::Handler::toJsonValue(e, out.append(JsonValue()), depth + 1)) return false;
    return true;
}

// A value that is not an array leaves the list as it is; elements are appended, never replaced.
template <class T, class Convert>
inline void jsonArrayToVector(const JsonValue& j, std::vector<T>& list, Convert convert) {
    if (j.type() != JsonValue::arrayValue) return;
    const size_t n = j.size();
    list.reserve(list.size() + n);
    for (size_t i = 0; i < n; ++i) list.push_back(convert(j[i]));
}
template <class T>
inline bool jsonArrayToInt32Vector(std::vector<T>& list, const JsonValue& j) {
    jsonArrayToVector(j, list, [](const JsonValue& e) { return static_cast<T>(e->toInt()); });
    return true;
}
inline bool jsonArrayToUint32Vector(std::vector<uint32_t>& list, const JsonValue& j) {
    jsonArrayToVector(j, list, [](const JsonValue& e) { return e->toUint32(); });
    return true;
}
inline bool jsonArrayToInt64Vector(std::vector<int64_t>& list, const JsonValue& j) {
    jsonArrayToVector(j, list, [](const JsonValue& e) { return e->toInt64(); });
    return true;
}
inline bool jsonArrayToUint64Vector(std::vector<uint64_t>& list, const JsonValue& j) {
    jsonArrayToVector(j, list, [](const JsonValue& e) { return e->toUint64(); });
    return true;
}
inline bool jsonArrayToBoolVector(std::vector<bool>& list, const JsonValue& j) {
    if (j.type() != JsonValue::arrayValue) return true;
    for (size_t i = 0; i < j.size(); ++i) list.push_back(j[i]->toBool());
    return true;
}
inline bool jsonArrayToFloatVector(std::vector<float>& list, const JsonValue& j) {
    jsonArrayToVector(j, list, [](const JsonValue& e) { return e->toFloat(); });
    return true;
}
inline bool jsonArrayToStringVector(std::vector<std::string>& list, const JsonValue& j) {
    jsonArrayToVector(j, list, [](const JsonValue& e) { return e->toString(); });
    return true;
}
inline bool jsonArrayToBytesVector(std::vector<SharedBuffer>& list, const JsonValue& j) {
    jsonArrayToVector(j, list, [](const JsonValue& e) { return base64JsonToBytes(e); });
    return true;
}
// Records grow the list as on the wire: an element that fails is not kept and takes no room; a full
// list grows by as many as it holds or kRunRoom bytes of records, small records by the rest of the
// array, never by more than the rest of the array.
template <class T>
inline bool jsonArrayToMessageVector(std::vector<T>& list, const JsonValue& j, int depth) {
    if (j.type() != JsonValue::arrayValue) return true;
    const size_t n = j.size();
    for (size_t i = 0; i < n; ++i) {
        const ReadResult r = appendRecord(
            list,
            [&](T& record) {
                return T::Handler::fromJsonValue(record, j[i], depth + 1) ? ReadResult::Ok : ReadResult::NestedFailed;
            },
            [&] {
                // In the tree each element is a value of its own.
                const size_t left = n - i;
                const size_t limit = sizeof(T) <= kRunExpansion * sizeof(JsonValue) ? left : growthLimit(list);
                list.reserve(list.size() + (limit < left ? limit : left));
            });
        if (r != ReadResult::Ok) return false;
    }
    return true;
}

// ---- the handler's virtual slots, composed from the generated static forms -----------------------

template <class T>
inline uint64_t sizeAndWriteRecord(const T& record, uint8_t* target, uint64_t capacity, SizeCache& cache) {
    if (!T::Handler::initialized(record)) return QVPacketOBjectBase::kNotInitialized;
    const uint64_t size = packetByteSize(record, &cache);
    if (size == 0 || size > capacity || size > static_cast<uint64_t>(INT_MAX)) return size;
    const uint8_t* end = T::Handler::writeTo(record, writeUnknownFields(record, target), &cache);
    return static_cast<uint64_t>(end - target) == size ? size : QVPacketOBjectBase::kSizeMismatch;
}

#define QVPROTOCOL_DEFINE_HANDLER_SLOTS(Handler, Type)                                                      \
    uint32_t Handler::byteSize(const QVPacket& p) const {                                                   \
        SizeCache cache;                                                                                    \
        const uint64_t size = sizeOf(static_cast<const Type&>(p), &cache);                                  \
        return size > static_cast<uint64_t>(INT_MAX) ? 0 : static_cast<uint32_t>(size);                    \
    }                                                                                                       \
    uint8_t* Handler::serializeToArray(const QVPacket& p, uint8_t* target) const {                          \
        SizeCache cache;                                                                                    \
        if (sizeOf(static_cast<const Type&>(p), &cache) > static_cast<uint64_t>(INT_MAX)) return target;    \
        return writeTo(static_cast<const Type&>(p), writeUnknownFields(p, target), &cache);                 \
    }                                                                                                       \
    bool Handler::parseFromCodedStream(QVPacket& p, google::protobuf::io::CodedInputStream* input) const {  \
        return readFrom(static_cast<Type&>(p), input) == ParseStatus::Ok;                                   \
    }                                                                                                       \
    bool Handler::isInitialized(const QVPacket& p) const { return initialized(static_cast<const Type&>(p)); } \
    std::string Handler::missingRequiredFields(const QVPacket& p) const {                                   \
        std::string list;                                                                                   \
        appendMissing(static_cast<const Type&>(p), list);                                                   \
        return list;                                                                                        \
    }                                                                                                       \
    Public::Base::JsonValue Handler::toJson(const QVPacket& p) const {                                      \
        Public::Base::JsonValue out;                                                                        \
        if (!toJsonValue(static_cast<const Type&>(p), out, 0)) return Public::Base::JsonValue();            \
        return out;                                                                                         \
    }                                                                                                       \
    bool Handler::fromJson(QVPacket& p, const Public::Base::JsonValue& json) const {                        \
        return fromJsonValue(static_cast<Type&>(p), json, 0);                                               \
    }                                                                                                       \
    uint8_t* Handler::serializeCached(const QVPacket& p, uint8_t* target, SizeCache& cache) const {         \
        return writeTo(static_cast<const Type&>(p), writeUnknownFields(p, target), &cache);                 \
    }                                                                                                       \
    ParseStatus Handler::parseStatus(QVPacket& p, google::protobuf::io::CodedInputStream* input) const {    \
        const ParseStatus status = readFrom(static_cast<Type&>(p), input);                                  \
        return status == ParseStatus::Ok && !initialized(static_cast<const Type&>(p)) ? ParseStatus::Incomplete \
                                                                                       : status;             \
    }                                                                                                       \
    bool Handler::toJsonInto(const QVPacket& p, Public::Base::JsonValue& out) const {                       \
        return toJsonValue(static_cast<const Type&>(p), out, 0);                                            \
    }                                                                                                       \
    uint64_t Handler::sizeAndWrite(const QVPacket& p, uint8_t* target, uint64_t capacity, SizeCache& cache) \
        const {                                                                                             \
        return sizeAndWriteRecord(static_cast<const Type&>(p), target, capacity, cache);                    \
    }

}  // namespace Protocol
}  // namespace Quorvel
