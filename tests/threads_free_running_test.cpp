// The game and the interface threads running freely side by side, as the loader runs them: the
// interface thread drags every slider, types amounts and clicks every shop row and button of the
// page, one frame after another, while the game thread pays time, match and event awards, resets
// the day and handles searches. Run under ThreadSanitizer, a race in the plugin or the host fails
// here; in every build, nothing may be lost:
//   - Ostrel.cfg is whole whenever it is read: 13 lines, each a name and a quoted value;
//   - at the end it holds each variable's last value;
//   - the balance is the start plus every award, minus every purchase, plus every refund, each
//     counted from what the plugin said at the moment it happened (its log and toasts);
//   - the history is one unbroken chain: each event's balance is the one before plus its amount,
//     and the last is the balance.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/ui.h"
#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::PluginFixture;

// The game thread plays rounds of about 45 simulated seconds until it has played this many and
// the page has seen this many actions (each of a row, a slider, the amount or a button).
#ifdef _WIN32
constexpr int rounds = 3;  // a short stress: Wine starts and draws slowly
constexpr int pageActions = 60;
#else
constexpr int rounds = 8;
constexpr int pageActions = 300;
#endif

constexpr std::int64_t startBalance = 1'000'000;

class FreeRunningTest : public PluginFixture {
protected:
    host::HostOptions hostOptions() override {
        host::HostOptions options = PluginFixture::hostOptions();
        options.uiThread = host::UiThreadMode::freeRunning;
        options.uiFrameRate = 0.0;  // frames one after another: as many meetings as can be
        return options;
    }
};

// What the interface thread does, one action after another, until told to stop.
class Hands {
public:
    explicit Hands(host::UiDriver& driver) : driver_(driver) {}

    void act() {
        const std::size_t step = steps_++;
        const auto ok = [this](const host::DriverResult& result) {
            (result.ok() ? done_ : missed_).fetch_add(1);
        };
        static const char* const rows[] = {
            "Casual duels",        "Casual doubles",       "Casual standard", "Competitive duels",
            "Competitive doubles", "Competitive standard", "Workshop map"};
        static const char* const sliders[] = {
            "Points per minute in training/custom maps", "Points per minute in freeplay",
            "Points per minute in replays", "Quadrant bonus target size"};
        static const char* const values[] = {"5", "20", "60", "0.5", "33"};
        static const char* const buttons[] = {"Award points",
                                              "Remove points",
                                              "Force reset daily limits",
                                              "Force allow a queue through the normal menus",
                                              "+1",
                                              "Reset"};
        static const char* const amounts[] = {"7", "250", "40"};
        switch (step % 4) {
            case 0:
                ok(driver_.click(rows[(step / 4) % std::size(rows)]));
                break;
            case 1:
                ok(driver_.type(sliders[(step / 4) % std::size(sliders)],
                                values[(step / 4) % std::size(values)], {},
                                host::WidgetKind::Slider));
                break;
            case 2:
                ok(driver_.type("Amount", amounts[(step / 4) % std::size(amounts)], {},
                                host::WidgetKind::Input));
                break;
            default:
                ok(driver_.click(buttons[(step / 4) % std::size(buttons)]));
                break;
        }
    }

    int done() const { return done_.load(); }
    int missed() const { return missed_.load(); }

private:
    host::UiDriver& driver_;
    std::size_t steps_ = 0;  // the interface thread's own
    std::atomic<int> done_ = 0;
    std::atomic<int> missed_ = 0;
};

// Whether the stored file is read over and over while the threads play. On Windows a reader
// holding the file open makes the storage's replace of it fail (the storage says so and the next
// write catches up), so a watcher there would decide what the file holds at the end; there the
// file is checked whole at the end only.
#ifdef _WIN32
constexpr bool watchTheFile = false;
#else
constexpr bool watchTheFile = true;
#endif

// Reads the stored file over and over on a thread of its own (where watchTheFile); counts the
// reads that were not a whole file.
class FileWatcher {
public:
    explicit FileWatcher(std::filesystem::path file) : file_(std::move(file)) {
        if (watchTheFile) {
            thread_ = std::thread([this] { watch(); });
        }
    }
    ~FileWatcher() { stop(); }

