#pragma once
// The settings variables: each a name, a description and a value kept as text, the callbacks to
// run after a change, and the handle each owner was given. The values are set from the game and
// the interface thread alike, so all of this is private behind one mutex, and every read of a
// value takes it. Running the change callbacks is the core's (cvars.cpp): they run unlocked.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/floors_above.h"
#include "pluginsdk/detail/objects.h"

namespace host {

class Core;
class CVarView;

struct ChangeCallback {
    Owner owner = hostOwner;
    CVarView* view = nullptr;  // the handle the callback receives
    pluginsdk::detail::CVarObject::ChangedCallback callback;
    std::atomic<bool> alive = true;  // dropped on the game thread, read where the change is made
};

// A variable's name, description and kind never change once registered: they may be read
// without the lock. Its value and callbacks only through Variables.
class CVar {
public:
    std::string name;
    std::string description;
    // A variable registered with a number as its default holds numbers.
    bool numeric = false;

private:
    friend class Variables;
    std::string value_;
    std::vector<std::shared_ptr<ChangeCallback>> onChanged_;
    // The handle given out last, and to whom: a page asks for the same variables in every frame.
    Owner lastViewOwner_ = hostOwner;
    CVarView* lastView_ = nullptr;
};

class Variables {
public:
    // The handles made here point back at the core, which sets values and runs the callbacks.
    explicit Variables(Core& core);
    ~Variables();
    Variables(const Variables&) = delete;
    Variables& operator=(const Variables&) = delete;

    static bool validName(const std::string& name);
    // The whole text, blanks around it aside, is one finite number.
    static bool isNumber(const std::string& text);

    CVar* find(const std::string& name);
    // Creates the variable unless it exists; null for an invalid name.
    CVar* add(const std::string& name, const std::string& defaultValue,
              const std::string& description);
    std::string value(const CVar& cvar) const;
    // Every variable's value, in name order, each with its variable.
    std::vector<std::pair<const CVar*, std::string>> values() const;

    // Sets the value; gives the value before and the callbacks to run, taken in the same step.
    struct Change {
        std::string oldValue;
        std::vector<std::shared_ptr<ChangeCallback>> callbacks;
    };
    Change set(CVar& cvar, std::string value);
    void addOnChanged(CVar& cvar, std::shared_ptr<ChangeCallback> callback);
    // Drops an owner's change callbacks (every one with all), marking each no longer alive.
    void dropChangeCallbacks(Owner owner, bool all);

    // The handle a given owner sees for a variable; findView looks the variable up as well
    // (null when there is none).
    CVarView* view(Owner owner, CVar& cvar);
    CVarView* findView(Owner owner, const std::string& name);
    // The handles an owner was given die with its load.
    void dropViews(Owner owner);

private:
    CVarView* viewLocked(Owner owner, CVar& cvar);

    Core& core_;
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<CVar>> byOrder_;
    // The same variables by name, hashed, for the lookups a page makes in every frame.
    std::unordered_map<std::string_view, CVar*> byName_;
    // Keyed by the variable's address: variables are never removed, and a lookup copies no name.
    std::map<std::pair<Owner, const CVar*>, std::unique_ptr<CVarView>> views_;
};

}  // namespace host
