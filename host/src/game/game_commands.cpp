// The console commands that drive the game model. Each reads its words and calls the model; words
// it cannot read give one usage line and change nothing.

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/game.h"
#include "host/host.h"

namespace host {

namespace {

using Words = std::vector<std::string>;

std::optional<int> readInt(std::string_view word) {
    int value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// Playlist ids are whole numbers from 0.
std::optional<int> readPlaylist(std::string_view word) {
    auto id = readInt(word);
    return id && *id >= 0 ? id : std::nullopt;
}

// A finite number; "nan" and "inf" are refused.
std::optional<float> readFloat(std::string_view word) {
    float value = 0.0f;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> readTeam(std::string_view word) {
    if (word == "blue") {
        return 0;
    }
    if (word == "orange") {
        return 1;
    }
    return std::nullopt;
}

std::optional<Scorer> readScorer(std::string_view word) {
    if (word == "self") {
        return Scorer::Self;
    }
    if (word == "mate") {
        return Scorer::Mate;
    }
    if (word == "opponent") {
        return Scorer::Opponent;
    }
    return std::nullopt;
}

std::optional<Breakage> readBreakage(std::string_view word) {
    for (int i = 0; i < kBreakageCount; ++i) {
        if (word == kBreakageNames[i]) {
            return static_cast<Breakage>(i);
        }
    }
    return std::nullopt;
}

// One command: its usage line, what it does, and a runner that answers false when it cannot read
// its words.
struct Command {
    const char* usage;
    const char* help;
    std::function<bool(const Words&)> run;
};

}  // namespace

void Game::registerCommands() {
    const Command commands[] = {
        {"sim_menu", "go to the main menu",
         [this](const Words& w) {
             if (w.size() != 1) {
                 return false;
             }
             enterMenu();
             return true;
         }},
        {"sim_freeplay [PLAYLIST_ID]", "start freeplay (playlist 8 unless told)",
         [this](const Words& w) {
             auto id = w.size() == 2 ? readPlaylist(w[1]) : std::optional(kFreeplayPlaylist);
             if (w.size() > 2 || !id) {
                 return false;
             }
             enterFreeplay(*id);
             return true;
         }},
        {"sim_replay [PLAYLIST_ID]", "watch a replay of a match (playlist 10 unless told)",
         [this](const Words& w) {
             auto id = w.size() == 2 ? readPlaylist(w[1]) : std::optional(kReplayPlaylist);
             if (w.size() > 2 || !id) {
                 return false;
             }
             enterReplay(*id);
             return true;
         }},
        {"sim_playlist ID", "start an offline game in a playlist (training, custom maps)",
         [this](const Words& w) {
             auto id = w.size() == 2 ? readPlaylist(w[1]) : std::nullopt;
             if (!id) {
                 return false;
             }
             enterOfflineGame(*id);
             return true;
         }},
        {"sim_training ROUNDS", "start a custom training pack",
         [this](const Words& w) {
             auto rounds = w.size() == 2 ? readInt(w[1]) : std::nullopt;
             if (!rounds) {
                 return false;
             }
             enterCustomTraining(*rounds);
             return true;
         }},
        {"sim_match PLAYLIST_ID [offline]",
         "start a match, online unless told, local player on blue",
         [this](const Words& w) {
             auto id = w.size() >= 2 ? readPlaylist(w[1]) : std::nullopt;
             bool offline = w.size() == 3 && w[2] == "offline";
             if (!id || w.size() > 3 || (w.size() == 3 && !offline)) {
                 return false;
             }
             enterMatch(*id, !offline);
             return true;
         }},
        {"sim_goal blue|orange self|mate|opponent X Z, or sim_goal X Z outside a match",
         "score a goal at (X, Z) on the goal line",
         [this](const Words& w) {
             if (w.size() == 3) {
                 auto x = readFloat(w[1]);
                 auto z = readFloat(w[2]);
                 if (!x || !z) {
                     return false;
                 }
                 scoreGoal(*x, *z);
                 return true;
             }
             if (w.size() != 5) {
                 return false;
             }
             auto team = readTeam(w[1]);
             auto scorer = readScorer(w[2]);
             auto x = readFloat(w[3]);
             auto z = readFloat(w[4]);
             if (!team || !scorer || !x || !z) {
                 return false;
             }
             scoreMatchGoal(*team, *scorer, *x, *z);
             return true;
         }},
        {"sim_miss", "finish a custom training round without a goal",
         [this](const Words& w) {
             if (w.size() != 1) {
                 return false;
             }
             missTrainingRound();
             return true;
         }},
        {"sim_match_end", "end the match with its current score",
         [this](const Words& w) {
             if (w.size() != 1) {
                 return false;
             }
             endMatch();
             return true;
         }},
        {"sim_match_leave", "leave the match for the main menu",
         [this](const Words& w) {
             if (w.size() != 1) {
                 return false;
             }
             leaveMatch();
             return true;
         }},
        {"sim_player_left SECONDS_REMAINING [overtime] [nopenalty]",
         "another player leaves the match",
         [this](const Words& w) {
             auto seconds = w.size() >= 2 ? readFloat(w[1]) : std::nullopt;
             bool overtime = false;
             bool penalty = true;
             for (std::size_t i = 2; i < w.size(); ++i) {
                 if (w[i] == "overtime") {
                     overtime = true;
                 } else if (w[i] == "nopenalty") {
                     penalty = false;
                 } else {
                     return false;
                 }
             }
             if (!seconds) {
                 return false;
             }
             playerLeft(*seconds, overtime, penalty);
             return true;
         }},
        {"sim_training_end", "leave the custom training pack for the main menu",
         [this](const Words& w) {
             if (w.size() != 1) {
                 return false;
             }
             leaveTraining();
             return true;
         }},
        {"sim_break gamestate|playlist|teams|orange|controller|pri|training|none",
         "make a game lookup come back empty until 'sim_break none'",
         [this](const Words& w) {
             if (w.size() == 2 && w[1] == "none") {
                 repairLookups();
                 return true;
             }
             auto what = w.size() == 2 ? readBreakage(w[1]) : std::nullopt;
             if (!what) {
                 return false;
             }
             breakLookup(*what);
             return true;
         }},
        {"sim_team N", "set the local player's team number (0 to 255)",
         [this](const Words& w) {
             auto team = w.size() == 2 ? readInt(w[1]) : std::nullopt;
             if (!team) {
                 return false;
             }
             setPlayerTeam(*team);
             return true;
         }},
    };

    for (const Command& command : commands) {
        std::string usage = command.usage;
        std::string name = usage.substr(0, usage.find(' '));
        host_.addCommand(name, fmt::format("{}: {}", usage, command.help),
                         [this, usage, run = command.run](const Words& words) {
                             if (!run(words)) {
                                 host_.print(fmt::format("usage: {}", usage));
                             }
                         });
    }
}

}  // namespace host
