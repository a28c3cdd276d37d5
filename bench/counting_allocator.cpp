// Replaces the global operator new and delete with counting ones. Kept apart from the
// benchmarks so that no call site sees both the replacement and its caller inlined.

#include "counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace {

// Both counts only ever rise, so callers subtract two readings. Relaxed order is enough because no
// other data is published through them.
std::atomic<long> heapAllocations{0};
std::atomic<long> bulletAllocations{0};

void* allocate(std::size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would take for exhausted memory, so a request
    // for 0 bytes asks for 1.
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::size_t alignment)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    void* memory = nullptr;
    // posix_memalign accepts only powers of two that are multiples of the pointer size: with
    // 8-byte pointers, an alignment of 4 is raised to 8, while 64 passes unchanged. Its blocks can
    // be released with plain free.
    if (posix_memalign(&memory, alignment < sizeof(void*) ? sizeof(void*) : alignment, size ? size : 1) != 0)
        return nullptr;
    return memory;
}

// Calls malloc directly, so a block counted here does not also raise heapAllocations. Bullet
// passes no alignment to this hook and does its aligning on top of the block.
void* bulletAllocate(std::size_t size)
{
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void bulletFree(void* memory)
{
    std::free(memory);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Forwarding to the single-object form counts an array once and gives it the same bad_alloc on
    // failure.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The null from a failed malloc goes straight to the caller; the attempt has been counted all
    // the same.
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* memory = allocateAligned(size, static_cast<std::size_t>(alignment)))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, static_cast<std::size_t>(alignment));
}
// Every delete form ends in free, whichever new made the block, because malloc and posix_memalign
// share it; size and alignment are not needed. Deleting null does nothing.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

long heapAllocationCount()
{
    return heapAllocations.load(std::memory_order_relaxed);
}

long bulletAllocationCount()
{
    return bulletAllocations.load(std::memory_order_relaxed);
}

void countBulletAllocations()
{
    // The pair must be swapped together, since bulletFree hands what it gets to free and so needs
    // blocks that came from malloc.
    btAlignedAllocSetCustom(bulletAllocate, bulletFree);
}
