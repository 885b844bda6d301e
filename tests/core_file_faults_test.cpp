// The data folder's file faults a script turns on: a held file, a full disk and an unreadable
// stored file, each for a while of virtual time, as any program in the process meets them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/host.h"
#include "support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;
using ostrel::testing::readFile;
using ostrel::testing::TemporaryFolder;

// True only when the whole text reached the file: a failed open sets the stream's fail state, and
// the flush brings a write error out before good() is read. Opening with trunc empties the file
// first, so a write that fails later still loses the old content.
bool writeAll(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return out.good();
}

class FileFaultsTest : public ::testing::Test {
protected:
    FileFaultsTest() {
        host::HostOptions options;
        options.dataDir = data_;
        host_ = std::make_unique<host::Host>(options);
        // Written after the host is made, since writeAll creates no folder and cfg must exist by
        // now.
        writeAll(stored_, "stored\n");
    }
    void run(const std::string& line) { ostrel::testing::runLine(*host_, line); }

    TemporaryFolder folder_;  // declared first: the host, and the faults it ends, go before it
    // Initialised from the member above it, as stored_ is from this one, so the three keep this
    // order.
    const fs::path data_ = folder_.path();
    const fs::path stored_ = data_ / "cfg" / "Ostrel.cfg";
    std::unique_ptr<host::Host> host_;
};

TEST_F(FileFaultsTest, AHeldFileCannotBeWrittenOrReplacedUntilItsTimeIsUp) {
    run("sim_file_hold cfg/Ostrel.cfg 1.5");
    EXPECT_FALSE(writeAll(stored_, "over\n"));
    // The replacement is a file of its own, which the hold does not cover; the failed rename
    // leaves it in place for the second try below.
    writeAll(fs::path(stored_).concat(".tmp"), "replacement\n");
    std::error_code error;
    fs::rename(fs::path(stored_).concat(".tmp"), stored_, error);
    EXPECT_TRUE(error) << "a held file is not replaced";

    // 1.4 s is still inside the hold of 1.5 s; the next 0.2 s brings the clock to 1.6 s, past its
    // end.
    host_->advance(1.4);
    EXPECT_FALSE(writeAll(stored_, "over\n"));
    host_->advance(0.2);
    fs::rename(fs::path(stored_).concat(".tmp"), stored_, error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(readFile(stored_), "replacement\n");
    EXPECT_TRUE(host_->transcript().contains("the file held is let go"));
}

#ifndef _WIN32
TEST_F(FileFaultsTest, AFullDiskCutsTheFirstWriteShortAndTakesNothingMoreUntilItHasRoom) {
    const TemporaryFolder elsewhere;
    const fs::path outside = elsewhere.path() / "outside";
    run("sim_disk_full 2");
    const fs::path file = data_ / "cfg" / "new.txt";
    EXPECT_FALSE(writeAll(file, "0123456789"));
    EXPECT_EQ(readFile(file), "01234") << "the first write lands in part";
    // Opening still truncates the file, but none of the ten bytes are taken, so the five from the
    // first write are gone and it reads back empty.
    EXPECT_FALSE(writeAll(file, "0123456789"));
    EXPECT_EQ(readFile(file), "");
    EXPECT_TRUE(writeAll(outside, "elsewhere")) << "only the data folder's disk is full";
    fs::remove(outside);

    // Exactly the time given to the command: the fault is over at 2.0 s, not just after it.
    host_->advance(2.0);
    EXPECT_TRUE(writeAll(file, "0123456789"));
    EXPECT_EQ(readFile(file), "0123456789");
    EXPECT_TRUE(host_->transcript().contains("the disk has room again"));
}
#endif

TEST_F(FileFaultsTest, TheStoredFileIsAFolderForAWhileAndThenComesBackWhole) {
    run("sim_stored_unreadable 1");
    EXPECT_TRUE(fs::is_directory(stored_));
    EXPECT_FALSE(writeAll(stored_, "over\n"));
    host_->advance(1.0);
    EXPECT_EQ(readFile(stored_), "stored\n");

    fs::remove(stored_);  // no stored file yet: a folder all the same, and nothing after it
    run("sim_stored_unreadable 1");
    EXPECT_TRUE(fs::is_directory(stored_));
    host_->advance(1.0);
    EXPECT_FALSE(fs::exists(stored_));
}

TEST_F(FileFaultsTest, AFaultStillOnWhenTheHostEndsIsUndone) {
    const fs::path other = data_ / "cfg" / "other.cfg";
    writeAll(other, "other\n");
    run("sim_stored_unreadable 100");
    run("sim_file_hold cfg/other.cfg 100");
    // Virtual time has not moved, so neither fault has run out its 100 seconds: only the host's
    // destruction can end them. They are on different files, so both must be undone.
    host_.reset();
    EXPECT_EQ(readFile(stored_), "stored\n");
    EXPECT_TRUE(writeAll(other, "free\n"));
}

TEST_F(FileFaultsTest, RefusesWhatItCannotDo) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The range is tried at both ends: 0 is refused, and 86401 is one past the largest value.
    const Case cases[] = {
        {"sim_file_hold cfg/Ostrel.cfg",
         "usage: sim_file_hold NAME SECONDS (more than 0, at most 86400)"},
        {"sim_file_hold cfg/none.cfg 1", "sim_file_hold: no file cfg/none.cfg in the data folder"},
        {"sim_disk_full 0", "usage: sim_disk_full SECONDS (more than 0, at most 86400)"},
        {"sim_disk_full soon", "usage: sim_disk_full SECONDS (more than 0, at most 86400)"},
        {"sim_disk_full 86401", "usage: sim_disk_full SECONDS (more than 0, at most 86400)"},
        {"sim_stored_unreadable",
         "usage: sim_stored_unreadable SECONDS (more than 0, at most 86400)"},
        {"sim_stored_unreadable -1",
         "usage: sim_stored_unreadable SECONDS (more than 0, at most 86400)"},
    };
    for (const Case& c : cases) {
        host_->execute(c.line);
        // The error is an optional, so a line that ran without one compares unequal and fails here
        // too.
        EXPECT_EQ(host_->takeCommandError(), c.error) << c.line;
    }
}

}  // namespace
