#pragma once
// The host's virtual time and the wall clock and zone it shows the plugin. The game thread moves
// the time, sets the date and the zone; the interface thread and the plugin's clocks read them
// from either thread: the time and the date as atomics, the zone under its own mutex.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>

#include "core/time_zone.h"

namespace host {

class VirtualClock {
public:
    static constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;

    std::int64_t nanoseconds() const { return nanoseconds_.load(); }
    double seconds() const { return static_cast<double>(nanoseconds()) / 1e9; }
    // On the game thread; the core's moveClockTo keeps it forward only.
    void setNanoseconds(std::int64_t time) { nanoseconds_ = time; }

    // Wall clock seconds: those at virtual time 0, plus the virtual time passed.
    std::int64_t wallClock() const;
    void setWallClock(std::int64_t epochSeconds);
    // A monotonic clock for the plugin: virtual time, started an hour in.
    std::int64_t steadyNanoseconds() const;

    void setZone(const TimeZone& zone);
    TimeZone zone() const;
    std::optional<std::tm> localTime(std::int64_t epochSeconds) const;

private:
    std::atomic<std::int64_t> nanoseconds_ = 0;
    std::atomic<std::int64_t> wallClockAtZero_ = 0;
    mutable std::mutex zoneMutex_;
    TimeZone zone_;
};

}  // namespace host
