#pragma once

// The bytes that a wire parse reads, through a plain pointer: one contiguous input, a range of a
// buffer array, or a coded stream read as the parse goes. The parse loop keeps its position in a
// local pointer; this object keeps where the current region ends and where the current record ends.
//
// Every region handed out is followed by kSlop readable bytes, so that a tag or a value is decoded
// without a bounds check and checked once it is read. For a contiguous input or a buffer array
// they continue the input (zeros past its end), and a region that would end within kSlop bytes of
// its piece's end is a copy in the patch buffer, made from the bytes around the boundary. A coded
// stream can only go forward, so near the end of one of its buffers a region holds only the next
// tag and value (or length) when they lie in that buffer, and the stream moves on to its next
// buffer only for one that does not: it gives up no byte past those the parse reads.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <google/protobuf/io/coded_stream.h>

#include "Base/SharedBufferArray.h"

#if defined(__GNUC__)
#define QVPROTOCOL_ALWAYS_INLINE inline __attribute__((always_inline))
#define QVPROTOCOL_COLD __attribute__((noinline, cold))
#define QVPROTOCOL_NOINLINE __attribute__((noinline))
#define QVPROTOCOL_LIKELY(x) __builtin_expect(!!(x), 1)
#else
#define QVPROTOCOL_ALWAYS_INLINE inline
#define QVPROTOCOL_COLD
#define QVPROTOCOL_NOINLINE
#define QVPROTOCOL_LIKELY(x) (x)
#endif

namespace Quorvel {
namespace Protocol {

class WireInput {
public:
    // Bytes readable past the end of every region.
    static constexpr int kSlop = 16;
    // Inputs up to this size are read from a copy of their own, with no region to change to.
    static constexpr int kShort = 48;
    // Nesting levels a parse may open below the record it starts with, as a coded stream allows.
    static constexpr int kDefaultBudget = 100;
    // The levels a parse through `stream` may open: its recursion budget, held to kDefaultBudget,
    // past which no structure is written back.
    static int budgetOf(google::protobuf::io::CodedInputStream& stream) {
        const int budget = stream.RecursionBudget();
        return budget < kDefaultBudget ? budget : kDefaultBudget;
    }
    // The end of a coded stream without a limit until its bytes end: past every input read.
    static constexpr int64_t kUnbounded = int64_t(1) << 31;

    // The `size` bytes at `data` (size below 2^31).
    WireInput(const uint8_t* data, int size, int budget = kDefaultBudget)
        : budget_(budget), data_(data), length_(size), array_(nullptr) {
        if (size > kShort) {  // the first region lies in the input itself
            bufferEnd_ = data + size - kSlop;
            bufferEndOffset_ = size - kSlop;
            recordEnd_ = address(data + size);
            limitEnd_ = bufferEnd_;
        } else {  // a short input is read from a copy
            copyShort(data, size);
            bufferEnd_ = patch_ + size;
            bufferEndOffset_ = size;
            recordEnd_ = address(bufferEnd_);
            limitEnd_ = bufferEnd_;
        }
        validEnd_ = bufferEnd_ + kSlop;
    }
    // `length` bytes of `array` from `offset`, all of them in the array (length below 2^31).
    WireInput(const Public::Base::SharedBufferArray& array, uint64_t offset, int length,
              int budget = kDefaultBudget);
    // What a parse through a coded stream keeps of it: its current buffer holds the bytes from `at`
    // on, which it has not given up yet; the input's length is where its limit ends them until its
    // bytes end (`ended`).
    struct Stream {
        explicit Stream(google::protobuf::io::CodedInputStream* stream) : input(stream) {}
        google::protobuf::io::CodedInputStream* input;
        const uint8_t* buffer = nullptr;
        int64_t size = 0;
        int64_t at = 0;
        bool ended = false;         // it hands out no more: its limit, its end or its total-bytes limit met
        bool cut = false;           // the stream's end cuts the current record: its next read fails
        bool overTotal = false;     // its bytes ended at its total-bytes limit, before the input's end
        int topBudget = 0;          // the budget while the structure read first is the current record
        int64_t keptFrom = -1;      // keepFrom's offset, -1 when not keeping
        int keptLength = 0;         // the bytes of the element kept from there
        std::string kept;           // the bytes given up from keptFrom on (see gatherInto)
    };
    // The bytes of `stream`'s coded stream from where it stands: up to its limit, or to its end
    // when it has none or ends first, within its budget (budgetOf). See leaveStream.
    explicit WireInput(Stream& stream);

