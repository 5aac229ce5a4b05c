#pragma once

// Field codecs shared by every generated handler: size, write, read, required check and JSON
// conversion per field kind. Each operation is one template (or overload) over the field's type with
// the field number as an ordinary argument.

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <google/protobuf/io/coded_stream.h>

#include "Base/Base64.h"
#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "Base/Value.h"
#include "qvprotocol/qvpacket.h"
#include "streams/bytesfield.h"
#include "streams/wireinput.h"

namespace Quorvel {
namespace Protocol {

using CodedInput = google::protobuf::io::CodedInputStream;
using CodedOutput = google::protobuf::io::CodedOutputStream;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

// Deepest nesting of records accepted in both forms: the structure handed in is level 0.
constexpr int kMaxNestingDepth = 100;

// ---- kept unknown fields --------------------------------------------------------------------------

uint64_t unknownFieldsByteSize(const QVPacket& packet);
uint8_t* writeUnknownFieldsSlow(const QVPacket& packet, uint8_t* target);
inline uint8_t* writeUnknownFields(const QVPacket& packet, uint8_t* target) {
    return packet.unknownFields.empty() ? target : writeUnknownFieldsSlow(packet, target);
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
// Each read takes the position after the field's tag and gives the position after its value, or
// null when the input is corrupt there. A value is decoded from the bytes in place (a region always
// has kSlop bytes after it) and stored only once it was found to end within its record, so a
// failed read leaves the field as it was.

// How one read of a record ended.
struct ReadEnd {
    const uint8_t* ptr;  // after the record's bytes, or after a tag of field number 0 in them; null: corrupt
    ParseStatus status;  // Ok when the record arrived whole (Incomplete only for the structure read first)
};

// How a read of a record goes about it.
enum ReadFlags : unsigned {
    kFresh = 1,  // replaces what the record holds (see RecordRead)
};
// The flags of a parse that the entry points start.
inline unsigned topFlags(ParseMode mode) {
    static_assert(static_cast<unsigned>(ParseMode::Replace) == kFresh && static_cast<unsigned>(ParseMode::Add) == 0,
                  "a mode is its flag");
    return static_cast<unsigned>(mode);
}

// Decodes a varint of up to ten bytes (bits past 64 are dropped); null when it is longer. Each
// byte after the first adds itself shifted and takes the continuation bit before it back off.
QVPROTOCOL_ALWAYS_INLINE const uint8_t* decodeVarint(const uint8_t* p, uint64_t& v) {
    uint64_t r = p[0];
    if (QVPROTOCOL_LIKELY(r < 0x80)) {
        v = r;
        return p + 1;
    }
    uint64_t b = p[1];
    r += (b - 1) << 7;
    if (QVPROTOCOL_LIKELY(b < 0x80)) {
        v = r;
        return p + 2;
    }
    b = p[2];
    r += (b - 1) << 14;
    if (QVPROTOCOL_LIKELY(b < 0x80)) {
        v = r;
        return p + 3;
    }
    for (int i = 3; i < 10; ++i) {
        b = p[i];
        r += (b - 1) << (7 * i);
        if (b < 0x80) {
            v = r;
            return p + i + 1;
        }
    }
    return nullptr;
}

// A tag of three to five bytes, read by its low 32 bits. One that is longer is taken as its first
// five bytes with a tag of wire type 7, which fails the parse where it stands.
constexpr uint32_t kTooLongTag = (1 << 3) | 7;
std::pair<const uint8_t*, uint32_t> readTagSlow(const uint8_t* p);

// Reads the tag at `p`. A tag that runs past its record is found by what reads after it.
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readTag(const uint8_t* p, uint32_t& tag) {
    const uint32_t t = p[0];
    if (QVPROTOCOL_LIKELY(t < 0x80)) {
        tag = t;
        return p + 1;
    }
    const uint32_t b = p[1];
    if (QVPROTOCOL_LIKELY(b < 0x80)) {
        tag = t + ((b - 1) << 7);
        return p + 2;
    }
    const std::pair<const uint8_t*, uint32_t> slow = readTagSlow(p);
    tag = slow.second;
    return slow.first;
}

// A tag of field number 0 ends the record, as the end of its bytes would, once it was read whole.
QVPROTOCOL_ALWAYS_INLINE const uint8_t* fieldNumberZero(const uint8_t* p, const WireInput& in) {
    return in.fits(p) ? p : in.corrupt(p);
}

// Decodes a varint that ends within its record; null, with `v` not to be used, when it does not.
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readVarint(const uint8_t* p, const WireInput& in, uint64_t& v) {
    const uint8_t* end = decodeVarint(p, v);
    if (QVPROTOCOL_LIKELY(end != nullptr && in.fits(end))) return end;
    return in.corrupt(end != nullptr ? end : p + 10);
}
template <class T>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readVarintAs(const uint8_t* p, const WireInput& in, T& field) {
    uint64_t v;
    p = readVarint(p, in, v);
    if (p == nullptr) return nullptr;
    field = static_cast<T>(v);
    return p;
}
// An int32 or an enumeration keeps the low 32 bits of what may be a ten-byte number.
template <class T>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readInt32Field(const uint8_t* p, const WireInput& in, T& field) {
    uint64_t v;
    p = readVarint(p, in, v);
    if (p == nullptr) return nullptr;
    field = static_cast<T>(static_cast<int32_t>(v));
    return p;
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readUint32Field(const uint8_t* p, const WireInput& in, uint32_t& field) {
    return readVarintAs(p, in, field);
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readInt64Field(const uint8_t* p, const WireInput& in, int64_t& field) {
    return readVarintAs(p, in, field);
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readUint64Field(const uint8_t* p, const WireInput& in, uint64_t& field) {
    return readVarintAs(p, in, field);
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readBoolField(const uint8_t* p, const WireInput& in, bool& field) {
    uint64_t v;
    p = readVarint(p, in, v);
    if (p == nullptr) return nullptr;
    field = v != 0;
    return p;
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readFloatField(const uint8_t* p, const WireInput& in, float& field) {
    if (!in.fits(p + 4)) return in.corrupt(p + 4);
    memcpy(&field, p, sizeof field);
    return p + 4;
}

// Reads a length prefix whose bytes the record holds (up to ten bytes, below 2^31). One whose bytes
// run past the record is corrupt at the record's end.
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readLength(const uint8_t* p, const WireInput& in, int& length) {
    uint64_t v;
    const uint8_t* end = decodeVarint(p, v);
    if (end == nullptr) return in.corrupt(p + 10);
    if (v > static_cast<uint64_t>(INT_MAX) || !in.holds(end, static_cast<int>(v))) return in.corruptPastRecord(end);
    length = static_cast<int>(v);
    return end;
}

// Replaces `field` with the `length` bytes at `p`, which the record holds: in the room the text has
// when it is enough, else in a text of exactly that size, or, from a coded stream, in one that grows
// as they come and that the field takes once all of them arrived.
const uint8_t* readStringSpanning(const uint8_t* p, WireInput& in, int length, std::string& field);
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readStringBytes(const uint8_t* p, WireInput& in, int length,
                                                       std::string& field) {
    if (QVPROTOCOL_LIKELY(in.inPlace(p, length))) {
        const char* bytes = reinterpret_cast<const char*>(p);
        if (field.capacity() >= static_cast<size_t>(length))
            field.assign(bytes, static_cast<size_t>(length));
        else
            field = std::string(bytes, static_cast<size_t>(length));
        return p + length;
    }
    return readStringSpanning(p, in, length, field);
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readStringField(const uint8_t* p, WireInput& in, std::string& field) {
    int length;
    p = readLength(p, in, length);
    return p != nullptr ? readStringBytes(p, in, length, field) : nullptr;
}
// The bytes of a bytes field that do not lie in the region: copied across regions into the room
// the field has, or, from a coded stream, into a new buffer that grows as they come and that the
// field takes once all of them arrived.
const uint8_t* readBytesSpanning(const uint8_t* p, WireInput& in, int length, SharedBuffer& field);
// A bytes field keeps its buffer when it holds it alone with room enough.
inline const uint8_t* readBytesField(const uint8_t* p, WireInput& in, SharedBuffer& field) {
    int length;
    p = readLength(p, in, length);
    if (p == nullptr) return nullptr;
    if (QVPROTOCOL_LIKELY(in.inPlace(p, length))) {
        field.__resize(static_cast<size_t>(length), "Quorvel::Protocol::readBytesField", __LINE__);
        if (length > 0) memcpy(field.buf(), p, static_cast<size_t>(length));
        return p + length;
    }
    return readBytesSpanning(p, in, length, field);
}

// ---- one read of a record ------------------------------------------------------------------------
// A read adds to what the record holds, or replaces it (a fresh read): the record's numbers, texts
// and bytes start from their initial values, arriving list elements and kept fields are read into
// those the record holds, in order, and each list is cut after the last one read; a single record
// is read afresh the first time it arrives and added to the times after, and one that does not
// arrive ends up as a new one. The room the record held is used again throughout.
//
// A fresh read keeps its cursors in a block of words for the record and, after them, for each of
// its single records (and theirs), so that a single record sent in pieces goes on where its last
// piece ended. The caller that starts a fresh read gives it the block and, once the read ended, also
// when it failed, cuts the lists at their cursors (finishRead); until then the room past the cursors
// stays where it is.

constexpr size_t kAdding = SIZE_MAX;  // the cursor of a list that a read appends to

// The block of a fresh read of a `T`: the record's words (its lists' cursors, the kept fields', the
// single records that arrived), then those of its single records (and theirs), each set as its
// record arrives.
template <class T>
using CursorBlock = std::array<size_t, T::Handler::kCursorWords>;

template <class T>
class RecordRead {
public:
    using Handler = typename T::Handler;

    // `block`: the record's words in the block of a fresh read (null: the read adds). `kFresh`
    // starts them, and the record, afresh; without it the read goes on where its last piece ended.
    // The cursors themselves are kept here, so that they can stay in registers, and stored in the
    // block at the start and the end.
    RecordRead(T& record, size_t* block, unsigned flags) : block_(block) {
        if (block == nullptr) {
            lists_.fill(kAdding);
            kept_ = kAdding;
            arrived_ = 0;
        } else if ((flags & kFresh) != 0) {
            lists_.fill(0);
            kept_ = 0;
            arrived_ = 0;
            store();  // what the caller cuts by, should the read not end
            Handler::resetFields(record);
        } else {
            std::copy(block, block + Handler::kLists, lists_.begin());
            kept_ = block[Handler::kLists];
            arrived_ = kSingles ? block[Handler::kLists + 1] : 0;
        }
    }
    RecordRead(const RecordRead&) = delete;
    RecordRead& operator=(const RecordRead&) = delete;

    // Ends the read at `ptr` (null: corrupt), also when it fails; a fresh read leaves its cursors
    // in its block. `complete`: every required field arrived.
    QVPROTOCOL_ALWAYS_INLINE ReadEnd finish(const uint8_t* ptr, bool complete) {
        if (block_ != nullptr) store();
        return {ptr, complete ? ParseStatus::Ok : ParseStatus::Missing};
    }

    size_t& list(size_t i) { return lists_[i]; }
    size_t& kept() { return kept_; }

    // How the single record of field `n`, whose words lie `at` words into this record's, is read
    // now: afresh the first time in a fresh read, then going on from there; added to otherwise.
    struct Single {
        size_t* block;
        unsigned flags;
    };
    QVPROTOCOL_ALWAYS_INLINE Single single(int n, size_t at) {
        if (block_ == nullptr) return {nullptr, 0};
        const size_t bit = size_t(1) << n;
        const bool first = (arrived_ & bit) == 0;
        arrived_ |= bit;
        return {block_ + at, first ? unsigned(kFresh) : 0u};
    }

private:
    void store() {
        std::copy(lists_.begin(), lists_.end(), block_);
        block_[Handler::kLists] = kept_;
        block_[Handler::kLists + 1] = arrived_;
    }

    // Whether the record has single records, whose arrival is kept.
    static constexpr bool kSingles = Handler::kCursorWords > Handler::kLists + 2;
    size_t* block_;
    std::array<size_t, Handler::kLists> lists_;  // where each list's next element goes
    size_t kept_;                                // where the next kept field goes; kAdding when adding
    size_t arrived_;                             // the single records that arrived, by field number
};

// Cuts a list after the elements a fresh read put in it.
template <class V>
inline void cutList(V& list, size_t next) {
    if (!list.empty() && next < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(next), list.end());
}

// Makes a record what a new one is, keeping its room: as a fresh read of nothing, whose every list
// is cut and every single record cleared in turn.
template <class T>
inline void clearRecord(T& record) {
    T::Handler::renew(record);
}

// A read of the record at `ptr` that starts it, adding, or fresh (kFresh) in a block of its own.
template <class T>
QVPROTOCOL_ALWAYS_INLINE ReadEnd readRecord(T& record, const uint8_t* ptr, WireInput& in, unsigned flags) {
    if ((flags & kFresh) == 0) return T::Handler::read(record, ptr, in, nullptr, flags);
    CursorBlock<T> block;
    const ReadEnd end = T::Handler::read(record, ptr, in, block.data(), flags);
    T::Handler::finishRead(record, block.data());
    return end;
}

// Keeps a field the record does not read as one of its own (varint, length-delimited or fixed32),
// passes over fixed64 values and groups whole and an end-group tag alone; null when it is corrupt
// (cut short, a malformed group, wire type 6 or 7).
// The kept field cursor comes back with the position (see RecordRead::kept).
struct KeptEnd {
    const uint8_t* ptr;
    size_t kept;
};
KeptEnd keepUnknownField(QVPacket& record, size_t kept, uint32_t tag, const uint8_t* p, WireInput& in);
template <class T>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* unread(T& record, RecordRead<T>& read, uint32_t tag, const uint8_t* p,
                                               WireInput& in) {
    const KeptEnd end = keepUnknownField(record, read.kept(), tag, p, in);
    read.kept() = end.kept;
    return end.ptr;
}

// A single record that its owner's read (see RecordRead::single) meets but does not read: its
// length was corrupt, or it lies past the nesting budget (`p`, its bytes, then corrupt). One read
// afresh is left as a new one, its words in the block saying that nothing arrived in it, so that
// finishRead reads no word the read did not write.
template <class T, class Single>
QVPROTOCOL_COLD void leaveUnread(T& record, Single how, const uint8_t* p, const WireInput& in) {
    if (p != nullptr) in.corrupt(p);
    if ((how.flags & kFresh) == 0) return;
    clearRecord(record);
    std::fill(how.block, how.block + T::Handler::kLists + 2, size_t(0));
}

// Reads the `length` bytes at `p` (which the record holds) as a nested record, in place, with
// `read(p)`. `whole` tells whether it arrived whole: its required fields arrived and nothing
// followed a tag of field number 0 in it. A record is read only when the records it always writes
// below itself stay within the nesting limit, so that whatever is read can be written back; else
// `tooDeep()` gives what follows: a list element is passed over (its owner keeps its bytes), and a
// single record, which lies within the limit once its owner was read but for a coded stream of a
// smaller recursion budget, is corrupt.
template <class T, class Read, class TooDeep>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readNested(const uint8_t* p, int length, WireInput& in, bool& whole, Read read,
                                                  TooDeep tooDeep) {
    if (!in.enter(T::Handler::kNestedLevels)) {
        whole = false;
        return tooDeep();
    }
    const uintptr_t outer = in.pushLimit(p, length);
    const ReadEnd end = read(p);
    whole = end.status == ParseStatus::Ok;
    if (end.ptr == nullptr) return nullptr;
    p = end.ptr;
    if (!in.atRecordEnd(p)) {  // ended by a tag of field number 0: the bytes after it are passed over
        whole = false;
        p = in.skipToRecordEnd(p);
    }
    in.popLimit(outer);
    in.leave();
    return p;
}
// A list element's record, passed over when it lies too deep.
template <class T, class Read>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readElementNested(const uint8_t* p, int length, WireInput& in, bool& whole,
                                                         Read read) {
    return readNested<T>(p, length, in, whole, read, [&] { return in.skip(p, length); });
}

// A single record, read as its owner's read says (see RecordRead::single). One read afresh that is
// not read (see leaveUnread) is left as a new one, as if it had not arrived.
template <class T, class Single>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readMessageField(const uint8_t* p, WireInput& in, T& record, Single how,
                                                        bool& whole) {
    int length;
    p = readLength(p, in, length);
    if (p != nullptr)
        return readNested<T>(
            p, length, in, whole, [&](const uint8_t* q) { return T::Handler::read(record, q, in, how.block, how.flags); },
            [&]() -> const uint8_t* {
                leaveUnread(record, how, p, in);
                return nullptr;
            });
    leaveUnread(record, how, nullptr, in);
    whole = false;
    return nullptr;
}
template <class T, class Single>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readMessageField(const uint8_t* p, WireInput& in, T& record, Single how) {
    bool whole;
    return readMessageField(p, in, record, how, whole);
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

// Elements of one field that follow one another in the input that lies in memory, and their bytes.
struct Run {
    size_t count = 0;
    size_t bytes = 0;
};

// The elements of the length-delimited field `n` that follow one another from `p` (at a tag) in the
// record's bytes that lie in memory: up to `limit`, and beyond it while `elementSize` bytes for each
// element counted stay within kRunExpansion times their bytes on the wire.
Run lengthDelimitedRun(const uint8_t* p, const WireInput& in, uint32_t n, size_t limit, size_t elementSize);

// Makes room in a full list for the element just read, which `left` bytes of the enclosing record
// follow, and the `after` elements counted among them: at least as many as the list holds, never
// more than the rest of the record can hold beyond them at two bytes an element.
template <class T>
inline void growList(std::vector<T>& list, Run after, int64_t left) {
    const size_t run = 1 + after.count;
    const size_t room = run > list.size() ? run : list.size();
    const size_t fit = run + (static_cast<size_t>(left) - after.bytes) / 2;
    list.reserve(list.size() + (room < fit ? room : fit));
}
// The same for an element that ends at `p`.
template <class T>
inline void growList(std::vector<T>& list, Run after, const uint8_t* p, const WireInput& in) {
    growList(list, after, in.bytesLeft(p));
}

// The most records of a run a full list grows by: as many as it holds, or kRunRoom bytes of them.
template <class T>
inline size_t growthLimit(const std::vector<T>& list) {
    constexpr size_t room = kRunRoom / sizeof(T) > 0 ? kRunRoom / sizeof(T) : 1;
    return list.size() > room ? list.size() : room;
}

// Grows a full list of records for the record just read and those of its run that follow.
template <class T>
inline void growRecords(std::vector<T>& list, uint32_t n, const uint8_t* p, const WireInput& in) {
    growList(list, lengthDelimitedRun(p, in, n, growthLimit(list) - 1, sizeof(T)), p, in);
}

// Keeps the `length` bytes before `p`, a list element that failed, as a length-delimited unknown
// field of field `n` of its owner.
size_t keepFailedElement(QVPacket& owner, size_t kept, uint32_t n, const uint8_t* p, int length, WireInput& in);

// A list element read into a new record (adding) or afresh into one the list holds. One read
// afresh is cut at its cursors only when it arrived whole: one that fails is not taken, so its
// record goes to the next element, or is cut from the list, with the room it held.
template <class T>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readElementRecord(const uint8_t* p, int length, WireInput& in, T& record,
                                                         bool fresh, bool& whole) {
    if (!fresh) return readElementNested<T>(p, length, in, whole, [&](const uint8_t* q) {
        return T::Handler::read(record, q, in, nullptr, 0);
    });
    CursorBlock<T> cursors;
    p = readElementNested<T>(p, length, in, whole, [&](const uint8_t* q) {
        return T::Handler::read(record, q, in, cursors.data(), kFresh);
    });
    if (p != nullptr && whole) T::Handler::finishRead(record, cursors.data());
    return p;
}

// An element of a full list of records, read aside: the list grows for it (and those of its run)
// once it was read whole.
template <class T>
QVPROTOCOL_COLD const uint8_t* readIntoFullList(uint32_t n, const uint8_t* p, int length, WireInput& in,
                                                std::vector<T>& list, bool& whole) {
    T record;
    p = readElementRecord(p, length, in, record, false, whole);
    if (p != nullptr && whole) {
        growRecords(list, n, p, in);
        list.push_back(std::move(record));
    }
    return p;
}

// Reads one element of a list of records. One that does not arrive whole (or lies too deep) is not
// taken: its bytes are kept as an unknown field of the enclosing record, so that nothing is lost.
// A list with room reads the element in place; a full list grows only once it was read, so
// elements that fail take no room.
template <class T, class Owner>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readRecordElement(uint32_t n, const uint8_t* p, WireInput& in,
                                                         std::vector<T>& list, size_t& next, Owner& owner,
                                                         RecordRead<Owner>& read) {
    int length;
    p = readLength(p, in, length);
    if (p == nullptr) return nullptr;
    const bool keeping = in.keepFrom(p, length);  // a coded stream gives its bytes up as they pass
    bool whole;
    if (next < list.size() || list.size() < list.capacity()) {
        const bool held = next < list.size();  // a fresh read, at an element held
        if (!held) list.emplace_back();
        p = readElementRecord(p, length, in, held ? list[next] : list.back(), held, whole);
        if (!held && (p == nullptr || !whole)) list.pop_back();
    } else {
        p = readIntoFullList(n, p, length, in, list, whole);
    }
    if (p == nullptr) return nullptr;
    if (!whole)
        read.kept() = keepFailedElement(owner, read.kept(), n, p, length, in);
    else if (next != kAdding)
        ++next;
    if (keeping) in.stopKeeping();
    return p;
}

// Reads one element of a list of values with `readValue`. A full list grows for it, and for a text
// or bytes field also for the run of values that follow in memory (all of them are read, since
// their lengths fit).
template <class T, bool kLengthDelimited = false, class ReadValue>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readElement(const uint8_t* p, WireInput& in, std::vector<T>& list,
                                                   size_t& next, uint32_t n, ReadValue readValue) {
    if (next < list.size()) {  // a fresh read, at an element held: read in its place
        if constexpr (std::is_same<T, bool>::value) {
            bool v;
            p = readValue(p, v);
            if (p != nullptr) list[next] = v;
        } else {
            p = readValue(p, list[next]);
        }
        if (p != nullptr) ++next;
        return p;
    }
    T v{};
    p = readValue(p, v);
    if (p == nullptr) return nullptr;
    if (list.size() == list.capacity())
        growList(list, kLengthDelimited ? lengthDelimitedRun(p, in, n, SIZE_MAX, 0) : Run(), p, in);
    list.push_back(std::move(v));
    if (next != kAdding) ++next;
    return p;
}
template <class T>
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readRepeatedInt32Element(const uint8_t* p, WireInput& in, std::vector<T>& l,
                                                                size_t& next) {
    return readElement(p, in, l, next, 0, [&in](const uint8_t* q, T& v) { return readInt32Field(q, in, v); });
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readRepeatedUint32Element(const uint8_t* p, WireInput& in,
                                                                 std::vector<uint32_t>& l, size_t& next) {
    return readElement(p, in, l, next, 0, [&in](const uint8_t* q, uint32_t& v) { return readUint32Field(q, in, v); });
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readRepeatedInt64Element(const uint8_t* p, WireInput& in,
                                                                std::vector<int64_t>& l, size_t& next) {
    return readElement(p, in, l, next, 0, [&in](const uint8_t* q, int64_t& v) { return readInt64Field(q, in, v); });
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readRepeatedUint64Element(const uint8_t* p, WireInput& in,
                                                                 std::vector<uint64_t>& l, size_t& next) {
    return readElement(p, in, l, next, 0, [&in](const uint8_t* q, uint64_t& v) { return readUint64Field(q, in, v); });
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readRepeatedFloatElement(const uint8_t* p, WireInput& in,
                                                                std::vector<float>& l, size_t& next) {
    return readElement(p, in, l, next, 0, [&in](const uint8_t* q, float& v) { return readFloatField(q, in, v); });
}
QVPROTOCOL_ALWAYS_INLINE const uint8_t* readRepeatedBoolElement(const uint8_t* p, WireInput& in,
                                                               std::vector<bool>& l, size_t& next) {
    return readElement(p, in, l, next, 0, [&in](const uint8_t* q, bool& v) { return readBoolField(q, in, v); });
}
inline const uint8_t* readRepeatedStringElement(const uint8_t* p, WireInput& in, std::vector<std::string>& l,
                                                size_t& next, uint32_t n) {
    return readElement<std::string, true>(p, in, l, next, n,
                                          [&in](const uint8_t* q, std::string& v) { return readStringField(q, in, v); });
}
inline const uint8_t* readRepeatedBytesElement(const uint8_t* p, WireInput& in, std::vector<SharedBuffer>& l,
                                               size_t& next, uint32_t n) {
    return readElement<SharedBuffer, true>(p, in, l, next, n,
                                           [&in](const uint8_t* q, SharedBuffer& v) { return readBytesField(q, in, v); });
}

// ---- reads through a coded stream ------------------------------------------------------------------

// Runs `read` on `target` over the bytes of `input` up to its limit, or to its end when it has
// none or ends first: in place when its buffer holds them, else read as the parse goes. The stream
// is left after the bytes the parse read (see WireInput::leaveStream); the read's outcome is given
// back.
ParseStatus readCodedStream(CodedInput* input, ReadEnd (*read)(void* target, WireInput& in), void* target);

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
// Reads a text or bytes field from its member, in the room the field has.
inline void jsonToText(const JsonValue& j, std::string& field) {
    char digits[40];
    field.assign(j->textView(digits));
}
inline void base64JsonToBytes(const JsonValue& j, SharedBuffer& field) {
    char digits[40];
    Public::Base::Base64::decode(j->textView(digits), field);
}

template <class T>
inline bool messageFieldToJson(const T& record, JsonValue& out, int depth) {
    return T::Handler::toJsonValue(record, out, depth + 1);
}
template <class T>
inline bool messageFieldFromJson(T& record, const JsonValue& json, int depth, bool fresh) {
    return T::Handler::fromJsonValue(record, json, depth + 1, fresh);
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

// A list reads the array's elements, appended to those it holds, or (fresh) replacing them, each
// read into the element held at its place; a value that is not an array leaves the list as it is
// (fresh: empty).
template <class T, class Read>
inline void jsonArrayToVector(const JsonValue& j, std::vector<T>& list, bool fresh, Read read) {
    size_t next = fresh ? 0 : list.size();
    if (j.type() == JsonValue::arrayValue) {
        const size_t n = j.size();
        list.reserve(next + n);
        for (size_t i = 0; i < n; ++i, ++next) {
            if (next == list.size()) list.emplace_back();
            if constexpr (std::is_same<T, bool>::value) {
                bool v;
                read(j[i], v);
                list[next] = v;
            } else {
                read(j[i], list[next]);
            }
        }
    }
    cutList(list, next);
}
template <class T>
inline bool jsonArrayToInt32Vector(std::vector<T>& list, const JsonValue& j, bool fresh) {
    jsonArrayToVector(j, list, fresh, [](const JsonValue& e, T& v) { v = static_cast<T>(e->toInt()); });
    return true;
}
inline bool jsonArrayToUint32Vector(std::vector<uint32_t>& list, const JsonValue& j, bool fresh) {
    jsonArrayToVector(j, list, fresh, [](const JsonValue& e, uint32_t& v) { v = e->toUint32(); });
    return true;
}
inline bool jsonArrayToInt64Vector(std::vector<int64_t>& list, const JsonValue& j, bool fresh) {
    jsonArrayToVector(j, list, fresh, [](const JsonValue& e, int64_t& v) { v = e->toInt64(); });
    return true;
}
inline bool jsonArrayToUint64Vector(std::vector<uint64_t>& list, const JsonValue& j, bool fresh) {
    jsonArrayToVector(j, list, fresh, [](const JsonValue& e, uint64_t& v) { v = e->toUint64(); });
    return true;
}
inline bool jsonArrayToBoolVector(std::vector<bool>& list, const JsonValue& j, bool fresh) {
    jsonArrayToVector(j, list, fresh, [](const JsonValue& e, bool& v) { v = e->toBool(); });
    return true;
}
inline bool jsonArrayToFloatVector(std::vector<float>& list, const JsonValue& j, bool fresh) {
    jsonArrayToVector(j, list, fresh, [](const JsonValue& e, float& v) { v = e->toFloat(); });
    return true;
}
inline bool jsonArrayToStringVector(std::vector<std::string>& list, const JsonValue& j, bool fresh) {
    jsonArrayToVector(j, list, fresh, jsonToText);
    return true;
}
inline bool jsonArrayToBytesVector(std::vector<SharedBuffer>& list, const JsonValue& j, bool fresh) {
    jsonArrayToVector(j, list, fresh, base64JsonToBytes);
    return true;
}
// Records grow the list as on the wire: an element that fails ends the read and takes no room; a
// full list grows by as many as it holds or kRunRoom bytes of records, small records by the rest of
// the array, never by more than the rest of the array.
template <class T>
inline bool jsonArrayToMessageVector(std::vector<T>& list, const JsonValue& j, int depth, bool fresh) {
    size_t next = fresh ? 0 : list.size();
    bool ok = true;
    if (j.type() == JsonValue::arrayValue) {
        const size_t n = j.size();
        for (size_t i = 0; i < n && ok; ++i) {
            if (next < list.size()) {  // a fresh read, at an element held
                ok = T::Handler::fromJsonValue(list[next], j[i], depth + 1, true);
            } else if (list.size() < list.capacity()) {
                list.emplace_back();
                ok = T::Handler::fromJsonValue(list.back(), j[i], depth + 1, false);
                if (!ok) list.pop_back();
            } else {
                T record;
                ok = T::Handler::fromJsonValue(record, j[i], depth + 1, false);
                if (ok) {
                    // In the tree each element is a value of its own.
                    const size_t left = n - i;
                    const size_t limit = sizeof(T) <= kRunExpansion * sizeof(JsonValue) ? left : growthLimit(list);
                    list.reserve(list.size() + (limit < left ? limit : left));
                    list.push_back(std::move(record));
                }
            }
            if (ok) ++next;
        }
    }
    cutList(list, next);
    return ok;
}

// The wire read of the structure of a call, which is Incomplete when it arrived whole but misses
// a required text. A fresh one that runs out of memory leaves the structure as a new one.
template <class T>
ReadEnd readWireFresh(T& record, const uint8_t* ptr, WireInput& in, unsigned flags) {
    try {
        return readRecord(record, ptr, in, flags);
    } catch (...) {
        clearRecord(record);
        throw;
    }
}
template <class T>
QVPROTOCOL_NOINLINE ReadEnd readWireChecked(T& record, const uint8_t* ptr, WireInput& in, unsigned flags) {
    ReadEnd end = (flags & kFresh) == 0 ? T::Handler::read(record, ptr, in, nullptr, flags)
                                        : readWireFresh(record, ptr, in, flags);
    if (end.status == ParseStatus::Ok && !T::Handler::initialized(record)) end.status = ParseStatus::Incomplete;
    return end;
}
template <class T>
QVPROTOCOL_ALWAYS_INLINE ReadEnd readWire(T& record, const uint8_t* ptr, WireInput& in, unsigned flags) {
    if (!T::Handler::kChecked && (flags & kFresh) == 0) return T::Handler::read(record, ptr, in, nullptr, flags);
    return readWireChecked(record, ptr, in, flags);
}

// A JSON read in the given mode. A fresh read that fails (past the nesting limit) is done again as
// an Add into the record made new, so that it ends as a new structure that read the same; one that
// runs out of memory leaves the record as a new one.
template <class T>
bool readJson(T& record, const JsonValue& json, ParseMode mode) {
    if (mode == ParseMode::Add) return T::Handler::fromJsonValue(record, json, 0, false);
    try {
        if (T::Handler::fromJsonValue(record, json, 0, true)) return true;
    } catch (...) {
        clearRecord(record);
        throw;
    }
    clearRecord(record);
    return T::Handler::fromJsonValue(record, json, 0, false);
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
        return fromJsonValue(static_cast<Type&>(p), json, 0, false);                                        \
    }                                                                                                       \
    uint8_t* Handler::serializeCached(const QVPacket& p, uint8_t* target, SizeCache& cache) const {         \
        return writeTo(static_cast<const Type&>(p), writeUnknownFields(p, target), &cache);                 \
    }                                                                                                       \
    ParseStatus Handler::parseStatus(QVPacket& p, google::protobuf::io::CodedInputStream* input) const {    \
        const ParseStatus status = readFrom(static_cast<Type&>(p), input);                                  \
        return status == ParseStatus::Ok && !initialized(static_cast<const Type&>(p)) ? ParseStatus::Incomplete \
                                                                                       : status;             \
    }                                                                                                       \
    ParseStatus Handler::readFrom(Type& p, google::protobuf::io::CodedInputStream* input) {                 \
        return readCodedStream(                                                                             \
            input, [](void* t, WireInput& in) { return read(*static_cast<Type*>(t), in.begin(), in, nullptr, 0); }, \
            &p);                                                                                            \
    }                                                                                                       \
    ReadEnd Handler::parseWire(QVPacket& p, const uint8_t* ptr, WireInput& input, unsigned flags) const {   \
        return readWire(static_cast<Type&>(p), ptr, input, flags);                                          \
    }                                                                                                       \
    bool Handler::parseJson(QVPacket& p, const Public::Base::JsonValue& json, ParseMode mode) const {       \
        return readJson(static_cast<Type&>(p), json, mode);                                                 \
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
