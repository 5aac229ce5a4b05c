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

bool SharedBufferArray::contiguousAt(uint64_t start, uint64_t maxLength, const char*& data, uint64_t& count) const {
    data = nullptr;
    count = 0;
    if (maxLength == 0 || start >= total_) return false;
    // The last buffer that starts at or before `start`. Empty buffers share their start with the
    // buffer after them, so the one found is never empty.
    const size_t i = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), start) - starts_.begin()) - 1;
    const SharedBuffer& buffer = buffers_[i];
    const uint64_t offset = start - starts_[i];
    if (offset >= buffer.size()) return false;
    const uint64_t available = buffer.size() - offset;
    data = buffer.buf() + offset;
    count = available < maxLength ? available : maxLength;
    return true;
}

}  // namespace Base
}  // namespace Public
