/*
 * Converts between seconds since 1970 and local date and time, using either the machine's own zone
 * through the C library or a POSIX TZ rule worked out here. Text is first read as a rule, then
 * looked up as a zone name whose rule is parsed the same way. Going to local time is computed
 * directly; going back tries the possible offsets and keeps the one that toLocal turns into the
 * same fields, so the two directions depend on each other. Offsets are seconds west of Greenwich:
 * local time is UTC minus the offset.
 */
#include "core/time_zone.h"

#include <cctype>

namespace host {
namespace {

constexpr std::int64_t secondsPerDay = 86400;
// Moments further out than this have years that no longer fit the broken-down time.
constexpr std::int64_t farthestSeconds = std::int64_t{1} << 55;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12); and back.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March here, so that a leap day comes last and does not shift the
    // months; January and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Eras are 400 years, after which the calendar repeats. Taking off 399 first makes the
    // division round down for negative years.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01. For
    // 1970-01-01: era 4, year 369 of it, day 306 of that year, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// Unlike std::tm, this holds the full year and counts months from 1.
struct Civil {
    std::int64_t year;
    int month;  // 1..12
    int day;
};

Civil civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365, so the result stays within 0 to 399 even on
    // the era's last day, 146096.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // 0 is March and 11 is February; the lines below turn this back into 1 to 12.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const auto month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int weekdayOf(std::int64_t days) {  // 0 is Sunday; 1970-01-01 was a Thursday
    // The remainder may be negative, from -6 to 6; adding 11 makes it positive and puts day 0 on
    // 4, Thursday. Day -1 gives 10 % 7 = 3, Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);
}

