// The storage watch: which files written into the watched folder between two looks it reports,
// as a plugin writes them (a temporary file renamed over the stored one, above all).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/storage_watch.h"

namespace {

namespace fs = std::filesystem;
using host::StorageWatch;

class StorageWatchTest : public ::testing::Test {
protected:
    StorageWatchTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_ = fs::temp_directory_path() /
                (std::string("ostrel-watch-") + info->test_suite_name() + "-" + info->name());
        fs::remove_all(data_);
        fs::create_directories(data_ / "cfg");
        watch_ = std::make_unique<StorageWatch>(data_, "cfg");
    }
    ~StorageWatchTest() override {
        watch_.reset();
        fs::remove_all(data_);
    }

    void write(const std::string& name, const std::string& text = "x") {
        std::ofstream(data_ / "cfg" / name, std::ios::binary) << text;
    }
    void replace(const std::string& name) {  // as the plugin stores its file
        write(name + ".tmp");
        fs::rename(data_ / "cfg" / (name + ".tmp"), data_ / "cfg" / name);
    }

    fs::path data_;
    std::unique_ptr<StorageWatch> watch_;
};

TEST_F(StorageWatchTest, ReportsWhatStaysAndNotWhatWasRenamedAwayOrRemoved) {
    replace("Ostrel.cfg");
    EXPECT_EQ(watch_->takeWrites(), std::vector<std::string>{"cfg/Ostrel.cfg"});
    EXPECT_TRUE(watch_->takeWrites().empty()) << "each write is reported once";

    write("left.tmp");  // a replace whose rename never came
    write("gone.cfg");
    fs::remove(data_ / "cfg" / "gone.cfg");
    EXPECT_EQ(watch_->takeWrites(), std::vector<std::string>{"cfg/left.tmp"});

    write("Ostrel.cfg.tmp");  // seen before its rename, then the rename at the next look
    EXPECT_EQ(watch_->takeWrites(), std::vector<std::string>{"cfg/Ostrel.cfg.tmp"});
    fs::rename(data_ / "cfg" / "Ostrel.cfg.tmp", data_ / "cfg" / "Ostrel.cfg");
    EXPECT_EQ(watch_->takeWrites(), std::vector<std::string>{"cfg/Ostrel.cfg"});
}

TEST_F(StorageWatchTest, ReportsEveryWriteOfOneLookInOrderWhereTheSystemQueuesThem) {
    if (!StorageWatch::keepsEveryWrite()) {
        GTEST_SKIP() << "this system's watch compares the folder with the last look";
    }
    replace("Ostrel.cfg");
    replace("Ostrel.cfg");
    write("other.cfg");
    replace("Ostrel.cfg");
    EXPECT_EQ(watch_->takeWrites(), (std::vector<std::string>{"cfg/Ostrel.cfg", "cfg/Ostrel.cfg",
                                                              "cfg/other.cfg", "cfg/Ostrel.cfg"}));
}

// More events than one read of the system's queue holds: none is left behind for a later look.
TEST_F(StorageWatchTest, ReportsAManyFileLookWhole) {
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "file-with-a-long-name-" + std::to_string(i) + ".cfg";
        write(name);
        expected.push_back("cfg/" + name);
    }
    std::vector<std::string> reported = watch_->takeWrites();
    if (!StorageWatch::keepsEveryWrite()) {
        std::sort(expected.begin(), expected.end());
        std::sort(reported.begin(), reported.end());
    }
    EXPECT_EQ(reported, expected);
    EXPECT_TRUE(watch_->takeWrites().empty());
}

// Watches of one folder at once, as two hosts sharing a data folder make: each reports every write
// made while it was there, none reports what came before it, and one going leaves the other whole.
TEST_F(StorageWatchTest, WatchesOfOneFolderEachReportTheirOwnWrites) {
    replace("Ostrel.cfg");
    auto second = std::make_unique<StorageWatch>(data_, "cfg");
    write("both.cfg");
    EXPECT_EQ(watch_->takeWrites(), (std::vector<std::string>{"cfg/Ostrel.cfg", "cfg/both.cfg"}));
    EXPECT_EQ(second->takeWrites(), std::vector<std::string>{"cfg/both.cfg"});

    write("after.cfg");
    watch_.reset();
    write("last.cfg");
    EXPECT_EQ(second->takeWrites(), (std::vector<std::string>{"cfg/after.cfg", "cfg/last.cfg"}));
    watch_ = std::make_unique<StorageWatch>(data_, "cfg");
    EXPECT_TRUE(watch_->takeWrites().empty());
    second.reset();
    write("again.cfg");
    EXPECT_EQ(watch_->takeWrites(), std::vector<std::string>{"cfg/again.cfg"});
}

}  // namespace
