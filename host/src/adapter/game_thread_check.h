#pragma once
// Strict threads: the host reports every call a plugin makes from a thread other than the game
// thread (in practice the interface thread, which draws the page and the window) that only the
// game thread may make: timers, hooks and the drawable, and the game's objects and state. From the
// interface thread a plugin hands work to the game with Execute; the host would quietly take such
// calls over to the game thread, which the loader does not promise, so they are faults here.
// Each report is one "FAILED: " transcript line and fails the run; the check is always on.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/core.h"

namespace host {

class GameThreadCheck {
public:
    // Reports the operation unless it is called on the core's game thread outside an interface
    // frame: taking turns, the interface is drawn on the game thread itself (drawingInterface),
    // and what it calls there is the interface thread's call.
    void check(Core& core, bool drawingInterface, const char* operation);
    bool failed() const { return failed_.load(); }
    // Every report so far, oldest first.
    std::vector<std::string> reports() const;

private:
    std::atomic<bool> failed_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> reports_;  // under mutex_
};

}  // namespace host
