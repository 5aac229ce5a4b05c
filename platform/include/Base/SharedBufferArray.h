#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/BaseDefs.h"
#include "Base/SharedBuffer.h"

namespace Public {
namespace Base {

// An ordered list of buffers read as one byte stream.
class BASE_API SharedBufferArray {
public:
    SharedBufferArray() = default;

    void push_back(const SharedBuffer& buffer);
    void clear();
    size_t count() const { return buffers_.size(); }
    // The buffer at `index`; an empty buffer when out of range.
    const SharedBuffer& at(size_t index) const;
    uint64_t totalSize() const { return total_; }

    // The contiguous bytes that begin at the absolute position `start`: their address and count,
    // at most `maxLength`. False, with `data` null and `count` 0, when there are none.
    bool contiguousAt(uint64_t start, uint64_t maxLength, const char*& data, uint64_t& count) const;
    // The index of the buffer that holds the byte at `position` (below totalSize()), and in `start`
    // the position of that buffer's first byte.
    size_t indexOf(uint64_t position, uint64_t& start) const;

private:
    std::vector<SharedBuffer> buffers_;
    std::vector<uint64_t> starts_;  // position of each buffer's first byte
    uint64_t total_ = 0;
};

}  // namespace Base
}  // namespace Public
