// Values a script or the console set, remembered so that a configuration file loaded later that
// replaces one of them says so: a plugin reads its stored file a moment after it loads, and a
// value set on a script's first line would otherwise be lost without a word.

#include <fmt/format.h>

#include <algorithm>

#include "core/core.h"
#include "host/text_paths.h"

namespace host {

void Core::rememberScriptValue(const CVar& cvar) {
    console.rememberScriptValue(cvar.name, variables.value(cvar));
}

void Core::sayStoredValueOverScript(const std::filesystem::path& file, int line, const CVar& cvar,
                                    const std::string& before) {
    const auto scripted = console.takeScriptValue(cvar.name);
    if (!scripted) {
        return;
    }
    // Only a value the script set and nothing changed since; said once.
    const std::string value = variables.value(cvar);
    const bool replaced = *scripted == before && value != before;
    if (!replaced) {
        return;
    }
    // Inside the data folder the file is named as the storage lines name it: cfg/Ostrel.cfg.
    const std::filesystem::path relative = file.lexically_relative(dataDir_);
    const bool inside = !relative.empty() && !relative.string().starts_with("..");
    std::string where = utf8Of(inside ? relative : file);
    if (inside) {
        std::replace(where.begin(), where.end(), '\\', '/');
    }
    print(fmt::format(
        "the stored value of {}, {}, replaces {}, the value the script set ({} line {})", cvar.name,
        value, before, where, line));
}

}  // namespace host
