#pragma once
// The toast of a bought search that could not start: what the purchase cost comes back, the
// points of a competitive search or the day's use of a casual one, and the toast says so.

#include <cstdint>
#include <string>

namespace ostrel::shop {

inline const char* const searchNotStartedTitle = "Queue not started";

// points: the points given back (none when 0); casualQueue: the name of the casual queue whose
// use of the day is given back, or null.
inline std::string searchNotStartedText(std::int32_t points, const char* casualQueue) {
    std::string text = "Your search could not start: you've been given back ";
    if (points > 0) {
        text += std::to_string(points) + " points";
    }
    if (casualQueue != nullptr) {
        text += std::string(points > 0 ? " and " : "") + "your " + casualQueue + " queue for today";
    }
    return text;
}

}  // namespace ostrel::shop
