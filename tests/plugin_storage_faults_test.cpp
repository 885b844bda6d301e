// The storage against an unkind machine and an unkind editor: writes that fail for a while, a
// stored file that cannot be read at load, timers of one moment in any order, files saved by hand
// in other forms, and what is planted at the temporary file's name.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history_fixture.h"
#include "host/text_paths.h"

namespace {

namespace fs = std::filesystem;
using ostrel::testing::readFile;
using ostrel_test::HistoryTest;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

constexpr std::int64_t kMorning = ostrel_test::kWednesdayNoon - 3 * 3600;

// A stored file in the storage's own form: every variable, the points and the day's counts as
// given, the last reset this morning (so no reset is due today).
std::string storedFile(int points, int usedToday = 0, const std::string& lineEnd = "\n") {
    const std::string used = std::to_string(usedToday);
    const std::vector<std::pair<std::string, std::string>> values = {
        {"ostrel_doublexpweekends_active", "0"},
        {"ostrel_last_reset_time", std::to_string(kMorning)},
        {"ostrel_now_accumulating", "1"},
        {"ostrel_num_used_today_casual_doubles", used},
        {"ostrel_num_used_today_casual_duels", used},
        {"ostrel_num_used_today_casual_standard", used},
        {"ostrel_points", std::to_string(points)},
        {"ostrel_points_goal_weekday", "10"},
        {"ostrel_points_per_min", "20"},
        {"ostrel_points_per_min_freeplay", "5"},
        {"ostrel_points_per_min_replay", "10"},
        {"ostrel_quadrant_size", "20"},
        {"ostrel_win_streak", "0"},
    };
    std::string text;
    for (const auto& [name, value] : values) {
        text += name + " \"" + value + "\" //about " + name + lineEnd;
    }
    return text;
}

class StorageFaultsTest : public HistoryTest {
protected:
    void run(const std::string& line) { ostrel::testing::runLine(host(), line); }
    // The plugin loaded over the stored file, with a fault turned on between the host's start and
    // the load.
    void loadOver(const std::string& stored, const std::string& fault = {},
                  std::optional<std::uint64_t> timerOrder = std::nullopt) {
        host_.reset();  // the plugin of a case before writes its file a last time first
        writeCfg(stored);
        host::HostOptions options = defaultOptions();
        options.timerOrderSeed = timerOrder;
        start(options);
        host().unload();
        if (!fault.empty()) {
            run(fault);
        }
        host().transcript().mark();
        ASSERT_TRUE(host().load(host::defaultModulePath()));
    }
};

// ---- Writes that fail for a while -----------------------------------------------------------

TEST_F(StorageFaultsTest, AFailedWriteIsTriedAgainUntilItLandsAndTheRunIsSaidOnce) {
    std::vector<std::string> faults = {"sim_file_hold cfg/Ostrel.cfg 2.5"};
#ifndef _WIN32
    faults.push_back("sim_disk_full 2.5");
#endif
    for (const std::string& fault : faults) {
        SCOPED_TRACE(fault);
        startSettled();
        setCvar("ostrel_points", "100");
        run(fault);
        setCvar("ostrel_points", "777");  // a purchase, say, and then nothing changes
        setCvar("ostrel_points", "778");
        host().advance(1.2);
        EXPECT_EQ(
            host().transcript().count(host::LineKind::Log, "PersistentStorage: could not write"),
            1u);
        host().advance(10.0);
        EXPECT_FALSE(host().checkStoredFile("cfg/Ostrel.cfg", 13));
        EXPECT_THAT(readCfg(), HasSubstr("ostrel_points \"778\""));
        EXPECT_EQ(host().transcript().count(host::LineKind::Log, "Ostrel.cfg is written again"),
                  1u);
        EXPECT_FALSE(fs::exists(fs::path(cfgFile()).concat(".tmp")));
    }
}

TEST_F(StorageFaultsTest, TheReleaseSaysWhenItsLastWriteStillFails) {
    startSettled();
    setCvar("ostrel_points", "100");
    run("sim_file_hold cfg/Ostrel.cfg 100");
    setCvar("ostrel_points", "300");
    host().unload();
    EXPECT_THAT(logsSinceMark(), Contains(AllOf(HasSubstr("PersistentStorage: the last write of"),
                                                HasSubstr("at release failed too"))));

    // Released before the file could ever be read: left as it was, and said.
    loadOver(storedFile(500), "sim_stored_unreadable 100");
    host().advance(2.0);
    setCvar("ostrel_points", "900");
    host().unload();
    EXPECT_THAT(logsSinceMark(), Contains(HasSubstr("PersistentStorage: released before")));
}

// ---- Nothing decided before the stored file is read ------------------------------------------

TEST_F(StorageFaultsTest, WhatIsEarnedWhileTheFileCannotBeReadLandsOnTopOfIt) {
    loadOver(storedFile(6000, 3), "sim_stored_unreadable 10");
    game().enterOfflineGame(19);  // training: a point every 3 seconds
    host().advance(9.0);
    EXPECT_THAT(linesSinceMark(host::LineKind::Toast), Each(Not(HasSubstr("Daily limits"))))
        << "no reset against a reset time of 0";
    host().advance(2.0);  // the file is read again
    const int earned = cvarInt("ostrel_points") - 6000;
    EXPECT_GT(earned, 1);
    EXPECT_EQ(plugin().pointsAtLoad, 6000);
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 3);
    host().advance(0.1);
    EXPECT_FALSE(host().checkStoredFile("cfg/Ostrel.cfg", 13));
    EXPECT_THAT(readHistory(), Not(HasSubstr("set-by-hand")));
}

