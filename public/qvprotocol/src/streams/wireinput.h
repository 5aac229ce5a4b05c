#pragma once

// The bytes that a wire parse reads, through a plain pointer: one contiguous input or a range of a
// buffer array. The parse loop keeps its position in a local pointer; this object keeps where the
// current region ends and where the current record ends.
//
// Every region handed out is followed by kSlop readable bytes that continue the input (zeros past
// its end), so that a tag or a value is decoded without a bounds check and checked once it is read.
// A region that would end within kSlop bytes of its piece's end is a copy in the patch buffer, made
// from the bytes around the boundary.

#include <cstdint>
#include <cstring>
#include <utility>

#include "Base/SharedBufferArray.h"

#if defined(__GNUC__)
#define QVPROTOCOL_ALWAYS_INLINE inline __attribute__((always_inline))
#define QVPROTOCOL_COLD __attribute__((noinline, cold))
#define QVPROTOCOL_LIKELY(x) __builtin_expect(!!(x), 1)
#else
#define QVPROTOCOL_ALWAYS_INLINE inline
#define QVPROTOCOL_COLD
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
    }
    // `length` bytes of `array` from `offset`, all of them in the array (length below 2^31).
    WireInput(const Public::Base::SharedBufferArray& array, uint64_t offset, int length,
              int budget = kDefaultBudget);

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
    // Whether the `length` bytes from `ptr` lie in memory as they are, in this region and its slop.
    QVPROTOCOL_ALWAYS_INLINE bool inPlace(const uint8_t* ptr, int length) const {
        return length <= bufferEnd_ + kSlop - ptr;
    }
    // The input offset of `ptr`.
    int64_t offsetOf(const uint8_t* ptr) const { return bufferEndOffset_ + (ptr - bufferEnd_); }

    // The position `length` bytes after `ptr`, which the record holds.
    QVPROTOCOL_ALWAYS_INLINE const uint8_t* skip(const uint8_t* ptr, int length) {
        return inPlace(ptr, length) ? ptr + length : settle(offsetOf(ptr) + length);
    }
    // The position of the record's end.
    const uint8_t* skipToRecordEnd(const uint8_t* ptr) { return skip(ptr, static_cast<int>(bytesLeft(ptr))); }

    // Copies the `length` bytes that end at `ptr` (which all lie in the input) to `out`.
    void copyBefore(const uint8_t* ptr, int length, char* out) { copyOut(offsetOf(ptr) - length, length, out); }
    // Copies the `length` bytes from `ptr`, which the record holds, to `out`; gives the position
    // after them.
    const uint8_t* copy(const uint8_t* ptr, int length, char* out) {
        if (inPlace(ptr, length)) {
            memcpy(out, ptr, static_cast<size_t>(length));
            return ptr + length;
        }
        const int64_t at = offsetOf(ptr);
        copyOut(at, length, out);
        return settle(at + length);
    }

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
        const int64_t inMemory = bufferEnd_ + kSlop - ptr;
        return ptr + (left < inMemory ? left : inMemory);
    }

private:
    // Positions as numbers: a record's end may lie past the current region, outside its memory.
    static uintptr_t address(const uint8_t* ptr) { return reinterpret_cast<uintptr_t>(ptr); }
    void updateLimitEnd() {
        limitEnd_ = recordEnd_ < address(bufferEnd_) ? bufferEnd_ - (address(bufferEnd_) - recordEnd_) : bufferEnd_;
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
    // Makes the region that starts at input offset `at` the current one; gives its first byte.
    const uint8_t* settle(int64_t at);
    // The bytes from offset `at` of an array's range that lie together in one piece: their address,
    // and how many.
    const uint8_t* locate(int64_t at, int64_t& count);
    void copyOut(int64_t at, int64_t length, char* out);

    const uint8_t* limitEnd_;   // reads go on while below it: the record's end, or the region's
    const uint8_t* bufferEnd_;  // the end of the current region
    uintptr_t recordEnd_;       // where the current record ends, as the address it has in this region
    int64_t bufferEndOffset_;   // the input offset of bufferEnd_
    int budget_;

    // The input: contiguous bytes, or a buffer array and the piece last located in it.
    const uint8_t* data_;
    int64_t length_;
    const Public::Base::SharedBufferArray* array_;
    uint64_t arrayOffset_;
    size_t piece_;
    uint64_t pieceStart_;  // the array position of that piece's first byte
    uint8_t patch_[kShort + kSlop];
};

}  // namespace Protocol
}  // namespace Quorvel
