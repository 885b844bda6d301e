// The virtual clock's moves: the date and zone a script sets, timers run in passes (their queue
// is timer_queue.h), and frames drawn at the frame rate.

#include <cmath>
#include <limits>
#include <utility>

#include "core/core.h"

namespace host {

void Core::setLocalDateTime(std::int64_t epochSeconds) {
    clock.setWallClock(epochSeconds);
}

bool Core::setTimeZone(const std::string& zone) {
    const auto parsed = TimeZone::parse(zone);
    if (!parsed) {
        return false;
    }
    options_.timeZone = zone;
    clock.setZone(*parsed);
    return true;
}

void Core::addTimer(Owner owner, GameWrapper* gameWrapper, GameWrapper::TimerCallback callback,
                    double delaySeconds) {
    if (!onGameThread()) {
        // Timers belong to the game thread: armed there at its next turn, from that moment.
        if (callback) {
            fromOtherThreads.addTimer({{owner, gameWrapper, std::move(callback)}, delaySeconds});
        }
        return;
    }
    timers.arm({owner, gameWrapper, std::move(callback)}, delaySeconds, clock.nanoseconds());
}

void Core::runDue(std::int64_t until) {
    takeFromOtherThreads();
    const std::int64_t outerUntil = timers.beginPass(until);
    while (auto due = timers.takeDue(until)) {
        moveClockTo(due->first);
        Timer& timer = due->second;
        timer.callback(timer.game);
        if (timer.owner != hostOwner) {
            afterPluginCall();
        }
    }
    timers.endPass(outerUntil);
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
            core.transcript().takeHeldLines();
        }
    } inAdvance(*this);
    if (options_.frameRate > 0.0) {
        std::int64_t frame = timers.firstFrameAfter(clock.nanoseconds());
        // max(): a callback may itself have let time pass (a plugin running "sim_wait").
        for (; timers.frameTime(frame) <= end; ++frame) {
            runDue(timers.frameTime(frame));
            moveClockTo(timers.frameTime(frame));
            timers.frameDrawn(frame);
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
        transcript_.takeHeldLines();
        clock.setNanoseconds(time);
    }
}

void Core::drawFrame() {
    // Commands run during the previous frame take effect once this one is drawn.
    const auto commandsDue = console.takeHeldForNextFrame();
    drawCanvas();
    above.drawUi();
    afterPluginCall();
    // What the interface frame asked of the game thread (a step handed to Execute, a command)
    // is taken at once, at the moment of the frame that asked.
    takeFromOtherThreads();
    for (const PendingCommand& command : commandsDue) {
        runPluginCommand(command.line);
    }
}

void Core::drawCanvas() {
    const CanvasWrapper canvas = above.beginFrame();
    // A drawable may register or remove drawables: the frame calls those it began with. The
    // list is copied into a buffer kept between frames, so a frame allocates nothing.
    for (const auto& drawable : gameFunctions.beginFrame()) {
        if (drawable->alive) {
            drawable->callback(canvas);
            afterPluginCall();
        }
    }
    gameFunctions.endFrame();
}

}  // namespace host
