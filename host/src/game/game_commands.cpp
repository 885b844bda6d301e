// The console commands that drive the game model. Each reads its words and calls the model; words
// it cannot read give one usage line and change nothing.

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_words.h"
#include "host/game.h"
#include "host/host.h"
#include "host/playlists.h"

namespace host {

namespace {

// Playlist ids are whole numbers from 0.
std::optional<int> readPlaylist(std::string_view word) {
    auto id = wordAs<int>(word);
    // Empty for a word that is no whole number and for a negative one, so "-1" is refused while
    // "0" passes. Whether the id names a known playlist is not asked here: "999" reads as 999, and
    // sim_match makes that check itself with isMatchPlaylist.
    return id && *id >= 0 ? id : std::nullopt;
}

// Turns the colour into the team number the model takes, blue 0 and orange 1. The match is exact,
// so "Blue" or "0" reads as nothing and the command answers with its usage line.
std::optional<int> readTeam(std::string_view word) {
    if (word == "blue") {
        return 0;
    }
    if (word == "orange") {
        return 1;
    }
    return std::nullopt;
}

// Serves both sim_goal, for who scored, and sim_stat, for who receives the event, so a word added
// here becomes valid in both commands.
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

// There is no word for GoalReplay::Watched: sim_goal falls back to it when the last word is left
// out.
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
    // The index itself becomes the value, so the enumerators must run from 0 without gaps: a match
    // at the third word gives value 2. A table out of step with its enumeration still compiles and
    // silently yields the wrong value.
    for (std::size_t i = 0; i < count; ++i) {
        if (word == words[i]) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

// "none" never needs to be found here, because sim_break handles it before calling this reader.
std::optional<Breakage> readBreakage(std::string_view word) {
    return readNamed<Breakage>(kBreakageNames, word);
}

std::optional<StatEvent> readStatEvent(std::string_view word) {
    return readNamed<StatEvent>(kStatEventWords, word);
}

// One command: its usage line, what it does, and a runner that answers false when it cannot read
// its words.
struct Command {
    // Begins with the command's name; registerCommands cuts it at the first space, so one space
    // must part the name from the words that follow.
    const char* usage;
    const char* help;
    WordsRunner run;
};

// A runner for a command whose one word, if given, is a playlist id.
template <typename Action>
WordsRunner withPlaylist(int defaultId, Action action) {
    // The default and the action are captured by copy because the runner is called long after this
    // function has returned. The first word is the command's own name, so a size of 2 means one
    // argument.
    return [defaultId, action](const Words& w) {
        auto id = w.size() == 2 ? readPlaylist(w[1]) : std::optional(defaultId);
        // The size is tested again because three or more words also fall back to the default id
        // above; without this test, "sim_freeplay 8 9" would start freeplay instead of showing the
        // usage line.
        if (w.size() > 2 || !id) {
            return false;
        }
        action(*id);
        return true;
    };
}

// A runner for a command of exactly one word, read by the reader.
template <typename Reader, typename Action>
WordsRunner withWord(Reader read, Action action) {
    return [read, action](const Words& w) {
        // A wrong number of words and an unreadable word both end as an empty value, so the single
        // test below refuses either. The size is checked first, so w[1] is read only when it
        // exists.
        auto value = w.size() == 2 ? read(w[1]) : std::nullopt;
        if (!value) {
            return false;
        }
        action(*value);
        return true;
    };
}

}  // namespace

// Builds a table of commands and registers each entry with the host. The runners hold a bare
// pointer to this Game, so no command may run once it is destroyed.
void Game::registerCommands() {
    const Command commands[] = {
        {"sim_menu", "go to the main menu", withoutWords([this] { enterMenu(); })},
        {"sim_freeplay [PLAYLIST_ID]", "start freeplay (playlist 8 unless told)",
         withPlaylist(kFreeplayPlaylist, [this](int id) { enterFreeplay(id); })},
        {"sim_replay [PLAYLIST_ID]", "watch a replay of a match (playlist 10 unless told)",
         withPlaylist(kReplayPlaylist, [this](int id) { enterReplay(id); })},
        {"sim_playlist ID", "start an offline game in a playlist (training, custom maps)",
         withWord(readPlaylist, [this](int value) { enterOfflineGame(value); })},
        {"sim_training ROUNDS", "start a custom training pack",
         withWord(wordAs<int>, [this](int value) { enterCustomTraining(value); })},
        {"sim_match PLAYLIST_ID [offline] [nostate|noplaylist]",
         "start a match in a casual (1-4), competitive (10, 11, 13) or solo standard (12) "
         "playlist, online unless told, local player on blue; nostate or noplaylist: the "
         "first team begins play before the game state or its playlist exists",
         [this](const Words& w) {
             // An absent id is only remembered as empty here; the refusal comes after the option
             // words have been read.
             auto id = w.size() >= 2 ? readPlaylist(w[1]) : std::nullopt;
             bool offline = false;
             MatchLoading loading = MatchLoading::Ready;
             // Options start after the name and the id and may come in either order, but each
             // counts once. A loading word is accepted only while loading is still Ready, so
             // nostate and noplaylist exclude each other: in "sim_match 10 nostate noplaylist" the
             // last word finds NoGameState and the command is refused.
             for (std::size_t i = 2; i < w.size(); ++i) {
                 if (w[i] == "offline" && !offline) {
                     offline = true;
                 } else if (w[i] == "nostate" && loading == MatchLoading::Ready) {
                     loading = MatchLoading::NoGameState;
                 } else if (w[i] == "noplaylist" && loading == MatchLoading::Ready) {
                     loading = MatchLoading::NoPlaylist;
                 } else {
                     return false;
                 }
             }
             if (!id) {
                 return false;
             }
             // For "sim_match 8" the id reads well but is not in the match list, so the error
             // names "8" and lists the valid ids. The answer is still true, since false would mean
             // unreadable words and bring the usage line.
             if (!isMatchPlaylist(*id)) {
                 // Read, but no match plays there: say so rather than start one in it.
                 host_.commandError(
                     fmt::format("sim_match: unknown playlist {}; a match plays in {}", *id,
                                 describeMatchPlaylists()));
                 return true;
             }
             // The word says offline while the model asks for online, hence the negation.
             enterMatch(*id, !offline, loading);
             return true;
         }},
        {"sim_goal blue|orange self|mate|opponent X Z [skip|leave], or sim_goal X Z outside a "
         "match",
         "score a goal at (X, Z) on the goal line; in a match its replay follows (skip: skipped, "
         "leave: the player leaves the match during it)",
         [this](const Words& w) {
             // The number of words alone picks the form: three, counting the name, is the short
             // one with just X and Z. Nothing here checks whether a match is on.
             if (w.size() == 3) {
                 auto x = finiteWordAs<float>(w[1]);
                 auto z = finiteWordAs<float>(w[2]);
                 if (!x || !z) {
                     return false;
                 }
                 scoreGoal(*x, *z);
                 return true;
             }
             // Must come before the reads below, which index up to w[4]. Four words, as in
             // "sim_goal blue self 100", fit neither form and are refused.
             if (w.size() != 5 && w.size() != 6) {
                 return false;
             }
             auto team = readTeam(w[1]);
             auto scorer = readScorer(w[2]);
             auto x = finiteWordAs<float>(w[3]);
             auto z = finiteWordAs<float>(w[4]);
             // Becomes empty only when a sixth word is given and cannot be read; with five words
             // it is Watched, so the test below lets it through.
             auto replay = w.size() == 6 ? readGoalReplay(w[5]) : GoalReplay::Watched;
             // All the words are read before the model is touched, so one bad word leaves no goal
             // half scored.
             if (!team || !scorer || !x || !z || !replay) {
                 return false;
             }
             scoreMatchGoal(*team, *scorer, *x, *z, *replay);
             return true;
         }},
        {"sim_stat save|epicsave|shot|assist|demolition self|mate|opponent",
         "a stat event other than a goal for a player of the match",
         [this](const Words& w) {
             // Both reads are guarded by the size, so neither indexes past the end, and a wrong
             // count leaves both values empty.
             auto event = w.size() == 3 ? readStatEvent(w[1]) : std::nullopt;
             auto receiver = w.size() == 3 ? readScorer(w[2]) : std::nullopt;
             if (!event || !receiver) {
                 return false;
             }
             statEvent(*event, *receiver);
             return true;
         }},
        {"sim_goal_replay_length SECONDS",
         "a watched goal replay in a match lasts SECONDS of virtual time, 0 to 600 (0, the "
         "default: it begins and ends in one instant); while it plays the game reports a replay",
         withWord(finiteWordAs<float>, [this](float value) { setGoalReplayLength(value); })},
        {"sim_replay_skip", "the player skips the goal replay playing now",
         withoutWords([this] { skipGoalReplay(); })},
        {"sim_training_end_delay SECONDS",
         "the game ends a finished custom training pack SECONDS after its last round, 0 to 600 "
         "(0, the default: in the same instant)",
         withWord(finiteWordAs<float>, [this](float value) { setTrainingEndDelay(value); })},
        {"sim_miss", "finish a custom training round without a goal",
         withoutWords([this] { missTrainingRound(); })},
        {"sim_match_end", "end the match with its current score",
         withoutWords([this] { endMatch(); })},
        {"sim_match_leave", "leave the match for the main menu",
         withoutWords([this] { leaveMatch(); })},
        {"sim_player_left SECONDS_REMAINING [overtime] [nopenalty] [self]",
         "another player leaves the match (self: the local player, who is then out of it)",
         [this](const Words& w) {
             auto seconds = w.size() >= 2 ? finiteWordAs<float>(w[1]) : std::nullopt;
             bool overtime = false;
             bool penalty = true;
             bool self = false;
             // Flags may come in any order, and repeating one changes nothing, unlike in
             // sim_match: "sim_player_left 30 self self" acts as if self were given once.
             for (std::size_t i = 2; i < w.size(); ++i) {
                 if (w[i] == "overtime") {
                     overtime = true;
                 } else if (w[i] == "nopenalty") {
                     // The penalty is on unless told otherwise, so this word switches a flag off
                     // where the other two switch one on.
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
             playerLeft(*seconds, overtime, penalty, self);
             return true;
         }},
        {"sim_training_end", "leave the custom training pack for the main menu",
         withoutWords([this] { leaveTraining(); })},
        {"sim_break gamestate|playlist|teams|blue|orange|controller|pri|training|matchmaking|none",
         "make a game lookup come back empty until 'sim_break none'",
         [this](const Words& w) {
             // Tested before the table lookup because it restores the lookups instead of breaking
             // one. It takes no further word: "sim_break none teams" fails the size test and is
             // refused.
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
         withWord(wordAs<int>, [this](int value) { setPlayerTeam(value); })},
    };

    for (const Command& command : commands) {
        const std::string usage = command.usage;
        // For "sim_team N" the space is at 8, giving the name "sim_team" and a help line that
        // starts with "N: ". For "sim_miss" there is none, so the help stands alone and substr(0,
        // npos) below returns the whole usage as the name.
        const auto space = usage.find(' ');
        // The help line follows the name: the words the command takes, then what it does.
        std::string help = space == std::string::npos
                               ? command.help
                               : fmt::format("{}: {}", usage.substr(space + 1), command.help);
        host_.addCommand(usage.substr(0, space), std::move(help),
                         withUsage(usage, command.run, [this](std::string text) {
                             host_.commandError(std::move(text));
                         }));
    }
}

}  // namespace host
