// Local time from POSIX TZ rules, converted by the host itself so that a zone behaves the same on
// every operating system.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/time_zone.h"

namespace {

using host::TimeZone;

struct Local {
    int year, month, day, hour, minute, second, weekday, isdst;
};

Local fieldsOf(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
            t.tm_min,         t.tm_sec,     t.tm_wday, t.tm_isdst};
}

bool operator==(const Local& a, const Local& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.weekday == b.weekday &&
           a.isdst == b.isdst;
}

void PrintTo(const Local& l, std::ostream* out) {
    *out << l.year << "-" << l.month << "-" << l.day << " " << l.hour << ":" << l.minute << ":"
         << l.second << " wday " << l.weekday << " dst " << l.isdst;
}

TEST(TimeZoneTest, RulesGiveLocalTimeAndWeekday) {
    struct Case {
        const char* zone;
        std::int64_t utc;
        Local local;
    };
    const Case cases[] = {
        {"UTC0", 0, {1970, 1, 1, 0, 0, 0, 4, 0}},
        {"JST-9", 1797431400, {2026, 12, 16, 23, 30, 0, 3, 0}},  // a Wednesday in Tokyo
        {"<+0530>-5:30", 1797431400, {2026, 12, 16, 20, 0, 0, 3, 0}},
        {"EST5", -1, {1969, 12, 31, 18, 59, 59, 3, 0}},
        // Berlin: summer time from the last Sunday of March 01:00 UTC to the last of October.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1711846799, {2024, 3, 31, 1, 59, 59, 0, 0}},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1711846800, {2024, 3, 31, 3, 0, 0, 0, 1}},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1729990799, {2024, 10, 27, 2, 59, 59, 0, 1}},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1729990800, {2024, 10, 27, 2, 0, 0, 0, 0}},
        // No rules: the United States' (second Sunday of March to first of November).
        {"EST5EDT", 1710054000, {2024, 3, 10, 3, 0, 0, 0, 1}},
        // Southern hemisphere: summer time across the new year.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1704067200, {2024, 1, 1, 11, 0, 0, 1, 1}},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1719792000, {2024, 7, 1, 10, 0, 0, 1, 0}},
        // In a leap year J60 (February 29 never counted) is March 1; zero-based 59 is February 29.
        {"XST0XDT,J60,J300", 1709175600, {2024, 2, 29, 3, 0, 0, 4, 0}},
        {"XST0XDT,J60,J300", 1709258400, {2024, 3, 1, 3, 0, 0, 5, 1}},
        {"XST0XDT,59,300", 1709175600, {2024, 2, 29, 4, 0, 0, 4, 1}},
        {"UTC0", 4102444800, {2100, 1, 1, 0, 0, 0, 5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.utc));
        const auto zone = TimeZone::parse(c.zone);
        ASSERT_TRUE(zone.has_value());
        const auto local = zone->toLocal(c.utc);
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(fieldsOf(*local), c.local);
    }
}

TEST(TimeZoneTest, TextsThatAreNoRuleAreRefused) {
    for (const char* text : {"X0", "UTC25", "CET-1CEST,M3.5.0", "CET-1CEST,M13.1.0,M10.5.0",
                             "CET-1CEST,M3.6.0,M10.5.0", "UTC0 ", "<+5>-5", ":UTC0"}) {
        EXPECT_FALSE(TimeZone::parse(text).has_value()) << text;
    }
}

