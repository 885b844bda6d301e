// The timers' order and due times, and the frame grid they snap to.

#include "core/timer_queue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {
namespace {

// Whole nanoseconds of a delay, or nothing when it never comes. Delays arrive as float seconds;
// rounding to whole microseconds makes 0.1f the same moment as 0.1. Negative and NaN delays
// count as no delay.
std::optional<std::int64_t> delayNanoseconds(double seconds, std::int64_t now) {
    if (std::isnan(seconds) || seconds < 0.0) {
        return 0;
    }
    const double microseconds = std::round(seconds * 1e6);
    const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() - now) / 1e3;
    if (!(microseconds < limit)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(microseconds) * 1000;
}

// The place among timers due at the same moment of the timer armed index-th: a bijection of the
// index for each seed (a multiply by an odd constant, then SplitMix64's finaliser), so no two
// timers share one.
std::uint64_t drawnPlace(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t x = seed + index * 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

double TimerQueue::frameRate() const {
    return options_.frameRate > 0.0 ? options_.frameRate : HostOptions{}.frameRate;
}

void TimerQueue::setFrameRate(double rate) {
    // The new grid starts at the last frame drawn, so no frame is drawn twice or skipped back.
    frameOrigin_ = frameTime(framesOnGrid_);
    framesOnGrid_ = 0;
    options_.frameRate = rate;
}

std::int64_t TimerQueue::frameTime(std::int64_t frame) const {
    return frameOrigin_ + std::llround(static_cast<double>(frame) * 1e9 / frameRate());
}

std::int64_t TimerQueue::firstFrameAfter(std::int64_t time) const {
    // Jump close to the time first: a wait without frames may have left the grid far behind.
    const double sinceOrigin = static_cast<double>(time - frameOrigin_);
    std::int64_t frame = std::max<std::int64_t>(
        framesOnGrid_ + 1, static_cast<std::int64_t>(sinceOrigin * frameRate() / 1e9));
    while (frameTime(frame) <= time) {
        ++frame;
    }
    return frame;
}

void TimerQueue::arm(Timer timer, double delaySeconds, std::int64_t now) {
    const auto delay = delayNanoseconds(delaySeconds, now);
    if (!delay || !timer.callback) {
        return;
    }
    std::int64_t due = now + *delay;
    if (*delay == 0 || passes_ > 0) {
        // A pass runs everything due up to its end (the frame it belongs to): start after that.
        const std::int64_t passEnd = passes_ > 0 ? std::max(now, passUntil_) : now;
        due = std::max(due, frameTime(firstFrameAfter(passEnd)));
    }
    const std::uint64_t index = armed_++;
    const std::uint64_t place =
        options_.timerOrderSeed ? drawnPlace(*options_.timerOrderSeed, index) : index;
    timers_.emplace(std::pair{due, place}, std::move(timer));
}

std::int64_t TimerQueue::beginPass(std::int64_t until) {
    const std::int64_t outerUntil = passUntil_;
    passUntil_ = std::max(passUntil_, until);
    ++passes_;
    return outerUntil;
}

void TimerQueue::endPass(std::int64_t outerUntil) {
    --passes_;
    passUntil_ = outerUntil;
}

std::optional<std::pair<std::int64_t, Timer>> TimerQueue::takeDue(std::int64_t until) {
    if (timers_.empty() || timers_.begin()->first.first > until) {
        return std::nullopt;
    }
    auto node = timers_.extract(timers_.begin());
    return std::pair{node.key().first, std::move(node.mapped())};
}

std::size_t TimerQueue::drop(Owner owner) {
    return std::erase_if(timers_, [&](const auto& entry) { return entry.second.owner == owner; });
}

}  // namespace host