TEST_F(StorageFaultsTest, TheBalanceAtLoadIsTheStoredOneWhateverOrderTheTimersRunIn) {
    for (const std::uint64_t order : {6, 7}) {
        SCOPED_TRACE(order);
        loadOver(storedFile(500), {}, order);
        host().advance(0.5);
        EXPECT_EQ(plugin().pointsAtLoad, 500);
        EXPECT_THAT(readHistory(), Not(HasSubstr("set-by-hand")));
    }
}

TEST_F(StorageFaultsTest, AWriteStillBeingRetriedWaitsUntilTheStoredFileIsRead) {
    // The write asked for before the load fails on the held file, and its retry comes due after
    // the hold ends but before the load's own retry has read the file.
    loadOver(storedFile(500), "sim_file_hold cfg/Ostrel.cfg 0.5");
    run("writeconfig");
    host().advance(3.0);
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
    EXPECT_THAT(readCfg(), HasSubstr("ostrel_points \"500\""));
}

TEST_F(StorageFaultsTest, AChangeBeforeAnOrdinaryLoadIsStillOverwrittenByIt) {
    loadOver(storedFile(500));
    setCvar("ostrel_points", "42");
    host().advance(0.5);
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
}

// ---- Files edited by hand ----------------------------------------------------------------------

std::string utf16LittleEndian(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST_F(StorageFaultsTest, TheStoragesOwnReadTakesTheFormsAnEditorSavesIn) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + storedFile(500)},
        {"UTF-16 with its mark", utf16LittleEndian(storedFile(500, 0, "\r\n"))},
        {"CR LF line ends", storedFile(500, 0, "\r\n")},
    };
    for (const auto& [form, text] : cases) {
        SCOPED_TRACE(form);
        loadOver(text);
        host().advance(0.5);
        EXPECT_EQ(cvarInt("ostrel_points"), 500);
        // The first line, after the mark, is read too.
        EXPECT_EQ(host().cvarValue("ostrel_doublexpweekends_active"), "0");
        EXPECT_FALSE(fs::exists(fs::path(cfgFile()).concat(".unread")));
    }
}

