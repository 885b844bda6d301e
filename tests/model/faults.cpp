// File faults and the history, from the rules: a write that fails is tried again about once a
// second until it lands, so nothing earned or spent is lost while the plugin runs; what is still
// unwritten when the plugin goes is lost with it. The history keeps every change of the balance
// as a line, those made at the console (and a stored balance found changed when it begins) as
// set by hand.

#include <algorithm>
#include <ctime>
#include <utility>

#include "model/model.h"

namespace model {
namespace {

// A line that lets this much time pass gives a failed write's next try its turn.
constexpr std::int64_t kTryAgain = 1'200'000'000;

}  // namespace

bool Model::run(const std::string& line, std::int64_t actAt, std::int64_t end) {
    const std::int64_t start = now_;
    const bool known = runLine(line, actAt, end);
    landWrites();
    if (!filesSettled() && start >= faultsEnd_ && now_ - start >= kTryAgain) {
        ++settlingLines_;
    }
    return known;
}

int Model::points() const {
    return intValue(kPoints);
}

// Nothing when the line is no fault of the host's; else whether the model can say what it does.
std::optional<bool> Model::runFaultLine(const std::vector<std::string>& w) {
    const std::string& name = w[0];
    if (name != "sim_file_hold" && name != "sim_disk_full" && name != "sim_stored_unreadable") {
        return std::nullopt;
    }
    const auto duration = w.size() == (name == "sim_file_hold" ? 3u : 2u)
                              ? readSeconds(w.back(), false)
                              : std::nullopt;
    if (!duration || name == "sim_stored_unreadable") {
        // A stored file unreadable at a load: when the waiting daily check runs and how the
        // read is tried again are the storage's own design, which no rule here fixes.
        return false;
    }
    if (filesSettled()) {
        filesWhileUnsettled_ = {file_};
    }
    const std::int64_t until = now_ + *duration;
    if (name == "sim_disk_full") {
        diskFullUntil_ = std::max(diskFullUntil_, until);
    } else if (w[1] == "cfg/Ostrel.cfg") {
        storageHeldUntil_ = std::max(storageHeldUntil_, until);
    } else if (w[1] == "Ostrel-history.tsv") {
        historyHeldUntil_ = std::max(historyHeldUntil_, until);
    } else {
        return true;  // a file the plugin does not write
    }
    faultsEnd_ = std::max(faultsEnd_, until);
    settlingLines_ = 0;
    return true;
}

bool Model::storageWritesFail() const {
    return now_ < std::max(storageHeldUntil_, diskFullUntil_);
}

bool Model::historyWritesFail() const {
    return now_ < std::max(historyHeldUntil_, diskFullUntil_);
}

bool Model::fileMayBe(const std::optional<std::string>& onDisk) const {
    if (filesSettled()) {
        return onDisk == file_;
    }
    return onDisk == file_ || std::find(filesWhileUnsettled_.begin(), filesWhileUnsettled_.end(),
                                        onDisk) != filesWhileUnsettled_.end();
}

void Model::storeFile(std::string text) {
    if (storageWritesFail()) {
        unwrittenFile_ = std::move(text);
        return;
    }
    unwrittenFile_.reset();
    file_ = std::move(text);
    if (!filesSettled()) {
        filesWhileUnsettled_.push_back(file_);
    }
}

// The failures are over and the plugin still runs: what waited is written.
void Model::landWrites() {
    if (!plugin_) {
        return;
    }
    if (unwrittenFile_ && !storageWritesFail()) {
        storeFile(*std::exchange(unwrittenFile_, std::nullopt));
    }
    if (!historyWritesFail()) {
        history_.written = history_.attempted;
    }
}

// The plugin goes, its open time line written last: while writes still fail, what waited is lost.
void Model::dropUnwritten() {
    if (storageWritesFail()) {
        unwrittenFile_.reset();
    }
    closeTimeLine();
    if (historyWritesFail()) {
        history_.events.resize(history_.written);
        history_.attempted = history_.written;
    }
}

int Model::gapsInHistory() const {
    return static_cast<int>(
        std::count_if(history_.events.begin(), history_.events.end(),
                      [](const HistoryEvent& event) { return event.afterGap; }));
}

std::optional<int> Model::newestBalance() const {
    return history_.events.empty() ? std::nullopt : std::optional(history_.events.back().balance);
}

int Model::changesByHand() const {
    return static_cast<int>(std::count_if(history_.events.begin(), history_.events.end(),
                                          [](const HistoryEvent& event) { return event.byHand; }));
}

// Once the stored file has been read back and the balance at load taken, whichever came first.
// Events older than 90 days go; a balance that is not the last one the file held is set by hand.
void Model::beginHistory() {
    plugin_->historyBegun = true;
    const std::optional<int> last = newestBalance();
    const std::int64_t oldest = wallClock() - 90 * std::int64_t{86400};
    std::optional<int> before;  // the balance of the event before, taken or kept
    std::optional<int> kept;    // the balance of the last event kept
    for (HistoryEvent& event : history_.events) {
        if (event.time >= oldest) {
            // The first line left follows no other.
            event.afterGap = kept && (event.afterGap || before != kept);
            kept = event.balance;
        }
        before = event.balance;
    }
    std::erase_if(history_.events,
                  [oldest](const HistoryEvent& event) { return event.time < oldest; });
    history_.attempted = history_.written = history_.events.size();
    // The next event's amount is counted from the balance before the cut.
    cutBalance_ =
        history_.events.empty() || before == history_.events.back().balance ? std::nullopt : before;
    if (last && *last != points()) {
        keptEvent(true);
    }
}

void Model::pointsChanged(int before, int after) {
    if (before != after) {
        keptEvent(byHand_);
    }
}

namespace {

// The local minute of a moment, as a count of minutes of the local calendar.
std::int64_t localMinute(std::int64_t seconds) {
    std::tm local{};
    if (!localTime(seconds, local)) {
        return 0;
    }
    return ((((local.tm_year * 12LL + local.tm_mon) * 31 + local.tm_mday) * 24 + local.tm_hour) *
                60 +
            local.tm_min);
}

}  // namespace

// Every turn of the time-based award: a time line whose situation or minute is over is written.
void Model::historyTimeTick(const std::string& situation) {
    const auto& line = history_.timeLine;
    if (line && (line->first != situation || line->second != localMinute(wallClock()))) {
        closeTimeLine();
    }
}

void Model::closeTimeLine() {
    if (history_.timeLine) {
        history_.timeLine.reset();
        handToHistoryFile();
    }
}

// The events so far go to the file: taken at once, or kept until it takes them.
void Model::handToHistoryFile() {
    history_.attempted = history_.events.size();
    if (!historyWritesFail()) {
        history_.written = history_.attempted;
        history_.fileKept = true;
    }
}

// An event of the history, kept whether or not the balance moved (a purchase, a daily reset).
// Time-based points gather in one line per situation and minute, written when it is over.
void Model::keptEvent(bool byHand) {
    if (!plugin_ || !plugin_->historyBegun) {
        return;
    }
    if (timePoint_) {
        historyTimeTick(earningRate_);
    } else {
        closeTimeLine();
    }
    const bool afterGap = history_.events.size() > 0 && cutBalance_.has_value();
    cutBalance_.reset();
    history_.events.push_back({wallClock(), byHand, points(), afterGap});
    if (!timePoint_) {
        handToHistoryFile();
    } else if (!history_.timeLine) {
        history_.timeLine = std::pair(earningRate_, localMinute(wallClock()));
    }
}

}  // namespace model
