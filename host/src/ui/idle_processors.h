#pragma once
// How many of the machine's processors other programs left idle lately: the work of every
// processor, as the system counts it, less this process's own, over the time since the last look.
// Two threads that spin for their turns are worth it only while there is room for both beside
// everything else the machine runs; on a machine busy with other work they only take time from it.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

namespace host {

class IdleProcessors {
public:
    IdleProcessors();
    // The one the whole process shares, so that a host made anew knows what the last one saw.
    static IdleProcessors& ofThisProcess();

    // Processors left idle by other programs since the last look that returned a figure;
    // nothing until at least `shortest` has passed since then (the system counts in ticks of a
    // few milliseconds), or where the system does not tell. Safe from any thread.
    std::optional<double> look(std::chrono::milliseconds shortest = std::chrono::milliseconds(30));
    // The last figure a look gave, if it is no older than `oldest`.
    std::optional<double> lately(std::chrono::milliseconds oldest = std::chrono::seconds(1));

private:
    struct Sample {
        std::chrono::steady_clock::time_point when;
        double machineBusySeconds = 0.0;  // every processor's, together
        double ownSeconds = 0.0;          // this process's threads'
    };
    static std::optional<Sample> take();

    const unsigned processors_;
    std::mutex mutex_;  // guards the two below
    std::optional<Sample> last_;
    std::optional<double> figure_;  // given at last_->when
};

}  // namespace host
