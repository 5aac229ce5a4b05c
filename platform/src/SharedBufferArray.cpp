#include "Base/SharedBufferArray.h"

#include <algorithm>

namespace Public {
namespace Base {

void SharedBufferArray::push_back(const SharedBuffer& buffer) {
    buffers_.push_back(buffer);
    starts_.push_back(total_);
    total_ += buffer.size();
}

void SharedBufferArray::clear() {
    buffers_.clear();
    starts_.clear();
    total_ = 0;
}

const SharedBuffer& SharedBufferArray::at(size_t index) const {
    static const SharedBuffer none;
    return index < buffers_.size() ? buffers_[index] : none;
}

size_t SharedBufferArray::indexOf(uint64_t position, uint64_t& start) const {
    // The last buffer that starts at or before `position`. Empty buffers share their start with the
    // buffer after them, so the one found is never empty.
    const size_t i =
        static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
    start = starts_[i];
    return i;
}

bool SharedBufferArray::contiguousAt(uint64_t start, uint64_t maxLength, const char*& data, uint64_t& count) const {
    data = nullptr;
    count = 0;
    if (maxLength == 0 || start >= total_) return false;
    uint64_t first;
    const SharedBuffer& buffer = buffers_[indexOf(start, first)];
    const uint64_t offset = start - first;
    if (offset >= buffer.size()) return false;
    const uint64_t available = buffer.size() - offset;
    data = buffer.buf() + offset;
    count = available < maxLength ? available : maxLength;
    return true;
}

}  // namespace Base
}  // namespace Public
