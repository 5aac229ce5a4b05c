#pragma once

#include <cstddef>

// Counts the bytes that operator new hands out while one lives (on any thread).
class AllocationTally {
public:
    AllocationTally();
    size_t bytes() const;

private:
    size_t start_;
};

// While one lives, every allocation through operator new larger than `bytes` throws
// std::bad_alloc, as it would in a process whose memory is limited.
class AllocationCeiling {
public:
    explicit AllocationCeiling(size_t bytes);
    ~AllocationCeiling();
    AllocationCeiling(const AllocationCeiling&) = delete;
    AllocationCeiling& operator=(const AllocationCeiling&) = delete;

    // Allocations refused since it was set.
    static size_t refused();
};
