#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
long allocations = 0;

}  // namespace

namespace bench {

void countAllocations(bool on) {
    if (on) {
        allocations = 0;
    }
    counting = on;
}

long allocationsCounted() {
    return allocations;
}

}  // namespace bench

// Kept out of line: inlined, GCC would pair the malloc and free inside with new and delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
