// Replaces the global operator new and delete of the test program with malloc and free, so that an
// allocation ceiling can be set and allocations counted; without a ceiling they behave as the
// standard ones.

#include "allocationceiling.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> ceiling{0};  // 0: no ceiling
std::atomic<size_t> refusedCount{0};
std::atomic<size_t> allocatedBytes{0};

void* allocate(size_t n) {
    const size_t limit = ceiling.load(std::memory_order_relaxed);
    if (limit != 0 && n > limit) {
        refusedCount.fetch_add(1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    allocatedBytes.fetch_add(n, std::memory_order_relaxed);
    return p;
}

void* allocateOrNull(size_t n) noexcept {
    try {
        return allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

AllocationCeiling::AllocationCeiling(size_t bytes) {
    refusedCount.store(0);
    ceiling.store(bytes);
}
AllocationCeiling::~AllocationCeiling() { ceiling.store(0); }
size_t AllocationCeiling::refused() { return refusedCount.load(); }

AllocationTally::AllocationTally() : start_(allocatedBytes.load()) {}
size_t AllocationTally::bytes() const { return allocatedBytes.load() - start_; }

void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
