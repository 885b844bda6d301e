// The virtual clock: timers run by due time, then order of arming (or an order drawn from a
// seed); frames at the frame rate.
// As in the game, a timer never runs in the pass that armed it: one armed with no delay (or a
// step handed to Execute), or armed by a callback while timers are running, waits at least for
// the next frame. A self-re-arming chain therefore cannot spin at one instant.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/core.h"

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

void Core::setLocalDateTime(std::int64_t epochSeconds) {
    clock.setWallClock(epochSeconds);
    noteChange();
}

bool Core::setTimeZone(const std::string& zone) {
    const auto parsed = TimeZone::parse(zone);
    if (!parsed) {
        return false;
    }
    noteChange();
    options.timeZone = zone;
    clock.setZone(*parsed);
    return true;
}

std::int64_t Core::frameTime(std::int64_t frame) const {
    return frameOrigin + std::llround(static_cast<double>(frame) * 1e9 / frameRate());
}

double Core::frameRate() const {
    return options.frameRate > 0.0 ? options.frameRate : HostOptions{}.frameRate;
}

std::int64_t Core::firstFrameAfter(std::int64_t time) const {
    // Jump close to the time first: a wait without frames may have left the grid far behind.
    const double sinceOrigin = static_cast<double>(time - frameOrigin);
    std::int64_t frame = std::max<std::int64_t>(
        framesOnGrid + 1, static_cast<std::int64_t>(sinceOrigin * frameRate() / 1e9));
    while (frameTime(frame) <= time) {
        ++frame;
    }
    return frame;
}

void Core::setFrameRate(double rate) {
    // The new grid starts at the last frame drawn, so no frame is drawn twice or skipped back.
    frameOrigin = frameTime(framesOnGrid);
    framesOnGrid = 0;
    options.frameRate = rate;
}

void Core::addTimer(Owner owner, GameWrapper* gameWrapper, GameWrapper::TimerCallback callback,
                    double delaySeconds) {
    if (!onGameThread()) {
        // Timers belong to the game thread: armed there at its next turn, from that moment.
        if (callback) {
            const std::lock_guard lock(fromOtherThreads.mutex);
            fromOtherThreads.timers.push_back(
                {owner, gameWrapper, std::move(callback), delaySeconds});
        }
        return;
    }
    const auto delay = delayNanoseconds(delaySeconds, clock.nanoseconds());
    if (!delay || !callback) {
        return;
    }
    std::int64_t due = clock.nanoseconds() + *delay;
    if (*delay == 0 || runningTimers > 0) {
        // A pass runs everything due up to its end (the frame it belongs to): start after that.
        const std::int64_t passEnd =
            runningTimers > 0 ? std::max(clock.nanoseconds(), passUntil) : clock.nanoseconds();
        due = std::max(due, frameTime(firstFrameAfter(passEnd)));
    }
    const std::uint64_t index = timersArmed++;
    const std::uint64_t place =
        options.timerOrderSeed ? drawnPlace(*options.timerOrderSeed, index) : index;
    timers.emplace(std::pair{due, place}, Timer{owner, gameWrapper, std::move(callback)});
}

void Core::runDue(std::int64_t until) {
    takeFromOtherThreads();
    const std::int64_t outerUntil = passUntil;
    passUntil = std::max(passUntil, until);
    ++runningTimers;
    while (!timers.empty() && timers.begin()->first.first <= until) {
        auto node = timers.extract(timers.begin());
        moveClockTo(node.key().first);
        noteChange();
        node.mapped().callback(node.mapped().game);
        if (node.mapped().owner != hostOwner) {
            afterPluginCall();
        }
    }
    --runningTimers;
    passUntil = outerUntil;
}

void Core::advance(double seconds) {
    if (std::isnan(seconds) || seconds < 0.0) {
        seconds = 0.0;
    }
    const double limit =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() - clock.nanoseconds()) / 1e9;
    if (!(seconds < limit)) {
        print("advance: cannot wait " + std::to_string(seconds) + " seconds");
        return;
    }
    const std::int64_t end = clock.nanoseconds() + std::llround(seconds * 1e9);
    // Storage looks may wait within this call (afterPluginCall); none is left waiting after it.
    struct Advancing {
        Core& core;
        explicit Advancing(Core& c) : core(c) { ++core.advancing; }
        ~Advancing() {
            --core.advancing;
            core.transcript.takeHeldLines();
        }
    } inAdvance(*this);
    if (options.frameRate > 0.0) {
        std::int64_t frame = firstFrameAfter(clock.nanoseconds());
        // max(): a callback may itself have let time pass (a plugin running "sim_wait").
        for (; frameTime(frame) <= end; ++frame) {
            runDue(frameTime(frame));
            moveClockTo(frameTime(frame));
            framesOnGrid = frame;
            drawFrame();
        }
    }
    runDue(end);
    moveClockTo(end);
}

void Core::moveClockTo(std::int64_t time) {
    if (time > clock.nanoseconds()) {
        // What the plugin wrote until now is stamped with the time it was written at: the look
        // for it, put off until the clock moves, happens first.
        transcript.takeHeldLines();
        clock.setNanoseconds(time);
    }
}

void Core::drawFrame() {
    // Commands run during the previous frame take effect once this one is drawn.
    const auto commandsDue = std::exchange(commandsForNextFrame, {});
    if (!(options.repeatUnchangedFrames && canvasRepeat.repeats(changes))) {
        drawCanvas();
    }
    if (stages.drawUi(pluginCommandDepth > 0)) {
        afterPluginCall();
    }
    // What the interface frame asked of the game thread (a step handed to Execute, a command)
    // is taken at once, at the moment of the frame that asked.
    takeFromOtherThreads();
    for (const PendingCommand& command : commandsDue) {
        runPluginCommand(command.line);
    }
}

void Core::drawCanvas() {
    canvasRepeat.beforeFrame(changes, traces);
    const CanvasWrapper canvas = stages.beginFrame();
    // A drawable may register or remove drawables: the frame calls those it began with. The
    // list is copied into a buffer kept between frames, so a frame allocates nothing.
    drawablesOfThisFrame.assign(drawables.begin(), drawables.end());
    for (const auto& drawable : drawablesOfThisFrame) {
        if (drawable->alive) {
            drawable->callback(canvas);
            afterPluginCall();
        }
    }
    drawablesOfThisFrame.clear();
    const bool quiet = canvasRepeat.quiet(changes, traces, true);
    canvasRepeat.afterFrame(changes, quiet, quiet && stages.sameCanvasAsLast());
}

}  // namespace host