bool isLeap(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// C++ division rounds toward zero, which would put moments before 1970 on the wrong day: -1 /
// 86400 is 0, and this gives -1. The divisor must be positive.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// The day, counted from 1970-01-01, on which a transition falls in a year.
std::int64_t transitionDay(const TimeZone::Transition& rule, std::int64_t year) {
    using Kind = TimeZone::Transition::Kind;
    const std::int64_t newYear = daysFromCivil(year, 1, 1);
    switch (rule.kind) {
        case Kind::JulianNoLeap:  // February 29 is never counted
            // Day 60 is March 1 in every year, so from there on a leap year needs one more day.
            return newYear + rule.day - 1 + (isLeap(year) && rule.day >= 60 ? 1 : 0);
        case Kind::ZeroBased:
            // February 29 is counted here, so the same number means a different date after
            // February in a leap year.
            return newYear + rule.day;
        case Kind::MonthWeekDay: {
            const std::int64_t first = daysFromCivil(year, rule.month, 1);
            // Finds the first such weekday, then adds whole weeks. M10.5.0 in 2024: October 1 is a
            // Tuesday, so the first Sunday is the 6th; four weeks on is November 3, which the loop
            // below moves back to October 27.
            std::int64_t day = first + (rule.day - weekdayOf(first) + 7) % 7 + (rule.week - 1) * 7;
            const std::int64_t nextMonth = rule.month == 12
                                               ? daysFromCivil(year + 1, 1, 1)
                                               : daysFromCivil(year, rule.month + 1, 1);
            while (day >= nextMonth) {  // week 5 means the month's last such weekday
                day -= 7;
            }
            return day;
        }
    }
    return newYear;
}

// ---- Parsing the rule text -------------------------------------------------------------------

class Reader {
public:
    // Keeps a reference, so the text must outlive the reader. A part that fails to parse may have
    // used up characters already; callers give up then instead of trying another reading.
    explicit Reader(const std::string& text) : text_(text) {}
    bool done() const { return at_ == text_.size(); }
    // The zero at the end of the text matches no letter, digit or sign, so the loops that use peek
    // stop there by themselves.
    char peek() const { return done() ? '\0' : text_[at_]; }
    bool take(char c) {
        if (peek() != c) {
            return false;
        }
        ++at_;
        return true;
    }

    // A zone name: three or more letters, or "<...>" with letters, digits and signs.
    bool name() {
        std::size_t length = 0;
        if (take('<')) {
            while (!done() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '+' ||
                               peek() == '-')) {
                ++at_;
                ++length;
            }
            return take('>') && length >= 3;
        }
        while (std::isalpha(static_cast<unsigned char>(peek()))) {
            ++at_;
            ++length;
        }
        return length >= 3;
    }

    // [+|-]hh[:mm[:ss]] with hours up to maxHours.
    std::optional<std::int64_t> duration(int maxHours) {
        // Plus is optional and read only to skip it; the comma operator then yields 1.
        const int sign = take('-') ? -1 : (take('+'), 1);
        const auto hours = number(0, maxHours);
        if (!hours) {
            return std::nullopt;
        }
        // "5:30" gives 5 * 3600 + 30 * 60 = 19800; the sign is applied to the whole sum at the
        // end.
        std::int64_t seconds = *hours * 3600;
        for (const int scale : {60, 1}) {
            if (!take(':')) {
                break;
            }
            const auto part = number(0, 59);
            if (!part) {
                return std::nullopt;
            }
            seconds += *part * scale;
        }
        return sign * seconds;
    }

    std::optional<int> number(int least, int most) {
        int value = 0;
        int digits = 0;
        // At most three digits are read, so the value cannot overflow. A fourth digit stays in the
        // text and makes the parse fail at the next expected character.
        while (std::isdigit(static_cast<unsigned char>(peek())) && digits < 3) {
            value = value * 10 + (text_[at_++] - '0');
            ++digits;
        }
        if (digits == 0 || value < least || value > most) {
            return std::nullopt;
        }
        return value;
    }

    std::optional<TimeZone::Transition> transition() {
        using Kind = TimeZone::Transition::Kind;
        TimeZone::Transition rule;
        if (take('M')) {
            const auto month = number(1, 12);
            const auto week = take('.') ? number(1, 5) : std::nullopt;
            const auto day = take('.') ? number(0, 6) : std::nullopt;
            if (!month || !week || !day) {
                return std::nullopt;
            }
            // Passes on the rule's default time of day, which holds unless a "/time" follows.
            rule = {Kind::MonthWeekDay, *day, *month, *week, rule.timeOfDay};
        } else {
            const bool julian = take('J');
            const auto day = julian ? number(1, 365) : number(0, 365);
            if (!day) {
                return std::nullopt;
            }
            rule.kind = julian ? Kind::JulianNoLeap : Kind::ZeroBased;
            rule.day = *day;
        }
        if (take('/')) {
            // Up to 167 hours either way, so a transition may fall days before or after the day
            // its rule names.
            const auto time = duration(167);
            if (!time) {
                return std::nullopt;
            }
            rule.timeOfDay = *time;
        }
        return rule;
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<TimeZone> TimeZone::parse(const std::string& text) {
    if (text.empty()) {
        return TimeZone();
    }
    // The rule is tried first. "UTC" has no offset and so is no rule, and goes on to the name
    // lookup; "UTC0" never gets there.
    if (auto zone = parseRule(text)) {
        return zone;
    }
    const auto rule = ruleOfName(text);
    return rule ? parseRule(*rule) : std::nullopt;
}

// Reads "CET-1CEST,M3.5.0,M10.5.0/3" from left to right: the standard offset is -3600, the
// daylight one -7200 for want of its own, then come the two transitions. Text left over at the end
// refuses the whole rule.
std::optional<TimeZone> TimeZone::parseRule(const std::string& text) {
    Reader reader(text);
    TimeZone zone;
    zone.machine_ = false;
    const auto standard = reader.name() ? reader.duration(24) : std::nullopt;
    if (!standard) {
        return std::nullopt;
    }
    zone.standardWest_ = *standard;
    if (reader.done()) {
        return zone;
    }
    if (!reader.name()) {
        return std::nullopt;
    }
    zone.hasDaylight_ = true;
    // Without an offset of its own, daylight time is one hour ahead of standard time, which is
    // 3600 less to the west.
    zone.daylightWest_ = zone.standardWest_ - 3600;
    if (!reader.done() && reader.peek() != ',') {
        const auto daylight = reader.duration(24);
        if (!daylight) {
            return std::nullopt;
        }
        zone.daylightWest_ = *daylight;
    }
    if (reader.done()) {  // no rules: the United States' since 2007
        zone.start_ = {Transition::Kind::MonthWeekDay, 0, 3, 2, 7200};
        zone.end_ = {Transition::Kind::MonthWeekDay, 0, 11, 1, 7200};
        return zone;
    }
    const auto start = reader.take(',') ? reader.transition() : std::nullopt;
    // Chained, so the end is only read after a good start; checking end alone below therefore
    // covers both.
    const auto end = start && reader.take(',') ? reader.transition() : std::nullopt;
    if (!end || !reader.done()) {
        return std::nullopt;
    }
    zone.start_ = *start;
    zone.end_ = *end;
    return zone;
}

bool TimeZone::daylightAt(std::int64_t seconds) const {
    // The year is taken in standard time, as the transitions are looked up for a local year and
    // not a UTC one.
    const std::int64_t year =
        civilFromDays(floorDivide(seconds - standardWest_, secondsPerDay)).year;
    // The start is given in standard time, the end in daylight time.
    const std::int64_t start =
        transitionDay(start_, year) * secondsPerDay + start_.timeOfDay + standardWest_;
    // For Berlin in 2024 the end is October 27 at 03:00 daylight time, and adding -7200 gives
    // 01:00 UTC.
    const std::int64_t end =
        transitionDay(end_, year) * secondsPerDay + end_.timeOfDay + daylightWest_;
    if (start < end) {
        // The start belongs to daylight time, the end no longer does.
        return start <= seconds && seconds < end;
    }
    return !(end <= seconds && seconds < start);  // southern hemisphere: across the new year
}

std::optional<std::tm> TimeZone::toLocalWithRules(std::int64_t seconds) const {
    if (seconds > farthestSeconds || seconds < -farthestSeconds) {
        return std::nullopt;
    }
    // The transitions are set only for a zone with daylight time, so daylightAt must not be asked
    // without the first check.
    const bool daylight = hasDaylight_ && daylightAt(seconds);
    const std::int64_t local = seconds - (daylight ? daylightWest_ : standardWest_);
    const std::int64_t days = floorDivide(local, secondsPerDay);
    // Within 0 to 86399 before 1970 too, because the days were rounded down.
    const std::int64_t timeOfDay = local - days * secondsPerDay;
    const Civil civil = civilFromDays(days);
    std::tm out{};
    out.tm_year = static_cast<int>(civil.year - 1900);
    out.tm_mon = civil.month - 1;
    out.tm_mday = civil.day;
    out.tm_hour = static_cast<int>(timeOfDay / 3600);
    out.tm_min = static_cast<int>(timeOfDay / 60 % 60);
    out.tm_sec = static_cast<int>(timeOfDay % 60);
    out.tm_wday = weekdayOf(days);
    out.tm_yday = static_cast<int>(days - daysFromCivil(civil.year, 1, 1));
    out.tm_isdst = daylight ? 1 : 0;
    return out;
}

std::optional<std::tm> TimeZone::toLocal(std::int64_t secondsSinceEpoch) const {
    if (!machine_) {
        return toLocalWithRules(secondsSinceEpoch);
    }
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm out{};
#ifdef _WIN32
    // The two platforms' functions take their arguments in opposite order and report success
    // differently: zero here, a non-null pointer below.
    const bool converted = localtime_s(&out, &t) == 0;
#else
    const bool converted = localtime_r(&t, &out) != nullptr;
#endif
    return converted ? std::optional(out) : std::nullopt;
}

std::optional<std::int64_t> TimeZone::fromLocal(const std::tm& local) const {
    std::optional<std::int64_t> candidates[2];
    if (machine_) {
        // mktime rewrites the fields it is given, and the untouched originals are needed for the
        // comparison below. The flag of -1 leaves it to the library to decide whether daylight
        // time applies.
        std::tm copy = local;
        copy.tm_isdst = -1;
        if (const std::time_t t = std::mktime(&copy); t != -1) {
            candidates[0] = t;
        }
    } else {
        // Reads the fields as if they were UTC. A day past the month's end simply runs on into the
        // next month, which the comparison below then notices.
        const std::int64_t asUtc =
            daysFromCivil(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday) *
                secondsPerDay +
            local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        if (hasDaylight_) {
            candidates[0] = asUtc + daylightWest_;  // the earlier of the two when both fit
        }
        candidates[1] = asUtc + standardWest_;
    }
    // Out-of-range fields (February 30, a time skipped by a clock change) come back different.
    for (const auto& candidate : candidates) {
        const auto back = candidate ? toLocal(*candidate) : std::nullopt;
        if (back && back->tm_year == local.tm_year && back->tm_mon == local.tm_mon &&
            back->tm_mday == local.tm_mday && back->tm_hour == local.tm_hour &&
            back->tm_min == local.tm_min && back->tm_sec == local.tm_sec) {
            return candidate;
        }
    }
    // No offset fits a skipped time. Berlin, 2024-03-31 02:30: with the daylight offset it is
    // 00:30 UTC, which reads back as 01:30; with the standard offset it is 01:30 UTC, which reads
    // back as 03:30.
    return std::nullopt;
}

}  // namespace host
