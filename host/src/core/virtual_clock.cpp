// The virtual clock's wall clock, monotonic clock and zone.

#include "core/virtual_clock.h"

namespace host {

std::int64_t VirtualClock::wallClock() const {
    return wallClockAtZero_ + nanoseconds() / nanosecondsPerSecond;
}

void VirtualClock::setWallClock(std::int64_t epochSeconds) {
    wallClockAtZero_ = epochSeconds - nanoseconds() / nanosecondsPerSecond;
}

std::int64_t VirtualClock::steadyNanoseconds() const {
    // A monotonic clock counts from the machine's start, long before the game loads a plugin, so
    // its zero (a plugin's "never happened") lies well in the past. Start it an hour in.
    constexpr std::int64_t uptimeAtStart = std::int64_t{3600} * nanosecondsPerSecond;
    return uptimeAtStart + nanoseconds();
}

void VirtualClock::setZone(const TimeZone& zone) {
    const std::lock_guard lock(zoneMutex_);
    zone_ = zone;
}

TimeZone VirtualClock::zone() const {
    const std::lock_guard lock(zoneMutex_);
    return zone_;
}

std::optional<std::tm> VirtualClock::localTime(std::int64_t epochSeconds) const {
    const std::lock_guard lock(zoneMutex_);
    return zone_.toLocal(epochSeconds);
}

}  // namespace host
