#pragma once
// The names of the plugin's settings variables, each written here once. The load sequence
// registers them with their defaults and descriptions; every other place looks them up by these.
// Kept as strings, so a lookup in a frame hands the host a name without building one.

#include <string>

namespace ostrel::cvars {

inline const std::string points{"ostrel_points"};
inline const std::string nowAccumulating{"ostrel_now_accumulating"};
inline const std::string pointsPerMin{"ostrel_points_per_min"};
inline const std::string pointsPerMinFreeplay{"ostrel_points_per_min_freeplay"};
inline const std::string pointsPerMinReplay{"ostrel_points_per_min_replay"};
inline const std::string usedTodayCasualDuels{"ostrel_num_used_today_casual_duels"};
inline const std::string usedTodayCasualDoubles{"ostrel_num_used_today_casual_doubles"};
inline const std::string usedTodayCasualStandard{"ostrel_num_used_today_casual_standard"};
inline const std::string lastResetTime{"ostrel_last_reset_time"};
inline const std::string winStreak{"ostrel_win_streak"};
inline const std::string pointsGoalWeekday{"ostrel_points_goal_weekday"};
inline const std::string quadrantSize{"ostrel_quadrant_size"};
inline const std::string doubleXpWeekendsActive{"ostrel_doublexpweekends_active"};

}  // namespace ostrel::cvars
