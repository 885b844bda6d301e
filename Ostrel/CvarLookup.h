#pragma once
// Looking up a settings variable where a missing one is worth a line in the log: the variable's
// row carries its line, and the lookup writes it, so a caller only tests the handle it gets back.

#include "SettingsVariables.h"
#include "logging/logging.h"
#include "pluginsdk/cvarmanager.h"

namespace ostrel {

// The variable of the row; when it is not registered, the row's missing line goes to the log as
// it stands and the handle returned tests false.
inline CVarWrapper findCvar(CVarManagerWrapper& cvars, const cvars::Variable& variable) {
    CVarWrapper cvar = cvars.getCvar(variable.name);
    if (!cvar) {
        LOG_TEXT(variable.missing);
    }
    return cvar;
}

}  // namespace ostrel
