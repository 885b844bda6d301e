#pragma once
// The diagnostic log: every line goes to the host console through globalCvarManager.
//   LOG(pattern, args...)          a plain line: the formatted message alone
//   DEBUGLOG(pattern, args...)     a located line: the message, then "[function (file:line)]"
// Patterns use {fmt}'s replacement fields; a message built at run time is still a pattern.

#include <fmt/format.h>

#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "pluginsdk/cvarmanager.h"

extern std::shared_ptr<CVarManagerWrapper> globalCvarManager;

namespace ostrel::logging {

// A message pattern together with where it was written.
struct LocatedMessage {
    std::string_view pattern;
    std::source_location location;

    template <typename Text>
    LocatedMessage(const Text& text, std::source_location where = std::source_location::current())
        : pattern(text), location(where) {}
};

void writeLine(std::string line);
std::string formatPattern(std::string_view pattern, fmt::format_args args);
std::string locate(std::string body, const std::source_location& where);

}  // namespace ostrel::logging

template <typename... Args>
void LOG(std::string_view pattern, Args&&... args) {
    ostrel::logging::writeLine(
        ostrel::logging::formatPattern(pattern, fmt::make_format_args(args...)));
}

template <typename... Args>
void DEBUGLOG(const ostrel::logging::LocatedMessage& message, Args&&... args) {
    ostrel::logging::writeLine(ostrel::logging::locate(
        ostrel::logging::formatPattern(message.pattern, fmt::make_format_args(args...)),
        message.location));
}
