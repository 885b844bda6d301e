#pragma once
// Random sessions: played line by line against the model, and shortened when they disagree.

#include <cstdint>
#include <string>
#include <vector>

#include "play/checker.h"

namespace play {

struct SessionOutcome {
    std::uint64_t seed = 0;
    std::vector<std::string> lines;  // every line played, the failing one last
    StepResult result;               // Agree when every line agreed
};

// Plays a session of the seed's lines; stops at the first line that does not agree. With faults,
// the player makes files fail for a while too.
SessionOutcome playRandomSession(std::uint64_t seed, std::size_t steps,
                                 double frameRate = kSimulatorFrameRate, bool faults = false);

// The shortest script found, within a budget of replays, that still makes host and model
// disagree. The zone and date lines that open the script and follow each restart stay.
std::vector<std::string> shorten(const std::vector<std::string>& lines, int budget = 400,
                                 double frameRate = kSimulatorFrameRate);

// What to print for a session that did not agree: the seed, the line, both states and the
// shortened script.
std::string failureReport(const SessionOutcome& outcome, const std::vector<std::string>& shortened);

}  // namespace play