    void stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    int reads() const { return reads_; }
    const std::vector<std::string>& torn() const { return torn_; }

private:
    void watch() {
        static const std::regex line(R"(ostrel_[a-z_]+ "[^"]*" //.*)");
        while (!stop_) {
            std::ifstream stream(file_, std::ios::binary);
            if (!stream) {
                continue;  // between the removal and the rename on some systems: not torn
            }
            std::stringstream text;
            text << stream.rdbuf();
            std::vector<std::string> lines;
            for (std::string each; std::getline(text, each);) {
                lines.push_back(each);
            }
            ++reads_;
            bool whole = lines.size() == 13;
            for (const std::string& each : lines) {
                whole = whole && std::regex_match(each, line);
            }
            if (!whole && torn_.size() < 5) {
                torn_.push_back(text.str());
            }
        }
    }

    std::filesystem::path file_;
    std::atomic<bool> stop_ = false;
    int reads_ = 0;
    std::vector<std::string> torn_;
    std::thread thread_;  // last: started once the above are made
};

// The sum of the numbers that follow the prefix in lines of a kind, one per line.
std::int64_t sumAfter(const std::vector<host::TranscriptLine>& lines, host::LineKind kind,
                      const std::string& prefix, int* count) {
    std::int64_t sum = 0;
    for (const auto& line : lines) {
        const auto at = line.text.find(prefix);
        // A search that could not start may give back a casual queue's use and no points.
        if (line.kind == kind && at != std::string::npos &&
            line.text.find_first_of("-0123456789", at + prefix.size()) == at + prefix.size()) {
            sum += std::stoll(line.text.substr(at + prefix.size()));
            ++*count;
        }
    }
    return sum;
}

TEST_F(FreeRunningTest, NothingIsLostWhileThePageIsUsedDuringPlay) {
    host().execute("sim_wait 0.2");  // the stored file read back
    host().setCvar("ostrel_points", std::to_string(startBalance));
    host().execute("sim_page open");
    host().execute("sim_header Settings");
    ASSERT_FALSE(host().failed()) << transcriptText();
    const std::size_t start = transcript().size();

    Hands hands(host().ui().driver());
    FileWatcher watcher(storageFile());
    host().ui().setActor([&hands] { hands.act(); });
    // The game thread's play: time in training, freeplay and replays, goals and accurate shots,
    // a ranked win, a player leaving, searches bought and from the menus, and a new day.
    for (int round = 0; round < rounds || hands.done() < pageActions; ++round) {
        const char* lines[] = {
            "sim_training 2",
            "sim_wait 4",
            "sim_goal 0 300",
            "sim_training_end",
            "sim_freeplay",
            "sim_wait 4",
            "sim_queue 3 0",
            "sim_wait 1",
            "sim_cancel",
            "sim_match 10",
            "sim_wait 3",
            "sim_player_left 200",
            "sim_goal blue self 0 300",
            "sim_wait 4",
            "sim_stat shot self",
            "sim_wait 3",
            "sim_match_end",
            "sim_menu",
            "sim_replay",
            "sim_wait 4",
            "sim_menu",
            "sim_queue 1 0",
            "sim_wait 2",
            "sim_search_end",
            "sim_wait 2",
        };
        for (const std::string line : lines) {
            if (line.starts_with("sim_wait ")) {
                // A game that runs at its frame rate, not flat out: the interface thread gets
                // its turns at the plugin's lock between the game's frames.
                const double seconds = std::stod(line.substr(9));
                for (double waited = 0; waited < seconds; waited += 0.25) {
                    host().advance(0.25);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } else {
                host().execute(line);
            }
            host().takeCommandError();
        }
        host().execute("sim_date 2026-12-" + std::to_string(16 + round % 10) + " 23:59:59");
        host().execute("sim_wait 2");
    }
    host().ui().setActor({});
    host().execute("sim_wait 1");  // the last page steps handed over run
    watcher.stop();

    EXPECT_TRUE(!watchTheFile || watcher.reads() > 0);
    EXPECT_TRUE(watcher.torn().empty()) << "a torn Ostrel.cfg:\n" << watcher.torn().front();
    EXPECT_EQ(host().checkStoredFile("cfg/Ostrel.cfg", 13), std::nullopt);

    const auto lines = transcript().since(start);
    int purchases = 0, refunds = 0;
    std::int64_t bought = 0;
    for (const auto& line : lines) {
        static const std::regex purchase(R"(Purchased! \| You've purchased .* for (\d+) points)");
        std::smatch match;
        if (line.kind == host::LineKind::Toast && std::regex_search(line.text, match, purchase)) {
            bought += std::stoll(match[1]);
            ++purchases;
        }
    }
    const std::int64_t refunded =
        sumAfter(lines, host::LineKind::Toast, "You've been refunded ", &refunds) +
        sumAfter(lines, host::LineKind::Toast, "you've been given back ", &refunds);
    int awardLines = 0;
    const std::int64_t awarded = sumAfter(lines, host::LineKind::Log, "Awarded ", &awardLines);
    EXPECT_GT(awardLines, 0);
    EXPECT_GT(purchases, 0);
    const std::string counts =
        std::to_string(hands.done()) + " page actions (" + std::to_string(hands.missed()) +
        " missed), " + std::to_string(awardLines) + " awards, " + std::to_string(purchases) +
        " purchases, " + std::to_string(refunds) + " refunds, " + std::to_string(watcher.reads()) +
        " reads of the file";
    RecordProperty("counts", counts);
    EXPECT_EQ(cvarInt("ostrel_points"), startBalance + awarded - bought + refunded) << counts;

    // The history: written out at the unload, then one unbroken chain ending at the balance.
    const int balance = cvarInt("ostrel_points");
    host().unload();
    std::ifstream history(folder_.path() / "Ostrel-history.tsv");
    std::string line;
    std::getline(history, line);  // the header
    std::int64_t previous = 0;
    bool first = true;
    int events = 0;
    for (; std::getline(history, line); ++events) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        ASSERT_GE(fields.size(), 5u) << line;
        const std::int64_t amount = std::stoll(fields[3]);
        const std::int64_t after = std::stoll(fields[4]);
        if (!first) {
            EXPECT_EQ(after, previous + amount) << "history line " << events + 2 << ": " << line;
        }
        previous = after;
        first = false;
    }
    EXPECT_GT(events, 0);
    EXPECT_EQ(previous, balance) << "the history's last balance";
}

}  // namespace
