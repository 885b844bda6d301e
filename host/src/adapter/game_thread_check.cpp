// Strict threads (game_thread_check.h): one report per call made off the game thread.

#include "adapter/game_thread_check.h"

namespace host {

void GameThreadCheck::check(Core& core, bool drawingInterface, const char* operation) {
    if (core.onGameThread() && !drawingInterface) {
        return;
    }
    std::string report = std::string(operation) + " called from the interface thread";
    {
        const std::lock_guard lock(mutex_);
        reports_.push_back(report);
    }
    failed_.store(true);
    core.addLine(LineKind::Expect, "FAILED: strict threads: " + report);
}

std::vector<std::string> GameThreadCheck::reports() const {
    const std::lock_guard lock(mutex_);
    return reports_;
}

}  // namespace host
