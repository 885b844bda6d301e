#include "null_handle.h"

#include <cstdio>
#include <cstdlib>

namespace pluginsdk::detail {

void nullHandleCall(const char* type, const char* call) {
    std::fprintf(stderr, "pluginsdk: %s::%s called through a null %s\n", type, call, type);
    std::fflush(stderr);
    std::abort();
}

}  // namespace pluginsdk::detail
