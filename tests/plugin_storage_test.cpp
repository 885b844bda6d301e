// The storage file: its lines and their order, when it is written, and that an interrupted write
// never damages it.

#include <gmock/gmock.h>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <sys/resource.h>

#include <csignal>
#endif

#include "economy_fixture.h"
#include "host/text_paths.h"

namespace {

using ostrel_test::PluginTest;

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

// Lines as a text-mode stream writes them: ending in "\r\n" on Windows.
std::string asTextFile(std::string lines) {
#ifdef _WIN32
    for (auto at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 2)) {
        lines.insert(at, 1, '\r');
    }
#endif
    return lines;
}

// The file with every variable at its registered default, in name order.
const std::string kDefaultFile = asTextFile(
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
    "ostrel_win_streak \"0\" //The player's current win streak\n");

std::string withLine(std::string file, const std::string& name, const std::string& value) {
    const auto start = file.find(name + " \"");
    const auto valueStart = start + name.size() + 2;
    const auto valueEnd = file.find('"', valueStart);
    return file.replace(valueStart, valueEnd - valueStart, value);
}

class StorageTest : public PluginTest {
protected:
#ifndef _WIN32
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
#endif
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

#ifndef _WIN32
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
#endif

// A write that fails says so once per run of failures, keeps the previous file whole, leaves no
// temporary file behind, and says so again when writes work once more.
TEST_F(StorageTest, FailedWritesAreReportedOnceAndTheirRecoveryToo) {
    const std::string cfg = cfgFile().string();
    const std::filesystem::path temporary = cfg + ".tmp";
    struct Blocker {
        const char* what;
        std::filesystem::path folder;  // a folder in the way of the file written
        const char* reason;            // as the system words it
    };
#ifdef _WIN32
    const Blocker blockers[] = {
        {"temporary path taken", temporary, "Access denied"},
        {"file itself taken", cfgFile(), "Access denied"},
    };
#else
    const Blocker blockers[] = {
        {"temporary path taken", temporary, "Is a directory"},
        {"file itself taken", cfgFile(), "Is a directory"},
    };
#endif
    for (const auto& blocker : blockers) {
        SCOPED_TRACE(blocker.what);
        std::filesystem::remove_all(cfgFile());
        startSettled();
        const std::string stored = readCfg();
        if (blocker.folder == cfgFile()) {
            std::filesystem::remove(cfgFile());
        }
        std::filesystem::create_directories(blocker.folder / "keep");
        mark();
        for (int value = 1; value <= 100; ++value) {  // a slider dragged across a blocked file
            setCvar("ostrel_points", std::to_string(value));
        }
        // The line names the file that failed: the temporary one when it is that.
        const std::string failed = blocker.folder == cfgFile() ? cfg : cfg + ".tmp";
        EXPECT_THAT(
            logsStartingWith("PersistentStorage: "),
            ElementsAre("PersistentStorage: could not write " + failed + ": " + blocker.reason));
        EXPECT_FALSE(std::filesystem::is_regular_file(temporary));
        if (blocker.folder != cfgFile()) {
            EXPECT_EQ(readCfg(), stored);
        }

        std::filesystem::remove_all(blocker.folder);
        mark();
        setCvar("ostrel_points", "101");
        setCvar("ostrel_points", "102");
        EXPECT_THAT(logsStartingWith("PersistentStorage: "),
                    ElementsAre("PersistentStorage: " + cfg + " is written again"));
        EXPECT_EQ(readCfg(), withLine(stored, "ostrel_points", "102"));
        EXPECT_FALSE(std::filesystem::exists(temporary));
        host().unload();
    }
}

TEST_F(StorageTest, EveryChangeReplacesTheFile) {
    startSettled();
    const std::string stored = readCfg();
    for (int value = 1; value <= 5; ++value) {
        setCvar("ostrel_points", std::to_string(value));
        EXPECT_EQ(readCfg(), withLine(stored, "ostrel_points", std::to_string(value)));
    }
    EXPECT_THAT(logsStartingWith("PersistentStorage: could not"), IsEmpty());
}

// The data folder sits under the player's profile, whose name may hold spaces and letters outside
// ASCII: the file is written there, read back by the next session, and named in the log as is.
TEST_F(StorageTest, ADataFolderNamedOutsideAsciiWorksEndToEnd) {
    const std::filesystem::path folder =
        dataDir_ / std::filesystem::path(u8"Zo\u00eb \u00c5ngstr\u00f6m");
    std::filesystem::create_directories(folder / "cfg");
    host::HostOptions options = defaultOptions();
    options.dataDir = folder;
    start(options);
    host().advance(2.5);
    setCvar("ostrel_points", "31");
    setCvar("ostrel_points", "32");
    const auto created = logsStartingWith("PersistentStorage: created");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(created[0].find("Zo\xc3\xab \xc3\x85ngstr\xc3\xb6m"), std::string::npos)
        << "the name in UTF-8";
    host().unload();

    start(options);
    host().advance(0.15);
    EXPECT_EQ(cvarInt("ostrel_points"), 32);
    EXPECT_THAT(logsStartingWith("PersistentStorage: could not"), IsEmpty());
}

// Whether the system's narrow path form holds the name: always on POSIX systems, on Windows when
// the ANSI code page has every letter of it.
bool narrowFormHolds(const std::filesystem::path& name) {
#ifdef _WIN32
    const std::wstring& wide = name.native();
    const int length = static_cast<int>(wide.size());
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), length, narrow.data(), size, nullptr, nullptr);
    std::wstring back(wide.size() * 2, L'\0');
    back.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, narrow.data(), size, back.data(), length * 2)));
    return back == wide;
