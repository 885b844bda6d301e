// The console: host commands, plugin notifiers and settings variables, reached by typed lines,
// commands a plugin runs, and configuration files.

#include <filesystem>
#include <fstream>
#include <utility>

#include "core/core.h"
#include "host/console_parser.h"
#include "host/text_paths.h"

namespace host {

// Commands are looked up first, so a command hides a variable of the same name. An error is
// returned and not printed, because execute records it as a command error while loadCfg prints it
// with file and line.
std::optional<std::string> Core::dispatch(const std::vector<std::string>& words) {
    if (words.empty()) {
        return std::nullopt;
    }
    const std::string& name = words.front();
    if (const auto command = commands.find(name)) {
        command->handler(words);
        // The command is a copy, so its owner can still be read if the handler has dropped or
        // replaced its own entry.
        if (command->owner != hostOwner) {
            afterPluginCall();
        }
        return std::nullopt;
    }
    if (CVar* cvar = variables.find(name)) {
        // One word prints the value, two set it, more are an error: NAME 1 2 is refused, NAME "1
        // 2" sets one value.
        if (words.size() == 1) {
            print(cvar->name + " = \"" + variables.value(*cvar) + "\"");
        } else if (words.size() == 2) {
            setCVarFromConsole(*cvar, words[1]);
            if (!console.inPluginCommand()) {
                rememberScriptValue(*cvar);
            }
        } else {
            return "too many values for " + name + " (quote a value that holds blanks)";
        }
        return std::nullopt;
    }
    return "unknown command or variable: " + name;
}

void Core::execute(std::string_view line) {
    const ParsedLine parsed = parseLine(line);
    // A line that does not parse runs nothing at all. Once parsed, its commands are independent:
    // in "bad; good" the second still runs after the first has failed.
    if (!parsed.error.empty()) {
        commandError("bad input: " + parsed.error);
        return;
    }
    for (const auto& words : parsed.commands) {
        if (auto error = dispatch(words)) {
            commandError(*error);
        }
    }
}

void Core::pluginCommand(Owner owner, std::string line) {
    if (!onGameThread()) {
        // The console runs on the game thread: the command waits there for its next turn.
        fromOtherThreads.addCommand(owner, std::move(line));
    } else if (console.commandsNextFrame()) {
        console.holdForNextFrame(owner, std::move(line));
    } else {
        runPluginCommand(line);
    }
}

void Core::takeFromOtherThreads() {
    auto [timersDue, commandsDue] = fromOtherThreads.takeAll();
    for (auto& pending : timersDue) {
        // The delay counts from this moment, not from when the other thread asked: 0.5 s picked up
        // at 2.0 s falls due at 2.5 s.
        timers.arm(std::move(pending.timer), pending.delaySeconds, clock.nanoseconds());
    }
    for (auto& command : commandsDue) {
        // Goes through pluginCommand again so that the next-frame setting applies here too. This
        // must happen on the game thread, or the command would just be queued once more.
        pluginCommand(command.owner, std::move(command.line));
    }
}

void Core::runPluginCommand(const std::string& line) {
    addLine(LineKind::Command, line);
    // While this mark is set, dispatch does not remember the values being set as a script's.
    console.enterPluginCommand();
    execute(line);
    console.leavePluginCommand();
}

bool Core::isScriptCommand(const std::string& name) const {
    // The simulator's own commands are the host's and named sim_...; the loader has none of them.
    const auto owner = commands.ownerOf(name);
    // All three conditions count: a plugin's notifier named sim_... is not a script command and
    // may stand in a configuration file.
    return owner && *owner == hostOwner && name.starts_with("sim_");
}

void Core::loadCfg(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        std::error_code ignored;
        // Passing an error code keeps exists() from throwing, so a failed lookup is reported as a
        // missing file.
        print(std::filesystem::exists(file, ignored)
                  ? "loadCfg: cannot read " + utf8Of(file)
                  : "loadCfg: no file " + utf8Of(file) + " yet: nothing to load");
        return;
    }
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
        const ParsedLine parsed = parseCfgLine(line);
        std::optional<std::string> error;
        if (!parsed.error.empty()) {
            error = parsed.error;
        } else if (!parsed.commands.empty() && isScriptCommand(parsed.commands.front().front())) {
            error = parsed.commands.front().front() +
                    ": a command of the simulator's scripts, not of the loader's console";
        } else if (!parsed.commands.empty()) {
            const auto& words = parsed.commands.front();
            const CVar* cvar = words.size() == 2 ? variables.find(words[0]) : nullptr;
            // The old value has to be copied before dispatch overwrites it; the message below
            // compares against it.
            const std::string before = cvar ? variables.value(*cvar) : std::string();
            error = dispatch(words);
            if (cvar) {
                sayStoredValueOverScript(file, number, *cvar, before);
            }
        }
        if (error) {
            // A bad line is reported and the loading goes on, whereas runScript stops at its first
            // error.
            print("loadCfg: " + utf8Of(file) + " line " + std::to_string(number) + ": " + *error);
        }
    }
}

bool Core::runScript(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        print("cannot read script " + utf8Of(file));
        return false;
    }
    console.clearError();
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
        execute(line);
        // Checked after the whole line, so the other commands on a failing line have already run.
        if (auto error = console.takeError()) {
            print(file.string() + " line " + std::to_string(number) + ": " + *error);
            return false;
        }
    }
    return true;
}

}  // namespace host
