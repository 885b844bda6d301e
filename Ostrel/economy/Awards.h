#pragma once
// Every kind of award the plugin gives: the reason its toast and log line name after " points
// for ", and the history source it is kept under. An award carries both, so rewording a reason
// never changes what the history records.

#include <string_view>

#include "history/HistoryEvent.h"

namespace ostrel {

struct Award {
    std::string_view reason;
    history::Source source;
};

namespace awards {

inline constexpr Award rankedWin{"winning a ranked match!", history::Source::RankedWin};
inline constexpr Award streakBonus{"win streak bonus!", history::Source::StreakBonus};
inline constexpr Award wednesdayGoal{"scoring a goal on Wednesday", history::Source::WednesdayGoal};
inline constexpr Award accurateShot{"shot accuracy!", history::Source::AccurateShot};
inline constexpr Award playerLeft{"teammate abandoning!", history::Source::PlayerLeft};
// The doubled percent sign is part of the reason and reaches the toast and the log unchanged.
inline constexpr Award perfectPack{"100%%ing training!", history::Source::PerfectPack};
inline constexpr Award manualAdd{"manual override add", history::Source::ManualAward};
inline constexpr Award manualSubtract{"manual override subtract", history::Source::ManualRemoval};

// A time-based point, kept under the earning situation it was earned in.
constexpr Award time(history::Source situation) {
    return {"time", situation};
}

}  // namespace awards
}  // namespace ostrel
