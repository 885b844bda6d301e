#pragma once
// The clocks and the local-time conversion that plugins read. On a real machine they map to the
// operating system; a host may point them at a clock of its own and a chosen time zone.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace pluginsdk::platform {

// Whole seconds since 1970-01-01 00:00 UTC (truncated toward zero).
std::int64_t wallClockSeconds();
// Nanoseconds of a monotonic clock.
std::int64_t steadyNanoseconds();
// The broken-down local time of a moment, or nothing when it cannot be represented.
std::optional<std::tm> toLocalTime(std::int64_t secondsSinceEpoch);

// Host side. An empty function restores the operating system's clock.
void setWallClock(std::function<std::int64_t()> secondsSinceEpoch);
void setSteadyClock(std::function<std::int64_t()> nanoseconds);
// A POSIX TZ text such as "UTC0" or "Europe/Berlin"; empty restores the machine's zone.
void setTimeZone(const std::string& zone);

}  // namespace pluginsdk::platform
