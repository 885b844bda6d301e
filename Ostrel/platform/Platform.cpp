// The plugin's clocks and local time: a host program's when it exports them, the system's
// otherwise.

#include "platform/Platform.h"

#include <chrono>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace ostrel::platform {
namespace {

// A function the host executable exports, or null when it exports none of that name (the game).
// A build with OSTREL_SYSTEM_CLOCKS_ONLY never looks, and reads the system's clocks as in the game.
template <typename Function>
Function findInHost(const char* name) {
#if defined(OSTREL_SYSTEM_CLOCKS_ONLY)
    static_cast<void>(name);
    return nullptr;
#elif defined(_WIN32)
    const FARPROC found = GetProcAddress(GetModuleHandleW(nullptr), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
#else
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
#endif
}

struct HostClocks {
    HostWallClock wall = findInHost<HostWallClock>(hostWallClockSymbol);
    HostSteadyClock steady = findInHost<HostSteadyClock>(hostSteadyClockSymbol);
    HostLocalTime local = findInHost<HostLocalTime>(hostLocalTimeSymbol);
};

const HostClocks& hostClocks() {
    static const HostClocks clocks;
    return clocks;
}

}  // namespace

std::int64_t wallClockSeconds() {
    if (const auto wall = hostClocks().wall) {
        return wall();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t steadyNanoseconds() {
    if (const auto steady = hostClocks().steady) {
        return steady();
    }
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<std::tm> toLocalTime(std::int64_t secondsSinceEpoch) {
    std::tm out{};
    if (const auto local = hostClocks().local) {
        return local(secondsSinceEpoch, &out) != 0 ? std::optional(out) : std::nullopt;
    }
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
#ifdef _WIN32
    const bool converted = localtime_s(&out, &t) == 0;
#else
    const bool converted = localtime_r(&t, &out) != nullptr;
#endif
    return converted ? std::optional(out) : std::nullopt;
}

}  // namespace ostrel::platform
