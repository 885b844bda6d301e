// The History header's figures, worked out when an event arrives: today's totals, the week's net
// points and the newest events.

#include "history/HistoryFigures.h"

#include <fmt/format.h>

#include <algorithm>

#include "history/TodayOtherChanges.h"

namespace ostrel::history {
namespace {

// Sums events by day and source, then turns those sums and the newest events into finished texts
// and chart values. DayTotals::add fills the sums as events come in, and the groupings (earned, by
// hand, net) are worked out from them on demand through sumOf. buildFigures keeps no state: it
// builds a fresh Figures from what it is handed.
Figures::Row rowOf(const Event& event) {
    // Sixteen characters drop the seconds: "2026-12-17 04:22:31" becomes "2026-12-17 04:22".
    return {formatStamp(event.local).substr(0, 16), describe(event), formatAmount(event.amount),
            std::to_string(event.balance)};
}

// Saturating: a day of absurd hand edits must not overflow a sum. Every step adds two figures
// within the limit, which cannot overflow, and clamps the result back.
constexpr std::int64_t limit = std::int64_t{1} << 60;

std::int64_t saturated(std::int64_t sum) {
    return std::clamp(sum, -limit, limit);
}

std::int64_t sumOf(const DayTotals& totals, bool (*counts)(Source)) {
    std::int64_t sum = 0;
    for (std::size_t source = 0; source < sourceCount; ++source) {
        if (counts(static_cast<Source>(source))) {
            // Both terms lie within 2^60 either way, so the sum stays within 2^61 before it is
            // clamped.
            sum = saturated(sum + totals.moved[source]);
        }
    }
    return sum;
}

bool isByHand(Source source) {
    return source == Source::ManualAward || source == Source::ManualRemoval ||
           source == Source::SetByHand;
}

}  // namespace

bool isEarning(Source source) {
    switch (source) {
        case Source::Purchase:
        case Source::Refund:
        case Source::ManualAward:
        case Source::ManualRemoval:
        case Source::SetByHand:
        case Source::DailyReset:
            return false;
        // A source added to the enum counts as earned unless it is listed above.
        default:
            return true;
    }
}

void DayTotals::add(const Event& event) {
    auto& total = moved[static_cast<std::size_t>(event.source)];
    total = saturated(total + event.amount);
}

std::int64_t DayTotals::earned() const {
    return sumOf(*this, isEarning);
}

std::int64_t DayTotals::changedByHand() const {
    return sumOf(*this, isByHand);
}

// Takes in DailyReset too, which none of the other sums covers: 40 earned, 1000 spent and a reset
// of -10 give -970.
std::int64_t DayTotals::net() const {
    return sumOf(*this, [](Source) { return true; });
}

// The points of `pending` must already be in `days`, as History::addTime puts them there; here it
// only adds a table row.
Figures buildFigures(std::int64_t today, const std::map<std::int64_t, DayTotals>& days,
                     const std::deque<Event>& recent, const std::optional<Event>& pending) {
    Figures figures;
    const auto found = days.find(today);
    const DayTotals todays = found == days.end() ? DayTotals{} : found->second;
    figures.earnedToday = fmt::format("Earned today: {}", todays.earned());
    figures.spentToday = fmt::format("Spent today: {}", todays.spent());
    for (std::size_t source = 0; source < sourceCount; ++source) {
        if (isEarning(static_cast<Source>(source)) && todays.moved[source] != 0) {
            figures.earnedBySource.push_back(fmt::format(
                "{}: {}", sourceLabel(static_cast<Source>(source)), todays.moved[source]));
        }
    }
    if (todays.refunded() != 0) {
        figures.otherChanges.push_back(fmt::format(refundedTodayFormat, todays.refunded()));
    }
    // Tests the sum, not the events: +500 and -500 by hand on one day leave no line.
    if (todays.changedByHand() != 0) {
        figures.otherChanges.push_back(
            fmt::format(changedByHandTodayFormat, formatAmount(todays.changedByHand())));
    }

    // Starts at zero, not at the default of 1, so a week of losses alone ends at the zero line and
    // the equality test below can find an unchanged week.
    figures.scaleMax = 0.0f;
    for (int i = 0; i < chartDays; ++i) {
        const std::int64_t day = today - (chartDays - 1) + i;
        const auto totals = days.find(day);
        const float net = totals == days.end() ? 0.0f : static_cast<float>(totals->second.net());
        figures.net[static_cast<std::size_t>(i)] = net;
        // Formatted from the integer, since a float is exact for every whole number only up to
        // 2^24.
        figures.labels[static_cast<std::size_t>(i)] =
            totals == days.end() ? "0" : formatAmount(totals->second.net());
        figures.weekdays[static_cast<std::size_t>(i)] = weekdayName(weekdayOf(day));
        figures.scaleMin = std::min(figures.scaleMin, net);
        figures.scaleMax = std::max(figures.scaleMax, net);
    }
    if (figures.scaleMin == figures.scaleMax) {
        figures.scaleMax = 1.0f;  // a week without change: the zero line at the bottom
    }

    // The open time line is the newest event, so it goes first and takes one of the tableRows
    // places, leaving 19 for `recent`.
    if (pending) {
        figures.rows.push_back(rowOf(*pending));
    }
    for (auto event = recent.rbegin(); event != recent.rend() && figures.rows.size() < tableRows;
         ++event) {
        figures.rows.push_back(rowOf(*event));
    }
    return figures;
}

}  // namespace ostrel::history
