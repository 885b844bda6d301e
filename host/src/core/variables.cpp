// The settings variables' table: lookups, values, change callbacks and handles, under one lock.

#include "core/variables.h"

#include <charconv>
#include <cmath>

#include "core/plugin_wrappers.h"

namespace host {

// Out of line, where the handles are a complete type.
Variables::Variables(Core& core) : core_(core) {}
Variables::~Variables() = default;

bool Variables::validName(const std::string& name) {
    if (name.empty() || name.find("//") != std::string::npos) {
        return false;
    }
    for (const char c : name) {
        // Where char is signed, the bytes of a UTF-8 name above 0x7F would be negative and fail
        // the test against the blank below.
        const auto byte = static_cast<unsigned char>(c);
        // Characters the console would split or strip: such a name could never be typed.
        if (byte <= ' ' || byte == 0x7F || c == '"' || c == ';') {
            return false;
        }
    }
    return true;
}

bool Variables::isNumber(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    if (first == std::string::npos) {
        return false;
    }
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here: "+5"
    // counts as a number.
    if (*begin == '+') {
        ++begin;
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Stopping short of the end refuses "5x" and "1 2"; isfinite refuses "inf" and "nan", which
    // from_chars reads without error.
    return error == std::errc() && stop == end && std::isfinite(value);
}

// The pointer stays good after the lock is released, since the map owns each variable through a
// unique_ptr and none is removed.
CVar* Variables::find(const std::string& name) {
    const std::lock_guard lock(mutex_);
    const auto found = byOrder_.find(name);
    return found == byOrder_.end() ? nullptr : found->second.get();
}

CVar* Variables::add(const std::string& name, const std::string& defaultValue,
                     const std::string& description) {
    if (!validName(name)) {
        return nullptr;
    }
    const std::lock_guard lock(mutex_);
    // A name already registered keeps its first default and description; the ones passed now are
    // ignored, and the caller gets the existing variable.
    if (const auto found = byOrder_.find(name); found != byOrder_.end()) {
        return found->second.get();
    }
    auto cvar = std::make_unique<CVar>();
    cvar->name = name;
    cvar->description = description;
    cvar->value_ = defaultValue;
    cvar->numeric = isNumber(defaultValue);
    CVar* made = byOrder_.emplace(name, std::move(cvar)).first->second.get();
    // The key is a view of the variable's own name, not of the parameter, which may be gone after
    // the call. Changing that name later would break the lookup.
    byName_.emplace(made->name, made);
    return made;
}

std::string Variables::value(const CVar& cvar) const {
    const std::lock_guard lock(mutex_);
    return cvar.value_;
}

// Copies all values under one lock, so no change made by another thread falls between two of them.
std::vector<std::pair<const CVar*, std::string>> Variables::values() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::pair<const CVar*, std::string>> all;
    all.reserve(byOrder_.size());
    for (const auto& [name, cvar] : byOrder_) {
        all.emplace_back(cvar.get(), cvar->value_);
    }
    return all;
}

Variables::Change Variables::set(CVar& cvar, std::string value) {
    const std::lock_guard lock(mutex_);
    // Swapping and copying the callbacks under one lock keeps changes from two threads in a chain:
    // from a, setting b and then c reports a and then b as the old values. The copied shared
    // pointers keep the callbacks in existence once the lock is gone.
    return {std::exchange(cvar.value_, std::move(value)), cvar.onChanged_};
}

void Variables::addOnChanged(CVar& cvar, std::shared_ptr<ChangeCallback> callback) {
    const std::lock_guard lock(mutex_);
    cvar.onChanged_.push_back(std::move(callback));
}

void Variables::dropChangeCallbacks(Owner owner, bool all) {
    const std::lock_guard lock(mutex_);
    for (auto& entry : byOrder_) {
        std::erase_if(entry.second->onChanged_, [&](const std::shared_ptr<ChangeCallback>& c) {
            if (all || c->owner == owner) {
                // A Change that set returned earlier may still hold this callback, so erasing it
                // here is not enough; the flag tells that holder it was dropped.
                c->alive = false;
                return true;
            }
            return false;
        });
    }
}

CVarView* Variables::view(Owner owner, CVar& cvar) {
    const std::lock_guard lock(mutex_);
    return viewLocked(owner, cvar);
}

CVarView* Variables::findView(Owner owner, const std::string& name) {
    const std::lock_guard lock(mutex_);
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : viewLocked(owner, *found->second);
}

// Call with mutex_ held. The mutex is not recursive, so view and findView each lock it and then
// come here. An owner gets the same handle for a variable until dropViews.
CVarView* Variables::viewLocked(Owner owner, CVar& cvar) {
    if (cvar.lastView_ != nullptr && cvar.lastViewOwner_ == owner) {
        return cvar.lastView_;
    }
    // Indexing makes an empty slot on the first request, which is then filled.
    auto& slot = views_[{owner, &cvar}];
    if (!slot) {
        slot = std::make_unique<CVarView>(core_, cvar, owner);
    }
    cvar.lastViewOwner_ = owner;
    cvar.lastView_ = slot.get();
    return slot.get();
}

void Variables::dropViews(Owner owner) {
    const std::lock_guard lock(mutex_);
    for (auto& entry : byOrder_) {
        // The remembered pointer does not own the handle. Left in place, it would have viewLocked
        // return a destroyed handle to the same owner; those remembered for other owners stay.
        if (entry.second->lastView_ != nullptr && entry.second->lastViewOwner_ == owner) {
            entry.second->lastView_ = nullptr;
        }
    }
    std::erase_if(views_, [&](const auto& entry) { return entry.first.first == owner; });
}

}  // namespace host
