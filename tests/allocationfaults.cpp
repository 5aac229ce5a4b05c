// Replaces the allocators of the test program (see allocationfaults.h). malloc, calloc and realloc
// refuse what the ceiling or the faults say and hand the rest to the C library's allocator, or to
// the sanitizer runtime's when the program carries one; with free, they count the bytes held.

#include "allocationfaults.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
// AddressSanitizer's allocator (its malloc, calloc and realloc are weak, so these replace them).
void* __interceptor_malloc(size_t size) __attribute__((weak));
void* __interceptor_calloc(size_t count, size_t size) __attribute__((weak));
void* __interceptor_realloc(void* p, size_t size) __attribute__((weak));
void __interceptor_free(void* p) __attribute__((weak));
}

namespace {

std::atomic<bool> watching{false};  // a ceiling or faults are set
std::atomic<size_t> ceiling{0};     // 0: no ceiling
std::atomic<size_t> refusedCount{0};
std::atomic<size_t> faultAt{0};  // 0: no fault
std::atomic<bool> faultFromThenOn{false};
std::atomic<size_t> madeCount{0};
std::atomic<size_t> failedCount{0};
std::atomic<size_t> allocatedBytes{0};
// The usable bytes of the live blocks, and the most of them since an AllocationPeak was made. They
// are counted from the program's own initialisation on: before it, a sanitizer runtime may not
// answer malloc_usable_size yet.
std::atomic<long long> heldBytes{0};
std::atomic<long long> peakBytes{0};
std::atomic<bool> counting{false};
const struct StartCounting {
    StartCounting() { counting.store(true); }
} startCounting;

void* held(void* p) {
    if (p == nullptr || !counting.load(std::memory_order_relaxed)) return p;
    const long long size = static_cast<long long>(malloc_usable_size(p));
    const long long now = heldBytes.fetch_add(size) + size;
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}
void letGo(void* p) {
    if (p != nullptr && counting.load(std::memory_order_relaxed))
        heldBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}

// Whether an allocation of `size` bytes fails.
bool refuse(size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return false;
    const size_t limit = ceiling.load(std::memory_order_relaxed);
    if (limit != 0 && size > limit) {
        refusedCount.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    const size_t at = faultAt.load(std::memory_order_relaxed);
    if (at == 0) return false;
    const size_t n = madeCount.fetch_add(1, std::memory_order_relaxed) + 1;
    if (n == at || (n > at && faultFromThenOn.load(std::memory_order_relaxed))) {
        failedCount.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    return false;
}

void watch() { watching.store(ceiling.load() != 0 || faultAt.load() != 0); }

void* allocate(size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    allocatedBytes.fetch_add(n, std::memory_order_relaxed);
    return p;
}

void* allocateOrNull(size_t n) noexcept {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p != nullptr) allocatedBytes.fetch_add(n, std::memory_order_relaxed);
    return p;
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    if (refuse(size)) return nullptr;
    return held(__interceptor_malloc != nullptr ? __interceptor_malloc(size) : __libc_malloc(size));
}

void* calloc(size_t count, size_t size) {
    // A product that wraps is refused by the allocator behind.
    if (refuse(count * size)) return nullptr;
    return held(__interceptor_calloc != nullptr ? __interceptor_calloc(count, size) : __libc_calloc(count, size));
}

void* realloc(void* p, size_t size) {
    // realloc to 0 bytes frees (and a null result means nothing there); p stays valid on failure.
    if ((p == nullptr || size != 0) && refuse(size)) return nullptr;
    const long long before =
        p != nullptr && counting.load(std::memory_order_relaxed) ? static_cast<long long>(malloc_usable_size(p)) : 0;
    void* q = __interceptor_realloc != nullptr ? __interceptor_realloc(p, size) : __libc_realloc(p, size);
    if (q == nullptr && size != 0) return nullptr;  // p is still held as it was
    heldBytes.fetch_sub(before);
    return held(q);
}

void free(void* p) {
    letGo(p);
    if (__interceptor_free != nullptr)
        __interceptor_free(p);
    else
        __libc_free(p);
}

}  // extern "C"

AllocationCeiling::AllocationCeiling(size_t bytes) {
    refusedCount.store(0);
    ceiling.store(bytes);
    watch();
}
AllocationCeiling::~AllocationCeiling() {
    ceiling.store(0);
    watch();
}
size_t AllocationCeiling::refused() { return refusedCount.load(); }

AllocationFaults::AllocationFaults(size_t at, bool fromThenOn) {
    madeCount.store(0);
    failedCount.store(0);
    faultFromThenOn.store(fromThenOn);
    // Counting needs a fault set: one past any count stands for none.
    faultAt.store(at != 0 ? at : static_cast<size_t>(-1));
    watch();
}
AllocationFaults::~AllocationFaults() {
    faultAt.store(0);
    watch();
}
size_t AllocationFaults::made() const { return madeCount.load(); }
size_t AllocationFaults::failed() const { return failedCount.load(); }

AllocationPeak::AllocationPeak() : start_(heldBytes.load()) { peakBytes.store(start_); }
size_t AllocationPeak::held() const {
    const long long n = heldBytes.load() - start_;
    return n > 0 ? static_cast<size_t>(n) : 0;
}
size_t AllocationPeak::peak() const { return static_cast<size_t>(peakBytes.load() - start_); }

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
