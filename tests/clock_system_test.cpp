// The plugin built to read the system's clock and time zone (OstrelSystemClock), loaded by the
// host as the game loads it: its daily check and its weekend rule follow the machine's own date,
// whatever the host's virtual clock says.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "host/host.h"
#include "support/plugin_fixture.h"

namespace {

// The broken-down local time the system gives for a moment, in the zone the process has.
std::tm systemLocalTime(std::time_t moment) {
    std::tm out{};
#ifdef _WIN32
    localtime_s(&out, &moment);
#else
    localtime_r(&moment, &out);
#endif
    return out;
}

bool sameLocalDay(std::time_t a, std::time_t b) {
    const std::tm x = systemLocalTime(a);
    const std::tm y = systemLocalTime(b);
    return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday;
}

class SystemClock : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        // A zone far from the host's UTC, so the plugin's local dates are plainly its own.
        setenv("TZ", "NZST-12NZDT,M9.5.0,M4.1.0/3", 1);
        tzset();
#endif
        host::HostOptions options;
        options.dataDir = folder_.path();
        options.startWallClock = 1717588800;  // a Wednesday in 2024, for the host's virtual clock
        options.timeZone = "UTC0";
        host_ = std::make_unique<host::Host>(options);
        const auto module = host::defaultModulePath().parent_path() /
                            ("OstrelSystemClock" + host::defaultModulePath().extension().string());
        ASSERT_TRUE(host_->load(module)) << module;
    }
    void TearDown() override {
        host_.reset();
#ifndef _WIN32
        unsetenv("TZ");
        tzset();
#endif
    }

    int cvarInt(const char* name) const {
        return std::stoi(host_->cvarValue(name).value());
    }
    // The text of the newest log line that begins with the prefix.
    std::optional<std::string> lastLog(const std::string& prefix) const {
        std::optional<std::string> found;
        for (const auto& line : host_->transcript().lines()) {
            if (line.kind == host::LineKind::Log && line.text.rfind(prefix, 0) == 0) {
                found = line.text;
            }
        }
        return found;
    }

    ostrel::testing::TemporaryFolder folder_;
    std::unique_ptr<host::Host> host_;
};

// The first daily check compares the stored reset time (0) with the system's now, broken down in
// the system's zone, and stores that now: not the host's virtual clock in 2024.
TEST_F(SystemClock, DailyCheckReadsTheSystemClockAndZone) {
    const std::time_t before = std::time(nullptr);
    host_->advance(2.5);
    const std::time_t after = std::time(nullptr);
    const auto stored = static_cast<std::time_t>(cvarInt("ostrel_last_reset_time"));
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, after);
    const std::tm local = systemLocalTime(stored);
    const std::string now = "now: " + std::to_string(local.tm_year) + "-" +
                            std::to_string(local.tm_mon) + "-" + std::to_string(local.tm_mday) +
                            " (unix " + std::to_string(stored) + ")";
    const auto line = lastLog("Last reset: ");
    ASSERT_TRUE(line.has_value());
    EXPECT_NE(line->find(now), std::string::npos) << *line << "\nexpected " << now;
}

// A reset time on the system's previous local day resets the counters at the next check; one on
// the same local day leaves them.
TEST_F(SystemClock, DayChangeFollowsTheSystemsLocalDate) {
    host_->advance(2.5);
    for (const std::time_t ago : {std::time_t{86400 + 3600}, std::time_t{0}}) {
        SCOPED_TRACE(ago);
        const std::time_t stored = std::time(nullptr) - ago;
        host_->setCvar("ostrel_last_reset_time", std::to_string(stored));
        host_->setCvar("ostrel_num_used_today_casual_duels", "3");
        host_->advance(61.0);
        const bool newDay = !sameLocalDay(stored, std::time(nullptr));
        EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), newDay ? 0 : 3);
    }
}

// Double XP weekends halve the training wait on the system's Saturdays and Sundays.
TEST_F(SystemClock, WeekendRuleFollowsTheSystemsWeekday) {
    host_->execute("sim_playlist 19");
    host_->advance(6.5);
    const int weekday = systemLocalTime(std::time(nullptr)).tm_wday;
    const bool weekend = weekday == 0 || weekday == 6;
    const auto line = lastLog("Waiting ");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->rfind(weekend ? "Waiting 1.500000 seconds" : "Waiting 3.000000 seconds", 0), 0u)
        << *line << " on weekday " << weekday;
}

}  // namespace
