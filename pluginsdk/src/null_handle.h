#pragma once
// Calls through a null handle. The loader's SDK dereferences address 0 there and the game stops;
// with PLUGINSDK_STRICT_HANDLES (every build but the optimised ones) this SDK stops as loudly: one
// line naming the type and the call on standard error, then abort, so a test sees the missing
// check. Without it the call reads a default and does nothing else, so a player's game goes on.

#include <cstdint>

namespace pluginsdk::detail {

// Writes "pluginsdk: TYPE::CALL called through a null TYPE" and aborts.
[[noreturn]] void nullHandleCall(const char* type, const char* call);
// Counts a call through a null handle (see pluginsdk/detail/null_handles.h).
void countNullHandleCall();

// Whether the call may go on: the handle holds an address.
inline bool live(std::uintptr_t address, [[maybe_unused]] const char* type,
                 [[maybe_unused]] const char* call) {
    if (address == 0) {
#ifdef PLUGINSDK_STRICT_HANDLES
        nullHandleCall(type, call);
#endif
        countNullHandleCall();
    }
    return address != 0;
}

// The host object a handle's address names.
template <typename Object>
Object* as(std::uintptr_t address) {
    return reinterpret_cast<Object*>(address);
}

}  // namespace pluginsdk::detail
