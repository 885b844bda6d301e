#pragma once
// A host with the plugin module loaded, on a virtual clock in UTC, for the frame and economy
// tests. Unlike the shared fixture, a test starts (and restarts) the host itself, so each case can
// pick its own date, seed the storage file or change the options first.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../Ostrel/Ostrel.h"
#include "host/game.h"
#include "host/host.h"
#include "support/plugin_fixture.h"

namespace ostrel_test {

// The plugin object's members as the tests read and set them. Ostrel's type information stays
// hidden inside the module, so the sanitizer's dynamic type check cannot run on it from here:
// every access goes through the two unchecked functions below.
struct PluginMembers {
    bool hasStorage = false;
    bool queueAllowed = false;
    bool gamePlayedWasCompetitive = false;
    std::int32_t refundAmount = 0;
    std::int32_t pointsAtLoad = 0;
    bool didJustWin = false;
    bool inReplayPlayback = false;
    bool showGoalAccuracyOverlay = false;
    bool overlayDraggable = false;
    std::int64_t lastRoundFinishedTime = 0;
};

__attribute__((no_sanitize("vptr"))) inline PluginMembers readMembers(BakkesModPlugin* plugin) {
    const Ostrel& o = *static_cast<Ostrel*>(plugin);
    return {static_cast<bool>(o.persistentStorage),
            o.queueAllowed,
            o.gamePlayedWasCompetitive,
            o.refundAmount,
            o.pointsAtLoad,
            o.didJustWin,
            o.inReplayPlayback,
            o.showGoalAccuracyOverlay,
            o.overlayDraggable,
            o.lastRoundFinishedTime};
}

// Sets every member but the storage.
__attribute__((no_sanitize("vptr"))) inline void writeMembers(BakkesModPlugin* plugin,
                                                              const PluginMembers& m) {
    Ostrel& o = *static_cast<Ostrel*>(plugin);
    o.queueAllowed = m.queueAllowed;
    o.gamePlayedWasCompetitive = m.gamePlayedWasCompetitive;
    o.refundAmount = m.refundAmount;
    o.pointsAtLoad = m.pointsAtLoad;
    o.didJustWin = m.didJustWin;
    o.inReplayPlayback = m.inReplayPlayback;
    o.showGoalAccuracyOverlay = m.showGoalAccuracyOverlay;
    o.overlayDraggable = m.overlayDraggable;
    o.lastRoundFinishedTime = m.lastRoundFinishedTime;
}

// Noon UTC on a few days of June 2024.
inline constexpr std::int64_t kTuesdayNoon = 1717502400;    // 2024-06-04
inline constexpr std::int64_t kWednesdayNoon = 1717588800;  // 2024-06-05
inline constexpr std::int64_t kSaturdayNoon = 1717848000;   // 2024-06-08
inline constexpr std::int64_t kSundayNoon = kSaturdayNoon + 86400;
inline constexpr std::int64_t kDay = 86400;

class PluginTest : public ::testing::Test {
protected:
    PluginTest() { std::filesystem::create_directories(dataDir_ / "cfg"); }
    ~PluginTest() override { host_.reset(); }

    host::HostOptions defaultOptions(std::int64_t wallClock = kWednesdayNoon) const {
        return ostrel::testing::testHostOptions(dataDir_, wallClock);
    }

    // Starts a host and loads the plugin; the test's later steps need both.
    void start(std::int64_t wallClock = kWednesdayNoon) { start(defaultOptions(wallClock)); }
    void start(const host::HostOptions& options) {
        host_.reset();  // one host at a time: each points the platform clocks at its own
        host_ = std::make_unique<host::Host>(options);
        ASSERT_TRUE(host_->load(host::defaultModulePath()));
    }
    // Starts and lets the storage load its file and the first daily check pass.
    void startSettled(std::int64_t wallClock = kWednesdayNoon) {
        start(wallClock);
        host_->advance(2.5);
        host_->transcript().mark();
    }

    host::Host& host() { return *host_; }
    host::Game& game() { return host_->game(); }
    PluginMembers plugin() const { return readMembers(host_->plugin()); }

    int cvarInt(std::string_view name) const { return std::stoi(host_->cvarValue(name).value()); }
    void setCvar(std::string_view name, std::string value) {
        host_->setCvar(name, std::move(value));
    }

    std::filesystem::path cfgFile() const { return dataDir_ / "cfg" / "Ostrel.cfg"; }
    std::string readCfg() const { return ostrel::testing::readFile(cfgFile()); }
    void writeCfg(const std::string& text) const { ostrel::testing::writeFile(cfgFile(), text); }

    // Texts of the transcript lines of one kind since the last mark.
    std::vector<std::string> linesSinceMark(host::LineKind kind) const {
        std::vector<std::string> texts;
        for (const auto& line : host_->transcript().sinceMark()) {
            if (line.kind == kind) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    std::vector<std::string> logsSinceMark() const { return linesSinceMark(host::LineKind::Log); }
    std::vector<std::string> toastsSinceMark() const {
        return linesSinceMark(host::LineKind::Toast);
    }
    // Log lines since the mark that begin with the prefix.
    std::vector<std::string> logsStartingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& text : logsSinceMark()) {
            if (text.starts_with(prefix)) {
                found.push_back(text);
            }
        }
        return found;
    }
    void mark() { host_->transcript().mark(); }

    ostrel::testing::TemporaryFolder folder_;
    const std::filesystem::path dataDir_ = folder_.path();
    std::unique_ptr<host::Host> host_;
};

}  // namespace ostrel_test
