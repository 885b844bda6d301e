#pragma once
// A test with Ostrel.so loaded into a fresh Host: its own temporary data folder, a fixed wall
// clock (Tuesday 2026-12-15 12:00:00) and the time zone "UTC0". Derived fixtures may change the
// options or prepare the data folder before the load by overriding hostOptions / beforeLoad.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "host/host.h"

namespace ostrel::testing {

// 2026-12-15 12:00:00 UTC, a Tuesday.
constexpr std::int64_t defaultStartWallClock = 1797336000;

// A temporary folder removed with this object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto folder = base / ("ostrel-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(folder)) {
                path_ = folder;
            }
        }
        if (path_.empty()) {
            throw std::runtime_error("cannot create a temporary folder");
        }
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Runs a console line on the host and fails the test when the host refuses it as a command error.
inline void runLine(host::Host& host, std::string_view line) {
    host.execute(line);
    const auto error = host.takeCommandError();
    ASSERT_FALSE(error) << line << ": " << error.value_or("");
}

// The options every plugin test starts from: its own data folder, a fixed wall clock, UTC.
inline host::HostOptions testHostOptions(const std::filesystem::path& dataDir,
                                         std::int64_t wallClock) {
    host::HostOptions options;
    options.dataDir = dataDir;
    options.startWallClock = wallClock;
    options.timeZone = "UTC0";
    return options;
}

class PluginFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<host::Host>(hostOptions());
        beforeLoad();
        ASSERT_TRUE(host_->load(host::defaultModulePath())) << "cannot load Ostrel.so";
    }

    // A test of this fixture, or of one derived from it such as the shop's, fails when the host's
    // strict threads reported a call from the interface thread that only the game thread may make.
    // ostrel_test::PluginTest (economy_fixture.h) makes no such check.
    void TearDown() override {
        if (host_) {
            EXPECT_THAT(host_->gameThreadReports(), ::testing::IsEmpty());
        }
        host_.reset();
    }

    // Override to change the options; call the base and adjust its result.
    virtual host::HostOptions hostOptions() {
        return testHostOptions(folder_.path(), defaultStartWallClock);
    }
    // Runs after the Host exists and before the plugin loads (for example to write a cfg file).
    virtual void beforeLoad() {}

    host::Host& host() { return *host_; }
    host::Transcript& transcript() { return host_->transcript(); }
    std::filesystem::path storageFile() const { return folder_.path() / "cfg" / "Ostrel.cfg"; }

    void advance(double seconds) { host_->advance(seconds); }
    // The value of a settings variable read as the plugin reads an int; fails when it is missing.
    int cvarInt(std::string_view name) {
        const auto value = host_->cvarValue(name);
        EXPECT_TRUE(value.has_value()) << "no settings variable " << name;
        return value ? static_cast<int>(std::strtod(value->c_str(), nullptr)) : 0;
    }
    std::string cvarText(std::string_view name) {
        return host_->cvarValue(name).value_or("<missing>");
    }
    // Whether a transcript line since the last mark contains the text.
    bool transcriptHas(std::string_view text) { return host_->transcript().contains(text); }
    bool transcriptHas(host::LineKind kind, std::string_view text) {
        return host_->transcript().contains(kind, text);
    }
    // The whole transcript, one formatted line each, for failure messages.
    std::string transcriptText() {
        std::string text;
        for (const auto& line : host_->transcript().lines()) {
            text += line.format() + "\n";
        }
        return text;
    }

    TemporaryFolder folder_;
    std::unique_ptr<host::Host> host_;
};

}  // namespace ostrel::testing
