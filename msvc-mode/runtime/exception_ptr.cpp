// std::exception_ptr's support functions, which libc++ takes from Microsoft's msvcp140.dll
// (Microsoft's STL) in MSVC's mode: here so that a /MT module imports no part of Microsoft's STL.
// An exception_ptr is two pointers. The empty pointer and its copies, comparisons and swaps work;
// capturing, making or rethrowing an exception through one is not supported in this build and
// stops the program saying so (neither the plugin nor its SDK does it).

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct ExceptionPtr {
    void* object;
    void* counter;
};

[[noreturn]] void unsupported(const char* what) {
    std::fprintf(stderr, "MSVC-mode runtime: %s is not supported\n", what);
    std::abort();
}

}  // namespace

void __cdecl __ExceptionPtrCreate(void* p) {
    std::memset(p, 0, sizeof(ExceptionPtr));
}
void __cdecl __ExceptionPtrDestroy(void*) {}
void __cdecl __ExceptionPtrCopy(void* to, const void* from) {
    std::memcpy(to, from, sizeof(ExceptionPtr));
}
void __cdecl __ExceptionPtrAssign(void* to, const void* from) {
    std::memmove(to, from, sizeof(ExceptionPtr));
}
bool __cdecl __ExceptionPtrCompare(const void* a, const void* b) {
    return std::memcmp(a, b, sizeof(ExceptionPtr)) == 0;
}
bool __cdecl __ExceptionPtrToBool(const void* p) {
    return static_cast<const ExceptionPtr*>(p)->object != nullptr;
}
void __cdecl __ExceptionPtrSwap(void* a, void* b) {
    ExceptionPtr held;
    std::memcpy(&held, a, sizeof held);
    std::memcpy(a, b, sizeof held);
    std::memcpy(b, &held, sizeof held);
}
void __cdecl __ExceptionPtrCurrentException(void*) {
    unsupported("std::current_exception");
}
[[noreturn]] void __cdecl __ExceptionPtrRethrow(const void*) {
    unsupported("std::rethrow_exception");
}
void __cdecl __ExceptionPtrCopyException(void*, const void*, const void*) {
    unsupported("std::make_exception_ptr");
}
