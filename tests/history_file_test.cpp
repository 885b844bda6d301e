// The history file across loads: a line cut short by a crash, the 90-day cut, a data folder with
// blanks and letters outside ASCII, and a process killed while it appends.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <thread>

#include "history_fixture.h"

namespace {

using ostrel_test::HistoryLine;
using ostrel_test::historyLine;
using ostrel_test::HistoryTest;
using ostrel_test::kDay;
using ostrel_test::kHistoryHeader;
using ostrel_test::kWednesdayNoon;
using ostrel_test::storedPoints;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

TEST_F(HistoryTest, ATornLastLineIsSkippedWithOneLogLineAndTheRestLoads) {
    const std::int64_t t = kWednesdayNoon - kDay;
    seedHistory(std::string(kHistoryHeader) +
                historyLine(t, "2024-06-04 12:00:00", "ranked-win", 250, 250) + "not an event\n" +
                historyLine(t + 60, "2024-06-04 12:01:00", "refund", 1000, 1250) +
                "1717500000\t2024-06-04 12:0");
    writeCfg(storedPoints(1250));
    start();
    host().advance(2.5);
    EXPECT_THAT(logsStartingWith("History:"),
                ElementsAre(StartsWith("History: skipped a line cut short at the end of "),
                            StartsWith("History: skipped 1 unreadable line(s) of ")));
    // Rewritten without them, so the next event starts a line of its own.
    setCvar("ostrel_points", "1300");
    const std::vector<HistoryLine> lines = historyLines();
    ASSERT_THAT(lines, SizeIs(3)) << readHistory();
    EXPECT_EQ(lines[1].source, "refund");
    EXPECT_EQ(lines[2].amount, 50);
    expectBalancesChain(lines, 0);
}

TEST_F(HistoryTest, TheRewriteAtLoadReplacesWhatIsPlantedAtItsTemporaryNameNeverFollowingIt) {
    const std::filesystem::path target = dataDir_ / "precious.txt";
    ostrel::testing::writeFile(target, "precious\n");
    std::filesystem::path temporary = historyFile();
    temporary += ".tmp";
    std::filesystem::create_symlink(target, temporary);
    // A torn last line: the load writes the file anew through its temporary name.
    seedHistory(std::string(kHistoryHeader) +
                historyLine(kWednesdayNoon - kDay, "2024-06-04 12:00:00", "ranked-win", 250, 250) +
                "1717500000\t2024-06-04 12:0");
    writeCfg(storedPoints(250));
    start();
    host().advance(2.5);
    EXPECT_EQ(ostrel::testing::readFile(target), "precious\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
    EXPECT_THAT(historyLines(), SizeIs(1)) << readHistory();
}

// A history file the system cannot read (a folder by its name here; a disk error alike) stops
// neither the plugin nor the points: it is said once and left as it is. Appends then fail, said
// once for the run, and are kept: the first that lands again writes them all and says so.
TEST_F(HistoryTest, AHistoryFileThatCannotBeReadIsLeftAsItIs) {
    std::filesystem::create_directory(historyFile());
    std::filesystem::create_directory(historyFile() / "kept");
    writeCfg(storedPoints(1250));
    start();
    host().advance(2.5);
    setCvar("ostrel_points", "1300");
    setCvar("ostrel_points", "1400");
    EXPECT_TRUE(std::filesystem::is_directory(historyFile() / "kept"));
    std::filesystem::remove_all(historyFile());
    setCvar("ostrel_points", "1450");
    EXPECT_THAT(
        logsStartingWith("History:"),
        ElementsAre(StartsWith("History: could not read "), StartsWith("History: cannot write "),
                    EndsWith("Ostrel-history.tsv is written again")));
    const std::vector<HistoryLine> lines = historyLines();
    ASSERT_THAT(lines, SizeIs(3)) << readHistory();
    expectBalancesChain(lines, 1250);
    EXPECT_EQ(host().cvarValue("ostrel_points"), "1450");
}

// Amounts no change of a 32-bit balance can have, edited in by hand near the 64-bit limits: the
// day's sums would overflow, so such lines are skipped with the unreadable ones, said once.
TEST_F(HistoryTest, AmountsWiderThanAnyChangeOfTheBalanceAreSkipped) {
    const std::int64_t t = kWednesdayNoon - 600;
    const std::int64_t widest = std::numeric_limits<std::int64_t>::max();
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    seedHistory(std::string(kHistoryHeader) +
                historyLine(t, "2024-06-05 11:50:00", "ranked-win", widest, 250) +
                historyLine(t + 1, "2024-06-05 11:50:01", "ranked-win", widest, 250) +
                historyLine(t + 2, "2024-06-05 11:50:02", "purchase", lowest, 250) +
                historyLine(t + 3, "2024-06-05 11:50:03", "purchase", lowest, 250) +
                historyLine(t + 4, "2024-06-05 11:50:04", "ranked-win", 4294967295LL, 250));
    writeCfg(storedPoints(250));
    start();
    host().advance(2.5);
    EXPECT_THAT(logsStartingWith("History:"),
                ElementsAre(StartsWith("History: skipped 4 unreadable line(s) of ")));
    host().execute("ostrel_history 5");
}

TEST_F(HistoryTest, LoadDropsWhatIsOlderThanNinetyDaysKeepingTheLastBalance) {
    seedHistory(
        std::string(kHistoryHeader) +
        historyLine(kWednesdayNoon - 91 * kDay, "2024-03-06 12:00:00", "ranked-win", 250, 250) +
        historyLine(kWednesdayNoon - 89 * kDay, "2024-03-08 12:00:00", "ranked-win", 250, 500) +
        historyLine(kWednesdayNoon - kDay, "2024-06-04 12:00:00", "refund", 1000, 1500));
    writeCfg(storedPoints(1500));
    startSettled();
    EXPECT_THAT(historyLines(), ElementsAre(testing::Field(&HistoryLine::balance, 500),
                                            testing::Field(&HistoryLine::balance, 1500)));

    // A hundred days on, nothing is left, yet the balance is still known: no "set by hand".
    host().unload();
    start(kWednesdayNoon + 100 * kDay);
    host().advance(2.5);
    EXPECT_EQ(readHistory().substr(0, std::string(kHistoryHeader).size()), kHistoryHeader);
    for (const HistoryLine& line : historyLines()) {
        EXPECT_NE(line.source, "set-by-hand");
    }
}

TEST_F(HistoryTest, LivesInADataFolderWithBlanksAndLettersOutsideAscii) {
    host::HostOptions options = defaultOptions();
    options.dataDir = dataDir_ / "Données de jeu ÿ 日本";
    std::filesystem::create_directories(options.dataDir / "cfg");
    start(options);
    host().advance(2.5);
    host().execute("ostrel_points 75");
    const std::filesystem::path file = options.dataDir / "Ostrel-history.tsv";
    EXPECT_THAT(ostrel::testing::readFile(file), HasSubstr("\tset-by-hand\t75\t75\t\n"));

    host().unload();
    start(options);
    host().advance(2.5);
    mark();
    host().execute("ostrel_history 1");
    EXPECT_THAT(logsSinceMark(), ElementsAre("2024-06-05 12:00:02 +75 set by hand, balance 75"));
}

// A child process sets the points in a loop and is killed mid-run; whatever moment the kill
// hit, the file loads: every line whole but perhaps the last, every balance following on.
TEST_F(HistoryTest, AKillDuringAnAppendLeavesAFileThatLoads) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        host::Host host(defaultOptions());
        if (!host.load(host::defaultModulePath())) {
            _exit(2);
        }
        host.advance(2.5);
        for (int points = 1;; ++points) {
            host.execute("ostrel_points " + std::to_string(points));
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code error;
    const auto size = [&] {
        const auto bytes = std::filesystem::file_size(historyFile(), error);
        return error ? 0 : bytes;
    };
    while (size() < 16 * 1024 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;

    start();
    host().advance(2.5);
    for (const std::string& log : logsStartingWith("History:")) {
        EXPECT_THAT(log, StartsWith("History: skipped a line cut short"));
    }
    EXPECT_THAT(readHistory(), EndsWith("\n"));
    const std::vector<HistoryLine> lines = historyLines();
    ASSERT_GT(lines.size(), 250u);
    expectBalancesChain(lines, 0);
}

}  // namespace
