// The virtual clock: timer order, frames, hooks around game functions, the platform clocks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/Platform.h"
#include "support/plugin_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ClockTest : public ostrel::testing::PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        advance(10.0);  // let the plugin's own start-up timers pass
    }
    GameWrapper& game() { return *host().plugin()->gameWrapper; }
    // A callback that records its name and the virtual time it ran at.
    GameWrapper::TimerCallback record(std::string name) {
        return [this, name](GameWrapper*) {
            ran.push_back(name + "@" + std::to_string(std::lround((host().now() - 10.0) * 1000)));
        };
    }
    std::vector<std::string> ran;
};

TEST_F(ClockTest, TimersRunByDueTimeThenOrderOfArming) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    game().SetTimeout(record("late"), 0.2f);
    game().SetTimeout(record("first 0.1"), 0.1f);
    game().SetTimeout(record("second 0.1"), 0.1f);
    game().Execute(record("step"));
    game().SetTimeout(record("negative"), -1.0f);
    game().SetTimeout(record("nan"), nan);
    game().SetTimeout(record("never"), infinity);
    host().runPending();
    EXPECT_THAT(ran, IsEmpty()) << "steps and timers without delay wait for the next frame";
    advance(1000.0);
    EXPECT_THAT(ran, ElementsAre("step@33", "negative@33", "nan@33", "first 0.1@100",
                                 "second 0.1@100", "late@200"));
}

TEST_F(ClockTest, CallbacksMayArmTimersThatRunOnALaterFrameOfTheSameAdvance) {
    game().SetTimeout(
        [this](GameWrapper* wrapper) {
            ran.push_back("outer");
            wrapper->Execute(record("step"));
            wrapper->SetTimeout(record("within the frame"), 0.01f);
            wrapper->SetTimeout(record("chained"), 0.25f);
        },
        0.5f);
    advance(0.75);
    EXPECT_THAT(ran, ElementsAre("outer", "step@533", "within the frame@533", "chained@750"));
    EXPECT_DOUBLE_EQ(host().now(), 10.75);
}

// A chain that re-arms itself without delay, as a plugin with an absurd rate would: it runs once
// per frame instead of spinning at one instant.
TEST_F(ClockTest, ChainsWithoutDelayRunOncePerFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float delay : {0.0f, -1.0f, nan, 1e-7f}) {
        std::vector<double> times;
        std::function<void(GameWrapper*)> rearm = [&](GameWrapper* wrapper) {
            times.push_back(host().now());
            wrapper->SetTimeout(rearm, delay);
        };
        game().SetTimeout(rearm, delay);
        int frames = 0;
        game().RegisterDrawable([&](CanvasWrapper) { ++frames; });
        advance(1.0);
        EXPECT_EQ(times.size(), 30u) << delay;
        EXPECT_EQ(frames, 30) << delay;
        EXPECT_TRUE(std::adjacent_find(times.begin(), times.end()) == times.end()) << delay;
        host().unload();  // drops the chain and the drawable
        ASSERT_TRUE(host().load(host::defaultModulePath()));
    }
}

TEST_F(ClockTest, StepsHandedOverWhileDrawingRunBeforeTheNextFrame) {
    std::vector<std::string> order;
    int frame = 0;
    game().RegisterDrawable([&](CanvasWrapper) {
        order.push_back("frame " + std::to_string(++frame));
        if (frame == 1) {
            game().Execute([&](GameWrapper*) { order.push_back("step"); });
        }
    });
    advance(0.1);
    EXPECT_THAT(order, ElementsAre("frame 1", "step", "frame 2", "frame 3"));
}

// Long waits at a low frame rate: frames thin out, timers keep their times to the microsecond.
TEST_F(ClockTest, ALowFrameRateKeepsTimersExact) {
    std::vector<std::int64_t> micros;
    std::function<void(GameWrapper*)> chain = [&](GameWrapper* wrapper) {
        micros.push_back(std::llround((host().now() - 10.0) * 1e6));
        wrapper->SetTimeout(chain, 2.999999f);
    };
    int frames = 0;
    game().RegisterDrawable([&](CanvasWrapper) { ++frames; });
    host().execute("sim_fps 1");
    game().SetTimeout(chain, 0.000001f);
    advance(3600.0);
    EXPECT_EQ(frames, 3600);
    ASSERT_EQ(micros.size(), 1201u);  // the last at 3599.998801 s
    for (std::size_t i = 0; i < micros.size(); ++i) {
        EXPECT_EQ(micros[i], 1 + 2'999'999 * static_cast<std::int64_t>(i)) << i;
    }
    host().execute("sim_fps 30");
    frames = 0;
    advance(1.0);
    EXPECT_EQ(frames, 30);
    host().execute("sim_fps 0");
    EXPECT_TRUE(transcriptHas(host::LineKind::Console, "usage: sim_fps"));
}

