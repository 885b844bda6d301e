#pragma once
// The console's commands by name: the host's own and the notifiers a plugin registers, each with
// its help line and its owner. The console (console.cpp) runs them; all of it is on the game
// thread.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/floors_above.h"
#include "host/host_options.h"

namespace host {

struct Command {
    std::string help;
    Owner owner = hostOwner;
    CommandHandler handler;
};

class Commands {
public:
    // A command of the same name is replaced.
    void add(std::string name, std::string help, Owner owner, CommandHandler handler);
    // A copy: a handler may replace or drop its own command while it runs.
    std::optional<Command> find(const std::string& name) const;
    // The owner of a command, read in place; nothing when there is no such command.
    std::optional<Owner> ownerOf(const std::string& name) const;
    // One line per command, "NAME WORDS: what it does", in name order (sim_help prints them).
    std::vector<std::string> help() const;
    void drop(Owner owner);
    void clear() { commands_.clear(); }

private:
    std::map<std::string, Command> commands_;
};

}  // namespace host
