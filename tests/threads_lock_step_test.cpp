// Taking turns, the interface's frames are drawn on the game thread as it asks for each, and the
// game thread counts as doing the interface's work only while it draws one.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ui/ui_thread.h"

namespace {

using host::UiThread;
using host::UiThreadMode;

TEST(LockStep, FramesAreDrawnWhereAskedAndAreTheInterfacesWorkOnlyMeanwhile) {
    std::vector<std::thread::id> drawnOn;
    const UiThread* self = nullptr;
    UiThread thread(UiThreadMode::lockStep, 0.0, [&] {
        EXPECT_TRUE(self->isCurrent());
        drawnOn.push_back(std::this_thread::get_id());
    });
    self = &thread;
    EXPECT_FALSE(thread.isCurrent());
    thread.frameTurn();
    EXPECT_FALSE(thread.isCurrent());
    thread.frameTurn();
    EXPECT_EQ(drawnOn, std::vector<std::thread::id>(2, std::this_thread::get_id()));
}

}  // namespace
