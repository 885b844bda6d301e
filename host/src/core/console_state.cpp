// What the console keeps between lines (console_state.h).

#include "core/console_state.h"

#include <utility>

namespace host {

// Once "first" is kept, a later "second" is discarded until takeError or clearError empties the
// slot.
void ConsoleState::keepError(std::string text) {
    if (!pendingError_ && pluginCommandDepth_ == 0) {
        pendingError_ = std::move(text);
    }
}

std::optional<std::string> ConsoleState::takeError() {
    // The slot is emptied as the text is handed out, so a second call gives nullopt and keepError
    // accepts a new error.
    return std::exchange(pendingError_, std::nullopt);
}

void ConsoleState::holdForNextFrame(Owner owner, std::string line) {
    commandsForNextFrame_.push_back({owner, std::move(line)});
}

std::vector<PendingCommand> ConsoleState::takeHeldForNextFrame() {
    // Lines held after this call go into a fresh list, so the caller can run the taken ones while
    // they hold more.
    return std::exchange(commandsForNextFrame_, {});
}

std::size_t ConsoleState::dropHeld(Owner owner) {
    return std::erase_if(commandsForNextFrame_,
                         [&](const auto& entry) { return entry.owner == owner; });
}

void ConsoleState::rememberScriptValue(const std::string& name, std::string value) {
    scriptValues_[name] = std::move(value);
}

std::optional<std::string> ConsoleState::takeScriptValue(const std::string& name) {
    const auto found = scriptValues_.find(name);
    if (found == scriptValues_.end()) {
        return std::nullopt;
    }
    // Moved out first, because erase destroys the entry that found points to.
    std::string value = std::move(found->second);
    scriptValues_.erase(found);
    return value;
}

}  // namespace host