TEST_F(StorageFaultsTest, ALineNeitherReaderTakesIsKeptBeforeTheFileIsWrittenOver) {
    const std::string good = storedFile(500);
    const auto withPoints = [&](const std::string& line) {
        std::string text = good;
        const auto start = text.find("ostrel_points \"");
        return text.replace(start, text.find('\n', start) - start, line);
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing closing quote", withPoints("ostrel_points \"900 //How many")},
        {"NUL byte", withPoints(std::string("ostrel_points \"9") + '\0' + "00\" //How many")},
        {"Latin-1 byte", withPoints("ostrel_points \"900\xE9\" //How many")},
        {"10 MB value", withPoints("ostrel_points \"" + std::string(10 << 20, '7') + "\" //x")},
    };
    for (const auto& [form, text] : cases) {
        SCOPED_TRACE(form);
        fs::remove(fs::path(cfgFile()).concat(".unread"));
        loadOver(text);
        host().advance(0.5);
        setCvar("ostrel_win_streak", "1");  // a write over the file
        EXPECT_TRUE(readFile(fs::path(cfgFile()).concat(".unread")) == text);
        EXPECT_EQ(host().transcript().count(
                      host::LineKind::Log,
                      "holds lines that could not be read; the file as it was is kept in"),
                  1u);
        EXPECT_LT(fs::file_size(cfgFile()), 4096u) << "no line longer than the loader takes";
    }
}

TEST_F(StorageFaultsTest, AWriteconfigLineInTheFileDoesNotRewriteItDuringTheLoad) {
    std::string text = storedFile(500);
    text.insert(text.find("ostrel_now_accumulating"), "writeconfig\n");
    loadOver(text);
    host().advance(0.5);
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
    EXPECT_EQ(cvarInt("ostrel_last_reset_time"), kMorning);
}

TEST_F(StorageFaultsTest, VariablesTheFileDoesNotHoldAreNamedOnceAsBackToTheirDefaults) {
    std::string text = storedFile(500);
    text.resize(text.find("ostrel_points_per_min_freeplay"));  // cut short
    loadOver(text);
    host().advance(3.0);
    EXPECT_THAT(logsSinceMark(),
                Contains(HasSubstr("holds no value for ostrel_points_per_min_freeplay, "
                                   "ostrel_points_per_min_replay, ostrel_quadrant_size, "
                                   "ostrel_win_streak, so they keep their defaults")));
    EXPECT_EQ(host().transcript().count(host::LineKind::Log, "holds no value for"), 1u);
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
}

// ---- The temporary file ----------------------------------------------------------------------

TEST_F(StorageFaultsTest, AFailureOfTheTemporaryFileNamesIt) {
    startSettled();
    fs::create_directory(fs::path(cfgFile()).concat(".tmp"));
    setCvar("ostrel_points", "5");
    EXPECT_THAT(logsSinceMark(), Contains(AllOf(HasSubstr("could not write"),
                                                HasSubstr(host::utf8Of(cfgFile()) + ".tmp: "))));
}

#ifndef _WIN32
TEST_F(StorageFaultsTest, WhatIsPlantedAtTheTemporaryNameIsReplacedNeverFollowed) {
    const fs::path target = dataDir_ / "precious.txt";
    ostrel::testing::writeFile(target, "precious\n");
    startSettled();
    const fs::path temporary = fs::path(cfgFile()).concat(".tmp");
    fs::create_symlink(target, temporary);
    setCvar("ostrel_points", "5");
    EXPECT_EQ(readFile(target), "precious\n");
    EXPECT_FALSE(host().checkStoredFile("cfg/Ostrel.cfg", 13));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));

    ostrel::testing::writeFile(temporary, "left by a kill");
    setCvar("ostrel_points", "6");
    EXPECT_FALSE(host().checkStoredFile("cfg/Ostrel.cfg", 13));
    EXPECT_FALSE(fs::exists(temporary));
}
#endif

}  // namespace
