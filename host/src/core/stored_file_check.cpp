// Whether a configuration file a plugin wrote reads back as its settings variables are now: one
// line per variable, in ascending name order, each a command that would set the current value.

#include <fstream>
#include <sstream>

#include "core/core.h"
#include "host/console_parser.h"

namespace host {

// Gives nothing when the file passes, otherwise a message for the first mismatch met; lines after
// it are not looked at.
std::optional<std::string> Core::checkStoredFile(const std::filesystem::path& relativePath,
                                                 std::size_t entries) {
    // Normalising first folds the inner steps: cfg/../x becomes x and passes, while cfg/../../x
    // becomes ../x and is refused.
    if (relativePath.is_absolute() || relativePath.lexically_normal().string().starts_with("..")) {
        return "the file must lie inside the data folder: " + relativePath.string();
    }
    std::ifstream stream(dataDir_ / relativePath, std::ios::binary);
    if (!stream) {
        return "cannot read " + relativePath.string();
    }
    std::ostringstream whole;
    whole << stream.rdbuf();
    const std::string text = whole.str();
    // Tested on the whole text because getline returns an unterminated last line like any other.
    // An empty file passes here and is left to the count at the end.
    if (!text.empty() && text.back() != '\n') {
        return relativePath.string() + " does not end with a line end";
    }
    std::istringstream lines(text);
    std::string line;
    std::string previous;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
        const std::string where = relativePath.string() + " line " + std::to_string(++count);
        const ParsedLine parsed = parseCfgLine(line);
        if (!parsed.error.empty() || parsed.commands.size() != 1 ||
            parsed.commands[0].size() != 2) {
            return where + " is not a name and a quoted value";
        }
        const std::string& name = parsed.commands[0][0];
        const CVar* cvar = variables.find(name);
        if (cvar == nullptr) {
            return where + ": no variable " + name;
        }
        // Compared as text, not as numbers: a stored 1.0 does not match a variable holding 1.
        if (const std::string value = variables.value(*cvar); value != parsed.commands[0][1]) {
            return where + ": " + name + " holds \"" + parsed.commands[0][1] +
                   "\", the variable \"" + value + "\"";
        }
        // The strict comparison refuses a repeated name as well as a descending one. The first
        // line has no predecessor to compare with.
        if (count > 1 && !(previous < name)) {
            return where + ": " + name + " is out of name order";
        }
        previous = name;
    }
    // The names are strictly ascending by now, so a repeated line cannot make up for a missing
    // variable.
    if (count != entries) {
        return relativePath.string() + " holds " + std::to_string(count) + " lines, expected " +
               std::to_string(entries);
    }
    return std::nullopt;
}

}  // namespace host
