// Setting a settings variable: the value through the table (variables.h), then the change
// callbacks, unlocked, on the thread that made the change.

#include <fmt/format.h>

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

}  // namespace

void Core::setCVar(CVar& cvar, std::string value) {
    // The value and a snapshot of the callbacks in one step; the callbacks run unlocked, as they
    // may set variables or add callbacks, or be dropped, while they run.
    const Variables::Change change = variables.set(cvar, std::move(value));
    if (changeDepth >= maxChangeDepth) {
        print("set " + cvar.name + ": change callbacks nested too deeply, not run");
        return;
    }
    ++changeDepth;
    for (const auto& entry : change.callbacks) {
        if (entry->alive) {
            entry->callback(change.oldValue,
                            CVarWrapper(reinterpret_cast<std::uintptr_t>(
                                static_cast<pluginsdk::detail::CVarObject*>(entry->view))));
            afterPluginCall();
        }
    }
    --changeDepth;
}

void Core::setCVarFromConsole(CVar& cvar, std::string value) {
    // "true" and "false" read as switches do.
    const bool notANumber =
        cvar.numeric && !Variables::isNumber(value) && value != "true" && value != "false";
    setCVar(cvar, std::move(value));
    if (notANumber) {
        // Read through the SDK's own conversion, as a plugin would read it.
        const CVarWrapper handle(reinterpret_cast<std::uintptr_t>(
            static_cast<pluginsdk::detail::CVarObject*>(variables.view(hostOwner, cvar))));
        print(fmt::format("{}: \"{}\" is not a number: it reads as {} (whole number {})", cvar.name,
                          variables.value(cvar), handle.getFloatValue(), handle.getIntValue()));
    }
}

void Core::addOnValueChanged(CVar& cvar, Owner owner, CVarView* handle,
                             pluginsdk::detail::CVarObject::ChangedCallback callback) {
    auto entry = std::make_shared<ChangeCallback>();
    entry->owner = owner;
    entry->view = handle;
    entry->callback = std::move(callback);
    variables.addOnChanged(cvar, std::move(entry));
}

}  // namespace host
