#pragma once
// The random player: a seeded generator of console lines the simulator understands. It looks at
// the model's state (is the plugin loaded, where is the player, is a modal shown) to choose lines
// that make sense there, and keeps the little it knows of the screen (page and header open).

#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "model/model.h"

namespace play {

class Player {
public:
    // With faults, the files now and then fail for a while (a file held, the disk full); the
    // plugin is not loaded again while they do, so that its load reads the files as they are.
    explicit Player(std::uint64_t seed, bool faults = false);
    // The next line; the first ones set the zone and the date.
    std::string next(const model::Model& state);

private:
    std::string choose(const model::Model& state);
    std::string placeLine();
    std::string matchLine(const model::GameState& game);
    std::string trainingLine();
    std::string searchLine(const model::Model& state);
    std::string timingLine();
    std::string pageLine(const model::Model& state);
    std::string consoleLine();
    std::string dateLine();
    std::string zoneLine();
    std::string waitLine();
    std::string faultLine(const model::Model& state);
    int pick(int below);
    template <typename T, std::size_t N>
    const T& oneOf(const T (&items)[N]) {
        return items[pick(static_cast<int>(N))];
    }
    bool chance(double probability);

    std::mt19937_64 random_;
    bool faults_ = false;
    std::deque<std::string> pending_;
    bool pageOpen_ = false;
    bool headerOpen_ = false;
    std::string last_;
};

}  // namespace play
