// The host's side of the model: console lines, the game's states and functions, matchmaking,
// modals and the timer queue, each run at the moment and in the order the simulator runs them.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "model/model.h"

namespace model {
namespace {

using Words = std::vector<std::string>;

std::optional<int> readInt(const std::string& word) {
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return number;
}

std::optional<float> readFloat(const std::string& word) {
    float number = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<int> readPlaylist(const std::string& word) {
    const auto id = readInt(word);
    return id && *id >= 0 ? id : std::nullopt;
}

// The playlist a state command names, or its default when it names none.
std::optional<int> playlistWord(const Words& w, int fallback) {
    if (w.size() > 2) {
        return std::nullopt;
    }
    return w.size() == 2 ? readPlaylist(w[1]) : std::optional(fallback);
}

// Three fields of digits, each a fixed number of them, joined by a mark: "2026-12-19" with widths
// 4, 2, 2 and mark '-', or "10:00:00" with 2, 2, 2 and ':'. Nothing else: no sign, no blank, no
// shorter field.
std::optional<std::array<int, 3>> fixedFields(const std::string& text, std::size_t firstWidth,
                                              char mark) {
    std::array<int, 3> fields{};
    std::size_t at = 0;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (field > 0 && (at >= text.size() || text[at++] != mark)) {
            return std::nullopt;
        }
        const std::size_t end = at + (field == 0 ? firstWidth : 2);
        for (; at < end; ++at) {
            if (at >= text.size() || text[at] < '0' || text[at] > '9') {
                return std::nullopt;
            }
            fields[field] = fields[field] * 10 + (text[at] - '0');
        }
    }
    return at == text.size() ? std::optional(fields) : std::nullopt;
}

// A local date and time in the current zone, as "sim_date YYYY-MM-DD HH:MM:SS" gives it.
std::optional<std::int64_t> readLocalDateTime(const std::string& date, const std::string& time) {
    const auto day = fixedFields(date, 4, '-');
    const auto clock = fixedFields(time, 2, ':');
    if (!day || !clock) {
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = (*day)[0] - 1900;
    fields.tm_mon = (*day)[1] - 1;
    fields.tm_mday = (*day)[2];
    fields.tm_hour = (*clock)[0];
    fields.tm_min = (*clock)[1];
    fields.tm_sec = (*clock)[2];
    fields.tm_isdst = -1;
    std::tm normalised = fields;
    const std::time_t seconds = std::mktime(&normalised);
    if (seconds == -1 || normalised.tm_mday != fields.tm_mday ||
        normalised.tm_mon != fields.tm_mon || normalised.tm_hour != fields.tm_hour ||
        normalised.tm_min != fields.tm_min || normalised.tm_sec != fields.tm_sec) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds);
}

bool queueablePlaylist(int id) {
    return (id >= 0 && id <= 6) || (id >= 12 && id <= 16);
}

}  // namespace

std::optional<std::int64_t> readSeconds(const std::string& word, bool zeroAllowed) {
    double seconds = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seconds);
    if (error != std::errc() || end != word.data() + word.size() ||
        !(zeroAllowed ? seconds >= 0.0 : seconds > 0.0) || seconds > 86400.0) {
        return std::nullopt;
    }
    return std::llround(seconds * 1e9);
}

Model::Model(std::int64_t startWallClock, std::optional<std::string> fileOnDisk, double frameRate)
    : frameRate_(frameRate),
      startWallClock_(startWallClock),
      wallAtZero_(startWallClock),
      file_(std::move(fileOnDisk)) {}

std::int64_t Model::wallClock() const {
    return wallAtZero_ + now_ / 1'000'000'000;
}

Effects Model::takeEffects() {
    Effects taken = std::move(effects_);
    effects_ = {};
    return taken;
}

bool Model::searchStepPending() const {
    for (const auto& [due, timer] : timers_) {
        if (timer.kind == TimerKind::QueueStep) {
            return true;
        }
    }
    for (const auto& [timer, seconds] : handedOver_) {
        if (timer.kind == TimerKind::QueueStep) {
            return true;
        }
    }
    return false;
}

bool Model::refusalPending() const {
    for (const auto& [due, timer] : timers_) {
        if (timer.kind == TimerKind::Refusal || timer.kind == TimerKind::RefusalStep) {
            return true;
        }
    }
    return searchStepPending();
}

