// The lock-step hand-over between the game thread and the interface thread: the two never run
// at once, whichever way they wait, and a turn that keeps the other side waiting too long makes
// them keep to one processor; the machine's idle processors it goes by.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ui/hand_over.h"
#include "ui/idle_processors.h"

namespace {

using host::HandOver;

// The interface thread's side: appends to a log that the game thread also writes, unguarded, so
// that a turn taken while the other side still runs shows as a broken order here (and as a race
// to ThreadSanitizer).
struct InterfaceSide {
    explicit InterfaceSide(HandOver& handOver, std::vector<int>& log,
                           std::chrono::microseconds turnLength = {})
        : thread([&handOver, &log, turnLength] {
              while (handOver.awaitTurn()) {
                  log.push_back(1);
                  // Busy, not asleep: a short sleep may end at once on some systems.
                  const auto end = std::chrono::steady_clock::now() + turnLength;
                  while (std::chrono::steady_clock::now() < end) {
                  }
                  handOver.giveBack();
              }
          }) {}
    std::thread thread;
};

TEST(HandOver, TurnsAlternateAndStopEndsTheInterfaceSide) {
    HandOver handOver;
    std::vector<int> log;
    InterfaceSide side(handOver, log);
    for (int turn = 0; turn < 20000; ++turn) {
        log.push_back(0);
        handOver.giveTurn();
    }
    handOver.stop();
    side.thread.join();
    ASSERT_EQ(log.size(), 40000u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        ASSERT_EQ(log[i], static_cast<int>(i % 2)) << "at " << i;
    }
}

// Whichever way the threads start (side by side when the machine was idle lately, else on one
// processor for a first stretch of 64 turns, then side by side if it is idle by then), a whole
// stretch of 64 turns side by side has been judged within 140 turns.
TEST(HandOver, TurnsLongerThanASpinKeepBothThreadsToOneProcessor) {
    constexpr int turns = 140;
    HandOver handOver;
    std::vector<int> log;
    InterfaceSide side(handOver, log, std::chrono::microseconds(500));
    for (int turn = 0; turn < turns; ++turn) {
        handOver.giveTurn();
    }
    EXPECT_FALSE(handOver.sideBySide());
    handOver.stop();
    side.thread.join();
    EXPECT_EQ(log.size(), static_cast<std::size_t>(turns));
}

// The system's figures are read at all (a figure that never comes would leave the threads
// spinning on a busy machine), and only once enough time passed to tell anything.
TEST(IdleProcessors, GivesAFigureOnceEnoughTimePassed) {
    host::IdleProcessors idle;
    EXPECT_FALSE(idle.look(std::chrono::milliseconds(20)).has_value()) << "nothing to compare yet";
    EXPECT_FALSE(idle.look(std::chrono::milliseconds(20)).has_value()) << "too soon";
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const auto figure = idle.look(std::chrono::milliseconds(20));
    ASSERT_TRUE(figure.has_value());
    EXPECT_LE(*figure, static_cast<double>(std::thread::hardware_concurrency()));
}

}  // namespace