    WireInput(const WireInput&) = delete;
    WireInput& operator=(const WireInput&) = delete;

    // Where the input starts (the first region begins there).
    const uint8_t* begin() const { return bufferEnd_ - bufferEndOffset_; }

    // ---- the parse loop --------------------------------------------------------------------------

    // True while the current record has bytes at `ptr`; moves `ptr` on to the next region when it
    // passed the end of this one. False at the record's end, and with `ptr` null when what was read
    // ran past it.
    QVPROTOCOL_ALWAYS_INLINE bool more(const uint8_t*& ptr) {
        if (QVPROTOCOL_LIKELY(ptr < limitEnd_)) return true;
        if (address(ptr) == recordEnd_) return false;
        const std::pair<const uint8_t*, bool> next = moreSlow(ptr);
        ptr = next.first;
        return next.second;
    }

    // Whether a value read up to `ptr` ended within its record.
    QVPROTOCOL_ALWAYS_INLINE bool fits(const uint8_t* ptr) const {
        return QVPROTOCOL_LIKELY(ptr <= limitEnd_) || address(ptr) <= recordEnd_;
    }
    // Whether `length` bytes from `ptr` are within the record.
    QVPROTOCOL_ALWAYS_INLINE bool holds(const uint8_t* ptr, int length) const {
        return QVPROTOCOL_LIKELY(length <= limitEnd_ - ptr) || length <= bytesLeft(ptr);
    }
    // Bytes of the record from `ptr` on.
    int64_t bytesLeft(const uint8_t* ptr) const { return static_cast<int64_t>(recordEnd_ - address(ptr)); }
    bool atRecordEnd(const uint8_t* ptr) const { return address(ptr) == recordEnd_; }
    // Whether the `length` bytes from `ptr` lie in memory as they are, in this region and after it.
    QVPROTOCOL_ALWAYS_INLINE bool inPlace(const uint8_t* ptr, int length) const { return length <= validEnd_ - ptr; }
    // The input offset of `ptr`.
    int64_t offsetOf(const uint8_t* ptr) const { return bufferEndOffset_ + (ptr - bufferEnd_); }

    // The position `length` bytes after `ptr`, which the record holds (null: the input ended first).
    QVPROTOCOL_ALWAYS_INLINE const uint8_t* skip(const uint8_t* ptr, int length) {
        return inPlace(ptr, length) ? ptr + length : settle(offsetOf(ptr) + length);
    }
    // The position of the record's end.
    const uint8_t* skipToRecordEnd(const uint8_t* ptr) { return skip(ptr, static_cast<int>(bytesLeft(ptr))); }

    // Copies the `length` bytes that end at `ptr` (which all lie in the input, and for a coded
    // stream in one element kept as it passed, see keepFrom) to `out`.
    void copyBefore(const uint8_t* ptr, int length, char* out) {
        const int64_t at = offsetOf(ptr) - length;
        if (QVPROTOCOL_LIKELY(array_ == nullptr && stream_ == nullptr))
            memcpy(out, data_ + at, static_cast<size_t>(length));
        else
            copyBeforeSlow(at, length, out);
    }
    // Copies the `length` bytes from `ptr`, which the record holds, of an input in memory (see
    // inMemory) to `out`; gives the position after them.
    const uint8_t* copy(const uint8_t* ptr, int length, char* out) {
        if (inPlace(ptr, length)) {
            memcpy(out, ptr, static_cast<size_t>(length));
            return ptr + length;
        }
        const int64_t at = offsetOf(ptr);
        copyOut(at, length, out);
        return settle(at + length);
    }
    // Whether the input lies in memory, so that the bytes a record holds are there to be read and
    // room for them may be made first: all but a coded stream, whose bytes may end before its
    // limit and come as they come.
    bool inMemory() const { return stream_ == nullptr; }
    // Hands the `length` bytes from `ptr`, which the record holds, to `take(bytes, n)` piece by
    // piece as they come; gives the position after them (null: the input ended first).
    template <class Take>
    const uint8_t* takeEach(const uint8_t* ptr, int length, Take take);

