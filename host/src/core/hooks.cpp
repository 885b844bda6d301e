// Game functions with their pre and post hooks, the drawables, and dropping a plugin's callbacks.

#include <algorithm>

#include "core/core.h"
#include "core/storage_watch.h"

namespace host {

// Registering a hook or drawable records it for inspection and hands it to the game function
// store. Calling a game function then runs its pre hooks, the body and its post hooks, with
// afterPluginCall following each callback. The drop methods clear callbacks across the stores that
// can hold them, at the end of one owner or of all.
void Core::addHook(const std::string& name, Hook hook) {
    const HookKind kind = hook.phase == HookPhase::Pre    ? HookKind::Pre
                          : hook.phase == HookPhase::Post ? HookKind::Post
                                                          : HookKind::PostWithCaller;
    registrations_.hooks.push_back({name, kind});
    gameFunctions.addHook(name, std::move(hook));
}

void Core::addDrawable(Owner owner, GameWrapper::DrawableCallback callback) {
    registrations_.hooks.push_back({"", HookKind::Drawable});
    gameFunctions.addDrawable({owner, std::move(callback), true});
}

void Core::callGameFunction(std::string_view name, const std::function<void()>& body,
                            std::uintptr_t caller, void* params) {
    // Taken once for both phases: a hook added during this call first runs at the next one, and
    // one dropped meanwhile is skipped by its alive flag.
    const std::vector<std::shared_ptr<Hook>> snapshot = gameFunctions.call(name);
    const std::string eventName(name);
    const auto runPhase = [&](bool post) {
        for (const auto& hook : snapshot) {
            // Skips hooks of the other phase. In the pre pass post is false, so a Post hook
            // compares true with true and is passed over, while a Pre hook compares false with
            // true and runs.
            if (!hook->alive || (hook->phase != HookPhase::Pre) == !post) {
                continue;
            }
            if (hook->phase == HookPhase::PostWithCaller) {
                hook->withCaller(caller, params, eventName);
            } else {
                hook->plain(eventName);
            }
            afterPluginCall();
        }
    };
    runPhase(false);
    // An empty std::function would throw when called; hooks run with or without a body.
    if (body) {
        body();
    }
    runPhase(true);
}

// The result counts only work still waiting: handed-over entries, armed timers and held console
// commands. Hooks, variable callbacks and registered commands are dropped uncounted.
std::size_t Core::dropCallbacks(Owner owner) {
    std::size_t waiting = 0;
    gameFunctions.drop(owner, false);
    variables.dropChangeCallbacks(owner, false);
    waiting += fromOtherThreads.drop(owner);
    waiting += timers.drop(owner);
    commands.drop(owner);
    waiting += console.dropHeld(owner);
    return waiting;
}

void Core::dropAllCallbacks() {
    gameFunctions.drop(hostOwner, true);
    variables.dropChangeCallbacks(hostOwner, true);
    fromOtherThreads.clear();
    timers.clear();
    commands.clear();
    console.clearHeld();
}

void Core::afterPluginCall() {
    if (!storageWatch) {
        return;
    }
    transcript_.holdLines();
    // Lines stay held only on the game thread, while time advances and the watch keeps every
    // write; otherwise they are taken at once.
    if (!(onGameThread() && advancing > 0 && storageWatch->keepsEveryWrite())) {
        transcript_.takeHeldLines();
    }
}

void Core::reportStorageWrites() {
    if (!storageWatch) {
        return;
    }
    for (auto& file : storageWatch->takeWrites()) {
        addLine(LineKind::Storage, "wrote " + file);
    }
}

}  // namespace host
