#pragma once
// Plays console lines on a host running Ostrel.so and on the independent model side by side, and
// compares them after every line: the thirteen variables, the storage file byte for byte, the
// toasts, modals and searches the line caused, the selected playlists and the running search.
//
// A line "// restart" (a comment to the simulator) stands for a restart of the whole process on
// the same data folder: the host is destroyed and a fresh one loads the plugin.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "model/model.h"

namespace play {

inline constexpr double kSimulatorFrameRate = 30.0;

// What one line came to.
struct StepResult {
    enum Kind { Agree, Disagree, Refused } kind = Agree;
    // For a disagreement: each difference, then both states; for a refused line: why the host
    // refused it (a widget not drawn, no modal to press).
    std::string report;
};

class Checker {
public:
    // Plays in its own temporary data folder, fresh hosts on a fixed clock and zone until the
    // lines set their own. Frames are drawn at the rate as time passes (the simulator's 30 per
    // second); at 0 only the UI driver draws them, which plays the same lines many times faster
    // under the same rules, but with clicks landing at other moments than in the simulator, and
    // with a timer armed during a wait (the time award's next run) waiting for the wait's end.
    explicit Checker(double frameRate = kSimulatorFrameRate);
    ~Checker();
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    StepResult step(const std::string& line);
    const model::Model& model() const { return model_; }

private:
    void startHost();
    std::string compare(const model::Effects& expected, const model::Effects& seen);
    std::string states();

    double frameRate_;
    std::filesystem::path dataDir_;
    std::unique_ptr<host::Host> host_;
    model::Model model_;
};

// Hosts made from now on draw their interface on a thread that runs freely beside the game's
// (random-play --free), instead of taking turns with it. The model's rules hold either way: the
// player's actions on the page still take turns with the game, and the frames drawn between them
// change nothing.
void useFreeRunningInterface(bool freeRunning);

// Plays a session from the start; the index and result of the first line that does not agree,
// or the number of lines and an agreeing result.
std::pair<std::size_t, StepResult> playSession(const std::vector<std::string>& lines,
                                               double frameRate = kSimulatorFrameRate);

// The host's transcript lines of one step as the model counts effects.
model::Effects effectsOf(const std::vector<host::TranscriptLine>& lines);

}  // namespace play
