// fault-check: plays the plugin's storage and history through the host while the system's file
// calls fail, and checks after every step what no failure may do. The failures come from libfiu's
// POSIX preload, switched on and off from here around each step, so that the checks read the
// files with every call working.
//
//   fault-check SEED STEPS      run under fiu's preload (scripts/fault-injection.sh does it)
//
// Each run first fails every file call in turn (one call, always, for a few steps, then none),
// then all of them at random. After every step, with no call failing:
//   - Ostrel.cfg, when there, is whole (thirteen lines of the storage's form) and holds for every
//     variable set here a value set here (or the default, before the first set; for the points,
//     also the sum the storage makes of the stored value and the changes made while it could not
//     read its file);
//   - while the storage has read its file and its last write did not fail, the file holds the
//     variables as they are (nothing failed quietly);
//   - a run of failed writes is said once, by the storage's failure line, and its end is said;
//     the same for the history file;
//   - no temporary file is left, and the history file holds only whole lines of its form whose
//     balances are values the points were set to.
// A finding prints what went wrong and the seed, and the exit status is 1.

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

namespace fs = std::filesystem;

// The file calls that fail: opening, reading, writing, closing, renaming and syncing, through the
// POSIX calls and the stdio ones.
const std::vector<std::string> kFailurePoints = {
    "posix/io/oc/open",     "posix/io/rw/read",      "posix/io/rw/write",
    "posix/io/oc/close",    "posix/io/dir/rename",   "posix/io/sync/fsync",
    "posix/stdio/oc/fopen", "posix/stdio/rw/fwrite", "posix/stdio/oc/fclose",
};

// libfiu's control calls, found in the process when its preload is there.
struct Fiu {
    int (*init)(unsigned) = nullptr;
    int (*enable)(const char*, int, void*, unsigned) = nullptr;
    int (*enableRandom)(const char*, int, void*, unsigned, float) = nullptr;
    int (*disable)(const char*) = nullptr;
    void (*seed)(unsigned) = nullptr;

    bool find() {
        init = reinterpret_cast<decltype(init)>(dlsym(RTLD_DEFAULT, "fiu_init"));
        enable = reinterpret_cast<decltype(enable)>(dlsym(RTLD_DEFAULT, "fiu_enable"));
        enableRandom =
            reinterpret_cast<decltype(enableRandom)>(dlsym(RTLD_DEFAULT, "fiu_enable_random"));
        disable = reinterpret_cast<decltype(disable)>(dlsym(RTLD_DEFAULT, "fiu_disable"));
        seed = reinterpret_cast<decltype(seed)>(dlsym(RTLD_DEFAULT, "fiu_set_prng_seed"));
        return init && enable && enableRandom && disable && seed && init(0) == 0;
    }
};

Fiu fiu;

// What fails during a step: nothing, one call always, or every call at random.
struct Failures {
    std::string only;          // one point, failing at every call
    float probability = 0.0f;  // else every point at this chance
};

class FailuresOn {
public:
    explicit FailuresOn(const Failures& failures) {
        if (!failures.only.empty()) {
            fiu.enable(failures.only.c_str(), 1, nullptr, 0);
        } else if (failures.probability > 0) {
            for (const std::string& point : kFailurePoints) {
                fiu.enableRandom(point.c_str(), 1, nullptr, 0, failures.probability);
            }
        }
    }
    ~FailuresOn() {
        for (const std::string& point : kFailurePoints) {
            fiu.disable(point.c_str());
        }
    }
    FailuresOn(const FailuresOn&) = delete;
    FailuresOn& operator=(const FailuresOn&) = delete;
};

// The variables set here, each with a value never used before, so that a value in a file names
// the moment it was set.
const std::vector<std::string> kSetVariables = {"ostrel_points", "ostrel_win_streak",
                                                "ostrel_points_goal_weekday"};
const std::map<std::string, std::string> kDefaults = {
    {"ostrel_points", "0"}, {"ostrel_win_streak", "0"}, {"ostrel_points_goal_weekday", "10"}};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

class Check {
public:
    Check(std::uint64_t seed, fs::path dataDir)
        : seed_(seed), random_(seed), data_(std::move(dataDir)) {
        fiu.seed(static_cast<unsigned>(seed));
        start();
        host_->advance(0.3);
    }

