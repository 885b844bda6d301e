// The history file while writes fail: lines kept and written once the file can take them again,
// a line cut short by a full disk never continued, a failed repair at load said, and no change
// invented at the next start.

#include <signal.h>
#include <sys/resource.h>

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
using testing::StartsWith;

// Files of this process may grow to a given size and no further, as on a disk that is full: a
// write that crosses the limit writes what fits and then fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        const rlimit limited{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t previousSignal_ = SIG_DFL;
};

class HistoryWritesTest : public HistoryTest {
protected:
    // A history of a day's wins ending at 1000 points, longer than the storage file, so that a
    // limit on the size of files stops the history's appends and not the storage's writes.
    void startWithAHistory() {
        std::string text = kHistoryHeader;
        const std::int64_t t = kWednesdayNoon - kDay;
        for (int i = 1; i <= 40; ++i) {
            text += historyLine(t + 60 * i, "2024-06-04 12:00:00", "ranked-win", 25, 25 * i);
        }
        seedHistory(text);
        writeCfg(storedPoints(1000));
        startSettled();
        ASSERT_GT(std::filesystem::file_size(historyFile()), 2 * readCfg().size());
    }

    // A restart on the same data folder: the history begins again from the stored balance.
    void restart() {
        host().unload();
        start();
        host().advance(2.5);
    }

    // The balances of the lines after the seeded ones.
    std::vector<std::int64_t> newBalances() const {
        std::vector<std::int64_t> found;
        for (const HistoryLine& line : historyLines()) {
            if (line.source != "ranked-win") {
                found.push_back(line.balance);
            }
        }
        return found;
    }
};

// Lines that meet a full disk stay in memory, and a second after there is room again they are
// written, in order, with nothing else happening. The next start then finds the history agreeing
// with the stored balance.
TEST_F(HistoryWritesTest, LinesThatCannotBeWrittenAreKeptAndWrittenOnceThereIsRoom) {
    startWithAHistory();
    setCvar("ostrel_points", "1100");
    {
        const FileSizeLimit full(std::filesystem::file_size(historyFile()));
        setCvar("ostrel_points", "1200");
        setCvar("ostrel_points", "1150");
        host().advance(3.0);  // tried again while full, said once
    }
    host().advance(1.2);
    EXPECT_THAT(logsStartingWith("History:"),
                ElementsAre(StartsWith("History: cannot write "),
                            EndsWith("Ostrel-history.tsv is written again")));
    EXPECT_THAT(newBalances(), ElementsAre(1100, 1200, 1150));
    expectBalancesChain(historyLines(), 0);

    restart();
    EXPECT_THAT(logsStartingWith("History:"), IsEmpty());
    EXPECT_THAT(newBalances(), ElementsAre(1100, 1200, 1150)) << "no change invented at the start";
}

// A full disk cuts the appended line short. The part written is taken off again, so the file
// always ends with a whole line; the line itself is written whole once there is room, and the
// next load finds every line.
TEST_F(HistoryWritesTest, ALineCutShortByAFullDiskIsTakenOffAndWrittenWholeLater) {
    startWithAHistory();
    setCvar("ostrel_points", "1100");
    const auto size = std::filesystem::file_size(historyFile());
    {
        const FileSizeLimit full(size + 20);
        setCvar("ostrel_points", "1300");
        EXPECT_EQ(std::filesystem::file_size(historyFile()), size) << "the fragment was left";
    }
    setCvar("ostrel_points", "1420");
    EXPECT_THAT(newBalances(), ElementsAre(1100, 1300, 1420));
    expectBalancesChain(historyLines(), 0);

    restart();
    EXPECT_THAT(logsStartingWith("History:"), IsEmpty());
    EXPECT_THAT(newBalances(), ElementsAre(1100, 1300, 1420));
}

// A repair at load that cannot be written (a folder where its new file goes) is said, and the
// line cut short that it would have dropped is dropped before anything is appended, so no new
// line continues it.
TEST_F(HistoryWritesTest, ARepairThatFailsIsSaidAndNoLineContinuesTheTornOne) {
    const std::int64_t t = kWednesdayNoon - kDay;
    seedHistory(std::string(kHistoryHeader) +
                historyLine(t, "2024-06-04 12:00:00", "ranked-win", 250, 250) +
                "1717500000\t2024-06-04 12:0");
    std::filesystem::create_directory(historyFile().string() + ".tmp");
    writeCfg(storedPoints(250));
    start();
    host().advance(2.5);
    EXPECT_THAT(logsStartingWith("History:"),
                ElementsAre(StartsWith("History: skipped a line cut short at the end of "),
                            StartsWith("History: could not repair ")));
    setCvar("ostrel_points", "300");
    EXPECT_THAT(newBalances(), ElementsAre(300));

    std::filesystem::remove(historyFile().string() + ".tmp");
    restart();
    EXPECT_THAT(logsStartingWith("History:"), IsEmpty());
    EXPECT_THAT(newBalances(), ElementsAre(300));
}

// Lines the file still cannot take when the plugin goes are lost, and that is said, with how many.
// The first failure may come at the release itself (the open time line): no try of it is left
// behind to outlive the plugin.
TEST_F(HistoryWritesTest, LinesStillUnwrittenAtTheReleaseAreSaidLost) {
    startSettled();
    run("sim_playlist 19; sim_wait 7");  // training: an open time line
    std::filesystem::remove(historyFile());
    std::filesystem::create_directory(historyFile());
    host().unload();
    host().advance(2.0);
    EXPECT_THAT(logsStartingWith("History:"),
                ElementsAre(StartsWith("History: cannot write "),
                            HasSubstr("1 line(s) could not be written to ")));

    start();
    host().advance(2.5);
    setCvar("ostrel_points", "10");
    setCvar("ostrel_points", "20");
    mark();
    host().unload();
    EXPECT_THAT(logsStartingWith("History:"),
                ElementsAre(HasSubstr("2 line(s) could not be written to ")));
}

}  // namespace
