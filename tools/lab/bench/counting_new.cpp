/*
 * Replaces the program's `operator new` and `delete` with ones over `malloc` and `free` that count
 * allocations for each thread by itself, while under the address sanitizer the counter is null and
 * nothing is replaced.
 */
#include "lab/bench/counting_new.h"

#include <cstdlib>
#include <new>

#ifdef __SANITIZE_ADDRESS__

const korvath::lab::allocation_counter korvath::lab::count_allocations = nullptr;

#else

namespace {
thread_local long allocations = 0;
}

const korvath::lab::allocation_counter korvath::lab::count_allocations = [] { return allocations; };

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

#endif
