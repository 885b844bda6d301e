#pragma once
// The diagnostic log: every line goes to the host console through globalCvarManager.
//   LOG(pattern, args...)          a plain line: the formatted message alone
//   DEBUGLOG(pattern, args...)     a located line: the message, then "[function (file:line)]"
//   LOG_TEXT(text)                 a plain line of text made at run time, logged as it is
//   DEBUGLOG_TEXT(text)            a located line of text made at run time, logged as it is
// Patterns use {fmt}'s replacement fields and are fixed at compile time, where {fmt} checks them
// against their arguments. Text made at run time (a reason joined to a message, a line passed in
// a variable) is never read as a pattern: its braces are printed as they stand.

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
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

// A pattern checked at compile time against its arguments, together with where it was written.
template <typename... Args>
struct LocatedPattern {
    fmt::format_string<Args...> pattern;
    SourceLocation location;

    template <typename Text>
    consteval LocatedPattern(const Text& text, SourceLocation where = SourceLocation::current())
        : pattern(text), location(where) {}
};

// Text made at run time, together with where it was logged.
struct LocatedText {
    std::string_view text;
    SourceLocation location;

    template <typename Text>
    LocatedText(const Text& line, SourceLocation where = SourceLocation::current())
        : text(line), location(where) {}
};

void writeLine(std::string line);
std::string formatPattern(std::string_view pattern, fmt::format_args args);
std::string locate(std::string body, const SourceLocation& where);

// The text of a pattern that {fmt} has already checked.
inline std::string_view patternText(fmt::string_view pattern) {
    return {pattern.data(), pattern.size()};
}

}  // namespace ostrel::logging

template <typename... Args>
void LOG(fmt::format_string<Args...> pattern, Args&&... args) {
    ostrel::logging::writeLine(ostrel::logging::formatPattern(ostrel::logging::patternText(pattern),
                                                              fmt::make_format_args(args...)));
}

template <typename... Args>
void DEBUGLOG(ostrel::logging::LocatedPattern<std::type_identity_t<Args>...> message,
              Args&&... args) {
    ostrel::logging::writeLine(ostrel::logging::locate(
        ostrel::logging::formatPattern(ostrel::logging::patternText(message.pattern),
                                       fmt::make_format_args(args...)),
        message.location));
}

inline void LOG_TEXT(std::string_view text) {
    ostrel::logging::writeLine(std::string(text));
}

inline void DEBUGLOG_TEXT(const ostrel::logging::LocatedText& message) {
    ostrel::logging::writeLine(
        ostrel::logging::locate(std::string(message.text), message.location));
}
