// The storage file: its lines and their order, when it is written, and that an interrupted write
// never damages it.

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "economy_fixture.h"

namespace {

using ostrel_test::PluginTest;
using testing::IsEmpty;
using testing::SizeIs;

// The file with every variable at its registered default, in name order.
const std::string kDefaultFile =
    "ostrel_doublexpweekends_active \"1\" //Whether double XP weekends are active\n"
    "ostrel_last_reset_time \"0\" //The time at which the daily limits were last reset\n"
    "ostrel_now_accumulating \"1\" //Whether the player is currently accumulating Ostrel "
    "points\n"
    "ostrel_num_used_today_casual_doubles \"0\" //How many times the player has used the casual "
    "doubles queue today\n"
    "ostrel_num_used_today_casual_duels \"0\" //How many times the player has used the casual "
    "duels queue today\n"
    "ostrel_num_used_today_casual_standard \"0\" //How many times the player has used the "
    "casual standard queue today\n"
    "ostrel_points \"0\" //How many Ostrel points this player has\n"
    "ostrel_points_goal_weekday \"10\" //How many points the player will accumulate every time "
    "they score a goal on a Wednesday\n"
    "ostrel_points_per_min \"20\" //How many points the player will accumulate every minute in "
    "training/custom maps\n"
    "ostrel_points_per_min_freeplay \"5\" //How many points the player will accumulate every "
    "minute in freeplay\n"
    "ostrel_points_per_min_replay \"10\" //How many points the player will accumulate every "
    "minute in replays\n"
    "ostrel_quadrant_size \"20\" //The size of the quadrants for goal accuracy awards\n"
    "ostrel_win_streak \"0\" //The player's current win streak\n";

std::string withLine(std::string file, const std::string& name, const std::string& value) {
    const auto start = file.find(name + " \"");
    const auto valueStart = start + name.size() + 2;
    const auto valueEnd = file.find('"', valueStart);
    return file.replace(valueStart, valueEnd - valueStart, value);
}

class StorageTest : public PluginTest {
protected:
    // Runs in a forked child: any write beyond 200 bytes kills the process.
    void changePointsWithATinyFileSizeLimit() {
        start();
        host().advance(0.15);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit smallFiles{200, 200};
        setrlimit(RLIMIT_FSIZE, &smallFiles);
        setCvar("ostrel_points", "501");
        std::_Exit(0);
    }
};

TEST_F(StorageTest, WriteconfigBeforeLoadWritesRegisteredValuesInNameOrder) {
    start();
    host().execute("writeconfig these words are ignored");
    EXPECT_EQ(readCfg(), kDefaultFile);
}

TEST_F(StorageTest, ChangesAreWrittenOnlyOnceTheFileIsLoaded) {
    start();
    setCvar("ostrel_win_streak", "4");  // before the load: kept, not written
    EXPECT_FALSE(std::filesystem::exists(cfgFile()));
    host().advance(0.15);
    EXPECT_FALSE(std::filesystem::exists(cfgFile())) << "loading must not write";

    mark();
    setCvar("ostrel_points", "7\" quoted");
    EXPECT_THAT(linesSinceMark(host::LineKind::Storage), SizeIs(1));
    EXPECT_EQ(readCfg(), withLine(withLine(kDefaultFile, "ostrel_win_streak", "4"), "ostrel_points",
                                  "7\" quoted"));
}

TEST_F(StorageTest, StoredValuesComeBackAndSurviveTheNextSession) {
    writeCfg(withLine(kDefaultFile, "ostrel_points", "500"));
    startSettled();
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
    setCvar("ostrel_quadrant_size", "35");
    host().unload();

    start();
    host().advance(0.15);
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
    EXPECT_EQ(cvarInt("ostrel_quadrant_size"), 35);
}

TEST_F(StorageTest, ReleasingThePluginWritesTheFileOnceMore) {
    startSettled();
    std::filesystem::remove(cfgFile());
    host().unload();
    EXPECT_EQ(readCfg(), withLine(kDefaultFile, "ostrel_last_reset_time",
                                  std::to_string(ostrel_test::kWednesdayNoon + 2)));
}

TEST_F(StorageTest, ReleasingBeforeTheLoadKeepsTheStoredFile) {
    const std::string stored = withLine(kDefaultFile, "ostrel_points", "500");
    writeCfg(stored);
    start();
    host().unload();
    EXPECT_EQ(readCfg(), stored);
}

// A process killed in the middle of writing the file must leave the previous file whole. The
// file size limit makes the kernel kill the process (SIGXFSZ) partway through the write.
TEST_F(StorageTest, KillMidWriteLeavesThePreviousFileWhole) {
    const std::string stored = withLine(kDefaultFile, "ostrel_points", "500");
    writeCfg(stored);
    // The forked child shares this test's data folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(changePointsWithATinyFileSizeLimit(), testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(readCfg(), stored);
}

}  // namespace
