#pragma once
// Tells a frame that would draw exactly what the last one drew, so that the host keeps that
// frame instead of drawing it again: while time passes, most frames change nothing on screen
// (the plugin's window shows the same points for seconds, the overlay the same corners).
//
// A frame is kept only when the last two frames drawn were the same (so everything that settles
// over a few frames, window sizes, table columns, fades, has settled), neither changed anything,
// read the plugin's clocks or added a transcript line (Core::traces), what drew them waited for
// nothing that time alone brings, and nothing happened since the first of them that a frame may
// show (Core::changes: lines run, settings set, timers run, game functions called, the
// interface's own state).
// Only the drawing is left out: time, timers and everything else of the frame go on.

#include <cstdint>

namespace host {

class RepeatJudge {
public:
    // Around each frame drawn, with the host's counts of changes and of traces.
    void beforeFrame(std::uint64_t changes, std::uint64_t traces);
    // Whether the frame just drawn may stand for later ones so far: it changed nothing and left
    // no trace, and the drawing waits for nothing (settledHere).
    bool quiet(std::uint64_t changes, std::uint64_t traces, bool settledHere) const;
    // sameAsLast: a quiet frame drew exactly what the frame before it drew.
    void afterFrame(std::uint64_t changes, bool quiet, bool sameAsLast);
    // Before a frame: whether the last frame drawn stands for it; counted when it does.
    bool repeats(std::uint64_t changes);
    // Frames kept instead of drawn.
    std::uint64_t framesKept() const { return kept_; }

private:
    std::uint64_t changesBefore_ = 0;
    std::uint64_t tracesBefore_ = 0;
    std::uint64_t changesAfterLast_ = 0;  // at the end of the last frame drawn
    bool lastQuiet_ = false;
    bool settled_ = false;
    std::uint64_t kept_ = 0;
};

}  // namespace host