    // ---- records ---------------------------------------------------------------------------------

    // Makes the `length` bytes from `ptr` (which the record holds) the current record; gives what
    // popLimit needs to make the enclosing record current again.
    QVPROTOCOL_ALWAYS_INLINE uintptr_t pushLimit(const uint8_t* ptr, int length) {
        const uintptr_t end = address(ptr) + static_cast<uintptr_t>(length);
        const uintptr_t delta = recordEnd_ - end;
        recordEnd_ = end;
        limitEnd_ = end < address(bufferEnd_) ? ptr + length : bufferEnd_;
        return delta;
    }
    QVPROTOCOL_ALWAYS_INLINE void popLimit(uintptr_t delta) {
        recordEnd_ += delta;
        updateLimitEnd();
    }

    // Takes a nesting level for a record that keeps `below` levels under itself; false, taking
    // none, when they would pass the budget.
    QVPROTOCOL_ALWAYS_INLINE bool enter(int below) {
        if (budget_ <= below) return false;
        --budget_;
        return true;
    }
    QVPROTOCOL_ALWAYS_INLINE void leave() { ++budget_; }

    // The end of the bytes that lie in memory from `ptr` on within the record (what list growth
    // looks ahead at).
    const uint8_t* visibleEnd(const uint8_t* ptr) const {
        const int64_t left = bytesLeft(ptr);
        const int64_t inMemory = validEnd_ - ptr;
        return ptr + (left < inMemory ? left : inMemory);
    }

    // ---- failures --------------------------------------------------------------------------------

    // Null, for a read that found the input corrupt once it had read up to `ptr` (or up to the end
    // of its record, when that comes first). The first such place is where leaveStream leaves a
    // coded stream.
    QVPROTOCOL_ALWAYS_INLINE const uint8_t* corrupt(const uint8_t* ptr) const {
        noteCorrupt(ptr);
        return nullptr;
    }
    // The same where the input ended inside a record or a value.
    QVPROTOCOL_ALWAYS_INLINE const uint8_t* corruptAtEnd() const {
        noteCorrupt(nullptr);
        return nullptr;
    }
    // The same for a length, read up to `ptr`, whose value runs past its record: the read stops at
    // the record's end (or the input's, when that comes first).
    QVPROTOCOL_ALWAYS_INLINE const uint8_t* corruptPastRecord(const uint8_t* ptr) const {
        notePastRecord(ptr);
        return nullptr;
    }

    // ---- coded streams ---------------------------------------------------------------------------

    // Before a list element whose `length` bytes from `ptr` do not lie in memory: keeps the bytes
    // of a coded stream from `ptr` on as the stream gives them up, so that the element's bytes can
    // be kept should it fail. True when it started keeping (stopKeeping ends it); for other inputs,
    // which stay in memory, false.
    bool keepFrom(const uint8_t* ptr, int length) {
        if (QVPROTOCOL_LIKELY(stream_ == nullptr || inPlace(ptr, length)) || stream_->keptFrom >= 0) return false;
        stream_->keptFrom = offsetOf(ptr);
        stream_->keptLength = length;
        stream_->kept.clear();
        return true;
    }
    void stopKeeping() { stream_->keptFrom = -1; }

