#pragma once
// What the History header shows, worked out when an event arrives so that a frame only draws:
// today's earnings and spending, the last seven days' net points and the newest events.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/ChartDays.h"
#include "history/HistoryEvent.h"

namespace ostrel::history {

// How far each source moved the balance on one local day. Earned is what play and the earning
// rules paid; spent is what purchases took; refunds and changes by hand are neither.
struct DayTotals {
    std::array<std::int64_t, sourceCount> moved{};  // by source, signed

    void add(const Event& event);
    std::int64_t earned() const;
    std::int64_t spent() const { return -moved[static_cast<std::size_t>(Source::Purchase)]; }
    std::int64_t refunded() const { return moved[static_cast<std::size_t>(Source::Refund)]; }
    std::int64_t changedByHand() const;
    std::int64_t net() const;  // every source's change
};

// The sources whose points count as earned.
bool isEarning(Source source);

inline constexpr std::size_t tableRows = 20;

struct Figures {
    std::string earnedToday;                      // "Earned today: 40"
    std::string spentToday;                       // "Spent today: 1000"
    std::vector<std::string> earnedBySource;      // "time in training: 20", in source order
    std::vector<std::string> otherChanges;        // "Refunded today: 1000", if any
    std::array<float, chartDays> net{};           // oldest day first, today last
    std::array<std::string, chartDays> labels{};  // each day's net: "+10", "-1000", "0"
    std::array<std::string_view, chartDays> weekdays{};
    // The chart's range, zero always inside it: the largest loss (0 or below) and gain (0 or
    // above); a week without change gets a range of 1 above zero.
    float scaleMin = 0.0f;
    float scaleMax = 1.0f;
    struct Row {
        std::string when, what, amount, balance;
    };
    std::vector<Row> rows;  // newest first
};

// The figures for today (a day number), from the day totals and the newest events (oldest
// first) with an unfinished time line, if any, after them.
Figures buildFigures(std::int64_t today, const std::map<std::int64_t, DayTotals>& days,
                     const std::deque<Event>& recent, const std::optional<Event>& pending);

}  // namespace ostrel::history
