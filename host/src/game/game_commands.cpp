// The console commands that drive the game model. Each reads its words and calls the model; words
// it cannot read give one usage line and change nothing.

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_table.h"
#include "host/command_words.h"
#include "host/game.h"
#include "host/playlists.h"

namespace host {

namespace {

// Playlist ids are whole numbers from 0.
std::optional<int> readPlaylist(std::string_view word) {
    // A word that is no whole number and a negative number both come back empty, so callers need
    // only one test: "8" gives 8, "-1" gives nothing.
    auto id = wordAs<int>(word);
    return id && *id >= 0 ? id : std::nullopt;
}

// The number is what goal() hands to scoreMatchGoal as the team. The match is exact, so "Blue" is
// not read.
std::optional<int> readTeam(std::string_view word) {
    if (word == "blue") {
        return 0;
    }
    if (word == "orange") {
        return 1;
    }
    return std::nullopt;
}

// Shared by two commands: for sim_goal the word names who scores, for sim_stat who receives the
// event.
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

// GoalReplay::Watched has no word of its own: goal() uses it when the word is left out, so an
// empty result here means a word that was given but not understood.
std::optional<GoalReplay> readGoalReplay(std::string_view word) {
    if (word == "skip") {
        return GoalReplay::Skipped;
    }
    if (word == "leave") {
        return GoalReplay::Left;
    }
    return std::nullopt;
}

// The enumeration value whose word, in a table in the order of the enumeration, is the word.
template <typename Enum, std::size_t count>
std::optional<Enum> readNamed(const char* const (&words)[count], std::string_view word) {
    // The position in the table becomes the value, so the enumeration must count from 0 without
    // gaps and a new entry must go to the same place in both. A table in another order would still
    // compile and return the wrong value.
    for (std::size_t i = 0; i < count; ++i) {
        if (word == words[i]) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

std::optional<Breakage> readBreakage(std::string_view word) {
    return readNamed<Breakage>(kBreakageNames, word);
}

std::optional<StatEvent> readStatEvent(std::string_view word) {
    return readNamed<StatEvent>(kStatEventWords, word);
}

// What the commands act on: the game, and the console for their errors.
struct Play {
    // References, so a copy of a Play still acts on the same game and console.
    Game& game;
    Console& console;
};

// A command that takes no words: the game does it.
template <auto change>
bool call(const Play& play, const Words&) {
    (play.game.*change)();
    return true;
}

// A command whose one word, if given, is a playlist id.
template <int defaultId, auto enter>
bool withPlaylist(const Play& play, const Words& w) {
    // w[0] is the command's own name, so one given word makes a size of 2. An unreadable id leaves
    // this empty instead of falling back on the default.
    auto id = w.size() == 2 ? readPlaylist(w[1]) : std::optional(defaultId);
    // The size is tested again because a line with too many words also got the default id above.
    if (w.size() > 2 || !id) {
        return false;
    }
    (play.game.*enter)(*id);
    return true;
}

// A command of exactly one word, read by the reader.
template <auto read, auto change>
bool withWord(const Play& play, const Words& w) {
    // The reader runs only when w[1] exists; a missing, surplus or unreadable word all end as an
    // empty value and so as the usage line. No range is tested here beyond what the reader itself
    // tests, so a negative team number reaches the Game method if the reader accepts it.
    auto value = w.size() == 2 ? read(w[1]) : std::nullopt;
    if (!value) {
        return false;
    }
    (play.game.*change)(*value);
    return true;
}

// The words after the id may come in either order. "sim_match 11 nostate offline" reads id 11,
// then NoGameState, then offline, and calls enterMatch(11, false, NoGameState).
bool match(const Play& play, const Words& w) {
    auto id = w.size() >= 2 ? readPlaylist(w[1]) : std::nullopt;
    bool offline = false;
    MatchLoading loading = MatchLoading::Ready;
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "offline" && !offline) {
            // Accepted once: a second "offline" fails the test above and falls through to the
            // usage line.
            offline = true;
        } else if (w[i] == "nostate" && loading == MatchLoading::Ready) {
            // Taken only while loading is still Ready, which rules out both a repeated word and
            // "nostate" together with "noplaylist".
            loading = MatchLoading::NoGameState;
        } else if (w[i] == "noplaylist" && loading == MatchLoading::Ready) {
            loading = MatchLoading::NoPlaylist;
        } else {
            return false;
        }
    }
    // Must come before the id is dereferenced below; a missing id and an unreadable one look the
    // same here.
    if (!id) {
        return false;
    }
    if (!isMatchPlaylist(*id)) {
        // Read, but no match plays there: say so rather than start one in it.
        play.console.commandError(fmt::format("sim_match: unknown playlist {}; a match plays in {}",
                                              *id, describeMatchPlaylists()));
        // True although no match starts: the line was understood and has its own error, and false
        // would add the usage line to it.
        return true;
    }
    play.game.enterMatch(*id, !offline, loading);
    return true;
}

// The number of words picks the form: two coordinates alone are a goal outside a match, while a
// team and scorer before them, with an optional replay word after, are a match goal. A line with
// exactly three words after the name fits neither.
bool goal(const Play& play, const Words& w) {
    if (w.size() == 3) {
        auto x = finiteWordAs<float>(w[1]);
        auto z = finiteWordAs<float>(w[2]);
        if (!x || !z) {
            return false;
        }
        play.game.scoreGoal(*x, *z);
        return true;
    }
    if (w.size() != 5 && w.size() != 6) {
        return false;
    }
    auto team = readTeam(w[1]);
    auto scorer = readScorer(w[2]);
    auto x = finiteWordAs<float>(w[3]);
    auto z = finiteWordAs<float>(w[4]);
    // Three outcomes: no sixth word gives Watched, a known one gives its value, and an unknown one
    // gives an empty value that the test below refuses.
    auto replay = w.size() == 6 ? readGoalReplay(w[5]) : GoalReplay::Watched;
    if (!team || !scorer || !x || !z || !replay) {
        return false;
    }
    // "sim_goal orange mate 0 5120 skip" arrives here as team 1, Scorer::Mate, 0, 5120 and
    // GoalReplay::Skipped.
    play.game.scoreMatchGoal(*team, *scorer, *x, *z, *replay);
    return true;
}

bool stat(const Play& play, const Words& w) {
    // Both reads repeat the size test so that neither indexes past the end of a short line.
    auto event = w.size() == 3 ? readStatEvent(w[1]) : std::nullopt;
    auto receiver = w.size() == 3 ? readScorer(w[2]) : std::nullopt;
    if (!event || !receiver) {
        return false;
    }
    play.game.statEvent(*event, *receiver);
    return true;
}

// The flags may come in any order, and unlike in match() a repeated one is harmless because it
// sets the same value again. "sim_player_left 30 nopenalty" calls playerLeft(30, false, true
// negated to false, false).
bool playerLeft(const Play& play, const Words& w) {
    auto seconds = w.size() >= 2 ? finiteWordAs<float>(w[1]) : std::nullopt;
    bool overtime = false;
    bool penalty = true;
    bool self = false;
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "overtime") {
            overtime = true;
        } else if (w[i] == "nopenalty") {
            penalty = false;
        } else if (w[i] == "self") {
            self = true;
        } else {
            return false;
        }
    }
    if (!seconds) {
        return false;
    }
    play.game.playerLeft(*seconds, overtime, penalty, self);
    return true;
}

