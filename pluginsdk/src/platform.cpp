/*
 * Supplies wall time, steady time and local calendar time, with replaceable sources. An override
 * that holds a function answers in place of the system clock. Local time follows the process's TZ,
 * which setTimeZone changes under the same lock that toLocalTime takes.
 */
#include "pluginsdk/platform.h"

#include <chrono>
#include <cstdlib>
#include <mutex>

namespace pluginsdk::platform {
namespace {

// A function-local static is built at first use, so a call during static initialisation finds it
// ready.
std::function<std::int64_t()>& wallClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

std::function<std::int64_t()>& steadyClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

// localtime_r reads the process's TZ; the lock keeps a zone change and a conversion apart.
std::mutex& zoneLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

std::int64_t wallClockSeconds() {
    if (wallClock()) {
        return wallClock()();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Only differences between two readings mean anything, as the steady clock's start is unspecified.
std::int64_t steadyNanoseconds() {
    if (steadyClock()) {
        return steadyClock()();
    }
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<std::tm> toLocalTime(std::int64_t secondsSinceEpoch) {
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm out{};
    std::lock_guard guard(zoneLock());
    // Fails when the year does not fit the result.
    if (localtime_r(&t, &out) == nullptr) {
        return std::nullopt;
    }
    return out;
}

// An empty function restores the system clock. No lock covers the override, so set it while no
// other thread reads the time.
void setWallClock(std::function<std::int64_t()> secondsSinceEpoch) {
    wallClock() = std::move(secondsSinceEpoch);
}

void setSteadyClock(std::function<std::int64_t()> nanoseconds) {
    steadyClock() = std::move(nanoseconds);
}

void setTimeZone(const std::string& zone) {
    std::lock_guard guard(zoneLock());
    if (zone.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", zone.c_str(), 1);
    }
    // localtime_r need not reread TZ itself, so the change is applied here.
    tzset();
}

}  // namespace pluginsdk::platform
