/*
 * Sums events by day and turns the sums into the finished texts and chart values of the History
 * header. DayTotals keeps gains apart by source but puts all losses together. buildFigures keeps
 * nothing between calls: it works from the totals, recent events and open time line it is handed.
 */
#include "history/HistoryFigures.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace ostrel::history {
namespace {

Figures::Row rowOf(const Event& event) {
    // The first 16 characters leave out the seconds: "2026-12-17 04:22".
    return {formatStamp(event.local).substr(0, 16), describe(event), formatAmount(event.amount),
            std::to_string(event.balance)};
}

}  // namespace

void DayTotals::add(const Event& event) {
    // Saturating: a day of absurd hand edits must not overflow the sum.
    constexpr std::int64_t limit = std::int64_t{1} << 62;
    if (event.amount > 0) {
        auto& total = earned[static_cast<std::size_t>(event.source)];
        total = std::min(limit, total + event.amount);
    } else {
        // The amount is zero or negative here, so subtracting it adds its size: 300 spent and an
        // amount of -1000 give 1300.
        spent = std::min(limit, spent - event.amount);
    }
}

std::int64_t DayTotals::earnedTotal() const {
    return std::accumulate(earned.begin(), earned.end(), std::int64_t{0});
}

Figures buildFigures(std::int64_t today, const std::map<std::int64_t, DayTotals>& days,
                     const std::deque<Event>& recent, const std::optional<Event>& pending) {
    Figures figures;
    const auto found = days.find(today);
    const DayTotals todays = found == days.end() ? DayTotals{} : found->second;
    figures.earnedToday = fmt::format("Earned today: {}", todays.earnedTotal());
    figures.spentToday = fmt::format("Spent today: {}", todays.spent);
    for (std::size_t source = 0; source < sourceCount; ++source) {
        if (todays.earned[source] != 0) {
            figures.earnedBySource.push_back(fmt::format(
                "{}: {}", sourceLabel(static_cast<Source>(source)), todays.earned[source]));
        }
    }

    figures.scaleMax = 0.0f;
    for (int i = 0; i < chartDays; ++i) {
        // Goes from the oldest day, chartDays - 1 days back, up to today at the last i. A day
        // without totals still gets a place, with 0.
        const std::int64_t day = today - (chartDays - 1) + i;
        const auto totals = days.find(day);
        const float net = totals == days.end() ? 0.0f : static_cast<float>(totals->second.net());
        figures.net[static_cast<std::size_t>(i)] = net;
        figures.labels[static_cast<std::size_t>(i)] =
            totals == days.end() ? "0" : formatAmount(totals->second.net());
        figures.weekdays[static_cast<std::size_t>(i)] = weekdayName(weekdayOf(day));
        figures.scaleMin = std::min(figures.scaleMin, net);
        figures.scaleMax = std::max(figures.scaleMax, net);
    }
    if (figures.scaleMin == figures.scaleMax) {
        figures.scaleMax = 1.0f;  // a week without change: the zero line at the bottom
    }

    // The open line is newer than everything in recent, so its row comes first, and it counts
    // towards tableRows.
    if (pending) {
        figures.rows.push_back(rowOf(*pending));
    }
    // recent is oldest first, so it is walked backwards to put the newest on top.
    for (auto event = recent.rbegin(); event != recent.rend() && figures.rows.size() < tableRows;
         ++event) {
        figures.rows.push_back(rowOf(*event));
    }
    return figures;
}

}  // namespace ostrel::history
