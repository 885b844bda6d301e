#pragma once
// Reading the words of a console command, the same way for every command of the host: a word read
// whole as a number, and a command's runner that refuses words it cannot read, reported as the
// command's usage line.

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/console_parser.h"
#include "host/host_options.h"

namespace host {

// The whole word as a number of the given type: nothing when any of it is not part of the number
// (so "12x", "" and " 1" are refused).
template <typename Number>
std::optional<Number> wordAs(std::string_view word) {
    Number value{};
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

// A finite number: "nan" and "inf" are refused.
template <typename Number>
std::optional<Number> finiteWordAs(std::string_view word) {
    const auto value = wordAs<Number>(word);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// Runs a command from its words; false, having changed nothing, when it cannot read them.
using WordsRunner = std::function<bool(const Words&)>;

// A runner for a command that takes no words: a mistyped line with more does not pass unseen.
template <typename Action>
WordsRunner withoutWords(Action action) {
    return [action](const Words& words) {
        if (words.size() != 1) {
            return false;
        }
        action();
        return true;
    };
}

// The handler of a command whose runner may refuse its words: a refusal is reported as the
// command error "usage: USAGE".
template <typename ReportError>
CommandHandler withUsage(std::string usage, WordsRunner run, ReportError reportError) {
    return [usage = std::move(usage), run = std::move(run), reportError](const Words& words) {
        if (!run(words)) {
            reportError("usage: " + usage);
        }
    };
}

}  // namespace host
