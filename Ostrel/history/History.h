#pragma once
// The points history: every change of the balance with its source, kept in a file of its own in
// the loader's data folder and summed up for the History header.
//
// Each place that changes the balance names its source first (an Attribution for the length of
// the change); the change itself arrives through the storage's change handler. A change nobody
// named was made by hand at the console. Time-based points come one at a time and are kept as one
// line per situation and minute, written when the minute or the situation ends.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryEvent.h"
#include "history/HistoryFigures.h"
#include "history/HistoryHeader.h"

class BakkesModPlugin;
class CVarManagerWrapper;
class PersistentStorage;

namespace ostrel::history {

class History {
public:
    explicit History(std::filesystem::path file);
    ~History();  // writes an unfinished time line and what is still unwritten

    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // The balance once the storage has read its file back: loads the history, drops what is
    // older than 90 days, and records a difference from the last balance held as set by hand.
    // Changes before this are the storage's own load and are not recorded.
    void begin(std::int32_t balance);

    // The source of the next change of the balance, until endAnnouncement. With keepUnchanged
    // the event is recorded even when the balance does not move (a free purchase, a reset).
    void announce(Source source, std::string detail, bool keepUnchanged);
    void endAnnouncement();
    void balanceChanged(std::int32_t balance);

    // Every turn of the time-based award: the earning situation, or nothing outside one. Ends a
    // time line whose minute or situation is over, and moves the figures on to a new day.
    void timeTick(std::optional<Source> situation);

    // The newest events, oldest first, an unfinished time line included.
    std::vector<Event> lastEvents(std::size_t count) const;
    const Figures& figures() const { return figures_; }
    // Counts the changes of the figures: what a frame shows changes only with it.
    std::uint64_t figuresVersion() const { return figuresVersion_; }
    const std::filesystem::path& file() const { return file_; }

    // Lines the file could not take are kept, in order, and tried again with the next line and
    // about a second later: `armRetry` is called once per failed try to have retryWrites run
    // about a second on. Until it is set, only the next line tries again.
    void setRetry(std::function<void()> armRetry) { armRetry_ = std::move(armRetry); }
    void retryWrites();

private:
    Event stamped(Source source, std::int64_t amount, std::string detail) const;
    void record(Event event);
    void addTime(Source source, std::int64_t amount);
    void writePendingTime();
    void append(const Event& event);
    void writeUnwritten();
    void keep(Event event);
    void refresh();

    std::filesystem::path file_;
    bool begun_ = false;
    std::int32_t balance_ = 0;

    struct Announcement {
        Source source;
        std::string detail;
        bool keepUnchanged;
        bool used = false;
    };
    std::optional<Announcement> announced_;
    std::optional<Event> pendingTime_;

    std::deque<Event> recent_;  // oldest first, bounded
    std::map<std::int64_t, DayTotals> days_;
    std::int64_t today_ = 0;
    Figures figures_;
    std::uint64_t figuresVersion_ = 0;
    std::size_t fileLines_ = 0;
    bool writeFailureLogged_ = false;

    std::string unwritten_;  // whole lines, with their line ends, the file has not taken yet
    std::size_t unwrittenLines_ = 0;
    // The length to cut the file back to before the next append: the end of its last whole line,
    // where a line cut short could not be taken off.
    std::optional<std::uintmax_t> cutAt_;
    std::function<void()> armRetry_;
    bool retryArmed_ = false;
};

// Names a source for the changes made while it lives.
class Attribution {
public:
    enum class Kept { whenChanged, always };
    Attribution(std::shared_ptr<History> history, Source source, std::string detail = {},
                Kept kept = Kept::whenChanged);
    ~Attribution();
    Attribution(const Attribution&) = delete;
    Attribution& operator=(const Attribution&) = delete;

private:
    std::shared_ptr<History> history_;
};

// Creates the history beside the storage, listens to the storage's changes and registers the
// console command.
std::shared_ptr<History> installHistory(BakkesModPlugin& plugin, PersistentStorage& storage);

// The console command "ostrel_history [N]": prints the last N events, 20 unless given.
void registerHistoryCommand(CVarManagerWrapper& cvars, std::weak_ptr<History> history);

}  // namespace ostrel::history
