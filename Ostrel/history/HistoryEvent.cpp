/*
 * Converts events to text and back and does the calendar arithmetic behind the day totals.
 * formatLine writes six fields separated by tabs and parseLine reads them back, refusing the whole
 * line if one field fails, so no half-filled event gets out. Sources are stored by key, so
 * changing a key makes existing lines that use it unreadable. Labels are only for display and can
 * change freely.
 */
#include "history/HistoryEvent.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace ostrel::history {
namespace {

struct SourceNames {
    Source source;
    std::string_view key;
    std::string_view label;
};

// The rows must stand in the order of the enum, because sourceKey and sourceLabel use the enum's
// value as the index. A row out of place would write one source under another's key, while
// sourceFromKey, which searches, would still follow the row.
constexpr std::array<SourceNames, sourceCount> sourceNames{{
    {Source::Training, "training", "time in training"},
    {Source::Freeplay, "freeplay", "time in freeplay"},
    {Source::Replay, "replay", "time in replays"},
    {Source::RankedWin, "ranked-win", "ranked win"},
    {Source::StreakBonus, "streak-bonus", "win streak bonus"},
    {Source::WednesdayGoal, "wednesday-goal", "Wednesday goal"},
    {Source::AccurateShot, "accurate-shot", "accurate shot"},
    {Source::PlayerLeft, "player-left", "player leaving"},
    {Source::PerfectPack, "perfect-pack", "perfect pack"},
    {Source::Purchase, "purchase", "purchase"},
    {Source::Refund, "refund", "refund"},
    {Source::ManualAward, "manual-award", "manual award"},
    {Source::ManualRemoval, "manual-removal", "manual removal"},
    {Source::SetByHand, "set-by-hand", "set by hand"},
    {Source::DailyReset, "daily-reset", "daily reset"},
    {Source::OtherAward, "award", "award"},
}};

// The whole text must be the number: an empty text, "12a", a leading space or plus sign, or a
// value too wide for Number all fail.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc{} && stop == end;
}

// Empty fields are kept, so a line with five tabs always gives six fields. An event without a
// detail ends in a tab and depends on this.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

// "YYYY-MM-DD HH:MM:SS" with every field in its calendar range.
std::optional<LocalStamp> parseStamp(std::string_view text) {
    // The length is tested first, so the indexes that follow stay inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    LocalStamp s;
    if (!parseNumber(text.substr(0, 4), s.year) || !parseNumber(text.substr(5, 2), s.month) ||
        !parseNumber(text.substr(8, 2), s.day) || !parseNumber(text.substr(11, 2), s.hour) ||
        !parseNumber(text.substr(14, 2), s.minute) || !parseNumber(text.substr(17, 2), s.second)) {
        return std::nullopt;
    }
    // Second 60 is let through because a leap second can show it.
    if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > 31 || s.hour > 23 || s.minute > 59 ||
        s.second > 60) {
        return std::nullopt;
    }
    return s;
}

// A detail is one field of a line: no tabs or line ends inside.
std::string oneField(std::string_view text) {
    // A tab left in a detail would make a seventh field, which parseLine refuses, and a line end
    // would split the event in two.
    std::string field(text);
    for (char& c : field) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return field;
}

}  // namespace

std::string_view sourceKey(Source source) {
    return sourceNames[static_cast<std::size_t>(source)].key;
}

std::string_view sourceLabel(Source source) {
    return sourceNames[static_cast<std::size_t>(source)].label;
}

std::optional<Source> sourceFromKey(std::string_view key) {
    for (const SourceNames& names : sourceNames) {
        if (names.key == key) {
            return names.source;
        }
    }
    return std::nullopt;
}

bool isTimeBased(Source source) {
    return source == Source::Training || source == Source::Freeplay || source == Source::Replay;
}

// The proleptic Gregorian calendar counted in 400-year eras of 146097 days.
std::int64_t dayNumber(int year, int month, int day) {
    // January and February count as the end of the year before, which puts the leap day last: for
    // 2024-02-29, y is 2023.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Rounds down for negative years too: -1 gives era -1, where plain division would give 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // Counts from 1 March as day 0. The division yields the days before each month, 0, 31, 61, 92
    // and so on, following the pattern of 31 and 30 days.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Moves day 0 from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era is 4, yearOfEra 369,
    // dayOfYear 306 and dayOfEra 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

int weekdayOf(std::int64_t day) {
    // 1970-01-01 was a Thursday.
    const std::int64_t weekday = (day + 4) % 7;
    // The remainder keeps the sign of the dividend: day -5 gives -1, which becomes 6, a Saturday.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

std::string_view weekdayName(int weekday) {
    static constexpr std::array<std::string_view, 7> names{"Sun", "Mon", "Tue", "Wed",
                                                           "Thu", "Fri", "Sat"};
    return names[static_cast<std::size_t>(weekday % 7)];
}

std::string formatStamp(const LocalStamp& s) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", s.year, s.month, s.day, s.hour,
                       s.minute, s.second);
}

std::string formatAmount(std::int64_t amount) {
    return amount > 0 ? fmt::format("+{}", amount) : fmt::format("{}", amount);
}

std::string describe(const Event& event) {
    const std::string_view label = sourceLabel(event.source);
    return event.detail.empty() ? std::string(label) : fmt::format("{}: {}", label, event.detail);
}

std::string formatLine(const Event& event) {
    return fmt::format("{}\t{}\t{}\t{}\t{}\t{}", event.time, formatStamp(event.local),
                       sourceKey(event.source), event.amount, event.balance,
                       oneField(event.detail));
}

std::optional<Event> parseLine(std::string_view line) {
    const std::vector<std::string_view> fields = splitTabs(line);
    // The header line has seven fields, so it is not taken for an event.
    if (fields.size() != 6) {
        return std::nullopt;
    }
    Event event;
    const std::optional<LocalStamp> local = parseStamp(fields[1]);
    const std::optional<Source> source = sourceFromKey(fields[2]);
    if (!parseNumber(fields[0], event.time) || !local || !source ||
        !parseNumber(fields[3], event.amount) || !parseNumber(fields[4], event.balance)) {
        return std::nullopt;
    }
    // The balance is 32 bits wide, so no change of it is wider than 32 bits: a larger amount was
    // edited by hand, and summing such amounts would overflow.
    constexpr std::int64_t widestChange = 0xFFFFFFFFLL;
    // The widest real change, from -2147483648 to 2147483647, is exactly 4294967295 and still
    // passes.
    if (event.amount > widestChange || event.amount < -widestChange) {
        return std::nullopt;
    }
    event.local = *local;
    event.source = *source;
    event.detail = std::string(fields[5]);
    return event;
}

}  // namespace ostrel::history
