/*
 * Backs the wrappers' null check: nullHandleCall prints one line and aborts, while
 * countNullHandleCall adds to a process-wide atomic count that nullHandleCalls reads.
 */
#include "null_handle.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "pluginsdk/detail/null_handles.h"

namespace pluginsdk::detail {
namespace {

std::atomic<std::uint64_t> nullCalls{0};

}  // namespace

void countNullHandleCall() {
    ++nullCalls;
}

std::uint64_t nullHandleCalls() {
    return nullCalls.load();
}

void nullHandleCall(const char* type, const char* call) {
    std::fprintf(stderr, "pluginsdk: %s::%s called through a null %s\n", type, call, type);
    // abort() need not flush open streams, so the line is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace pluginsdk::detail
