// The console's commands by name, and their help lines.

#include "core/commands.h"

#include <utility>

#include "host/command_table.h"

namespace host {

void Commands::add(std::string name, std::string help, Owner owner, CommandHandler handler) {
    // Help, owner and handler are replaced together, so a plugin that reuses a host command's name
    // becomes its owner. Dropping that plugin then removes the entry; the host's earlier one does
    // not come back.
    commands_[std::move(name)] = Command{std::move(help), owner, std::move(handler)};
}

std::optional<Command> Commands::find(const std::string& name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Owner> Commands::ownerOf(const std::string& name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? std::nullopt : std::optional(found->second.owner);
}

std::vector<std::string> Commands::help() const {
    std::vector<std::string> lines;
    for (const auto& [name, command] : commands_) {
        // "sim_wait SECONDS: lets virtual time pass"; "sim_menu: goes to the main menu".
        if (command.help.empty()) {
            // Without help the line is the bare name, with no colon after it.
            lines.push_back(name);
        } else if (helpWords(command.help)) {
            lines.push_back(name + " " + command.help);
        } else {
            lines.push_back(name + ": " + command.help);
        }
    }
    // The order by name comes from the map; nothing is sorted here.
    return lines;
}

void Commands::drop(Owner owner) {
    // Matches by owner alone, so passing hostOwner would remove the host's own commands.
    std::erase_if(commands_, [&](const auto& entry) { return entry.second.owner == owner; });
}

}  // namespace host
