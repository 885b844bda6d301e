/*
 * Answers clock queries through one shared atomic pointer to a Core: each query reads it once,
 * then uses that core's clock or, when it is null, the operating system's. The pointer is
 * borrowed, so a Core must withdraw before it is destroyed.
 */
#include "core/clock_provider.h"

#include <atomic>
#include <chrono>

#include "core/core.h"

namespace host {
namespace {

std::atomic<const Core*> provider{nullptr};

}  // namespace

void provideClocks(const Core* core) {
    provider = core;
}

void withdrawClocks(const Core* core) {
    const Core* expected = core;
    // Clears the pointer only if it still names this core, so a late withdrawal leaves a newer
    // provider in place.
    provider.compare_exchange_strong(expected, nullptr);
}

}  // namespace host

std::int64_t simHostWallClockSeconds() {
    if (const host::Core* core = host::provider) {
        return core->clock.wallClock();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t simHostSteadyNanoseconds() {
    if (const host::Core* core = host::provider) {
        return core->clock.steadyNanoseconds();
    }
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int simHostLocalTime(std::int64_t secondsSinceEpoch, std::tm* out) {
    const host::Core* core = host::provider;
    const auto local = core ? core->clock.localTime(secondsSinceEpoch)
                            : host::TimeZone().toLocal(secondsSinceEpoch);
    // A null out also gives 0, and on failure out is left untouched.
    if (!local || out == nullptr) {
        return 0;
    }
    *out = *local;
    return 1;
}
