/*
 * Counts calls to the malloc family and the global operator new and delete in one process-wide
 * counter, then hands each request to glibc's internal entry points. The operators go through the
 * malloc and free defined here, so a new or a delete of a live pointer adds one, not two. A caller
 * reads AllocatorCalls before and after a stretch of code; equal readings mean that nothing was
 * counted in between.
 */
#include "hotpath/CountingAllocator.h"

#include <atomic>
#include <cstddef>
#include <new>

extern "C"
{
    // glibc's own allocator under its internal names.
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* pointer, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* pointer);
}

namespace
{
// Constant-initialised, so it is ready for allocations made before other static objects are
// constructed.
std::atomic<std::uint64_t> calls{0};

void Count()
{
    // Relaxed order is enough: the total stays exact, and no other data is published through it.
    calls.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

std::uint64_t AllocatorCalls()
{
    return calls.load(std::memory_order_relaxed);
}

extern "C"
{
    void* malloc(std::size_t size)
    {
        Count();
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size)
    {
        Count();
        return __libc_calloc(count, size);
    }

    void* realloc(void* pointer, std::size_t size)
    {
        Count();
        return __libc_realloc(pointer, size);
    }

    void* memalign(std::size_t alignment, std::size_t size)
    {
        Count();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        Count();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** out, std::size_t alignment, std::size_t size)
    {
        Count();
        void* pointer = __libc_memalign(alignment, size);
        if (pointer == nullptr)
        {
            // Failure is told by the return value alone; *out keeps what it held.
            return 12; // ENOMEM
        }
        *out = pointer;
        return 0;
    }

    void free(void* pointer)
    {
        // Releasing null frees nothing, so it is not counted.
        if (pointer != nullptr)
        {
            Count();
        }
        __libc_free(pointer);
    }
}

void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would be taken for exhaustion below, so a zero size asks
    // for one byte.
    void* pointer = malloc(size == 0 ? 1 : size);
    if (pointer == nullptr)
    {
        throw std::bad_alloc();
    }
    return pointer;
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* pointer) noexcept
{
    free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    free(pointer);
}
