#include "history/History.h"

#include <array>
#include <utility>

#include "history/HistoryFile.h"
#include "history/HistoryWriteTexts.h"
#include "logging/logging.h"
#include "platform/PathText.h"
#include "platform/Platform.h"

namespace ostrel::history {
namespace {

constexpr std::int64_t maxAgeSeconds = 90 * std::int64_t{86400};
// The file holds at most this many events after a cut; past twice as many it is cut while
// running, so a year of play, or a script setting the points in a loop, never grows it unbounded.
constexpr std::size_t keptFileLines = 150'000;
// Events held in memory for the table and the console command.
constexpr std::size_t keptRecent = 10'000;
// Day totals older than this are of no figure.
constexpr std::int64_t keptDays = 100;

// A time that cannot be converted gives the default stamp, 1970-01-01 00:00:00. tm counts years
// from 1900 and months from 0, so tm_year 126 and tm_mon 11 become 2026 and 12.
LocalStamp localStampOf(std::int64_t time) {
    const auto local = ostrel::platform::toLocalTime(time);
    if (!local) {
        return {};
    }
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour,        local->tm_min,     local->tm_sec};
}

bool sameMinute(const LocalStamp& a, const LocalStamp& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute;
}

}  // namespace

History::History(std::filesystem::path file) : file_(std::move(file)) {}

History::~History() {
    armRetry_ = nullptr;  // a step handed to the host now would outlive the plugin
    writePendingTime();
    writeUnwritten();
    if (unwrittenLines_ > 0) {
        LOG(linesLostText, unwrittenLines_, ostrel::platform::utf8Text(file_));
    }
}

// Takes balance_ as it stands, so a caller must store the new balance first, or the event would
// carry the old one.
Event History::stamped(Source source, std::int64_t amount, std::string detail) const {
    Event event;
    event.time = ostrel::platform::wallClockSeconds();
    event.local = localStampOf(event.time);
    event.source = source;
    event.amount = amount;
    event.balance = balance_;
    event.detail = std::move(detail);
    return event;
}

void History::begin(std::int32_t balance) {
    FileContents contents = readHistoryFile(file_);
    if (contents.readFailed) {
        // Nothing of it is known, so nothing of it may be rewritten: new events are appended.
        LOG("History: could not read {}, so it is left as it is",
            ostrel::platform::utf8Text(file_));
    }
    if (contents.tornLastLine) {
        LOG("History: skipped a line cut short at the end of {}",
            ostrel::platform::utf8Text(file_));
    }
    if (contents.unreadableLines > 0) {
        LOG("History: skipped {} unreadable line(s) of {}", contents.unreadableLines,
            ostrel::platform::utf8Text(file_));
    }
    // With no events yet, the balance found is where the history starts.
    const std::int32_t lastBalance =
        contents.events.empty() ? balance : contents.events.back().balance;
    const std::size_t read = contents.events.size();
    std::vector<Event> kept =
        recentEvents(std::move(contents.events), ostrel::platform::wallClockSeconds(),
                     maxAgeSeconds, keptFileLines);
    // Dropped lines go by writing the file anew; a torn line must go before anything is appended.
    fileLines_ = kept.size();
    if (!contents.readFailed &&
        (kept.size() != read || contents.tornLastLine || contents.unreadableLines > 0)) {
        if (const std::error_code error = rewriteHistoryFile(file_, kept)) {
            LOG(repairFailedText, ostrel::platform::utf8Text(file_), error.message());
            fileLines_ = read;
            if (contents.tornLastLine) {
                cutAt_ = contents.wholeLength;  // no line may follow the one cut short
            }
        }
    }
    for (Event& event : kept) {
        days_[dayNumber(event.local)].add(event);
        keep(std::move(event));
    }

    begun_ = true;
    balance_ = lastBalance;
    if (balance != balance_) {
        // The storage file was changed while the game was closed.
        const std::int64_t difference = std::int64_t{balance} - balance_;
        balance_ = balance;
        record(stamped(Source::SetByHand, difference, {}));
    }
    refresh();
}

// There is room for one announcement: a new one replaces the one before and starts out unused.
void History::announce(Source source, std::string detail, bool keepUnchanged) {
    announced_ = Announcement{source, std::move(detail), keepUnchanged};
}

void History::endAnnouncement() {
    // Reached with used still false when no change arrived during the announcement. The event is
    // then recorded here with amount 0; when a change did arrive, balanceChanged has already dealt
    // with it.
    if (announced_ && !announced_->used && announced_->keepUnchanged && begun_) {
        record(stamped(announced_->source, 0, std::move(announced_->detail)));
        refresh();
    }
    announced_.reset();
}

