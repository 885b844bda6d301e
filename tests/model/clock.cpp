// The host's clock as the model follows it: timers by due time, then by order of arming; frames
// on a grid at the frame rate; and the game's rule that a timer never runs in the pass that armed
// it. A timer armed with no delay (or a negative one), a step handed to Execute, and a timer armed
// while timers are running wait at least for the first frame after the pass's end.

#include <cmath>
#include <limits>
#include <utility>

#include "model/model.h"

namespace model {
namespace {

constexpr double kDefaultFrameRate = 30.0;

// The simulator's drawn order: the timer armed index-th takes the place SplitMix64 gives the seed
// plus the index times 0x9E3779B97F4A7C15 among timers due at the same moment.
std::uint64_t drawnPlace(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t x = seed + index * 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

double Model::gridRate() const {
    return frameRate_ > 0.0 ? frameRate_ : kDefaultFrameRate;
}

// Where frames fall is the host's own convention, not a rule the plugin is checked against, and
// a frame a nanosecond off runs a timer in another frame: frame n is drawn n / rate seconds after
// the grid's start, rounded to the nanosecond exactly as the host rounds it.
std::int64_t Model::frameTime(std::int64_t frame) const {
    return frameOrigin_ + std::llround(static_cast<double>(frame) * 1e9 / gridRate());
}

// The first frame strictly after a time t. Frame n's time, n * 1e9 / rate nanoseconds rounded half
// up, passes t - origin exactly when n * 1e9 / rate >= t - origin + 1/2, so n is the smallest whole
// number at or above (t - origin + 1/2) * rate / 1e9. Floating point may put that one off either
// way, which the steps after it settle.
std::int64_t Model::firstFrameAfter(std::int64_t time) const {
    const double sinceOrigin = static_cast<double>(time - frameOrigin_) + 0.5;
    std::int64_t frame = static_cast<std::int64_t>(std::ceil(sinceOrigin * gridRate() / 1e9));
    while (frameTime(frame - 1) > time) {
        --frame;
    }
    while (frameTime(frame) <= time) {
        ++frame;
    }
    return frame;
}

void Model::arm(TimerKind kind, double seconds, int playlist, int category, std::uint64_t state) {
    if (inPageAction_ && freeRunningInterface_) {
        handedOver_.push_back({Timer{kind, playlist, category, state}, seconds});
        return;
    }
    std::int64_t delay = 0;
    if (!std::isnan(seconds) && seconds >= 0.0) {
        const double microseconds = std::round(seconds * 1e6);
        const double limit =
            static_cast<double>(std::numeric_limits<std::int64_t>::max() - now_) / 1e3;
        if (!(microseconds < limit)) {
            return;  // never comes
        }
        delay = static_cast<std::int64_t>(microseconds) * 1000;
    }
    std::int64_t due = now_ + delay;
    if (delay == 0 || running_ > 0) {
        const std::int64_t passEnd = running_ > 0 ? std::max(now_, passUntil_) : now_;
        due = std::max(due, frameTime(firstFrameAfter(passEnd)));
    }
    const std::uint64_t index = armed_++;
    const std::uint64_t place = timerOrderSeed_ ? drawnPlace(*timerOrderSeed_, index) : index;
    timers_.emplace(std::pair{due, place}, Timer{kind, playlist, category, state, now_ + delay});
}

void Model::armHandedOver() {
    for (const auto& [timer, seconds] : std::exchange(handedOver_, {})) {
        arm(timer.kind, seconds, timer.playlist, timer.category, timer.state);
    }
}

void Model::runDue(std::int64_t until) {
    armHandedOver();  // at the start of the pass, at the moment it starts from
    const std::int64_t outerUntil = passUntil_;
    passUntil_ = std::max(passUntil_, until);
    ++running_;
    while (!timers_.empty() && timers_.begin()->first.first <= until) {
        auto node = timers_.extract(timers_.begin());
        now_ = std::max(now_, node.key().first);
        fire(node.mapped());
    }
    --running_;
    passUntil_ = outerUntil;
}

void Model::advance(std::int64_t end, const FrameAction& inFrame) {
    if (frameRate_ > 0.0) {
        for (std::int64_t frame = firstFrameAfter(now_); frameTime(frame) <= end; ++frame) {
            runDue(frameTime(frame));
            now_ = std::max(now_, frameTime(frame));
            if (inFrame) {
                inFrame(now_);
            }
        }
    }
    runDue(end);
    now_ = std::max(now_, end);
}

// One frame of the UI driver: a frame period at a time until a frame is drawn; without frames of
// its own the host lets one period pass and the driver draws the frame itself.
void Model::driverFrame(const FrameAction& inFrame) {
    const std::int64_t period = std::llround(1.0 / gridRate() * 1e9);
    bool drawn = false;
    const FrameAction counted = [&](std::int64_t at) {
        drawn = true;
        inFrame(at);
    };
    for (int step = 0; step < 1000 && !drawn; ++step) {
        advance(now_ + period, counted);
        if (frameRate_ <= 0.0) {
            break;
        }
    }
    if (!drawn) {
        inFrame(now_);
    }
}

}  // namespace model