    // Where a parse stopped reading: at `end`, or where it found the input corrupt (`end` null).
    int64_t stoppedAt(const uint8_t* end) const {
        if (end != nullptr) return offsetOf(end);
        return corruptAt_ > 0 ? corruptAt_ : 0;
    }
    // Leaves the coded stream after the bytes the parse read: at `end` where it ended (after the
    // record, at the stream's limit or end, or after a tag of field number 0), or, for a parse
    // that found the input corrupt (`end` null), where it found it (see corrupt), passing over the
    // rest of a record that a length ran past. False for a parse whose input the stream's
    // total-bytes limit cut, which is refused.
    bool leaveStream(const uint8_t* end);

private:
    // Positions as numbers: a record's end may lie past the current region, outside its memory.
    static uintptr_t address(const uint8_t* ptr) { return reinterpret_cast<uintptr_t>(ptr); }
    void updateLimitEnd() {
        limitEnd_ = recordEnd_ < address(bufferEnd_) ? bufferEnd_ - (address(bufferEnd_) - recordEnd_) : bufferEnd_;
    }
    int64_t recordEndOffset() const {
        return bufferEndOffset_ + static_cast<int64_t>(recordEnd_ - address(bufferEnd_));
    }
    // Copies `size` bytes (at most kShort) to the patch buffer, kSlop zeros after them.
    QVPROTOCOL_ALWAYS_INLINE void copyShort(const uint8_t* data, int size) {
        if (size >= 8) {
            if (size > kSlop) {  // sixteen-byte moves that may overlap
                memcpy(patch_, data, kSlop);
                memcpy(patch_ + size - kSlop, data + size - kSlop, kSlop);
                if (size > 2 * kSlop) memcpy(patch_ + kSlop, data + kSlop, kSlop);
            } else {
                uint64_t head, tail;
                memcpy(&head, data, 8);
                memcpy(&tail, data + size - 8, 8);
                memcpy(patch_, &head, 8);
                memcpy(patch_ + size - 8, &tail, 8);
            }
        } else if (size >= 4) {
            uint32_t head, tail;
            memcpy(&head, data, 4);
            memcpy(&tail, data + size - 4, 4);
            memcpy(patch_, &head, 4);
            memcpy(patch_ + size - 4, &tail, 4);
        } else if (size > 0) {
            patch_[0] = data[0];
            patch_[size / 2] = data[size / 2];
            patch_[size - 1] = data[size - 1];
        }
        memset(patch_ + size, 0, kSlop);
    }
    std::pair<const uint8_t*, bool> moreSlow(const uint8_t* ptr);
    // Notes the place of corrupt() (null: the input's end) unless one was noted.
    QVPROTOCOL_COLD void noteCorrupt(const uint8_t* ptr) const;
    // Notes input offset `at`, held to the current record and the input, unless a place was noted.
    void noteCorruptAt(int64_t at) const;
    // Notes the current record's end, which lies past `ptr` (held to the input's end), unless a
    // place was noted.
    QVPROTOCOL_COLD void notePastRecord(const uint8_t* ptr) const;
    // Makes the region that starts at input offset `at` (where a field begins) the current one;
    // gives its first byte (null: the input ended inside a record). `field`: the parse reads a field
    // there next; else it has just read a value, which stands even where a coded stream's end then
    // cuts the record, found by its next read.
    const uint8_t* settle(int64_t at, bool field = false);
    // Sets the current region to `count` bytes at `p`, the input from offset `at`, `valid` of
    // them input (readable) and the record's end kept.
    void setRegion(const uint8_t* p, int64_t at, int64_t count, int64_t valid, int64_t recordEnd);
    // The bytes from offset `at` of an array's range that lie together in one piece: their address,
    // and how many.
    const uint8_t* locate(int64_t at, int64_t& count);
    // Hands the `length` bytes from offset `at` to `take(bytes, n)` piece by piece; false when the
    // input ends first (only a coded stream can).
    template <class Take>
    bool gather(int64_t at, int64_t length, Take take);
    // Copies the `length` bytes from offset `at` of an input in memory to `out`.
    void copyOut(int64_t at, int64_t length, char* out);
    void copyBeforeSlow(int64_t at, int length, char* out);

    // ---- coded streams ----
    const uint8_t* settleStream(int64_t at, int64_t recordEnd, bool field);
    // The stream's next buffer after the current one, which the parse has passed whole; false when
    // the stream has no more (its end or its limit), which then ends the input there.
    bool nextBuffer();
    // Keeps what the current buffer holds of the element kept from keptFrom, which the stream then
    // gives up.
    QVPROTOCOL_NOINLINE void keepPassed();
    // Gives up the stream's bytes up to offset `to`, keeping those an element needs (keepFrom);
    // false when the stream ends first.
    bool passTo(int64_t to);
    // At the input's end, found at a field boundary: the end of the structure read first, or a
    // record cut short (for the next read to find, unless `field`).
    const uint8_t* endOfStream(int64_t at, int64_t recordEnd, bool field);
    // An empty region at `at`, whose next read finds the input cut at its end.
    const uint8_t* cutHere(int64_t at, int64_t recordEnd);
    // An empty region at `at`, zeros after it, in a record that ends at `recordEnd`.
    const uint8_t* emptyRegion(int64_t at, int64_t recordEnd);

