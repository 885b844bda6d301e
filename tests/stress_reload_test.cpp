// A thousand reloads: the plugin unloaded with timers pending, hooks having fired, the settings
// page and its window open and a search in progress, then loaded again. Run under the
// sanitizers, a stale callback or a leak fails here; the memory it holds stays flat.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/plugin_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_ADDRESS_SANITIZER 1
#endif
#endif

// ThreadSanitizer keeps the shadow and the history of every access for the whole run, so the
// resident size says nothing about the plugin there; the other builds check it.
#if defined(__SANITIZE_THREAD__)
#define OSTREL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OSTREL_THREAD_SANITIZER 1
#endif
#endif

#if defined(OSTREL_ADDRESS_SANITIZER)
#include <sanitizer/allocator_interface.h>

// Freed memory waits in a quarantine (256 MB by default) before it is reused; a small one, full
// within the first cycles, still catches a use of what the last reload freed.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=1:thread_local_quarantine_size_kb=64";
}
#endif

namespace {

// What the process holds: the heap in use under AddressSanitizer, whose allocator keeps touching
// new pages for many cycles as chunks pass through its quarantine (a megabyte or two of resident
// size over a thousand cycles, with the heap not a byte larger); the resident size elsewhere.
long memoryKilobytes() {
#if defined(OSTREL_ADDRESS_SANITIZER)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

class ReloadTest : public ostrel::testing::PluginFixture {};

TEST_F(ReloadTest, AThousandReloadsInTheMiddleOfEverything) {
    // One cycle: the storage file read and the window opened (0.1 s), a goal in custom training,
    // a search from the game's menus whose refusal is still pending, then the unload.
    const char* cycle[] = {
        "sim_page open",    "sim_wait 0.2",  "sim_training 3", "sim_goal 850 600",
        "sim_training_end", "sim_queue 1 0", "sim_wait 0.1",   "sim_unload",
    };
    long afterHundredth = 0;
    for (int i = 1; i <= 1000; ++i) {
        if (i > 1) {
            host().execute("sim_load");
        }
        ASSERT_TRUE(host().loaded()) << "cycle " << i;
        for (const char* line : cycle) {
            host().execute(line);
        }
        ASSERT_FALSE(host().loaded()) << "cycle " << i;
        if (i == 1) {
            EXPECT_TRUE(transcriptHas(host::LineKind::Command, "openmenu Ostrel"));
            EXPECT_TRUE(transcriptHas("points for shot accuracy!"));
            EXPECT_TRUE(transcriptHas(host::LineKind::Matchmaking, "search started"));
            EXPECT_TRUE(transcriptHas(host::LineKind::Storage, "wrote cfg/Ostrel.cfg"));
            ASSERT_FALSE(host().failed()) << transcriptText();
        }
        transcript().mark();
        host().execute("sim_forget");
        // The interface thread's allocator caches fill over the first cycles (about 1 MB under
        // AddressSanitizer); from then on the size must stay flat.
        if (i == 100) {
            afterHundredth = memoryKilobytes();
        }
    }
    const long afterLast = memoryKilobytes();
#if !defined(OSTREL_THREAD_SANITIZER)
    EXPECT_LE(afterLast, afterHundredth + afterHundredth / 20)
        << "holding " << afterHundredth << " kB after the hundredth cycle, " << afterLast
        << " kB after the last";
#else
    (void)afterLast;
    (void)afterHundredth;
#endif
    EXPECT_FALSE(host().failed());
    EXPECT_FALSE(host().checkStoredFile("cfg/Ostrel.cfg", 13).has_value());
}

}  // namespace