#else
    (void)name;
    return true;
#endif
}

// The loader reads the stored file's path as narrow text: on Windows in the ANSI code page, which
// a profile named in another script cannot pass through. Where the loader reads the file, it says
// nothing more; where it cannot, the storage takes the values from the file itself. Either way
// the stored points come back, and the next session finds what this one stored.
TEST_F(StorageTest, StoredPointsComeBackWhetherTheLoaderCanReadThePathOrNot) {
    const char8_t* names[] = {u8"Zo\u00eb \u00c5ngstr\u00f6m", u8"\u0416\u043e\u0440\u0430 \u03a8"};
    for (const char8_t* name : names) {
        const std::filesystem::path folder = dataDir_ / std::filesystem::path(name);
        SCOPED_TRACE(host::utf8Of(folder));
        std::filesystem::create_directories(folder / "cfg");
        ostrel::testing::writeFile(folder / "cfg" / "Ostrel.cfg",
                                   withLine(kDefaultFile, "ostrel_points", "5000"));
        host::HostOptions options = defaultOptions();
        options.dataDir = folder;
        start(options);
        host().advance(2.5);
        EXPECT_EQ(cvarInt("ostrel_points"), 5000);
        EXPECT_THAT(logsStartingWith("PersistentStorage: the loader did not read"),
                    SizeIs(narrowFormHolds(folder) ? 0 : 1));
        setCvar("ostrel_points", "5001");
        host().unload();

        start(options);
        host().advance(0.15);
        EXPECT_EQ(cvarInt("ostrel_points"), 5001);
        host().unload();
    }
}

// A loader that reads nothing at all: the file's own values are kept, said once, and nothing it
// did not hold is written over it.
TEST_F(StorageTest, AStoredFileTheLoaderDidNotReadIsNeverOverwrittenWithDefaults) {
    const std::string stored = withLine(
        withLine(withLine(kDefaultFile, "ostrel_points", "5000"), "ostrel_win_streak", "2"),
        "ostrel_last_reset_time", std::to_string(ostrel_test::kWednesdayNoon));
    writeCfg(stored);
    host::HostOptions options = defaultOptions();
    options.loadCfgReadsNothing = true;
    start(options);
    host().advance(2.5);
    EXPECT_EQ(readCfg(), stored) << "nothing changed, nothing written";
    EXPECT_THAT(logsStartingWith("PersistentStorage: the loader did not read"),
                ElementsAre("PersistentStorage: the loader did not read " + cfgFile().string() +
                            ", so its values are taken from the file"));
    EXPECT_EQ(cvarInt("ostrel_win_streak"), 2);
    setCvar("ostrel_points", "5001");
    EXPECT_EQ(readCfg(), withLine(stored, "ostrel_points", "5001"));
}

// A stored file that is there but cannot be read (a folder in its place here; a disk error or a
// lock alike) is never replaced by values it did not hold: said once, nothing is written, and it
// is read as soon as it can be, a second later at most, with the change made meanwhile on top of
// the stored points. Writes then go on.
TEST_F(StorageTest, AStoredFileThatCannotBeReadIsKeptAndReadOnceItCanBe) {
    std::filesystem::create_directories(cfgFile());
    start();
    host().advance(0.15);
    setCvar("ostrel_points", "7");
    host().execute("writeconfig");
    host().advance(2.5);
    EXPECT_THAT(logsStartingWith("PersistentStorage: could not"),
                ElementsAre(AllOf(
                    StartsWith("PersistentStorage: could not read " + cfgFile().string() + ": "),
                    EndsWith("; it is kept as it is, and nothing is written until "
                             "it is read"))));
    std::filesystem::remove(cfgFile());
    const std::string stored = withLine(kDefaultFile, "ostrel_points", "5000");
    writeCfg(stored);
    host().advance(1.0);
    EXPECT_THAT(logsStartingWith("PersistentStorage: read "),
                ElementsAre("PersistentStorage: read " + cfgFile().string() + " at last"));
    EXPECT_EQ(cvarInt("ostrel_points"), 5007);
    EXPECT_FALSE(host().checkStoredFile("cfg/Ostrel.cfg", 13));
    setCvar("ostrel_points", "5001");
    EXPECT_THAT(readCfg(), HasSubstr("ostrel_points \"5001\""));
}

