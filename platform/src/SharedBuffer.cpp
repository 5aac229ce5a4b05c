#include "Base/SharedBuffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace Public {
namespace Base {

SharedBuffer::Block* SharedBuffer::allocate(size_t capacity) {
    if (capacity > std::numeric_limits<size_t>::max() - sizeof(Block)) throw std::bad_alloc();
    void* memory = std::malloc(sizeof(Block) + capacity);
    if (memory == nullptr) throw std::bad_alloc();
    Block* b = new (memory) Block;
    b->refs.store(1, std::memory_order_relaxed);
    b->size = 0;
    b->capacity = capacity;
    return b;
}

void SharedBuffer::freeBlock(Block* b) noexcept {
    b->~Block();
    std::free(b);
}

SharedBuffer::SharedBuffer(const std::string& bytes) : SharedBuffer(bytes.data(), bytes.size()) {}

SharedBuffer::SharedBuffer(const void* bytes, size_t size) : block_(nullptr) {
    if (bytes == nullptr || size == 0) return;
    block_ = allocate(size);
    memcpy(data(block_), bytes, size);
    block_->size = size;
}

SharedBuffer& SharedBuffer::operator=(const SharedBuffer& other) noexcept {
    if (block_ == other.block_) return *this;
    if (other.block_ != nullptr) other.block_->refs.fetch_add(1, std::memory_order_relaxed);
    release();
    block_ = other.block_;
    return *this;
}

SharedBuffer& SharedBuffer::operator=(SharedBuffer&& other) noexcept {
    if (this == &other) return *this;
    release();
    block_ = other.block_;
    other.block_ = nullptr;
    return *this;
}

void SharedBuffer::own(size_t capacity) {
    if (block_ != nullptr && block_->capacity >= capacity && unique()) return;
    const size_t size = this->size();
    Block* fresh = allocate(capacity > size ? capacity : size);
    if (size > 0) memcpy(data(fresh), data(block_), size);
    fresh->size = size;
    release();
    block_ = fresh;
}

char* SharedBuffer::buf() {
    if (block_ == nullptr) return nullptr;
    own(block_->capacity);
    return data(block_);
}

void SharedBuffer::clear() {
    if (block_ == nullptr) return;
    if (unique())
        block_->size = 0;
    else
        release();
}

void SharedBuffer::__resize(size_t n, const char*, int) {
    if (block_ == nullptr && n == 0) return;
    if (n == 0 && !unique()) {
        release();
        return;
    }
    own(n);
    block_->size = n;
}

void SharedBuffer::__reserve(size_t n, const char*, int) {
    if (n == 0 || (block_ != nullptr && block_->capacity >= n && unique())) return;
    own(n);
}

void SharedBuffer::__push_back(const void* bytes, size_t n, const char*, int) {
    if (bytes == nullptr || n == 0) return;
    const size_t size = this->size();
    if (n > std::numeric_limits<size_t>::max() - size) throw std::bad_alloc();
    const size_t needed = size + n;
    // The bytes may come from this very buffer: find them again after it moves.
    const char* from = static_cast<const char*>(bytes);
    const bool inside = block_ != nullptr && from >= data(block_) && from < data(block_) + block_->capacity;
    const size_t at = inside ? static_cast<size_t>(from - data(block_)) : 0;
    if (block_ == nullptr || needed > block_->capacity) {
        const size_t grown = block_ != nullptr && block_->capacity <= std::numeric_limits<size_t>::max() / 2
                                 ? block_->capacity * 2
                                 : 0;
        own(grown > needed ? grown : needed);
    } else if (!unique()) {
        own(needed);
    }
    if (inside) from = data(block_) + at;
    memmove(data(block_) + size, from, n);
    block_->size = needed;
}

bool SharedBuffer::operator==(const SharedBuffer& other) const {
    const size_t n = size();
    if (n != other.size()) return false;
    return n == 0 || block_ == other.block_ || memcmp(data(block_), data(other.block_), n) == 0;
}

}  // namespace Base
}  // namespace Public