    const uint8_t* limitEnd_;   // reads go on while below it: the record's end, or the region's
    const uint8_t* bufferEnd_;  // the end of the current region
    const uint8_t* validEnd_;   // the end of the input's bytes that lie in memory from the region on
    uintptr_t recordEnd_;       // where the current record ends, as the address it has in this region
    int64_t bufferEndOffset_;   // the input offset of bufferEnd_
    int budget_;

    // The input: contiguous bytes, a buffer array and the piece last located in it, or a stream.
    const uint8_t* data_;
    int64_t length_;
    const Public::Base::SharedBufferArray* array_;
    uint64_t arrayOffset_;
    size_t piece_;
    uint64_t pieceStart_;  // the array position of that piece's first byte

    Stream* stream_ = nullptr;  // a coded stream
    mutable int64_t corruptAt_ = -1;

    uint8_t patch_[kShort + kSlop];
};

// The room of a value of `length` bytes gathered as a coded stream gives them starts at the
// smaller of `length` and kGatherReserve and doubles, never past `length`: a value that arrives
// whole ends in room of its size, and one cut short has room for at most twice the bytes that
// arrived, or for kGatherReserve.
constexpr size_t kGatherReserve = 64 * 1024;
// Gives `value` room for `needed` bytes by that rule.
void growGathered(std::string& value, size_t needed, size_t length);
void growGathered(Public::Base::SharedBuffer& value, size_t needed, size_t length);
// Appends the `n` bytes at `bytes` to `value`, in room by that rule.
inline void gatherInto(std::string& value, const uint8_t* bytes, size_t n, size_t length) {
    if (value.size() + n > value.capacity()) growGathered(value, value.size() + n, length);
    value.append(reinterpret_cast<const char*>(bytes), n);
}
inline void gatherInto(Public::Base::SharedBuffer& value, const uint8_t* bytes, size_t n, size_t length) {
    if (value.size() + n > value.capacity()) growGathered(value, value.size() + n, length);
    value.__push_back(bytes, n, "Quorvel::Protocol::readBytesField", __LINE__);
}

// The bytes that the field whose tag is at `p` takes before its value's bytes (its tag and value,
// or its tag and length; a tag alone for a group, a group's end, field number 0 and wire types 6
// and 7), when they lie in the `n` bytes at `p`, which zeros follow, or the read fails within them
// (a tag of more than five bytes, a varint of more than ten); 0 when bytes past the n are needed.
// Read with the parse's own decoders (qvpacket.cpp).
int64_t fieldHead(const uint8_t* p, int64_t n);

template <class Take>
bool WireInput::gather(int64_t at, int64_t length, Take take) {
    if (stream_ == nullptr) {
        if (array_ == nullptr) {
            take(data_ + at, length);
            return true;
        }
        while (length > 0) {
            int64_t count;
            const uint8_t* p = locate(at, count);
            const int64_t n = count < length ? count : length;
            take(p, n);
            at += n;
            length -= n;
        }
        return true;
    }
    // A stream: what the region's copy holds of those it gave up, then its buffers from where it
    // stands.
    if (at < stream_->at) {
        const int64_t patchStart = bufferEndOffset_ - (bufferEnd_ - patch_);
        const int64_t n = stream_->at - at < length ? stream_->at - at : length;
        take(patch_ + (at - patchStart), n);
        at += n;
        length -= n;
    }
    if (length == 0) return true;
    if (!passTo(at)) return false;
    for (;;) {  // from the buffer that holds `at`, then buffer after buffer, each taken whole
        const int64_t inBuffer = stream_->at + stream_->size - at;
        const int64_t n = inBuffer < length ? inBuffer : length;
        take(stream_->buffer + (at - stream_->at), n);
        at += n;
        length -= n;
        if (length == 0) return true;
        if (!nextBuffer()) return false;
    }
}

template <class Take>
const uint8_t* WireInput::takeEach(const uint8_t* ptr, int length, Take take) {
    const int64_t at = offsetOf(ptr);
    if (!gather(at, length, take)) return corruptAtEnd();
    return settle(at + length);
}

}  // namespace Protocol
}  // namespace Quorvel
