#pragma once
// The diagnostic log: every line goes to the host console through globalCvarManager.
//   LOG(pattern, args...)          a plain line: the formatted message alone
//   DEBUGLOG(pattern, args...)     a located line: the message, then "[function (file:line)]"
// Patterns use {fmt}'s replacement fields; a message built at run time is still a pattern, and
// one that is not a valid pattern is logged as it is.

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <version>

#include "pluginsdk/cvarmanager.h"

extern std::shared_ptr<CVarManagerWrapper> globalCvarManager;

namespace ostrel::logging {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// Clang 14 with libstdc++ has no std::source_location; its builtins give the same facts.
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            std::uint_least32_t line = __builtin_LINE(),
                                            std::uint_least32_t column = __builtin_COLUMN()) {
        SourceLocation where;
        where.file_ = file;
        where.function_ = function;
        where.line_ = line;
        where.column_ = column;
        return where;
    }
    constexpr const char* file_name() const { return file_; }
    constexpr const char* function_name() const { return function_; }
    constexpr std::uint_least32_t line() const { return line_; }
    constexpr std::uint_least32_t column() const { return column_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    std::uint_least32_t line_ = 0;
    std::uint_least32_t column_ = 0;
};
#endif

// A message pattern together with where it was written.
struct LocatedMessage {
    std::string_view pattern;
    SourceLocation location;

    template <typename Text>
    LocatedMessage(const Text& text, SourceLocation where = SourceLocation::current())
        : pattern(text), location(where) {}
};

void writeLine(std::string line);
std::string formatPattern(std::string_view pattern, fmt::format_args args);
std::string locate(std::string body, const SourceLocation& where);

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
