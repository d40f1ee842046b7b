#pragma once

#include <cstddef>

// Counts the heap allocations (malloc and everything built on it: operator
// new, JUCE's HeapBlock) that the current thread makes while a
// ScopedAllocationCount is alive. The test binary routes the C allocation
// functions through a counter to do so; in a sanitizer build, whose runtime
// owns those functions, nothing is counted.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

    std::size_t getCount() const noexcept;

    static bool isAvailable() noexcept;

private:
    std::size_t startCount;
    bool wasCounting;
};
