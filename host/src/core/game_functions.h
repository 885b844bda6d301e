#pragma once
// The plugin's hooks on game functions, its drawables, and the game functions called so far. The
// core runs them (hooks.cpp, scheduler.cpp) from the copies taken here, as a callback may add or
// drop others while it runs; all of it is on the game thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/floors_above.h"
#include "pluginsdk/gamewrapper.h"

namespace host {

enum class HookPhase { Pre, Post, PostWithCaller };

struct Hook {
    HookPhase phase = HookPhase::Pre;
    Owner owner = hostOwner;
    GameWrapper::HookCallback plain;
    GameWrapper::CallerHookCallback withCaller;
    bool alive = true;
};

struct Drawable {
    Owner owner = hostOwner;
    GameWrapper::DrawableCallback callback;
    bool alive = true;
};

class GameFunctions {
public:
    void addHook(const std::string& name, Hook hook);
    void addDrawable(Drawable drawable);
    // Records the call and gives the hooks on the function as they stand.
    std::vector<std::shared_ptr<Hook>> call(std::string_view name);
    const std::vector<std::string>& called() const { return called_; }
    void forgetCalled();
    // The drawables a frame began with, in a buffer kept between frames (a frame allocates
    // nothing); emptied by endFrame.
    const std::vector<std::shared_ptr<Drawable>>& beginFrame();
    void endFrame() { drawablesOfThisFrame_.clear(); }
    // Drops an owner's hooks and drawables (every one with all), marking each no longer alive;
    // all forgets the hooks without marking them.
    void drop(Owner owner, bool all);

private:
    std::map<std::string, std::vector<std::shared_ptr<Hook>>, std::less<>> hooks_;
    std::vector<std::shared_ptr<Drawable>> drawables_;
    std::vector<std::shared_ptr<Drawable>> drawablesOfThisFrame_;
    std::vector<std::string> called_;
};

}  // namespace host
