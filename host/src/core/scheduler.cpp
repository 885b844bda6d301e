// The virtual clock: timers run by due time, then order of arming; frames at the frame rate.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/core.h"

namespace host {
namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;

// Whole nanoseconds of a delay, or nothing when it never comes. Delays arrive as float seconds;
// rounding to whole microseconds makes 0.1f the same moment as 0.1.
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

}  // namespace

std::int64_t Core::wallClock() const {
    return wallClockAtZero + nowNanoseconds / nanosecondsPerSecond;
}

void Core::setLocalDateTime(std::int64_t epochSeconds) {
    wallClockAtZero = epochSeconds - nowNanoseconds / nanosecondsPerSecond;
}

bool Core::setTimeZone(const std::string& zone) {
    const auto parsed = TimeZone::parse(zone);
    if (!parsed) {
        return false;
    }
    options.timeZone = zone;
    timeZone = *parsed;
    return true;
}

std::optional<std::tm> Core::localTime(std::int64_t epochSeconds) const {
    return timeZone.toLocal(epochSeconds);
}

std::int64_t Core::steadyNanoseconds() const {
    // A monotonic clock counts from the machine's start, long before the game loads a plugin, so
    // its zero (a plugin's "never happened") lies well in the past. Start it an hour in.
    constexpr std::int64_t uptimeAtStart = std::int64_t{3600} * nanosecondsPerSecond;
    return uptimeAtStart + nowNanoseconds;
}

void Core::addTimer(Owner owner, GameWrapper* gameWrapper, GameWrapper::TimerCallback callback,
                    double delaySeconds) {
    const auto delay = delayNanoseconds(delaySeconds, nowNanoseconds);
    if (!delay || !callback) {
        return;
    }
    timers.emplace(std::pair{nowNanoseconds + *delay, timersArmed++},
                   Timer{owner, gameWrapper, std::move(callback)});
}

void Core::runDue(std::int64_t until) {
    while (!timers.empty() && timers.begin()->first.first <= until) {
        auto node = timers.extract(timers.begin());
        nowNanoseconds = std::max(nowNanoseconds, node.key().first);
        node.mapped().callback(node.mapped().game);
        if (node.mapped().owner != hostOwner) {
            afterPluginCall();
        }
    }
}

void Core::advance(double seconds) {
    if (std::isnan(seconds) || seconds < 0.0) {
        seconds = 0.0;
    }
    const double limit =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() - nowNanoseconds) / 1e9;
    if (!(seconds < limit)) {
        print("advance: cannot wait " + std::to_string(seconds) + " seconds");
        return;
    }
    const std::int64_t end = nowNanoseconds + std::llround(seconds * 1e9);
    if (options.frameRate > 0.0) {
        const auto frameTime = [this](std::int64_t frame) {
            return std::llround(static_cast<double>(frame) * 1e9 / options.frameRate);
        };
        std::int64_t frame = framesOnGrid + 1;
        while (frameTime(frame) <= nowNanoseconds) {
            ++frame;
        }
        // max(): a callback may itself have let time pass (a plugin running "sim_wait").
        for (; frameTime(frame) <= end; ++frame) {
            runDue(frameTime(frame));
            nowNanoseconds = std::max<std::int64_t>(nowNanoseconds, frameTime(frame));
            framesOnGrid = frame;
            drawFrame();
        }
    }
    runDue(end);
    nowNanoseconds = std::max(nowNanoseconds, end);
}

void Core::drawFrame() {
    // Commands run during the previous frame take effect once this one is drawn.
    const auto commandsDue = std::exchange(commandsForNextFrame, {});
    const CanvasWrapper canvas = view->beginFrame();
    const auto snapshot = drawables;
    for (const auto& drawable : snapshot) {
        if (drawable->alive) {
            drawable->callback(canvas);
            afterPluginCall();
        }
    }
    ui->drawFrame();
    afterPluginCall();
    for (const PendingCommand& command : commandsDue) {
        runPluginCommand(command.line);
    }
}

}  // namespace host
