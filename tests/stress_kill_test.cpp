// Killed mid-write: a process changes a stored variable as fast as it can and is killed (SIGKILL)
// at a random moment, a hundred times over. The storage file must always be the previous or the
// new contents in whole, and the next load must keep every value.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::readFile;

// The storage file as the plugin writes it, with the points at a given value and three other
// variables away from their defaults.
std::string storedText(long points) {
    return "ostrel_doublexpweekends_active \"0\" //Whether double XP weekends are active\n"
           "ostrel_last_reset_time \"1797336000\" //The time at which the daily limits were last "
           "reset\n"
           "ostrel_now_accumulating \"1\" //Whether the player is currently accumulating Ostrel "
           "points\n"
           "ostrel_num_used_today_casual_doubles \"0\" //How many times the player has used the "
           "casual doubles queue today\n"
           "ostrel_num_used_today_casual_duels \"0\" //How many times the player has used the "
           "casual duels queue today\n"
           "ostrel_num_used_today_casual_standard \"0\" //How many times the player has used the "
           "casual standard queue today\n"
           "ostrel_points \"" +
           std::to_string(points) +
           "\" //How many Ostrel points this player has\n"
           "ostrel_points_goal_weekday \"10\" //How many points the player will accumulate every "
           "time they score a goal on a Wednesday\n"
           "ostrel_points_per_min \"42\" //How many points the player will accumulate every minute "
           "in training/custom maps\n"
           "ostrel_points_per_min_freeplay \"5\" //How many points the player will accumulate "
           "every minute in freeplay\n"
           "ostrel_points_per_min_replay \"10\" //How many points the player will accumulate every "
           "minute in replays\n"
           "ostrel_quadrant_size \"20\" //The size of the quadrants for goal accuracy awards\n"
           "ostrel_win_streak \"7\" //The player's current win streak\n";
}

// What the writer and the test share across the fork.
struct Shared {
    std::atomic<int> writing{0};         // the writer has loaded and is changing the points
    std::atomic<long> loadedPoints{-1};  // the points it found after the load
    std::atomic<int> othersKept{0};      // the other changed values survived the load
    std::atomic<long> announced{0};      // the value it is setting now (or has just set)
};

// The writer: loads the plugin on the data folder, then sets the points up by one, for ever.
[[noreturn]] void runWriter(const std::filesystem::path& dataDir, Shared& shared) {
    host::Host host(
        ostrel::testing::testHostOptions(dataDir, ostrel::testing::defaultStartWallClock));
    if (!host.load(host::defaultModulePath())) {
        _exit(2);
    }
    host.advance(0.2);  // the plugin reads its storage file 0.1 s after the load
    const long points = std::stol(host.cvarValue("ostrel_points").value_or("-1"));
    shared.loadedPoints = points;
    shared.othersKept = host.cvarValue("ostrel_win_streak") == "7" &&
                        host.cvarValue("ostrel_points_per_min") == "42" &&
                        host.cvarValue("ostrel_doublexpweekends_active") == "0";
    shared.announced = points;
    shared.writing = 1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (long next = points + 1; std::chrono::steady_clock::now() < giveUp; ++next) {
        shared.announced = next;
        host.setCvar("ostrel_points", std::to_string(next));
    }
    _exit(3);  // never killed: the test fails on the exit status
}

TEST(KillTest, AKillMidWriteLeavesThePreviousOrTheNewFile) {
    ostrel::testing::TemporaryFolder folder;
    const auto file = folder.path() / "cfg" / "Ostrel.cfg";
    const auto temporary = folder.path() / "cfg" / "Ostrel.cfg.tmp";
    ostrel::testing::writeFile(file, storedText(1000));

    void* memory =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::mt19937 random(9);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds of writing before the kill
    long expected = 1000;
    int leftovers = 0;
    for (int round = 1; round <= 100; ++round) {
        Shared& shared = *new (memory) Shared;
        const pid_t writer = fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            runWriter(folder.path(), shared);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (shared.writing == 0 && std::chrono::steady_clock::now() < deadline &&
               waitpid(writer, nullptr, WNOHANG) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer ended by itself, status " << status;
        ASSERT_EQ(shared.writing, 1) << "round " << round << ": killed before it wrote";

        EXPECT_EQ(shared.loadedPoints, expected) << "round " << round;
        EXPECT_EQ(shared.othersKept, 1) << "round " << round;
        const long announced = shared.announced;
        const std::string text = readFile(file);
        if (text == storedText(announced)) {
            expected = announced;
        } else if (text == storedText(announced - 1)) {
            expected = announced - 1;
        } else {
            FAIL() << "round " << round << ": neither " << announced - 1 << " nor " << announced
                   << " points in whole:\n"
                   << text;
        }
        leftovers += std::filesystem::exists(temporary) ? 1 : 0;
    }
    munmap(memory, sizeof(Shared));
    EXPECT_GT(expected, 1000) << "the writers never got to write";
    RecordProperty("leftover_temporary_files", leftovers);
}

}  // namespace
