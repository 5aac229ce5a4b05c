/*
 * Serves a byte range of a buffer array as a protobuf zero-copy stream. One cursor, relative to
 * the range's start, drives everything: reading and skipping advance it, backing up rewinds it,
 * and the byte count reports it.
 */
#include "streams/bytearrayinputstream.h"

#include <climits>

#include <google/protobuf/stubs/logging.h>

namespace google {
namespace protobuf {
namespace io {

namespace {
// A signed count compared as unsigned 64 bits: a negative count fails the upper-bound check.
uint64_t widen(int count) { return static_cast<uint64_t>(static_cast<int64_t>(count)); }
}  // namespace

// Keeps the bare pointer and the destructor frees nothing, so the array must outlive the stream.
ByteArrayInputStream::ByteArrayInputStream(const Public::Base::SharedBufferArray* array, uint64_t offset,
                                           uint64_t length)
    : array(array), offset(offset), len(length) {}

ByteArrayInputStream::~ByteArrayInputStream() = default;

bool ByteArrayInputStream::Next(const void** data, int* size) {
    uint64_t maxLength = len - position;
    // The size goes out as an int, so a longer remainder takes several calls.
    if (maxLength > static_cast<uint64_t>(INT_MAX)) maxLength = INT_MAX;
    const char* piece = nullptr;
    uint64_t count = 0;
    if (!array->contiguousAt(offset + position, maxLength, piece, count) || count == 0) return false;
    *data = piece;
    *size = static_cast<int>(count);
    position += count;
    return true;
}

void ByteArrayInputStream::BackUp(int count) {
    if (!(widen(count) <= position)) GOOGLE_LOG(FATAL) << "CHECK failed: (count) <= (position): ";
    if (!(count >= 0)) GOOGLE_LOG(FATAL) << "CHECK failed: (count) >= (0): ";
    // Rewinding only moves the cursor, so the next read hands out the same bytes again.
    position -= static_cast<uint64_t>(count);
}

bool ByteArrayInputStream::Skip(int count) {
    if (!(widen(count) <= len)) GOOGLE_LOG(FATAL) << "CHECK failed: (count) <= (len): ";
    if (!(count >= 0)) GOOGLE_LOG(FATAL) << "CHECK failed: (count) >= (0): ";
    // With len 10 and position 8, Skip(5) stops at 10 and returns false, while Skip(2) also
    // reaches 10 but returns true.
    if (static_cast<uint64_t>(count) > len - position) {
        position = len;
        return false;
    }
    position += static_cast<uint64_t>(count);
    return true;
}

int64_t ByteArrayInputStream::ByteCount() const { return static_cast<int64_t>(position); }

}  // namespace io
}  // namespace protobuf
}  // namespace google
