// Settings variables: values kept as text, one handle per owner, change callbacks after each set.

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "core/core.h"
#include "core/plugin_wrappers.h"

namespace host {
namespace {

// Deep enough for any sane chain of callbacks that set other variables; stops a callback that
// keeps setting its own variable from exhausting the stack.
constexpr int maxChangeDepth = 32;
// Change callbacks run on the thread that made the change: each thread counts its own nesting.
thread_local int changeDepth = 0;

// The whole text, blanks around it aside, is one finite number.
bool isNumber(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    if (first == std::string::npos) {
        return false;
    }
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') {
        ++begin;
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

}  // namespace

bool Core::validCVarName(const std::string& name) {
    if (name.empty() || name.find("//") != std::string::npos) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Characters the console would split or strip: such a name could never be typed.
        if (byte <= ' ' || byte == 0x7F || c == '"' || c == ';') {
            return false;
        }
    }
    return true;
}

std::string Core::valueOf(const CVar& cvar) const {
    const std::lock_guard lock(cvarMutex);
    return cvar.value;
}

CVar* Core::findCVar(const std::string& name) {
    const std::lock_guard lock(cvarMutex);
    const auto found = cvars.find(name);
    return found == cvars.end() ? nullptr : found->second.get();
}

CVar* Core::registerCVar(const std::string& name, const std::string& defaultValue,
                         const std::string& description) {
    if (!validCVarName(name)) {
        return nullptr;
    }
    const std::lock_guard lock(cvarMutex);
    if (const auto found = cvars.find(name); found != cvars.end()) {
        return found->second.get();
    }
    auto cvar = std::make_unique<CVar>();
    cvar->name = name;
    cvar->description = description;
    cvar->value = defaultValue;
    cvar->numeric = isNumber(defaultValue);
    CVar* made = cvars.emplace(name, std::move(cvar)).first->second.get();
    cvarsByName.emplace(made->name, made);
    return made;
}

CVarView* Core::viewFor(Owner owner, CVar& cvar) {
    const std::lock_guard lock(cvarMutex);
    return viewForLocked(owner, cvar);
}

CVarView* Core::findView(Owner owner, const std::string& name) {
    const std::lock_guard lock(cvarMutex);
    const auto found = cvarsByName.find(name);
    return found == cvarsByName.end() ? nullptr : viewForLocked(owner, *found->second);
}

CVarView* Core::viewForLocked(Owner owner, CVar& cvar) {
    if (cvar.lastView != nullptr && cvar.lastViewOwner == owner) {
        return cvar.lastView;
    }
    auto& slot = cvarViews[{owner, &cvar}];
    if (!slot) {
        slot = std::make_unique<CVarView>(*this, cvar, owner);
    }
    cvar.lastViewOwner = owner;
    cvar.lastView = slot.get();
    return slot.get();
}

void Core::dropViews(Owner owner) {
    const std::lock_guard lock(cvarMutex);
    for (auto& entry : cvars) {
        if (entry.second->lastView != nullptr && entry.second->lastViewOwner == owner) {
            entry.second->lastView = nullptr;
        }
    }
    std::erase_if(cvarViews, [&](const auto& entry) { return entry.first.first == owner; });
}

void Core::setCVar(CVar& cvar, std::string value) {
    std::string oldValue;
    std::vector<std::shared_ptr<ChangeCallback>> callbacks;
    {
        // The value and a snapshot of the callbacks in one step; the callbacks run unlocked, as
        // they may set variables or add callbacks, or be dropped, while they run.
        const std::lock_guard lock(cvarMutex);
        oldValue = std::exchange(cvar.value, std::move(value));
        callbacks = cvar.onChanged;
    }
    if (changeDepth >= maxChangeDepth) {
        print("set " + cvar.name + ": change callbacks nested too deeply, not run");
        return;
    }
    ++changeDepth;
    for (const auto& entry : callbacks) {
        if (entry->alive) {
            entry->callback(oldValue,
                            CVarWrapper(reinterpret_cast<std::uintptr_t>(
                                static_cast<pluginsdk::detail::CVarObject*>(entry->view))));
            afterPluginCall();
        }
    }
    --changeDepth;
}

void Core::setCVarFromConsole(CVar& cvar, std::string value) {
    // "true" and "false" read as switches do.
    const bool notANumber = cvar.numeric && !isNumber(value) && value != "true" && value != "false";
    setCVar(cvar, std::move(value));
    if (notANumber) {
        // Read through the SDK's own conversion, as a plugin would read it.
        const CVarWrapper handle(reinterpret_cast<std::uintptr_t>(
            static_cast<pluginsdk::detail::CVarObject*>(viewFor(hostOwner, cvar))));
        print(fmt::format("{}: \"{}\" is not a number: it reads as {} (whole number {})", cvar.name,
                          valueOf(cvar), handle.getFloatValue(), handle.getIntValue()));
    }
}

void Core::addOnValueChanged(CVar& cvar, Owner owner, CVarView* handle,
                             pluginsdk::detail::CVarObject::ChangedCallback callback) {
    auto entry = std::make_shared<ChangeCallback>();
    entry->owner = owner;
    entry->view = handle;
    entry->callback = std::move(callback);
    const std::lock_guard lock(cvarMutex);
    cvar.onChanged.push_back(std::move(entry));
}

}  // namespace host
