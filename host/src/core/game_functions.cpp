// The hooks, the drawables and the game functions called, kept for the core to run.

#include "core/game_functions.h"

#include <utility>

namespace host {
namespace {

// Hooks and drawables live behind shared pointers, and the core runs them from copies of the
// lists. Dropping an entry erases it from the live list and clears its alive flag, which a copy
// already handed out still sees, so a loop under way can skip it.
template <typename Entry>
void eraseDropped(std::vector<std::shared_ptr<Entry>>& entries, Owner owner, bool all) {
    std::erase_if(entries, [&](const std::shared_ptr<Entry>& entry) {
        if (all || entry->owner == owner) {
            entry->alive = false;
            return true;
        }
        return false;
    });
}

}  // namespace

void GameFunctions::addHook(const std::string& name, Hook hook) {
    hooks_[name].push_back(std::make_shared<Hook>(std::move(hook)));
}

void GameFunctions::addDrawable(Drawable drawable) {
    drawables_.push_back(std::make_shared<Drawable>(std::move(drawable)));
}

std::vector<std::shared_ptr<Hook>> GameFunctions::call(std::string_view name) {
    // Recorded before the lookup, so functions without hooks are listed too.
    called_.emplace_back(name);
    const auto found = hooks_.find(name);
    return found == hooks_.end() ? std::vector<std::shared_ptr<Hook>>() : found->second;
}

void GameFunctions::forgetCalled() {
    called_.clear();
    // clear alone would keep the capacity of a long list.
    called_.shrink_to_fit();
}

const std::vector<std::shared_ptr<Drawable>>& GameFunctions::beginFrame() {
    // Assigning reuses the buffer, so the returned reference holds only this frame's entries until
    // endFrame or the next beginFrame.
    drawablesOfThisFrame_.assign(drawables_.begin(), drawables_.end());
    return drawablesOfThisFrame_;
}

void GameFunctions::drop(Owner owner, bool all) {
    if (all) {
        hooks_.clear();
    } else {
        for (auto& [name, list] : hooks_) {
            eraseDropped(list, owner, false);
        }
    }
    eraseDropped(drawables_, owner, all);
}

}  // namespace host
