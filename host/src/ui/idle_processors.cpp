/*
 * Estimates how many processors other programs leave idle by comparing two samples of running
 * totals: the busy time of the whole machine and the processor time of this process. look() takes
 * a sample, subtracts the one before it and stores the figure, while lately() only reads what is
 * stored. There is thus no figure until two looks have taken samples. One mutex guards the samples
 * and the figure.
 */
#include "ui/idle_processors.h"

#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace host {
namespace {

#ifdef _WIN32
double seconds(const FILETIME& time) {  // in units of 100 ns
    // The two halves form one 64-bit count: high 1 and low 0 make 4294967296 ticks, about 429.5
    // seconds.
    const auto ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    return static_cast<double>(ticks) * 1e-7;
}
#endif

}  // namespace

IdleProcessors::IdleProcessors() : processors_(std::thread::hardware_concurrency()) {}

std::optional<IdleProcessors::Sample> IdleProcessors::take() {
    Sample sample;
    sample.when = std::chrono::steady_clock::now();
#ifdef _WIN32
    FILETIME idle, kernel, user;  // the kernel's time includes the idle time
    FILETIME created, exited, ownKernel, ownUser;
    if (!GetSystemTimes(&idle, &kernel, &user) ||
        !GetProcessTimes(GetCurrentProcess(), &created, &exited, &ownKernel, &ownUser)) {
        return std::nullopt;
    }
    // With kernel 90, of which 80 idle, and user 20, the machine was busy for 30 seconds.
    sample.machineBusySeconds = seconds(kernel) + seconds(user) - seconds(idle);
    sample.ownSeconds = seconds(ownKernel) + seconds(ownUser);
#else
    // The first line of /proc/stat: every processor's time in ticks, by kind.
    std::FILE* stat = std::fopen("/proc/stat", "re");
    if (stat == nullptr) {
        return std::nullopt;
    }
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0,
                       steal = 0;
    const int read = std::fscanf(stat, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice,
                                 &system, &idle, &iowait, &irq, &softirq, &steal);
    std::fclose(stat);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec own{};
    // All eight fields must be read; iowait is read only to reach those after it and is not
    // counted as busy.
    if (read != 8 || ticksPerSecond <= 0 || clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own) != 0) {
        return std::nullopt;
    }
    // Time stolen by other virtual machines is as lost to this one as other programs' work.
    const auto busy = user + nice + system + irq + softirq + steal;
    sample.machineBusySeconds = static_cast<double>(busy) / static_cast<double>(ticksPerSecond);
    sample.ownSeconds = static_cast<double>(own.tv_sec) + static_cast<double>(own.tv_nsec) * 1e-9;
#endif
    return sample;
}

IdleProcessors& IdleProcessors::ofThisProcess() {
    static IdleProcessors shared;
    return shared;
}

std::optional<double> IdleProcessors::lately(std::chrono::milliseconds oldest) {
    const std::lock_guard lock(mutex_);
    // look() sets last_ before it ever sets figure_, so a figure implies a sample to date it by.
    if (!figure_ || std::chrono::steady_clock::now() - last_->when > oldest) {
        return std::nullopt;
    }
    return figure_;
}

std::optional<double> IdleProcessors::look(std::chrono::milliseconds shortest) {
    if (processors_ == 0) {
        return std::nullopt;
    }
    const std::lock_guard lock(mutex_);
    // Looking too early leaves last_ alone, so frequent calls do not keep restarting the interval.
    if (last_ && std::chrono::steady_clock::now() - last_->when < shortest) {
        return std::nullopt;
    }
    const std::optional<Sample> now = take();
    if (!now) {
        return std::nullopt;
    }
    // The new sample becomes the baseline even when no figure follows, as on the first look.
    const std::optional<Sample> before = std::exchange(last_, now);
    if (!before) {
        return std::nullopt;
    }
    const double wall = std::chrono::duration<double>(now->when - before->when).count();
    if (!(wall > 0.0)) {
        return std::nullopt;
    }
    const double others = (now->machineBusySeconds - before->machineBusySeconds) -
                          (now->ownSeconds - before->ownSeconds);
    // With 8 processors, 0.1 s of wall time, 0.35 s busy and 0.15 s our own, others used 0.2 s, or
    // 2 processors, which leaves 6. A negative difference counts as zero, so the figure never
    // exceeds processors_.
    figure_ = static_cast<double>(processors_) - (others > 0.0 ? others : 0.0) / wall;
    return figure_;
}

}  // namespace host