    // One step of play under the failures; false (with a line printed) on a finding.
    // The action is drawn unless given: below 45 a variable set, then time passing, the loader's
    // writeconfig, a reload of the plugin and a restart of the game.
    bool step(const Failures& failures, std::optional<int> given = std::nullopt) {
        const std::size_t from = log_.size();
        const int action = given ? *given : std::uniform_int_distribution<int>(0, 99)(random_);
        std::string done;
        {
            FailuresOn on(failures);
            if (action < 45) {
                const std::string& name = kSetVariables[action % 3];
                const std::string value = std::to_string(++counter_ * 10 + action % 10);
                set_[name].insert(value);
                host_->execute(name + " " + value);
                done = name + " " + value;
            } else if (action < 65) {
                host_->advance(std::uniform_real_distribution<double>(0.05, 3.0)(random_));
                done = "time passes";
            } else if (action < 75) {
                host_->execute("writeconfig");
                done = "writeconfig";
            } else if (action < 90) {
                host_->unload();
                done = "reload";
            } else {
                host_.reset();
                done = "restart";
            }
        }
        if (done == "reload" || done == "restart") {
            if (!host_) {
                start();
            } else if (!host_->load(host::defaultModulePath())) {
                return finding("the plugin did not load again", done);
            }
            FailuresOn on(failures);
            host_->advance(0.3);  // the stored file is read and the history begun
        }
        return checkLines(from, done) && checkStoredFile(done) && checkHistory(done);
    }

private:
    void start() {
        host::HostOptions options;
        options.dataDir = data_;
        options.timeZone = "UTC0";
        options.startWallClock = 1'780'000'000;
        host_ = std::make_unique<host::Host>(options);
        host_->transcript().setListener([this](const host::TranscriptLine& line) {
            if (line.kind == host::LineKind::Log || line.kind == host::LineKind::Storage) {
                log_.push_back(line);
            }
        });
        if (!host_->load(host::defaultModulePath())) {
            std::cerr << "fault-check: the plugin does not load\n";
            std::exit(2);
        }
    }

    bool finding(const std::string& what, const std::string& step) {
        std::cout << "fault-check: seed " << seed_ << ", after \"" << step << "\": " << what
                  << "\n";
        const std::size_t shown = std::min<std::size_t>(log_.size(), 15);
        for (std::size_t i = log_.size() - shown; i < log_.size(); ++i) {
            std::cout << "  " << log_[i].format() << "\n";
        }
        return false;
    }

    // A run of failed writes of one writer (its log lines start with who): said once when it
    // starts, and its end said. An empty text when the line keeps to that, else what is wrong.
    static std::string runOfFailures(const std::string& text, const std::string& who,
                                     const std::string& failed, bool& failing) {
        if (text.rfind(who + failed, 0) == 0) {
            const bool saidTwice = failing;
            failing = true;
            return saidTwice ? who + " said a run of failed writes twice" : "";
        }
        if (text.rfind(who, 0) == 0 && text.find("is written again") != std::string::npos) {
            const bool unstarted = !failing;
            failing = false;
            return unstarted ? who + " said \"written again\" with no failure before it" : "";
        }
        return "";
    }

    bool checkLines(std::size_t from, const std::string& done) {
        for (std::size_t i = from; i < log_.size(); ++i) {
            const std::string& text = log_[i].text;
            if (log_[i].kind == host::LineKind::Storage) {
                wrote_ = wrote_ || text == "wrote cfg/Ostrel.cfg";
                continue;
            }
            if (text.find("PersistentStorage: created") != std::string::npos) {
                // The storage and history of a plugin loaded anew know nothing of the ones before.
                failing_ = historyFailing_ = false;
                wrote_ = false;
            } else if (text.find("PersistentStorage: could not read") != std::string::npos) {
                unread_ = true;
            } else if (text.find("PersistentStorage: read ") != std::string::npos) {
                unread_ = false;
                // The points set while the file could not be read land on top of the stored
                // ones: the sum is a value the plugin set from values set here.
                if (const auto points = host_ ? host_->cvarValue("ostrel_points") : std::nullopt) {
                    set_["ostrel_points"].insert(*points);
                }
            }
            for (const std::string& wrong :
                 {runOfFailures(text, "PersistentStorage: ", "could not write", failing_),
                  runOfFailures(text, "History: ", "cannot write", historyFailing_)}) {
                if (!wrong.empty()) {
                    return finding(wrong, done);
                }
            }
        }
        return true;
    }

