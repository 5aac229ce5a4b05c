#pragma once

#include <cstddef>

// The test program replaces operator new and delete, malloc, calloc, realloc and free (the C
// allocator that RapidJSON, zlib and the C library use), so that allocations can be counted,
// measured and refused as in a process whose memory has run out. Every operator new goes through
// malloc, so one allocation is counted once, whichever allocator was asked.

// Counts the bytes that operator new hands out while one lives (on any thread).
class AllocationTally {
public:
    AllocationTally();
    size_t bytes() const;

private:
    size_t start_;
};

// The heap held while one lives beyond what was held when it was made, as the usable sizes of the
// live blocks: now, and the most at once. One at a time.
class AllocationPeak {
public:
    AllocationPeak();
    size_t held() const;
    size_t peak() const;

private:
    long long start_;
};

// While one lives, every allocation larger than `bytes` fails: operator new throws std::bad_alloc,
// malloc, calloc and realloc give null.
class AllocationCeiling {
public:
    explicit AllocationCeiling(size_t bytes);
    ~AllocationCeiling();
    AllocationCeiling(const AllocationCeiling&) = delete;
    AllocationCeiling& operator=(const AllocationCeiling&) = delete;

    // Allocations refused since it was set.
    static size_t refused();
};

// While one lives, allocations are counted from 1, and the `at`-th fails; with `fromThenOn`, every
// allocation after it fails too. `at` 0 fails none. One at a time.
class AllocationFaults {
public:
    AllocationFaults(size_t at, bool fromThenOn);
    ~AllocationFaults();
    AllocationFaults(const AllocationFaults&) = delete;
    AllocationFaults& operator=(const AllocationFaults&) = delete;

    size_t made() const;    // allocations asked for since it was set, failed ones included
    size_t failed() const;  // of them, those that failed
};