TEST(TimeZoneTest, LocalTimesSkippedByAClockChangeDoNotExistAndRepeatedOnesTakeTheFirst) {
    const auto berlin = TimeZone::parse("CET-1CEST,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(berlin.has_value());
    std::tm skipped{};
    skipped.tm_year = 124;
    skipped.tm_mon = 2;
    skipped.tm_mday = 31;
    skipped.tm_hour = 2;
    skipped.tm_min = 30;
    EXPECT_FALSE(berlin->fromLocal(skipped).has_value());
    std::tm repeated = skipped;
    repeated.tm_mon = 9;
    repeated.tm_mday = 27;
    EXPECT_EQ(berlin->fromLocal(repeated), 1729989000);  // 00:30 UTC, still summer time
    std::tm february30 = skipped;
    february30.tm_mon = 1;
    february30.tm_mday = 30;
    EXPECT_FALSE(berlin->fromLocal(february30).has_value());
}

#ifndef _WIN32
// On Linux the C library reads the same rules from TZ: it must agree at every moment sampled.
TEST(TimeZoneTest, AgreesWithTheCLibraryOverSeveralYears) {
    for (const char* text : {"CET-1CEST,M3.5.0,M10.5.0/3", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                             "EST5EDT", "NZST-12NZDT,M9.5.0,M4.1.0/3",
                             "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "XST0XDT,J60,J300/25"}) {
        SCOPED_TRACE(text);
        const auto zone = TimeZone::parse(text);
        ASSERT_TRUE(zone.has_value());
        setenv("TZ", text, 1);
        tzset();
        for (std::int64_t t = 1577836800; t < 1767225600; t += 3 * 3600 + 17 * 60 + 13) {
            const auto time = static_cast<std::time_t>(t);
            std::tm expected{};
            ASSERT_NE(localtime_r(&time, &expected), nullptr);
            const auto local = zone->toLocal(t);
            ASSERT_TRUE(local.has_value());
            ASSERT_EQ(fieldsOf(*local), fieldsOf(expected)) << "at " << t;
        }
    }
    unsetenv("TZ");
    tzset();
}
#endif

// Zone names as people write them give the zone's rule of today: from the system's database, or
// on Windows from the built-in table.
TEST(TimeZoneTest, ZoneNamesGiveTheirZonesLocalTime) {
    struct Case {
        const char* zone;
        std::int64_t utc;
        Local local;
    };
    const Case cases[] = {
        {"UTC", 1797431400, {2026, 12, 16, 14, 30, 0, 3, 0}},
        {"Europe/Berlin", 1797431400, {2026, 12, 16, 15, 30, 0, 3, 0}},
        {"Europe/Berlin", 1782916200, {2026, 7, 1, 16, 30, 0, 3, 1}},
        {"America/New_York", 1797431400, {2026, 12, 16, 9, 30, 0, 3, 0}},
        {"Asia/Kolkata", 1797431400, {2026, 12, 16, 20, 0, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        const auto zone = TimeZone::parse(c.zone);
        ASSERT_TRUE(zone.has_value()) << c.zone;
        const auto local = zone->toLocal(c.utc);
        ASSERT_TRUE(local.has_value()) << c.zone;
        EXPECT_EQ(fieldsOf(*local), c.local) << c.zone;
    }
    for (const char* refused : {"Nowhere/Land", "Europe/", "/etc/localtime", "../zoneinfo/UTC",
                                "Europe/../UTC", "Europe//Berlin"}) {
        EXPECT_FALSE(TimeZone::parse(refused).has_value()) << refused;
    }
}

// The table the Windows build carries: every entry reads, and agrees with the database where
// there is one.
TEST(TimeZoneTest, TheBuiltInZonesReadAndAgreeWithTheDatabase) {
    for (const std::string& name : TimeZone::builtInNames()) {
        const auto rule = TimeZone::builtInRule(name);
        ASSERT_TRUE(rule.has_value()) << name;
        EXPECT_TRUE(TimeZone::parse(*rule).has_value()) << name << ": " << *rule;
        if (const auto fromDatabase = TimeZone::ruleOfName(name)) {
            EXPECT_EQ(*fromDatabase, *rule) << name;
        }
    }
}

TEST(TimeZoneTest, AnOffsetRuleThatLooksTheOtherWayIsWarnedAbout) {
    const struct {
        const char* rule;
        const char* warning;  // empty: none
    } cases[] = {
        {"UTC+1",
         "UTC+1 is read as a POSIX rule: 1 hour(s) WEST of Greenwich (behind UTC); for "
         "1 hour(s) east write UTC-1"},
        {"GMT-5:30",
         "5:30 hour(s) EAST of Greenwich (ahead of UTC); for 5:30 hour(s) west write "
         "GMT+5:30"},
        {"UTC0", ""},
        {"UTC+0", ""},
        {"CET-1", ""},
        {"Europe/Berlin", ""},
    };
    for (const auto& c : cases) {
        const auto warning = TimeZone::misleadingSign(c.rule);
        if (*c.warning == '\0') {
            EXPECT_FALSE(warning.has_value()) << c.rule << ": " << warning.value_or("");
        } else {
            ASSERT_TRUE(warning.has_value()) << c.rule;
            EXPECT_NE(warning->find(c.warning), std::string::npos) << *warning;
        }
    }
}

}  // namespace