    bool checkStoredFile(const std::string& done) {
        const fs::path file = data_ / "cfg" / "Ostrel.cfg";
        if (fs::exists(fs::path(file).concat(".tmp"))) {
            return finding("Ostrel.cfg.tmp was left behind", done);
        }
        if (!fs::exists(file)) {
            return true;
        }
        const std::vector<std::string> lines = splitLines(readAll(file));
        if (lines.size() != 13) {
            return finding("Ostrel.cfg holds " + std::to_string(lines.size()) + " lines", done);
        }
        for (const std::string& line : lines) {
            const std::size_t open = line.find(" \"");
            const std::size_t close = line.find("\" //");
            if (line.rfind("ostrel_", 0) != 0 || open == std::string::npos ||
                close == std::string::npos || close < open) {
                return finding("Ostrel.cfg holds a torn line: " + line, done);
            }
            const std::string name = line.substr(0, open);
            const std::string value = line.substr(open + 2, close - open - 2);
            if (set_.count(name) == 0) {
                continue;
            }
            // The default only until a value set here was stored: after that it is a value
            // the stored file lost.
            const bool stored = set_.at(name).count(value) != 0;
            if (!stored && (value != kDefaults.at(name) || confirmed_.count(name) != 0)) {
                return finding("Ostrel.cfg holds " + name + " " + value + ", a value never set",
                               done);
            }
            if (stored) {
                confirmed_.insert(name);
            }
        }
        // Once the storage of the plugin loaded now has written its file, and while its last
        // write did not fail, the file holds every variable as it is; anything else is a write
        // that failed without a word.
        if (host_->loaded() && wrote_ && !failing_ && !unread_) {
            if (const auto error = host_->checkStoredFile("cfg/Ostrel.cfg", 13)) {
                return finding("a change was lost without a failure line: " + *error, done);
            }
        }
        return true;
    }

    bool checkHistory(const std::string& done) {
        const fs::path file = data_ / "Ostrel-history.tsv";
        if (fs::exists(fs::path(file).concat(".tmp"))) {
            return finding("Ostrel-history.tsv.tmp was left behind", done);
        }
        if (!fs::exists(file)) {
            return true;
        }
        const std::string text = readAll(file);
        if (!text.empty() && text.back() != '\n') {
            return finding("the history file ends inside a line", done);
        }
        const std::vector<std::string> lines = splitLines(text);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> fields = splitTabs(lines[i]);
            if (fields.size() != 6) {
                return finding("the history file holds a torn line: " + lines[i], done);
            }
            if (set_["ostrel_points"].count(fields[4]) == 0 && fields[4] != "0") {
                return finding("the history holds a balance never set: " + lines[i], done);
            }
        }
        return true;
    }

    std::uint64_t seed_;
    std::mt19937_64 random_;
    fs::path data_;
    std::vector<host::TranscriptLine> log_;  // the log and storage lines of every host
    std::unique_ptr<host::Host> host_;       // after log_: its listener adds to it to the end
    std::map<std::string, std::set<std::string>> set_;
    std::set<std::string> confirmed_;  // variables a value set here was stored for
    int counter_ = 0;
    bool failing_ = false;         // the storage's last write failed and said so
    bool historyFailing_ = false;  // the same for the history
    bool wrote_ = false;           // the storage of the plugin loaded now has written its file
    bool unread_ = false;          // it said it could not read its file, and has not read it since
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fault-check SEED STEPS (under fiu's POSIX preload)\n";
        return 2;
    }
    if (!fiu.find()) {
        std::cerr << "fault-check: libfiu is not in the process; run it under fiu's preload\n";
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const int steps = std::atoi(argv[2]);
    const fs::path data =
        fs::temp_directory_path() /
        ("ostrel-fault-" + std::to_string(seed) + "-" + std::to_string(std::random_device()()));
    fs::create_directories(data);
    bool ok = true;
    {
        Check check(seed, data);
        // Each call in turn fails always through a restart, a set, time passing and a reload,
        // then a few steps go with none failing.
        constexpr int kSet = 0, kTime = 50, kReload = 80, kRestart = 95;
        for (const std::string& point : kFailurePoints) {
            for (int action : {kRestart, kSet, kTime, kReload, kSet}) {
                ok = ok && check.step(Failures{point, 0.0f}, action);
            }
            for (int i = 0; i < 3 && ok; ++i) {
                ok = check.step(Failures{});
            }
        }
        for (int i = 0; i < steps && ok; ++i) {
            ok = check.step(Failures{"", 0.1f});
        }
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    if (ok) {
        std::cout << "fault-check: seed " << seed << ": every check held\n";
    }
    return ok ? 0 : 1;
}