// A data folder without its cfg folder: the first write makes it, says so once, and stores.
TEST_F(StorageTest, AMissingCfgFolderIsMadeAndTheFileStored) {
    const std::filesystem::path folder = dataDir_ / "fresh";
    host::HostOptions options = defaultOptions();
    options.dataDir = folder;
    options.createCfgFolder = false;
    start(options);
    ASSERT_FALSE(std::filesystem::exists(folder / "cfg")) << "the host made it";
    host().advance(2.5);  // the daily check's write
    setCvar("ostrel_points", "40");
    EXPECT_THAT(logsStartingWith("PersistentStorage: made the missing folder"), SizeIs(1));
    EXPECT_THAT(logsStartingWith("PersistentStorage: could not"), IsEmpty());
    host().unload();
    start(options);
    host().advance(0.15);
    EXPECT_EQ(cvarInt("ostrel_points"), 40);
}

// A read-only storage file is left as it is, as a plain rewrite would leave it, on every system:
// the failure is said once, and the first write after it is writable again lands.
TEST_F(StorageTest, AReadOnlyFileIsRespectedAndReported) {
    startSettled();
    const std::string stored = readCfg();
    const auto writable = std::filesystem::status(cfgFile()).permissions();
    std::filesystem::permissions(cfgFile(),
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    mark();
    for (int value = 1; value <= 50; ++value) {
        setCvar("ostrel_points", std::to_string(value));
    }
    EXPECT_THAT(logsStartingWith("PersistentStorage: "),
                ElementsAre("PersistentStorage: could not write " + cfgFile().string() +
                            ": Permission denied"));
    EXPECT_EQ(readCfg(), stored);
    EXPECT_FALSE(std::filesystem::exists(cfgFile().string() + ".tmp"));
    std::filesystem::permissions(cfgFile(), writable);
    setCvar("ostrel_points", "51");
    EXPECT_EQ(readCfg(), withLine(stored, "ostrel_points", "51"));
}

#ifdef _WIN32
// A virus scanner or indexer holding the file without FILE_SHARE_DELETE blocks its replacement:
// the write is tried again briefly, then reported once; the old file stays whole, no temporary
// file is left, and the next change after the file is let go writes again.
TEST_F(StorageTest, AFileHeldByAnotherProgramIsReportedAndWrittenOnceFree) {
    startSettled();
    const std::string stored = readCfg();
    HANDLE held = CreateFileW(cfgFile().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    mark();
    setCvar("ostrel_points", "5");
    setCvar("ostrel_points", "6");
    CloseHandle(held);
    const std::string cfg = cfgFile().string();
    EXPECT_THAT(logsStartingWith("PersistentStorage: "),
                ElementsAre("PersistentStorage: could not write " + cfg + ": Access denied"));
    EXPECT_EQ(readCfg(), stored);
    EXPECT_FALSE(std::filesystem::exists(cfg + ".tmp"));

    mark();
    setCvar("ostrel_points", "7");
    EXPECT_THAT(logsStartingWith("PersistentStorage: "),
                ElementsAre("PersistentStorage: " + cfg + " is written again"));
    EXPECT_EQ(readCfg(), withLine(stored, "ostrel_points", "7"));
}

// A file held for a moment only: the replace waits once, and the write lands as the holder lets
// go during that wait, with nothing said.
TEST_F(StorageTest, AFileFreedDuringTheWaitIsWritten) {
    startSettled();
    const std::string stored = readCfg();
    HANDLE held = CreateFileW(cfgFile().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread holder([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        CloseHandle(held);
    });
    mark();
    setCvar("ostrel_points", "8");
    holder.join();
    EXPECT_THAT(logsStartingWith("PersistentStorage: "), IsEmpty());
    EXPECT_EQ(readCfg(), withLine(stored, "ostrel_points", "8"));
}
#endif

}  // namespace