TEST_F(ClockTest, TimeNeverRunsBackwardsWhenACallbackLetsTimePass) {
    game().SetTimeout([this](GameWrapper*) { host().advance(1.0); }, 0.1f);
    game().SetTimeout(record("after"), 0.2f);
    advance(0.5);
    EXPECT_DOUBLE_EQ(host().now(), 11.1);
    EXPECT_THAT(ran, ElementsAre("after@200"));
}

TEST_F(ClockTest, FramesAreDrawnAtTheFrameRateAfterDueCallbacks) {
    std::vector<double> frames;
    game().RegisterDrawable([&](CanvasWrapper) { frames.push_back(host().now()); });
    game().SetTimeout(record("timer"), 0.05f);
    game().RegisterDrawable([&](CanvasWrapper) {
        if (frames.size() == 2) {
            ran.push_back("frame 2");
        }
    });
    advance(1.0);
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_NEAR(frames.front(), 10.0 + 1.0 / 30, 1e-9);
    EXPECT_NEAR(frames.back(), 11.0, 1e-9);
    EXPECT_THAT(ran, ElementsAre("timer@50", "frame 2"));  // due at 0.05, before frame 2 at 0.067
}

TEST_F(ClockTest, HooksRunAroundTheGameFunctionBody) {
    std::vector<std::string> order;
    game().HookEventPost("F", [&](std::string name) { order.push_back("post " + name); });
    game().HookEvent("F", [&](std::string name) { order.push_back("pre " + name); });
    game().HookEventWithCallerPost<BallWrapper>(
        "F", [&](BallWrapper ball, void* params, std::string) {
            order.push_back("caller " + std::to_string(ball.memory_address) + " " +
                            std::to_string(*static_cast<int*>(params)));
        });
    game().HookEvent("G", [&](std::string) { order.push_back("other"); });
    int params = 7;
    host().callGameFunction(
        "F", [&] { order.push_back("body"); }, 42, &params);
    EXPECT_THAT(order, ElementsAre("pre F", "body", "post F", "caller 42 7"));
    EXPECT_EQ(host().gameFunctionsCalled().back(), "F");
}

TEST_F(ClockTest, PlatformClocksFollowVirtualTimeAndTheChosenZone) {
    using namespace ostrel::platform;  // the plugin's layer, which finds the host's clocks
    EXPECT_EQ(wallClockSeconds(), ostrel::testing::defaultStartWallClock + 10);
    // The monotonic clock starts an hour in, as a machine's does long before the game loads.
    const std::int64_t steadyAtTen = steadyNanoseconds();
    EXPECT_GE(steadyAtTen, 3600'000'000'000);
    advance(2.5);
    EXPECT_EQ(wallClockSeconds(), ostrel::testing::defaultStartWallClock + 12);
    EXPECT_EQ(steadyNanoseconds() - steadyAtTen, 2'500'000'000);

    host().execute("sim_tz JST-9; sim_date 2026-12-16 23:30:00");
    const auto local = toLocalTime(wallClockSeconds());
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->tm_wday, 3);  // a Wednesday in that zone
    EXPECT_EQ(local->tm_hour, 23);
    EXPECT_EQ(wallClockSeconds(), 1797431400);  // 2026-12-16 14:30:00 UTC
    host().execute("sim_date 2026-02-30 00:00:00");
    EXPECT_TRUE(transcriptHas(host::LineKind::Console, "usage: sim_date"));
    EXPECT_EQ(wallClockSeconds(), 1797431400);
    // The host reads only POSIX rule texts, never a file a zone text names (one that could block,
    // such as standard input): these are refused and the zone stays.
    for (const char* path : {"sim_tz /dev/stdin", "sim_tz :/dev/zero", "sim_tz ../../dev/stdin"}) {
        transcript().mark();
        host().execute(path);
        EXPECT_TRUE(transcriptHas(host::LineKind::Console, "sim_tz: cannot resolve")) << path;
        EXPECT_EQ(toLocalTime(wallClockSeconds())->tm_hour, 23) << path;
    }
}

}  // namespace