bool Model::windowOpening() const {
    for (const auto& [due, timer] : timers_) {
        if (timer.kind == TimerKind::LoadTimer) {
            return true;
        }
    }
    return false;
}

bool Model::countersMayChangeBy(std::int64_t nanoseconds) const {
    for (const auto& [due, timer] : timers_) {
        if ((timer.kind == TimerKind::DailyCheck || timer.kind == TimerKind::StorageLoad) &&
            due.first <= nanoseconds) {
            return true;
        }
    }
    return false;
}

// ---- Timers ------------------------------------------------------------------------------------

void Model::fire(const Timer& timer) {
    switch (timer.kind) {
        case TimerKind::TimeAward:
            return timeBasedPointAward();
        case TimerKind::DailyCheck:
            return dailyLimitsResetCheck();
        case TimerKind::StorageLoad:
            loadStoredFile();
            plugin_->fileLoaded = true;
            if (plugin_->loadTimerRan) {
                beginHistory();
            }
            return;
        case TimerKind::LoadTimer:
            // Records the points at load and opens the points window; the history begins once
            // the stored file is read as well.
            plugin_->loadTimerRan = true;
            if (plugin_->fileLoaded) {
                beginHistory();
            }
            return;
        case TimerKind::Refusal:
            return arm(TimerKind::RefusalStep, 0.0);
        case TimerKind::RefusalStep:
            return refusalStep();
        case TimerKind::GoalReplayEnd:
            if (timer.state == stateNumber_ && game_.goalReplay) {
                endGoalReplay();
            }
            return;
        case TimerKind::TrainingEnd:
            if (timer.state == stateNumber_ && !game_.trainingEnded) {
                endTraining();
            }
            return;
        case TimerKind::WrapperCancel:
            return cancelSearch();
        case TimerKind::RateStep:
            return rateStep();
        case TimerKind::QueueStep:
            // Inside an online match the game starts no search: what it cost comes back.
            if (inOnlineMatch() || matchmakingBroken_) {
                return searchNotStarted();
            }
            plugin_->searchDailyUse.reset();
            for (int playlist : {2, 1, 0, 3, 6, 5, 4, 12, 14, 15, 13, 16}) {
                selected_.erase(playlist);
            }
            selected_.insert(timer.playlist);
            return startSearch(timer.category);
    }
}

// ---- Console lines ------------------------------------------------------------------------------

bool Model::runLine(const std::string& line, std::int64_t actAt, std::int64_t end) {
    if (line == "// restart") {
        restart();
        return true;
    }
    const Words w = splitWords(line);
    if (w.empty()) {
        return true;
    }
    const std::string& name = w[0];
    if (name == "sim_wait") {
        if (const auto wait = w.size() == 2 ? readSeconds(w[1], true) : std::nullopt) {
            advance(now_ + *wait);
        }
        return true;
    }
    if (name == "sim_date") {
        if (const auto epoch = w.size() == 3 ? readLocalDateTime(w[1], w[2]) : std::nullopt) {
            wallAtZero_ = *epoch - now_ / 1'000'000'000;
        }
        return true;
    }
    if (name == "sim_tz") {
        // The model reads local time through the C library, which takes the same POSIX rule
        // text; the host converts it with code of its own, so the two are checked one by the other.
        if (w.size() == 2) {
            setenv("TZ", w[1].c_str(), 1);
            tzset();
        }
        return true;
    }
    if (name == "sim_page") {
        return true;  // the page only shows
    }
    if (name == "sim_timer_order") {
        // Timers due at one moment may run in any order, and the outcome can depend on it (an
        // award due with the stored file's load is lost when it runs first), so the model runs
        // them in the order the simulator draws.
        if (w.size() == 2 && w[1] == "armed") {
            timerOrderSeed_.reset();
        } else if (w.size() == 2) {
            std::uint64_t seed = 0;
            const auto [last, error] =
                std::from_chars(w[1].data(), w[1].data() + w[1].size(), seed);
            if (error == std::errc() && last == w[1].data() + w[1].size()) {
                timerOrderSeed_ = seed;
            }
        }
        return true;
    }
    if (name == "sim_load") {
        load();
        return true;
    }
    if (name == "sim_unload") {
        unload();
        return true;
    }
    if (name == "writeconfig") {
        if (plugin_) {
            writeFile();
        }
        return true;
    }
    if (name.rfind("ostrel_", 0) == 0) {
        if (w.size() == 2 && cvars_.count(name) != 0) {
            byHand_ = true;
            set(name, w[1]);
            byHand_ = false;
        }
        return true;
    }
    if (name == "sim_click" || name == "sim_check" || name == "sim_header" ||
        name == "sim_slider" || name == "sim_input" || name == "sim_modal_ok") {
        // A casual row's label counts its purchases: changed during the click (by a reset or the
        // stored file's load), the row is not where the mouse goes and the click is lost.
        const std::string counter =
            w.size() == 3 && w[1] == "Casual" ? "ostrel_num_used_today_casual_" + w[2] : "";
        const std::string countBefore = value(counter);
        bool acted = false;
        bool known = false;
        const FrameAction act = [&](std::int64_t frame) {
            if (!acted && frame == actAt) {
                acted = true;
                inPageAction_ = true;
                known = value(counter) == countBefore && runUiLine(w);
                inPageAction_ = false;
            }
        };
        if (freeRunningInterface_) {
            // On its own thread the interface draws each of the driver's frames after the game
            // has let one frame period pass, counted from wherever the clock stands: off the
            // frame grid, not one frame of the game each.
            const std::int64_t period = std::llround(1e9 / gridRate());
            while (now_ < end) {
                advance(std::min(now_ + period, end));
                act(now_);
            }
        } else {
            while (now_ < end) {
                driverFrame(act);
            }
        }
        return known;
    }
    if (const auto fault = runFaultLine(w)) {
        return *fault;
    }
    return runGameLine(w);
}

