#pragma once
// Console commands kept as a table: each row a command's name, its help line and the function that
// runs it, read at a glance and registered the same way for every part of the host.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/command_words.h"

namespace host {

// The WORDS of a help line "WORDS: what it does", or nothing for a help line that names no words.
inline std::optional<std::string_view> helpWords(std::string_view help) {
    const std::size_t wordsEnd = help.find(": ");
    if (wordsEnd == std::string_view::npos) {
        return std::nullopt;
    }
    return help.substr(0, wordsEnd);
}

// One console command. Its help line is "WORDS: what it does", or just what it does for a command
// that takes no words, as the console's help lists it. The handler runs the command with the
// table's context; false, having changed nothing, when it cannot read the words.
template <typename Context>
struct CommandRow {
    const char* name;
    const char* help;
    bool (*run)(const Context& context, const Words& words);
};

// Registers every row through add(name, help, handler). A command is refused, as the command
// error "usage: NAME WORDS" (the words its help names), when its handler cannot read its words or,
// if its help names none, when it is given any: a mistyped line does not pass unseen. The context,
// a few references, is copied into each handler.
template <typename Context, std::size_t count, typename Add, typename ReportError>
void addCommandTable(const CommandRow<Context> (&rows)[count], const Context& context, Add add,
                     ReportError reportError) {
    for (const CommandRow<Context>& row : rows) {
        const std::optional<std::string_view> named = helpWords(row.help);
        const bool takesWords = named.has_value();
        std::string usage = row.name;
        if (takesWords) {
            usage += " ";
            usage += *named;
        }
        add(row.name, row.help,
            [context, run = row.run, takesWords, usage = std::move(usage),
             reportError](const Words& words) {
                if ((!takesWords && words.size() != 1) || !run(context, words)) {
                    reportError("usage: " + usage);
                }
            });
    }
}

// The same through a console that has addCommand(name, help, handler) and commandError(text), as
// the Host has, and outlives the commands.
template <typename Context, std::size_t count, typename Console>
void addCommandTable(const CommandRow<Context> (&rows)[count], const Context& context,
                     Console& console) {
    addCommandTable(
        rows, context,
        [&console](std::string name, std::string help, CommandHandler handler) {
            console.addCommand(std::move(name), std::move(help), std::move(handler));
        },
        [&console](std::string text) { console.commandError(std::move(text)); });
}

}  // namespace host
