// The interface thread taking turns with the game thread: each frame the game thread asks for is
// drawn on the interface thread while the game thread waits, never beside it, and the thread ends
// with its owner. Without a thread of its own, the frame is drawn where it is asked.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ui/ui_thread.h"

namespace {

using host::UiThread;
using host::UiThreadMode;

// Both threads append to one log, unguarded: a frame drawn while the game thread still runs shows
// as a broken order here, and as a race to ThreadSanitizer.
TEST(LockStep, FramesTakeTurnsWithTheGameThreadOnTheInterfaceThread) {
    std::vector<int> log;
    std::vector<std::thread::id> drawnOn;
    {
        const UiThread* self = nullptr;
        bool everyFrameOnItsThread = true;
        UiThread thread(UiThreadMode::lockStep, 0.0, [&] {
            log.push_back(1);
            drawnOn.push_back(std::this_thread::get_id());
            everyFrameOnItsThread = everyFrameOnItsThread && self->isCurrent();
        });
        self = &thread;
        EXPECT_FALSE(thread.isCurrent());
        for (int turn = 0; turn < 20000; ++turn) {
            log.push_back(0);
            thread.frameTurn();
        }
        EXPECT_TRUE(everyFrameOnItsThread);
    }  // the thread ends here, or the test hangs
    ASSERT_EQ(log.size(), 40000u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        ASSERT_EQ(log[i], static_cast<int>(i % 2)) << "at " << i;
    }
    EXPECT_NE(drawnOn.front(), std::this_thread::get_id());
}

TEST(LockStep, WithoutAThreadFramesAreDrawnWhereTheyAreAsked) {
    std::vector<std::thread::id> drawnOn;
    UiThread thread(UiThreadMode::none, 0.0,
                    [&] { drawnOn.push_back(std::this_thread::get_id()); });
    thread.frameTurn();
    thread.frameTurn();
    EXPECT_FALSE(thread.isCurrent());
    EXPECT_EQ(drawnOn, std::vector<std::thread::id>(2, std::this_thread::get_id()));
}

}  // namespace
