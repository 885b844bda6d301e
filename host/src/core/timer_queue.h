#pragma once
// The timers waiting on the game thread, by due time and then order of arming (or an order drawn
// from a seed), and the grid of frames their due times snap to. The core runs them
// (scheduler.cpp): it takes each due timer from here and calls it.
// As in the game, a timer never runs in the pass that armed it: one armed with no delay, or
// armed while a pass runs, waits at least for the frame after the pass. A self-re-arming chain
// therefore cannot spin at one instant.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "core/floors_above.h"
#include "host/host_options.h"
#include "pluginsdk/gamewrapper.h"

namespace host {

struct Timer {
    Owner owner = hostOwner;
    GameWrapper* game = nullptr;
    GameWrapper::TimerCallback callback;
};

class TimerQueue {
public:
    // The frame rate and the timers' order come from the options (sim_fps and sim_timer_order
    // change them there).
    explicit TimerQueue(HostOptions& options) : options_(options) {}

    // ---- The frame grid ----
    // Frames lie on a grid: frame k at the origin + k / rate. A new rate starts a new grid at the
    // last frame drawn. With frames off (a rate of 0) the grid has the default rate.
    double frameRate() const;
    void setFrameRate(double rate);
    std::int64_t frameTime(std::int64_t frame) const;
    std::int64_t firstFrameAfter(std::int64_t time) const;  // the first grid frame after time
    void frameDrawn(std::int64_t frame) { framesOnGrid_ = frame; }

    // ---- Timers ----
    // Arms a callback a delay in seconds after now; a delay that never comes arms nothing.
    // Negative and NaN delays count as none.
    void arm(Timer timer, double delaySeconds, std::int64_t now);
    // A pass runs every timer due up to its end; passes nest (a callback may let time pass).
    // beginPass gives what endPass restores.
    std::int64_t beginPass(std::int64_t until);
    void endPass(std::int64_t outerUntil);
    // The next timer due at or before until, taken out, with its due time.
    std::optional<std::pair<std::int64_t, Timer>> takeDue(std::int64_t until);
    // Drops every timer of owner; how many there were.
    std::size_t drop(Owner owner);
    void clear() { timers_.clear(); }

private:
    HostOptions& options_;
    std::int64_t frameOrigin_ = 0;
    std::int64_t framesOnGrid_ = 0;  // frames drawn since the origin
    // Keyed by (due time, place among the timers due then).
    std::map<std::pair<std::int64_t, std::uint64_t>, Timer> timers_;
    std::uint64_t armed_ = 0;
    int passes_ = 0;              // passes in progress
    std::int64_t passUntil_ = 0;  // the end of the outermost pass in progress
};

}  // namespace host
