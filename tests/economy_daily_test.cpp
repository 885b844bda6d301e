// The daily limit reset: once per local day, noticed by a check every minute, also past 2038.

#include <gmock/gmock.h>

#include "economy_fixture.h"

namespace {

using ostrel_test::kDay;
using ostrel_test::kWednesdayNoon;
using ostrel_test::PluginTest;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

const char* const kCounters[] = {"ostrel_num_used_today_casual_duels",
                                 "ostrel_num_used_today_casual_doubles",
                                 "ostrel_num_used_today_casual_standard"};
const char kResetToast[] =
    "Daily limits reset! | Your daily Ostrel limits have been reset | type 1 | texture default | "
    "3.5 s | 290 x 60";

class DailyResetTest : public PluginTest {
protected:
    // Sets a value other than 0, so that a reset, which writes 0, can be told from no reset.
    void useAllCounters() {
        for (const char* counter : kCounters) {
            setCvar(counter, "5");
        }
    }
    void expectCounters(int value) {
        for (const char* counter : kCounters) {
            EXPECT_EQ(cvarInt(counter), value) << counter;
        }
    }
    // The stored reset time as the variable holds it: the low 32 bits of the moment.
    static std::string storedTime(std::int64_t moment) {
        // In 2040 this gives a negative number: 2214727202 - 4294967296 = -2080240094.
        return std::to_string(static_cast<std::int32_t>(moment));
    }
};

TEST_F(DailyResetTest, SameDayChecksLogButDoNotReset) {
    startSettled();
    // The first check runs two seconds after the start, inside the 2.5 seconds of startSettled,
    // and stores its own time.
    EXPECT_EQ(cvarInt("ostrel_last_reset_time"), kWednesdayNoon + 2);
    useAllCounters();
    mark();
    host().advance(120.0);
    // The dates count years from 1900 and months from 0, so 124-5-5 is 5 June 2024. Two minutes
    // bring two checks.
    EXPECT_THAT(logsStartingWith("Last reset: 124-5-5 (unix 1717588802), now: 124-5-5 ("),
                SizeIs(2));
    EXPECT_THAT(toastsSinceMark(), IsEmpty());
    expectCounters(5);
}

// 22:30 and 23:30 UTC are the same date in UTC but not in a zone an hour east of it.
TEST_F(DailyResetTest, DatesAreComparedInTheLocalZone) {
    // In a POSIX zone string the sign counts westwards, so CET-1 is one hour ahead of UTC: 22:30
    // and 23:30 become 23:30 and 00:30 on the next day.
    for (const auto& [zone, resets] : {std::pair{"UTC0", false}, std::pair{"CET-1", true}}) {
        SCOPED_TRACE(zone);
        writeCfg("ostrel_last_reset_time \"" + std::to_string(kWednesdayNoon + 10 * 3600 + 1800) +
                 "\" //\n");
        host::HostOptions options = defaultOptions(kWednesdayNoon + 11 * 3600 + 1800);
        options.timeZone = zone;
        start(options);
        // Has to come before the clock moves, because the first check falls within the next 2.5
        // seconds.
        useAllCounters();
        host().advance(2.5);
        EXPECT_EQ(toastsSinceMark().size(), resets ? 1u : 0u);
        expectCounters(resets ? 0 : 5);
    }
}

TEST_F(DailyResetTest, LocalMidnightResetsTheCounters) {
    startSettled(kWednesdayNoon + 12 * 3600 - 90);  // 23:58:30 UTC
    useAllCounters();
    mark();
    host().advance(60.0);  // 23:59:32
    EXPECT_THAT(toastsSinceMark(), IsEmpty());
    host().advance(60.0);  // 00:00:32
    EXPECT_THAT(toastsSinceMark(), ElementsAre(kResetToast));
    expectCounters(0);
    // The checks keep the two-second offset of the first one: -90 + 2 + 60 + 60 = 32 seconds after
    // midnight.
    EXPECT_EQ(cvarInt("ostrel_last_reset_time"), kWednesdayNoon + 12 * 3600 + 32);
}

TEST_F(DailyResetTest, AStoredTimeInTheFutureAlsoCountsAsAnotherDay) {
    startSettled();
    // Three days ahead is still a different date, and that alone triggers the reset, which then
    // moves the stored time back to the present.
    setCvar("ostrel_last_reset_time", std::to_string(kWednesdayNoon + 3 * kDay));
    useAllCounters();
    mark();
    host().advance(60.0);
    EXPECT_THAT(logsStartingWith("Last reset: 124-5-8 (unix 1717848000), now: 124-5-5 ("),
                SizeIs(1));
    EXPECT_THAT(toastsSinceMark(), ElementsAre(kResetToast));
    expectCounters(0);
    EXPECT_EQ(cvarInt("ostrel_last_reset_time"), kWednesdayNoon + 62);
}

// In 2040 the time no longer fits the 32-bit variable; the check must still see the right date.
TEST_F(DailyResetTest, WorksAfter2038) {
    constexpr std::int64_t march2040 = 2214727200;  // 2040-03-07 10:00 UTC
    startSettled(march2040);
    EXPECT_EQ(host().cvarValue("ostrel_last_reset_time"), storedTime(march2040 + 2));
    useAllCounters();

    mark();
    host().advance(120.0);
    // The full time appears here although the variable holds only its low 32 bits, so the plugin
    // has to restore the upper part before it compares dates.
    EXPECT_THAT(logsStartingWith("Last reset: 140-2-7 (unix 2214727202), now: 140-2-7 ("),
                SizeIs(2));
    EXPECT_THAT(toastsSinceMark(), IsEmpty());
    expectCounters(5);

    mark();
    // Moves on to 8 March, so the one check in the following minute finds a new date.
    host().setLocalDateTime(march2040 + kDay);
    host().advance(60.0);
    EXPECT_THAT(toastsSinceMark(), ElementsAre(kResetToast));
    expectCounters(0);
}

}  // namespace
