#pragma once
// One event of the points history: when, from what source, by how much the balance moved and
// where it stood after. The file keeps one event per line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::history {

enum class Source : std::uint8_t {
    Training,  // time in training and custom maps
    Freeplay,
    Replay,
    RankedWin,
    StreakBonus,
    WednesdayGoal,
    AccurateShot,
    PlayerLeft,
    PerfectPack,
    Purchase,
    Refund,
    ManualAward,
    ManualRemoval,
    SetByHand,
    DailyReset,
    OtherAward,  // an award under a reason this history does not know
};
inline constexpr std::size_t sourceCount = 16;

// The word a source has in the file, and the words the player reads.
std::string_view sourceKey(Source source);
std::string_view sourceLabel(Source source);
std::optional<Source> sourceFromKey(std::string_view key);
// Time-based sources come a point at a time and are kept as one line per minute.
bool isTimeBased(Source source);

// Local calendar time of an event, as the player's clock showed it.
struct LocalStamp {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct Event {
    std::int64_t time = 0;  // seconds since the epoch
    LocalStamp local;
    Source source = Source::SetByHand;
    std::int64_t amount = 0;  // the balance after minus before: wider than the balance itself
    std::int32_t balance = 0;
    std::string detail;  // the shop row of a purchase, the reason of an unknown award
};

// Days since 1970-01-01 of a calendar date, and the weekday of such a day (0 is Sunday).
std::int64_t dayNumber(int year, int month, int day);
inline std::int64_t dayNumber(const LocalStamp& local) {
    return dayNumber(local.year, local.month, local.day);
}
int weekdayOf(std::int64_t day);
std::string_view weekdayName(int weekday);

// "2026-12-17 04:22:31"
std::string formatStamp(const LocalStamp& local);
// "+250", "-1000", "0"
std::string formatAmount(std::int64_t amount);
// "purchase: Competitive doubles", or the label alone
std::string describe(const Event& event);

// A file line without its line end, and back; nothing when the line is not an event.
std::string formatLine(const Event& event);
std::optional<Event> parseLine(std::string_view line);

// The first line of every history file.
inline constexpr std::string_view headerLine =
    "Ostrel points history 1\ttime\tlocal time\tsource\tamount\tbalance\tdetail";

}  // namespace ostrel::history
