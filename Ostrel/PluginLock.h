#pragma once
// One lock for all of the plugin's state. The loader calls the plugin from two threads: hooks,
// timers, steps handed to Execute and the canvas on the game thread; the settings page and the
// window on its interface thread, from where a purchase, a slider or a manual award changes the
// balance, the gate, the history and the stored file as an award does on the game thread. Every
// entry point holds this lock for its whole run (Ostrel::guarded, the page, the window, load and
// unload, the storage's and the history's callbacks), so those changes come one at a time.
//
// It is recursive: a variable set under it runs the plugin's change callbacks, entry points in
// their own right, on the same thread. It is held across calls into the loader, which is safe as
// long as no such call waits for the other thread: the loader hands timers, steps and commands
// from the interface thread over to the game thread instead of running them there, and takes no
// lock of its own around the plugin's code.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace ostrel {

std::recursive_mutex& pluginLock();

// Holds the plugin's lock for the scope it is made in.
class PluginLockScope {
public:
    PluginLockScope();
    ~PluginLockScope();
    PluginLockScope(const PluginLockScope&) = delete;
    PluginLockScope& operator=(const PluginLockScope&) = delete;
};

// Wraps a callback handed to the host so that it runs under the plugin's lock, and only while the
// object behind `target` lives: one the host runs after that object is gone does nothing. The
// handler gets the live target first, then the callback's own arguments (named as Args).
template <typename... Args, typename Target, typename Handler>
std::function<void(Args...)> whileAlive(std::weak_ptr<Target> target, Handler handler) {
    return [target = std::move(target), handler = std::move(handler)](Args... args) {
        const PluginLockScope lock;
        if (auto alive = target.lock()) {
            handler(*alive, std::forward<Args>(args)...);
        }
    };
}

}  // namespace ostrel
