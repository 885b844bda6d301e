#pragma once
// What the console keeps between lines, on the game thread: the commands a plugin runs that are
// in progress, those held for after the next frame, the error a script stops at, and the values a
// script set (console.cpp, script_values.cpp and scheduler.cpp use it).

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/floors_above.h"
#include "core/handed_over.h"

namespace host {

class ConsoleState {
public:
    // Commands the plugin runs (executeCommand, loadCfg) in progress: the plugin's code is on the
    // stack then, so loading or unloading must wait for a command of the host's own.
    void enterPluginCommand() { ++pluginCommandDepth_; }
    void leavePluginCommand() { --pluginCommandDepth_; }
    bool inPluginCommand() const { return pluginCommandDepth_ > 0; }

    // The first error of a typed line, kept until taken; one met in a command the plugin runs is
    // not kept.
    void keepError(std::string text);
    std::optional<std::string> takeError();
    void clearError() { pendingError_.reset(); }

    // Console commands a plugin runs: at once, or after the next frame is drawn.
    bool commandsNextFrame() const { return commandsNextFrame_; }
    void setCommandsNextFrame(bool nextFrame) { commandsNextFrame_ = nextFrame; }
    void holdForNextFrame(Owner owner, std::string line);
    std::vector<PendingCommand> takeHeldForNextFrame();
    // Forgets an owner's held commands; gives how many there were.
    std::size_t dropHeld(Owner owner);
    void clearHeld() { commandsForNextFrame_.clear(); }

    // Values typed or scripted, by variable, until a loaded file sets the variable.
    void rememberScriptValue(const std::string& name, std::string value);
    // The value a script set for the variable, forgotten as it is given.
    std::optional<std::string> takeScriptValue(const std::string& name);

private:
    int pluginCommandDepth_ = 0;
    std::optional<std::string> pendingError_;
    bool commandsNextFrame_ = false;
    std::vector<PendingCommand> commandsForNextFrame_;
    std::map<std::string, std::string> scriptValues_;
};

}  // namespace host
