#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Kept out of line: inlined, GCC pairs the malloc behind a new with a delete (or a new with
// the free behind a delete) and warns of a mismatch.
namespace {
std::atomic<long> allocations{0};
}

long allocationCount()
{
    return allocations;
}

__attribute__((noinline)) void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size)
{
    return operator new(size);
}
__attribute__((noinline)) void operator delete(void* memory) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