bool breakLookup(const Play& play, const Words& w) {
    // Tested before the table of breakages because "none" undoes breakages instead of naming one.
    if (w.size() == 2 && w[1] == "none") {
        play.game.repairLookups();
        return true;
    }
    auto what = w.size() == 2 ? readBreakage(w[1]) : std::nullopt;
    if (!what) {
        return false;
    }
    play.game.breakLookup(*what);
    return true;
}

// Each row's template arguments make a separate plain function with the same signature, so the
// table needs no captured state. The default playlists in the help are plain text and do not
// follow the Game constants; change them together.
const CommandRow<Play> gameCommands[] = {
    {"sim_menu", "go to the main menu", call<&Game::enterMenu>},
    {"sim_freeplay", "[PLAYLIST_ID]: start freeplay (playlist 8 unless told)",
     withPlaylist<Game::kFreeplayPlaylist, &Game::enterFreeplay>},
    {"sim_replay", "[PLAYLIST_ID]: watch a replay of a match (playlist 10 unless told)",
     withPlaylist<Game::kReplayPlaylist, &Game::enterReplay>},
    {"sim_playlist", "ID: start an offline game in a playlist (training, custom maps)",
     withWord<readPlaylist, &Game::enterOfflineGame>},
    {"sim_training", "ROUNDS: start a custom training pack",
     withWord<wordAs<int>, &Game::enterCustomTraining>},
    {"sim_match",
     "PLAYLIST_ID [offline] [nostate|noplaylist]: start a match in a casual (1-4), competitive "
     "(10, 11, 13) or solo standard (12) playlist, online unless told, local player on blue; "
     "nostate or noplaylist: the first team begins play before the game state or its playlist "
     "exists",
     match},
    {"sim_goal",
     "blue|orange self|mate|opponent X Z [skip|leave], or sim_goal X Z outside a match: score a "
     "goal at (X, Z) on the goal line; in a match its replay follows (skip: skipped, leave: the "
     "player leaves the match during it)",
     goal},
    {"sim_stat",
     "save|epicsave|shot|assist|demolition self|mate|opponent: a stat event other than a goal for "
     "a player of the match",
     stat},
    {"sim_goal_replay_length",
     "SECONDS: a watched goal replay in a match lasts SECONDS of virtual time, 0 to 600 (0, the "
     "default: it begins and ends in one instant); while it plays the game reports a replay",
     withWord<finiteWordAs<float>, &Game::setGoalReplayLength>},
    {"sim_replay_skip", "the player skips the goal replay playing now",
     call<&Game::skipGoalReplay>},
    {"sim_training_end_delay",
     "SECONDS: the game ends a finished custom training pack SECONDS after its last round, 0 to "
     "600 (0, the default: in the same instant)",
     withWord<finiteWordAs<float>, &Game::setTrainingEndDelay>},
    {"sim_miss", "finish a custom training round without a goal", call<&Game::missTrainingRound>},
    {"sim_match_end", "end the match with its current score", call<&Game::endMatch>},
    {"sim_match_leave", "leave the match for the main menu", call<&Game::leaveMatch>},
    {"sim_player_left",
     "SECONDS_REMAINING [overtime] [nopenalty] [self]: another player leaves the match (self: the "
     "local player, who is then out of it)",
     playerLeft},
    {"sim_training_end", "leave the custom training pack for the main menu",
     call<&Game::leaveTraining>},
    {"sim_break",
     "gamestate|playlist|teams|blue|orange|controller|pri|training|matchmaking|none: make a game "
     "lookup come back empty until 'sim_break none'",
     breakLookup},
    {"sim_team", "N: set the local player's team number (0 to 255)",
     withWord<wordAs<int>, &Game::setPlayerTeam>},
};

}  // namespace

// The handlers act on this Game by reference, so they must not run once it is destroyed.
void Game::registerCommands() {
    addCommandTable(gameCommands, Play{*this, console_}, console_);
}

}  // namespace host
