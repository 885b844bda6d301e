#pragma once
// The plugin's settings variables, each one row here: its name, its default, its description and
// the line logged where a lookup finds it missing.
// The load sequence registers every row in the order of `all`; every other place looks a variable
// up by its row, which stands for its name. The name is kept as a string, so a lookup in a frame
// hands the host a name without building one.

#include <array>
#include <string>

namespace ostrel::cvars {

struct Variable {
    std::string name;
    const char* defaultValue;
    const char* description;
    const char* missing;  // "... cvar not found!", the same wherever it is looked up

    // A row stands for its name wherever a name is asked for.
    operator const std::string&() const { return name; }  // NOLINT(google-explicit-constructor)
    friend bool operator==(const std::string& other, const Variable& variable) {
        return other == variable.name;
    }
};

inline const Variable points{"ostrel_points", "0", "How many Ostrel points this player has",
                             "Points cvar not found!"};
inline const Variable nowAccumulating{"ostrel_now_accumulating", "1",
                                      "Whether the player is currently accumulating Ostrel points",
                                      "Points accumulating cvar not found!"};
inline const Variable pointsPerMin{
    "ostrel_points_per_min", "20",
    "How many points the player will accumulate every minute in training/custom maps",
    "Points per min cvar not found!"};
inline const Variable pointsPerMinFreeplay{
    "ostrel_points_per_min_freeplay", "5",
    "How many points the player will accumulate every minute in freeplay",
    "Points per min freeplay cvar not found!"};
inline const Variable pointsPerMinReplay{
    "ostrel_points_per_min_replay", "10",
    "How many points the player will accumulate every minute in replays",
    "Points per min replay cvar not found!"};
inline const Variable usedTodayCasualDuels{
    "ostrel_num_used_today_casual_duels", "0",
    "How many times the player has used the casual duels queue today",
    "Casual duels num used today cvar not found!"};
inline const Variable usedTodayCasualDoubles{
    "ostrel_num_used_today_casual_doubles", "0",
    "How many times the player has used the casual doubles queue today",
    "Casual doubles num used today cvar not found!"};
inline const Variable usedTodayCasualStandard{
    "ostrel_num_used_today_casual_standard", "0",
    "How many times the player has used the casual standard queue today",
    "Casual standard num used today cvar not found!"};
inline const Variable lastResetTime{"ostrel_last_reset_time", "0",
                                    "The time at which the daily limits were last reset",
                                    "Last reset time cvar not found!"};
inline const Variable winStreak{"ostrel_win_streak", "0", "The player's current win streak",
                                "Win streak cvar not found!"};
inline const Variable pointsGoalWeekday{
    "ostrel_points_goal_weekday", "10",
    "How many points the player will accumulate every time they score a goal on a Wednesday",
    "Points goal weekday cvar not found!"};
inline const Variable quadrantSize{"ostrel_quadrant_size", "20",
                                   "The size of the quadrants for goal accuracy awards",
                                   "Quadrant size cvar not found!"};
inline const Variable doubleXpWeekendsActive{"ostrel_doublexpweekends_active", "1",
                                             "Whether double XP weekends are active",
                                             "Double XP weekends active cvar not found!"};

// Every variable, in registration order.
inline const std::array<const Variable*, 13> all{
    &points,
    &nowAccumulating,
    &pointsPerMin,
    &pointsPerMinFreeplay,
    &pointsPerMinReplay,
    &usedTodayCasualDuels,
    &usedTodayCasualDoubles,
    &usedTodayCasualStandard,
    &lastResetTime,
    &winStreak,
    &pointsGoalWeekday,
    &quadrantSize,
    &doubleXpWeekendsActive,
};

// The earning rates: a change to any of them reschedules the time award.
inline const std::array<const Variable*, 3> rates{&pointsPerMin, &pointsPerMinFreeplay,
                                                  &pointsPerMinReplay};

}  // namespace ostrel::cvars