bool Model::runUiLine(const Words& w) {
    if (w[0] == "sim_modal_ok") {
        modalsShown_ -= modalsShown_ > 0 ? 1 : 0;
        return true;
    }
    std::string label;
    const std::size_t last = w[0] == "sim_slider" || w[0] == "sim_input" ? w.size() - 1 : w.size();
    for (std::size_t i = 1; i < last; ++i) {
        label += (i > 1 ? " " : "") + w[i];
    }
    if (!plugin_) {
        return false;
    }
    if (w[0] == "sim_slider" || w[0] == "sim_input") {
        const std::string& typed = w.back();
        if (label == "Amount") {
            plugin_->manualAmount = readInt(typed).value_or(plugin_->manualAmount);
            return true;
        }
        if (label == "Quadrant bonus target size") {
            const int size = readInt(typed).value_or(0);
            if (size != intValue("ostrel_quadrant_size")) {
                setInt("ostrel_quadrant_size", size);
            }
            return true;
        }
        const std::pair<const char*, const char*> rates[] = {
            {"Points per minute in training/custom maps", "ostrel_points_per_min"},
            {"Points per minute in freeplay", "ostrel_points_per_min_freeplay"},
            {"Points per minute in replays", "ostrel_points_per_min_replay"}};
        for (const auto& [rateLabel, variable] : rates) {
            if (label == rateLabel) {
                const float rate = readFloat(typed).value_or(0.0f);
                if (rate != floatValue(variable)) {
                    setFloat(variable, rate);
                }
                return true;
            }
        }
        return false;
    }
    return clickPage(label);
}

void Model::toast(std::string title, std::string text, int type) {
    effects_.toasts.push_back({std::move(title), std::move(text), type});
}

// ---- The game -----------------------------------------------------------------------------------

