#pragma once
// How many days the History header's chart shows, today last. A header of its own without
// includes: the header layout, which Ostrel.h holds, sizes its arrays by it, and Ostrel.h is also
// built where the plugin's include folder is not named.

namespace ostrel::history {

inline constexpr int chartDays = 7;

}  // namespace ostrel::history
