#pragma once
// The names of the plugin's settings variables, each written here once. The load sequence
// registers them with their defaults and descriptions; every other place looks them up by these.

namespace ostrel::cvars {

inline constexpr const char* points = "ostrel_points";
inline constexpr const char* nowAccumulating = "ostrel_now_accumulating";
inline constexpr const char* pointsPerMin = "ostrel_points_per_min";
inline constexpr const char* pointsPerMinFreeplay = "ostrel_points_per_min_freeplay";
inline constexpr const char* pointsPerMinReplay = "ostrel_points_per_min_replay";
inline constexpr const char* usedTodayCasualDuels = "ostrel_num_used_today_casual_duels";
inline constexpr const char* usedTodayCasualDoubles = "ostrel_num_used_today_casual_doubles";
inline constexpr const char* usedTodayCasualStandard = "ostrel_num_used_today_casual_standard";
inline constexpr const char* lastResetTime = "ostrel_last_reset_time";
inline constexpr const char* winStreak = "ostrel_win_streak";
inline constexpr const char* pointsGoalWeekday = "ostrel_points_goal_weekday";
inline constexpr const char* quadrantSize = "ostrel_quadrant_size";
inline constexpr const char* doubleXpWeekendsActive = "ostrel_doublexpweekends_active";

}  // namespace ostrel::cvars