void History::balanceChanged(std::int32_t balance) {
    if (!begun_) {
        return;
    }
    // Widened before subtracting: going from -2,000,000,000 to 2,000,000,000 is a change of
    // 4,000,000,000, which 32 bits cannot hold.
    const std::int64_t amount = std::int64_t{balance} - balance_;
    Source source = Source::SetByHand;
    std::string detail;
    bool keepUnchanged = false;
    // An announcement covers one change only. A second change before endAnnouncement counts as set
    // by hand, and even a change of 0 uses the announcement up.
    if (announced_ && !announced_->used) {
        announced_->used = true;
        source = announced_->source;
        detail = announced_->detail;
        keepUnchanged = announced_->keepUnchanged;
    }
    if (amount == 0 && !keepUnchanged) {
        return;
    }
    balance_ = balance;
    if (isTimeBased(source)) {
        addTime(source, amount);
    } else {
        record(stamped(source, amount, std::move(detail)));
    }
    refresh();
}

void History::timeTick(std::optional<Source> situation) {
    if (pendingTime_) {
        const LocalStamp now = localStampOf(ostrel::platform::wallClockSeconds());
        // An empty situation is unequal to every source, so leaving the earning situation also
        // closes the line.
        if (situation != pendingTime_->source || !sameMinute(now, pendingTime_->local)) {
            // No refresh is needed: the points are already in days_, and the row only moves from
            // pending to the newest end of recent_.
            writePendingTime();
        }
    }
    // Tests for a different day, not a later one, so a clock set back also brings new figures.
    if (begun_ && dayNumber(localStampOf(ostrel::platform::wallClockSeconds())) != today_) {
        refresh();
    }
}

std::vector<Event> History::lastEvents(std::size_t count) const {
    std::vector<Event> events;
    // The open time line takes one of the places: for a count of 20, 19 events come from recent_.
    // Without the test for 0, count - 1 would wrap round to a huge number.
    const std::size_t fromRecent =
        std::min(recent_.size(), pendingTime_ && count > 0 ? count - 1 : count);
    events.insert(events.end(), recent_.end() - static_cast<std::ptrdiff_t>(fromRecent),
                  recent_.end());
    if (pendingTime_ && count > 0) {
        events.push_back(*pendingTime_);
    }
    return events;
}

void History::record(Event event) {
    // A time line still open belongs before this event.
    writePendingTime();
    append(event);
    days_[dayNumber(event.local)].add(event);
    keep(std::move(event));
}

void History::addTime(Source source, std::int64_t amount) {
    Event point = stamped(source, amount, {});
    if (pendingTime_ &&
        (pendingTime_->source != source || !sameMinute(point.local, pendingTime_->local))) {
        writePendingTime();
    }
    // Totals grow with each point, so the figures include the minute still open. writePendingTime
    // must not add the line to days_ again.
    days_[dayNumber(point.local)].add(point);
    if (pendingTime_) {
        // The line keeps the time of its first point while amount and balance move on: three
        // points of 1 from a balance of 100 leave one line of +3 with balance 103.
        pendingTime_->amount += amount;
        pendingTime_->balance = point.balance;
    } else {
        pendingTime_ = std::move(point);
    }
}

void History::writePendingTime() {
    if (!pendingTime_) {
        return;
    }
    Event line = std::move(*pendingTime_);
    pendingTime_.reset();
    append(line);
    keep(std::move(line));
}

void History::append(const Event& event) {
    unwritten_ += formatLine(event) + "\n";
    ++unwrittenLines_;
    writeUnwritten();
    if (unwrittenLines_ > 0 || fileLines_ < 2 * keptFileLines) {
        return;
    }
    FileContents contents = readHistoryFile(file_);
    if (contents.readFailed) {
        fileLines_ = keptFileLines;  // cut it once as many lines more are appended
        return;
    }
    std::vector<Event> kept =
        recentEvents(std::move(contents.events), event.time, maxAgeSeconds, keptFileLines);
    fileLines_ = kept.size();
    rewriteHistoryFile(file_, kept);
}

void History::retryWrites() {
    retryArmed_ = false;
    writeUnwritten();
}

void History::writeUnwritten() {
    if (unwrittenLines_ == 0) {
        return;
    }
    if (!appendHistoryLines(file_, unwritten_, cutAt_)) {
        if (!writeFailureLogged_) {
            LOG("History: cannot write {}", ostrel::platform::utf8Text(file_));
            writeFailureLogged_ = true;
        }
        // Tried again a second later, whatever else happens meanwhile; one try at a time.
        if (armRetry_ && !retryArmed_) {
            retryArmed_ = true;
            armRetry_();
        }
        return;
    }
    if (writeFailureLogged_) {
        LOG("History: {} is written again", ostrel::platform::utf8Text(file_));
        writeFailureLogged_ = false;
    }
    fileLines_ += unwrittenLines_;
    unwritten_.clear();
    unwrittenLines_ = 0;
}

void History::keep(Event event) {
    recent_.push_back(std::move(event));
    if (recent_.size() > keptRecent) {
        recent_.pop_front();
    }
}

void History::refresh() {
    today_ = dayNumber(localStampOf(ostrel::platform::wallClockSeconds()));
    // On day 20,100 the totals before day 20,000 go, while day 20,000 itself stays.
    days_.erase(days_.begin(), days_.lower_bound(today_ - keptDays));
    figures_ = buildFigures(today_, days_, recent_, pendingTime_);
    ++figuresVersion_;
}

}  // namespace ostrel::history
