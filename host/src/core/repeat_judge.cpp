/*
 * Compares counts taken around each drawn frame: two quiet, identical frames with no change
 * between them let repeats() keep the picture until the change count moves.
 */
#include "core/repeat_judge.h"

namespace host {

void RepeatJudge::beforeFrame(std::uint64_t changes, std::uint64_t traces) {
    changesBefore_ = changes;
    tracesBefore_ = traces;
}

bool RepeatJudge::quiet(std::uint64_t changes, std::uint64_t traces, bool settledHere) const {
    return settledHere && changes == changesBefore_ && traces == tracesBefore_;
}

void RepeatJudge::afterFrame(std::uint64_t changes, bool quiet, bool sameAsLast) {
    // Must come before the lines below overwrite the previous frame's state.
    settled_ = quiet && lastQuiet_ && sameAsLast && changesBefore_ == changesAfterLast_;
    lastQuiet_ = quiet;
    changesAfterLast_ = changes;
}

bool RepeatJudge::repeats(std::uint64_t changes) {
    if (!settled_ || changes != changesAfterLast_) {
        return false;
    }
    ++kept_;
    return true;
}

}  // namespace host
