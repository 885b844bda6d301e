#pragma once
// The clocks a plugin reads, offered by the host executable under C names a plugin looks up at
// run time: the virtual clock and the chosen zone of the Core that provides them, the operating
// system's when none does.

#include <cstdint>
#include <ctime>

#ifdef _WIN32
#define HOST_CLOCK_EXPORT __declspec(dllexport)
#else
#define HOST_CLOCK_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
HOST_CLOCK_EXPORT std::int64_t simHostWallClockSeconds();
HOST_CLOCK_EXPORT std::int64_t simHostSteadyNanoseconds();
// Fills out and returns 1, or returns 0 when the moment cannot be represented.
HOST_CLOCK_EXPORT int simHostLocalTime(std::int64_t secondsSinceEpoch, std::tm* out);
}

namespace host {

class Core;
// The Core whose clocks the functions above report, until it withdraws them; then they are the
// operating system's again.
void provideClocks(const Core* core);
void withdrawClocks(const Core* core);

}  // namespace host
