// Timers and commands handed over to the game thread (handed_over.h).

#include "core/handed_over.h"

namespace host {

// Every method takes the one mutex, so timers and commands from other threads never meet a
// half-done take or drop. Entries queue in order until takeAll moves them out.
void HandedOver::addTimer(PendingTimer timer) {
    const std::lock_guard lock(mutex_);
    timers_.push_back(std::move(timer));
}

void HandedOver::addCommand(Owner owner, std::string line) {
    const std::lock_guard lock(mutex_);
    commands_.push_back({owner, std::move(line)});
}

HandedOver::Taken HandedOver::takeAll() {
    Taken taken;
    const std::lock_guard lock(mutex_);
    // Swapping with empty lists keeps the lock short and leaves nothing behind to be taken twice.
    taken.timers.swap(timers_);
    taken.commands.swap(commands_);
    return taken;
}

std::size_t HandedOver::drop(Owner owner) {
    const std::lock_guard lock(mutex_);
    // A timer's owner sits inside its nested Timer.
    return std::erase_if(timers_, [&](const auto& entry) { return entry.timer.owner == owner; }) +
           std::erase_if(commands_, [&](const auto& entry) { return entry.owner == owner; });
}

void HandedOver::clear() {
    const std::lock_guard lock(mutex_);
    timers_.clear();
    commands_.clear();
}

}  // namespace host
