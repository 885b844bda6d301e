#pragma once
// Looking up a settings variable where a missing one is worth a line in the log: each place keeps
// its own line, and the lookup writes it, so a caller only tests the handle it gets back.

#include <string>
#include <string_view>

#include "logging/logging.h"
#include "pluginsdk/cvarmanager.h"

namespace ostrel {

// The variable `name`; when it is not registered, `missingLine` goes to the log as it stands and
// the handle returned tests false.
inline CVarWrapper findCvar(CVarManagerWrapper& cvars, const std::string& name,
                            std::string_view missingLine) {
    CVarWrapper cvar = cvars.getCvar(name);
    if (!cvar) {
        LOG_TEXT(missingLine);
    }
    return cvar;
}

}  // namespace ostrel
