#pragma once
// What the history says when its file does not take what it writes: a repair at load that could
// not be written, and lines still unwritten when the history goes with the plugin.

#include <string_view>

namespace ostrel::history {

// The file, then the system's reason.
inline constexpr std::string_view repairFailedText =
    "History: could not repair {}: {}; it is tried again at the next load";
// How many lines, then the file.
inline constexpr std::string_view linesLostText =
    "History: {} line(s) could not be written to {} and are lost";

}  // namespace ostrel::history