bool Model::runGameLine(const Words& w) {
    const std::string& name = w[0];
    GameState& g = game_;
    if (name == "sim_menu") {
        enterState(Mode::Menu, 0);
    } else if (name == "sim_freeplay" || name == "sim_replay" || name == "sim_playlist") {
        const bool needsId = name == "sim_playlist";
        const auto id = needsId ? (w.size() == 2 ? readPlaylist(w[1]) : std::nullopt)
                                : playlistWord(w, name == "sim_freeplay" ? 8 : 10);
        if (id) {
            enterState(name == "sim_freeplay" ? Mode::Freeplay
                       : name == "sim_replay" ? Mode::Replay
                                              : Mode::OfflineGame,
                       *id);
        }
    } else if (name == "sim_training") {
        const auto rounds = w.size() == 2 ? readInt(w[1]) : std::nullopt;
        if (rounds && *rounds >= 1) {
            enterState(Mode::CustomTraining, 21);
            g.rounds = *rounds;
        }
    } else if (name == "sim_match") {
        // "offline" once, and at most one of "nostate" and "noplaylist", in any order.
        const auto id = w.size() >= 2 ? readPlaylist(w[1]) : std::nullopt;
        bool offline = false;
        bool loading = false;
        bool readable = id.has_value();
        for (std::size_t i = 2; i < w.size(); ++i) {
            const bool late = w[i] == "nostate" || w[i] == "noplaylist";
            readable = readable && ((w[i] == "offline" && !offline) || (late && !loading));
            offline = offline || w[i] == "offline";
            loading = loading || late;
        }
        if (readable) {
            if (!offline) {
                searching_.reset();  // the search found this match
            }
            enterState(Mode::Match, *id, !offline, loading);
        }
    } else if (name == "sim_stat") {
        // Saves, shots, assists and demolitions reach the stat ticker as goals do, and earn
        // nothing: only a goal is paid.
    } else if (name == "sim_goal" && w.size() == 3) {
        const auto x = readFloat(w[1]);
        const auto z = readFloat(w[2]);
        const bool open = g.mode == Mode::Freeplay || g.mode == Mode::OfflineGame ||
                          (g.mode == Mode::CustomTraining && g.roundsPlayed < g.rounds);
        if (x && z && open) {
            if (plugin_ && !plugin_->inReplayPlayback) {
                onGoalScored(*x, *z);
            }
            if (g.mode == Mode::CustomTraining) {
                finishRound(true);
            }
        }
    } else if (name == "sim_goal" && (w.size() == 5 || w.size() == 6)) {
        const int team = w[1] == "blue" ? 0 : w[1] == "orange" ? 1 : -1;
        const bool known = w[2] == "self" || w[2] == "mate" || w[2] == "opponent";
        const auto x = readFloat(w[3]);
        const auto z = readFloat(w[4]);
        // The replay after the goal is watched, skipped, or left with the match.
        const std::string replay = w.size() == 6 ? w[5] : "watched";
        const bool readable = replay == "watched" || replay == "skip" || replay == "leave";
        if (team >= 0 && known && x && z && readable && g.mode == Mode::Match && !g.matchOver &&
            !g.goalReplay) {
            (team == 0 ? g.blueScore : g.orangeScore) += 1;
            if (plugin_) {
                onStatTickerGoal(w[2] == "self");
                if (!plugin_->inReplayPlayback) {
                    onGoalScored(*x, *z);
                }
                // The playback state begins; watched, the ball goes in again while it lasts.
                plugin_->inReplayPlayback = true;
            }
            g.goalReplay = true;
            if (replay == "leave") {
                // The match goes with the player before its playback state ends.
                enterState(Mode::Menu, 0);
            } else if (replay == "watched" && goalReplayLength_ > 0.0) {
                arm(TimerKind::GoalReplayEnd, goalReplayLength_, 0, 0, stateNumber_);
            } else {
                endGoalReplay();
            }
        }
    } else if (name == "sim_replay_skip") {
        if (w.size() == 1 && g.goalReplay) {
            endGoalReplay();
        }
    } else if (name == "sim_goal_replay_length" || name == "sim_training_end_delay") {
        const auto seconds = w.size() == 2 ? readFloat(w[1]) : std::nullopt;
        if (seconds && *seconds >= 0.0f && *seconds <= 600.0f) {
            (name == "sim_goal_replay_length" ? goalReplayLength_ : trainingEndDelay_) = *seconds;
        }
    } else if (name == "sim_wrapper_cancel") {
        if (w.size() == 2 && (w[1] == "now" || w[1] == "nextframe")) {
            wrapperCancelLater_ = w[1] == "nextframe";
        }
    } else if (name == "sim_break" && w.size() == 2 && (w[1] == "matchmaking" || w[1] == "none")) {
        matchmakingBroken_ = w[1] == "matchmaking";
    } else if (name == "sim_search_end") {
        searching_.reset();  // the game gives the search up: no cancel runs
    } else if (name == "sim_miss") {
        if (w.size() == 1 && g.mode == Mode::CustomTraining && g.roundsPlayed < g.rounds) {
            finishRound(false);
        }
    } else if (name == "sim_match_end") {
        if (w.size() == 1 && g.mode == Mode::Match && !g.matchOver && !g.goalReplay) {
            g.matchOver = true;
            g.timeRemaining = 0.0f;
            if (plugin_) {
                onMatchEnded();
            }
        }
    } else if (name == "sim_match_leave") {
        if (w.size() == 1 && g.mode == Mode::Match) {
            enterState(Mode::Menu, 0);
        }
    } else if (name == "sim_training_end") {
        if (w.size() == 1 && g.mode == Mode::CustomTraining) {
            enterState(Mode::Menu, 0);
        }
    } else if (name == "sim_player_left") {
        // The value itself, not the optional, reaches the test below: the optimiser cannot then
        // mistake it for one read before it is set.
        const auto given = w.size() >= 2 ? readFloat(w[1]) : std::nullopt;
        const float seconds = given.value_or(0.0f);
        bool overtime = false;
        bool penalty = true;
        bool self = false;
        bool readable = given.has_value();
        for (std::size_t i = 2; i < w.size(); ++i) {
            overtime = overtime || w[i] == "overtime";
            penalty = penalty && w[i] != "nopenalty";
            self = self || w[i] == "self";
            readable = readable && (w[i] == "overtime" || w[i] == "nopenalty" || w[i] == "self");
        }
        const bool present = g.mode == Mode::Match || (g.mode == Mode::Replay && !self);
        if (readable && present && seconds >= 0.0f) {
            g.timeRemaining = seconds;
            g.overtime = overtime;
            g.leavePenalty = g.online && penalty;
            if (plugin_) {
                onPlayerRemoved();
            }
            if (self) {
                // The local player is out of the match: its game event goes with the others.
                enterState(Mode::Menu, 0);
            }
        }
    } else if (name == "sim_team") {
        const auto team = w.size() == 2 ? readInt(w[1]) : std::nullopt;
        if (team && g.mode != Mode::Menu && *team >= 0 && *team <= 255) {
            g.teamNumber = *team;
        }
    } else if (name == "sim_queue") {
        // The menu's selection replaces the playlists selected before, unless told to add.
        const bool add = w.size() == 4 && w[3] == "add";
        const bool shaped = w.size() == 3 || add;
        const auto playlist = shaped ? readInt(w[1]) : std::nullopt;
        const auto category = shaped ? readInt(w[2]) : std::nullopt;
        if (playlist && category && queueablePlaylist(*playlist) && *category >= 0 &&
            *category <= 3 && !inOnlineMatch()) {
            if (!add) {
                selected_.clear();
            }
            selected_.insert(*playlist);
            startSearch(*category);
        }
    } else if (name == "sim_cancel") {
        cancelSearch();
    } else {
        return false;
    }
    return true;
}

