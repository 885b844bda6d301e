#pragma once
// Local time in a zone given as a POSIX TZ rule text ("UTC0", "JST-9",
// "CET-1CEST,M3.5.0,M10.5.0/3", "<+0530>-5:30") or a zone name ("Europe/Berlin", "UTC"), converted
// by the host itself so that a zone behaves the same on every operating system. An empty text means
// the machine's own zone.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace host {

class TimeZone {
public:
    // The machine's zone.
    TimeZone() = default;
    // A POSIX TZ rule, or a zone name (Europe/Berlin, UTC) from the system's zone database or,
    // without one, the built-in table; nothing when the text is neither.
    static std::optional<TimeZone> parse(const std::string& text);
    // The rule a zone name follows today (zone_names.cpp), and the built-in table's.
    static std::optional<std::string> ruleOfName(const std::string& name);
    static std::optional<std::string> builtInRule(const std::string& name);
    static std::vector<std::string> builtInNames();
    // A warning for a rule that means the opposite of its look: UTC+1 is an hour WEST of
    // Greenwich in a POSIX rule.
    static std::optional<std::string> misleadingSign(const std::string& text);

    // The broken-down local time of a moment, or nothing when its year does not fit.
    std::optional<std::tm> toLocal(std::int64_t secondsSinceEpoch) const;
    // The moment of a local date and time (year from 1900, month from 0), or nothing when that
    // local time does not exist; of two moments with the same local time, the earlier.
    std::optional<std::int64_t> fromLocal(const std::tm& local) const;

    // When daylight saving time starts or ends: a day of the year and the local time of day.
    struct Transition {
        enum class Kind { JulianNoLeap, ZeroBased, MonthWeekDay } kind = Kind::MonthWeekDay;
        int day = 0;  // Jn: 1..365; n: 0..365; Mm.w.d: the weekday 0..6
        int month = 0;
        int week = 0;
        std::int64_t timeOfDay = 7200;
    };

private:
    static std::optional<TimeZone> parseRule(const std::string& text);
    std::optional<std::tm> toLocalWithRules(std::int64_t seconds) const;
    bool daylightAt(std::int64_t seconds) const;

    bool machine_ = true;
    std::int64_t standardWest_ = 0;  // seconds to add to local standard time to get UTC
    bool hasDaylight_ = false;
    std::int64_t daylightWest_ = 0;
    Transition start_;
    Transition end_;
};

}  // namespace host
