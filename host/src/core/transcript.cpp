/*
 * Keeps the transcript as a list of timed lines behind one mutex. Lines may also wait elsewhere,
 * with held_ raised, so each method that reads or changes the list first has takeHeldLocked()
 * bring them in, which keeps them ahead of whatever comes next. mark() sets the point from which
 * contains() and count() search, while since() goes by a plain position. The callback that brings
 * held lines in calls add() while the lock is held, so the same thread must be able to lock the
 * mutex again.
 */
#include "host/transcript.h"

#include <fmt/format.h>

#include <algorithm>

namespace host {

std::string_view kindName(LineKind kind) {
    switch (kind) {
        case LineKind::Log:
            return "log";
        case LineKind::Console:
            return "console";
        case LineKind::Command:
            return "command";
        case LineKind::Toast:
            return "toast";
        case LineKind::Modal:
            return "modal";
        case LineKind::Matchmaking:
            return "matchmaking";
        case LineKind::Menu:
            return "menu";
        case LineKind::Storage:
            return "storage";
        case LineKind::Game:
            return "game";
        case LineKind::Expect:
            return "expect";
    }
    return "?";
}

// A Log line "hi" at time 1.5 becomes "    1.500 log: hi": the time is padded to nine characters,
// so the kinds line up.
std::string TranscriptLine::format() const {
    return fmt::format("{:9.3f} {}: {}", time, kindName(kind), text);
}

bool TranscriptLine::matches(std::string_view needle) const {
    return text.find(needle) != std::string::npos ||
           fmt::format("{}: {}", kindName(kind), text).find(needle) != std::string::npos;
}

void Transcript::add(double time, LineKind kind, std::string text) {
    const std::lock_guard lock(mutex_);
    takeHeldLocked();
    lines_.push_back(TranscriptLine{time, kind, std::move(text)});
    // The listener runs with the lock held, so other threads' lines wait until it returns.
    if (listener_) {
        listener_(lines_.back());
    }
}

std::size_t Transcript::size() const {
    const std::lock_guard lock(mutex_);
    takeHeldLocked();
    return lines_.size();
}

void Transcript::mark() {
    const std::lock_guard lock(mutex_);
    takeHeldLocked();
    mark_ = lines_.size();
}

void Transcript::setListener(Listener listener) {
    const std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

bool Transcript::contains(std::string_view text) const {
    const std::lock_guard lock(mutex_);
    takeHeldLocked();
    // Expect lines are passed over here, whereas count() finds them when asked for that kind.
    return std::any_of(lines_.begin() + static_cast<std::ptrdiff_t>(mark_), lines_.end(),
                       [&](const TranscriptLine& line) {
                           return line.kind != LineKind::Expect && line.matches(text);
                       });
}

bool Transcript::contains(LineKind kind, std::string_view text) const {
    return count(kind, text) > 0;
}

// Positions shift down by the mark: with 10 lines and the mark at 4, the line at position 7 moves
// to 3.
void Transcript::forgetBeforeMark() {
    const std::lock_guard lock(mutex_);
    takeHeldLocked();
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(mark_));
    lines_.shrink_to_fit();
    mark_ = 0;
}

std::vector<TranscriptLine> Transcript::since(std::size_t position) const {
    const std::lock_guard lock(mutex_);
    takeHeldLocked();
    // A position past the end gives an empty list.
    position = std::min(position, lines_.size());
    return {lines_.begin() + static_cast<std::ptrdiff_t>(position), lines_.end()};
}

void Transcript::setHeldLines(std::function<void()> take) {
    const std::lock_guard lock(mutex_);
    takeHeld_ = std::move(take);
}

void Transcript::takeHeldLines() const {
    if (!held_.load()) {
        return;
    }
    const std::lock_guard lock(mutex_);
    takeHeldLocked();
}

// Under the lock, so that no other thread's line slips in between the held lines' look and
// their adding. `take` adds them through add(), which finds nothing held by then.
void Transcript::takeHeldLocked() const {
    // exchange() lowers the flag before the callback runs, which stops the add() calls inside it
    // from coming back here.
    if (held_.load() && held_.exchange(false) && takeHeld_) {
        takeHeld_();
    }
}

std::size_t Transcript::count(LineKind kind, std::string_view text) const {
    const std::lock_guard lock(mutex_);
    takeHeldLocked();
    return static_cast<std::size_t>(std::count_if(
        lines_.begin() + static_cast<std::ptrdiff_t>(mark_), lines_.end(),
        [&](const TranscriptLine& line) { return line.kind == kind && line.matches(text); }));
}

}  // namespace host
