#pragma once
// Reading the words of a console command, the same way for every command of the host: a word read
// whole as a number, words joined back into a text (command_table.h reports a refused line as the
// command's usage).

#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/console_parser.h"
#include "host/host_options.h"

namespace host {

// The most virtual time one script command lets pass or keeps a fault on, in seconds: a day of
// frames still plays in a minute or two; later days are a sim_date away.
inline constexpr double maxWaitSeconds = 86400.0;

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

// The words from first to last (exclusive), joined by blanks: a label or a text of several words.
inline std::string joinWords(const Words& words, std::size_t first, std::size_t last) {
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        text += (i > first ? " " : "") + words[i];
    }
    return text;
}

}  // namespace host
