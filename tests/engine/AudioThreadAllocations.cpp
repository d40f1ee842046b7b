/*
 * Counts the C heap allocations a thread makes while a ScopedAllocationCount lives, by defining
 * malloc, calloc, realloc, memalign, aligned_alloc and posix_memalign to bump a thread-local
 * counter and then forward to glibc's internal entry points. The counter only rises while the
 * thread-local flag is set. Each scope records the counter when it is made and restores the flag
 * when it ends, so nested scopes each get their own difference. Sanitizer and non-glibc builds
 * define no overrides and report isAvailable as false.
 */
#include "AudioThreadAllocations.h"

#include <cerrno>

namespace
{
    // Thread-local, so allocations on other threads never reach this thread's count.
    thread_local bool counting = false;
    // Never reset; scopes read differences from it instead.
    thread_local std::size_t count = 0;

    inline void noteAllocation() noexcept
    {
        if (counting)
            ++count;
    }
}

// Saves the counter and the previous flag, so an inner scope can hand counting back to an outer
// one.
ScopedAllocationCount::ScopedAllocationCount() noexcept
    : startCount (count), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept
{
    // Restoring rather than clearing keeps an enclosing scope counting after a nested one ends.
    counting = wasCounting;
}

std::size_t ScopedAllocationCount::getCount() const noexcept
{
    // Counter at 10 when the scope began and 13 now gives 3, including allocations seen by nested
    // scopes.
    return count - startCount;
}

#if defined (__SANITIZE_THREAD__) || defined (__SANITIZE_ADDRESS__) || ! defined (__GLIBC__)

// Nothing here raises the counter, so getCount stays 0; callers check this before asserting on it.
bool ScopedAllocationCount::isAvailable() noexcept  { return false; }

#else

bool ScopedAllocationCount::isAvailable() noexcept  { return true; }

// glibc's own entry points; the definitions below take the public names and
// forward to them, so the program keeps glibc's allocator.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t n, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        // Every call counts as one, whatever the pointer and size.
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        // Any null result from memalign is reported as ENOMEM, and the null is still stored in
        // *result.
        return *result != nullptr ? 0 : ENOMEM;
    }
}

#endif
