// random-play: plays random sessions against the independent model and reports each one that
// disagrees, with a shortened script; or checks one script file line by line.
//
//   random-play [--fast] [--free] [--faults] SESSIONS STEPS [FIRST_SEED]   seeds FIRST_SEED, ...
//   ... random-play [--fast] [--free] --script FILE  plays FILE ("// restart" lines restart the
//   host)
//
// --free draws the interface on its thread freely beside the game's instead of taking turns.
// --faults has the player make the data folder's files fail for a while now and then (a file
// held by another program, the disk full), and the model check that nothing earned is lost.
// --fast draws frames only for the UI driver: the same rules, several times the speed, but clicks
// land at other moments than in the simulator, and a timer armed during a wait waits for its end. A
// shortened script is checked again at the simulator's frame rate either way (unless
// RANDOM_PLAY_NO_SHORTENING is set: then the whole session is printed).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "play/session.h"

namespace {

int checkScript(const char* path, double frameRate) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << "random-play: cannot read " << path << "\n";
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    const auto [index, result] = play::playSession(lines, frameRate);
    if (result.kind == play::StepResult::Agree) {
        std::cout << "all " << lines.size() << " lines agree\n";
        return 0;
    }
    std::cout << "line " << index + 1 << ": " << lines[index] << "\n" << result.report << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool fast = false;
    bool faults = false;
    for (; argc > 1 && std::string(argv[1]).starts_with("--") && std::string(argv[1]) != "--script";
         --argc, ++argv) {
        const std::string option = argv[1];
        if (option == "--fast") {
            fast = true;
        } else if (option == "--faults") {
            faults = true;
        } else if (option == "--free") {
            play::useFreeRunningInterface(true);
        } else {
            std::cerr << "random-play: unknown option " << option << "\n";
            return 2;
        }
    }
    if (argc == 3 && std::string(argv[1]) == "--script") {
        return checkScript(argv[2], fast ? 0.0 : play::kSimulatorFrameRate);
    }
    if (argc < 3 || argc > 4) {
        std::cerr
            << "usage: random-play [--fast] [--free] [--faults] SESSIONS STEPS [FIRST_SEED] | "
               "random-play [--fast] [--free] --script FILE\n";
        return 2;
    }
    const double frameRate = fast ? 0.0 : play::kSimulatorFrameRate;
    const std::uint64_t sessions = std::strtoull(argv[1], nullptr, 10);
    const std::size_t steps = std::strtoull(argv[2], nullptr, 10);
    const std::uint64_t first = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const auto started = std::chrono::steady_clock::now();
    std::uint64_t failed = 0;
    std::uint64_t linesPlayed = 0;
    for (std::uint64_t seed = first; seed < first + sessions; ++seed) {
        const play::SessionOutcome outcome =
            play::playRandomSession(seed, steps, frameRate, faults);
        linesPlayed += outcome.lines.size();
        if ((seed - first + 1) % 100 == 0) {
            std::printf("progress: %llu sessions, %llu lines, %llu did not agree\n",
                        static_cast<unsigned long long>(seed - first + 1),
                        static_cast<unsigned long long>(linesPlayed),
                        static_cast<unsigned long long>(failed));
            std::fflush(stdout);
        }
        if (outcome.result.kind != play::StepResult::Agree) {
            ++failed;
            const bool disagreed = outcome.result.kind == play::StepResult::Disagree;
            const auto shortened = disagreed && std::getenv("RANDOM_PLAY_NO_SHORTENING") == nullptr
                                       ? play::shorten(outcome.lines, 400, frameRate)
                                       : outcome.lines;
            std::cout << (disagreed ? "" : "REFUSED ") << play::failureReport(outcome, shortened);
            if (disagreed) {
                const bool inSimulator =
                    play::playSession(shortened).second.kind == play::StepResult::Disagree;
                std::cout << (inSimulator ? "(disagrees at the simulator's frame rate too)\n"
                                          : "(agrees at the simulator's frame rate)\n");
            }
            std::cout << std::endl;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "%llu sessions of up to %zu lines (seeds %llu to %llu), %llu lines, %llu did not "
        "agree, %.1f s\n",
        static_cast<unsigned long long>(sessions), steps, static_cast<unsigned long long>(first),
        static_cast<unsigned long long>(first + sessions - 1),
        static_cast<unsigned long long>(linesPlayed), static_cast<unsigned long long>(failed),
        seconds);
    return failed == 0 ? 0 : 1;
}
