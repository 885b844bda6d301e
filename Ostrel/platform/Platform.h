#pragma once
// The clocks and the local-time conversion the plugin reads. On a real machine they come from the
// operating system. A host program that wants to steer them (a simulator playing a scripted day)
// exports the C functions below from its executable; the first call looks for them once and uses
// them when present.

#include <cstdint>
#include <ctime>
#include <optional>

namespace ostrel::platform {

// Whole seconds since 1970-01-01 00:00 UTC (truncated toward zero).
std::int64_t wallClockSeconds();
// Nanoseconds of a monotonic clock.
std::int64_t steadyNanoseconds();
// The broken-down local time of a moment, or nothing when it cannot be represented.
std::optional<std::tm> toLocalTime(std::int64_t secondsSinceEpoch);

// The names and signatures a host exports to provide the clocks. The local-time function fills
// its second argument and returns nonzero on success.
inline constexpr const char* hostWallClockSymbol = "simHostWallClockSeconds";
inline constexpr const char* hostSteadyClockSymbol = "simHostSteadyNanoseconds";
inline constexpr const char* hostLocalTimeSymbol = "simHostLocalTime";
using HostWallClock = std::int64_t (*)();
using HostSteadyClock = std::int64_t (*)();
using HostLocalTime = int (*)(std::int64_t, std::tm*);

}  // namespace ostrel::platform
