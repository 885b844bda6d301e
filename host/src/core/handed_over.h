#pragma once
// Timers and console commands the plugin asks for from a thread other than the game thread. They
// wait here, under their own lock, until the game thread takes them at its next turn
// (Core::takeFromOtherThreads); every call is safe from either thread.

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/floors_above.h"
#include "core/timer_queue.h"

namespace host {

// A console command a plugin asked for, waiting for its turn.
struct PendingCommand {
    Owner owner = hostOwner;
    std::string line;
};

class HandedOver {
public:
    // A timer to arm on the game thread, its delay counted from the moment it is armed there.
    struct PendingTimer {
        Timer timer;
        double delaySeconds = 0.0;
    };
    // What was handed over since the last take, each kind in the order it came.
    struct Taken {
        std::vector<PendingTimer> timers;
        std::vector<PendingCommand> commands;
    };

    void addTimer(PendingTimer timer);
    void addCommand(Owner owner, std::string line);
    Taken takeAll();
    // Forgets an owner's timers and commands; gives how many there were.
    std::size_t drop(Owner owner);
    void clear();

private:
    std::mutex mutex_;
    std::vector<PendingTimer> timers_;
    std::vector<PendingCommand> commands_;
};

}  // namespace host