// Leaves the current state as the game does, then enters the next one.
void Model::enterState(Mode mode, int playlist, bool online, bool loading) {
    const GameState& g = game_;
    if (plugin_ && g.mode == Mode::CustomTraining && !g.trainingEnded) {
        onTrainingEndHook();
    }
    // Every state but the main menu is a game event, a replay's included, and goes when left.
    if (g.mode != Mode::Menu) {
        gameEventDestroyed();
    }
    game_ = GameState{};
    ++stateNumber_;
    game_.mode = mode;
    game_.playlist = playlist;
    game_.online = online;
    game_.leavePenalty = online;
    // Every state with a game event but a replay has two teams, and each begins play.
    // A match still loading has no game state (or no playlist) when its first team begins play.
    if (plugin_ && mode != Mode::Menu && mode != Mode::Replay) {
        onMatchStart(!loading);
        onMatchStart(true);
    }
}

void Model::finishRound(bool scored) {
    GameState& g = game_;
    g.score += scored ? 1 : 0;
    ++g.roundsPlayed;
    if (plugin_) {
        plugin_->lastRoundFinished = now_;
    }
    if (g.roundsPlayed < g.rounds) {
        return;
    }
    // The game ends the finished pack by itself, at once or a set time later.
    if (trainingEndDelay_ > 0.0) {
        arm(TimerKind::TrainingEnd, trainingEndDelay_, 0, 0, stateNumber_);
    } else {
        endTraining();
    }
}

void Model::endTraining() {
    game_.trainingEnded = true;
    if (plugin_) {
        onTrainingEndHook();
    }
}

// The goal replay's playback state ends: watched to its end or skipped.
void Model::endGoalReplay() {
    game_.goalReplay = false;
    if (plugin_) {
        plugin_->inReplayPlayback = false;
    }
}

void Model::startSearch(int category) {
    if (plugin_) {
        onStartMatchmaking();
    }
    searching_ = category;
    effects_.searches.push_back("started category " + std::to_string(category));
}

void Model::cancelSearch() {
    if (plugin_) {
        onCancelSearch();
    }
    searching_.reset();
    effects_.searches.push_back("cancelled");
}

}  // namespace model
