// The random player's choices. Weights favour the moments where rules meet: waits that cross
// timer runs, dates near midnight and on Wednesdays and weekends, purchases next to searches.

#include "play/player.h"

#include <fmt/format.h>

namespace play {
namespace {

using model::Mode;

constexpr const char* kZones[] = {"UTC0",
                                  "EST5EDT,M3.2.0,M11.1.0",
                                  "JST-9",
                                  "CET-1CEST,M3.5.0,M10.5.0/3",
                                  "NZST-12NZDT,M9.5.0,M4.1.0/3",
                                  "HST10"};

constexpr const char* kShopRows[] = {
    "Casual duels",        "Casual doubles",       "Casual standard", "Competitive duels",
    "Competitive doubles", "Competitive standard", "Workshop map"};

constexpr const char* kSettingsButtons[] = {"Accumulate points over time",
                                            "Double XP weekends active",
                                            "Force reset daily limits",
                                            "Force allow a queue through the normal menus",
                                            "Award points",
                                            "Remove points",
                                            "Reset",
                                            "+1"};

constexpr const char* kRateSliders[] = {"Points per minute in training/custom maps",
                                        "Points per minute in freeplay",
                                        "Points per minute in replays"};

struct Setting {
    const char* name;
    std::vector<const char*> values;
};

const std::vector<Setting>& settings() {
    static const std::vector<Setting> all = {
        // Text typed into a numeric variable reads as its leading number, or 0; the number may
        // have a sign, a point and an exponent.
        {"ostrel_points",
         {"0", "999", "1000", "4999", "5000", "12345", "-50", "2147483000", "abc", "1500points",
          "1e3"}},
        {"ostrel_win_streak", {"0", "1", "2", "2.9", "5", "2147483647"}},
        {"ostrel_num_used_today_casual_duels", {"0", "4", "5", "7", "five"}},
        {"ostrel_num_used_today_casual_doubles", {"0", "4", "5"}},
        {"ostrel_num_used_today_casual_standard", {"0", "3", "6"}},
        {"ostrel_points_per_min", {"0.5", "3", "+7.5", "20", "60", "250", "1000", "30/min"}},
        {"ostrel_points_per_min_freeplay", {"1", "5", "12.25", "100", "100000"}},
        {"ostrel_points_per_min_replay", {"2", "10", "30"}},
        {"ostrel_quadrant_size", {"0", "20", ".5e2", "100", "33.3", "big"}},
        {"ostrel_points_goal_weekday", {"10", "0", "-5", "100"}},
        {"ostrel_now_accumulating", {"0", "1", "true"}},
        {"ostrel_doublexpweekends_active", {"0", "1"}},
        {"ostrel_last_reset_time", {"0", "1797249600", "1797422400", "1830000000"}},
    };
    return all;
}

}  // namespace

Player::Player(std::uint64_t seed, bool faults) : random_(seed), faults_(faults) {
    pending_.push_back(zoneLine());
    pending_.push_back(dateLine());
}

int Player::pick(int below) {
    return static_cast<int>(random_() % static_cast<std::uint64_t>(below));
}

bool Player::chance(double probability) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

std::string Player::next(const model::Model& state) {
    if (pending_.empty()) {
        std::string chosen = choose(state);
        if (faults_ && state.writesFailing() && (chosen == "sim_load" || chosen == "// restart")) {
            chosen = waitLine();
        }
        pending_.push_back(chosen);
    }
    std::string line = pending_.front();
    pending_.pop_front();
    last_ = line;
    if (line == "// restart") {
        pageOpen_ = false;
        headerOpen_ = false;
        pending_.push_back(zoneLine());
        pending_.push_back(dateLine());
    }
    return line;
}

std::string Player::choose(const model::Model& state) {
    const model::GameState& game = state.game();
    if (!state.loaded() && chance(0.5)) {
        return "sim_load";
    }
    // OK goes to the oldest modal: only when it is the only one and stays so, since modals
    // stack in the middle of the screen. A window opened in this frame takes the focus its
    // button needs.
    if (state.modalsShown() == 1 && !state.refusalPending() && !state.windowOpening() &&
        last_ != "sim_page open" && chance(0.3)) {
        return "sim_modal_ok";
    }
    // Not while the plugin loads: a held file cannot be read either, and its load waits. One
    // fault at a time: a try that fails again under the next one would leave open which write
    // landed.
    if (faults_ && state.historyBegun() && state.filesSettled() && chance(0.04)) {
        return faultLine(state);
    }
    const int roll = pick(100);
    if (roll < 24) {
        return waitLine();
    }
    if (roll < 30) {
        return chance(0.8) ? dateLine() : zoneLine();
    }
    if (roll < 42) {
        return placeLine();
    }
    if (roll < 58) {
        if (game.mode == Mode::Match) {
            return matchLine(game);
        }
        if (game.mode == Mode::CustomTraining) {
            return trainingLine();
        }
        if (game.mode == Mode::Replay) {
            return fmt::format("sim_player_left {}", pick(300));
        }
        if (game.mode == Mode::Freeplay || game.mode == Mode::OfflineGame) {
            return fmt::format("sim_goal {} {}", pick(2000) - 1000, pick(700));
        }
        return placeLine();
    }
    if (roll < 66) {
        return searchLine(state);
    }
    // A modal in the middle of the screen would take the clicks meant for the page.
    // So would the plugin's window opening after a load.
    if (roll < 84 && state.loaded() && state.modalsShown() == 0 && !state.refusalPending() &&
        !state.windowOpening()) {
        return pageLine(state);
    }
    if (roll < 89) {
        return consoleLine();
    }
    if (roll < 91) {
        return timingLine();
    }
    if (roll < 93) {
        return "writeconfig";
    }
    if (roll < 98) {
        return state.loaded() ? "sim_unload" : "sim_load";
    }
    return "// restart";
}

std::string Player::waitLine() {
    constexpr const char* waits[] = {"0.1", "0.2", "0.4", "0.5", "0.6", "1",  "1.5",
                                     "2",   "3",   "4.5", "6",   "10",  "30", "61"};
    if (chance(0.2)) {
        return fmt::format("sim_wait {:.2f}", pick(100) * 0.05);
    }
    return fmt::format("sim_wait {}", oneOf(waits));
}

// A file held by another program (one that is there), or the disk full, for a while that ends
// between the moments of the other lines.
std::string Player::faultLine(const model::Model& state) {
    constexpr const char* lengths[] = {"0.37", "1.13", "2.71", "6.29"};
    const char* length = oneOf(lengths);
    const int roll = pick(3);
    if (roll == 0 && state.file()) {
        return fmt::format("sim_file_hold cfg/Ostrel.cfg {}", length);
    }
    if (roll == 1 && state.historyFileExists()) {
        return fmt::format("sim_file_hold Ostrel-history.tsv {}", length);
    }
    return fmt::format("sim_disk_full {}", length);
}

// A date near midnight half of the time, in the years the stored reset time can hold.
std::string Player::dateLine() {
    const int year = 2025 + pick(5);
    const int month = 1 + pick(12);
    const int day = 1 + pick(28);
    if (chance(0.5)) {
        return fmt::format("sim_date {}-{:02}-{:02} 23:59:{:02}", year, month, day, 30 + pick(30));
    }
    // From 4 o'clock: the hours a clock change skips come earlier in these zones.
    return fmt::format("sim_date {}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, 4 + pick(20),
                       pick(60), pick(60));
}

std::string Player::zoneLine() {
    return std::string("sim_tz ") + oneOf(kZones);
}

std::string Player::placeLine() {
    switch (pick(9)) {
        case 0:
            return "sim_menu";
        case 1:
            return chance(0.7) ? "sim_freeplay" : "sim_freeplay 19";
        case 2:
            return chance(0.7) ? "sim_replay" : fmt::format("sim_replay {}", chance(0.5) ? 2 : 24);
        case 3: {
            constexpr int playlists[] = {19, 21, 24, 8, 3};
            return fmt::format("sim_playlist {}", oneOf(playlists));
        }
        case 4:
        case 5:
            return fmt::format("sim_training {}", 1 + pick(4));
        default: {
            constexpr int playlists[] = {10, 11, 13, 10, 12, 1, 2, 4};
            // Now and then the first team begins play before the game state or its playlist.
            constexpr const char* loading[] = {"", "", "", "", "", " nostate", " noplaylist"};
            return fmt::format("sim_match {}{}{}", oneOf(playlists), chance(0.25) ? " offline" : "",
                               oneOf(loading));
        }
    }
}

// Searches from the menus and cancels, and now and then the game's unkind side of matchmaking: a
// search it gives up, a plugin's cancel it takes a frame later, no wrapper for plugins at all.
std::string Player::searchLine(const model::Model& state) {
    constexpr int playlists[] = {0, 1, 2, 3, 4, 5, 6, 12, 13};
    const int roll = pick(20);
    if (roll < 2 && state.searching()) {
        return "sim_search_end";
    }
    if (roll < 3) {
        return chance(0.5) ? "sim_wrapper_cancel nextframe" : "sim_wrapper_cancel now";
    }
    if (roll < 4) {
        return chance(0.4) ? "sim_break matchmaking" : "sim_break none";
    }
    return chance(0.55) ? fmt::format("sim_queue {} {}", oneOf(playlists), pick(4)) : "sim_cancel";
}

// How long the game's goal replays play, and how late it ends a finished training pack (around
// the half second of the perfect pack's window too); the order of timers due at one moment.
std::string Player::timingLine() {
    const int roll = pick(10);
    if (roll < 2) {
        // Timers due at the same moment in an order drawn from a seed, or back in arming order.
        // The order drawn depends on how many timers were armed before, and a failed write's
        // tries are armed as often as the failures last: not with faults.
        return roll == 0 || faults_ ? "sim_timer_order armed"
                                    : fmt::format("sim_timer_order {}", pick(1000));
    }
    if (roll < 6) {
        constexpr const char* lengths[] = {"0", "0", "1.5", "4", "8"};
        return std::string("sim_goal_replay_length ") + oneOf(lengths);
    }
    constexpr const char* delays[] = {"0", "0.1", "0.499", "0.5", "0.501", "2"};
    return std::string("sim_training_end_delay ") + oneOf(delays);
}

std::string Player::matchLine(const model::GameState& game) {
    constexpr const char* scorers[] = {"self", "self", "mate", "opponent"};
    if (game.goalReplay && chance(0.6)) {
        // While a goal replay plays: skip it, or someone leaves the match during it.
        const int during = pick(4);
        if (during == 0) {
            return "sim_replay_skip";
        }
        if (during < 3) {
            constexpr int remaining[] = {300, 211, 210, 120};
            return fmt::format("sim_player_left {}{}", oneOf(remaining),
                               chance(0.2) ? " self" : "");
        }
        return "sim_match_leave";
    }
    const int roll = pick(11);
    if (!game.matchOver && roll < 4) {
        // Most replays are watched; some are skipped, and now and then the player leaves in one.
        constexpr const char* replays[] = {"", "", "", "", "", " skip", " skip", " leave"};
        return fmt::format("sim_goal {} {} {} {}{}", chance(0.5) ? "blue" : "orange",
                           oneOf(scorers), pick(1700) - 850, pick(600), oneOf(replays));
    }
    if (!game.matchOver && roll < 5) {
        constexpr const char* events[] = {"save", "epicsave", "shot", "assist", "demolition"};
        return fmt::format("sim_stat {} {}", oneOf(events), oneOf(scorers));
    }
    if (!game.matchOver && roll < 7) {
        return "sim_match_end";
    }
    if (roll < 9) {
        constexpr int remaining[] = {300, 211, 210, 120, 0};
        return fmt::format("sim_player_left {}{}{}{}", oneOf(remaining),
                           chance(0.2) ? " overtime" : "", chance(0.2) ? " nopenalty" : "",
                           chance(0.15) ? " self" : "");
    }
    if (roll < 10) {
        constexpr int teams[] = {0, 1, 0, 1, 2};
        return fmt::format("sim_team {}", oneOf(teams));
    }
    return "sim_match_leave";
}

// Accurate shots go into a corner, inaccurate ones anywhere in the goal or just outside it.
std::string Player::trainingLine() {
    const int roll = pick(10);
    if (roll < 3) {
        const int x = (chance(0.5) ? 1 : -1) * (760 + pick(132));
        const int z = chance(0.5) ? pick(120) : 530 + pick(112);
        return fmt::format("sim_goal {} {}", x, z);
    }
    if (roll < 6) {
        return fmt::format("sim_goal {} {}", pick(1900) - 950, pick(700));
    }
    if (roll < 9) {
        return "sim_miss";
    }
    return "sim_training_end";
}

// Page lines open the page and its header first when needed.
std::string Player::pageLine(const model::Model& state) {
    if (!pageOpen_) {
        pageOpen_ = true;
        return "sim_page open";
    }
    const int roll = pick(20);
    if (roll < 9) {
        // A casual row's label counts its purchases: a reset or the stored file's load during
        // the click changes it under the mouse, and the click is lost.
        const bool resetNear = state.countersMayChangeBy(state.now() + 2'500'000'000);
        return std::string("sim_click ") + kShopRows[pick(resetNear ? 4 : 7) + (resetNear ? 3 : 0)];
    }
    if (roll == 9) {
        pageOpen_ = false;
        return "sim_page close";
    }
    if (!headerOpen_ || roll == 10) {
        headerOpen_ = !headerOpen_;
        return "sim_header Settings";
    }
    if (roll < 15) {
        const std::string button = oneOf(kSettingsButtons);
        return (button.find("active") != std::string::npos ||
                        button.find("Accumulate") != std::string::npos
                    ? "sim_check "
                    : "sim_click ") +
               button;
    }
    if (roll < 17) {
        constexpr const char* amounts[] = {"0", "1", "250", "-40", "1000", "5000"};
        return std::string("sim_input Amount ") + oneOf(amounts);
    }
    if (roll < 19) {
        constexpr const char* rates[] = {"1", "2.5", "5", "12.25", "20", "45", "100"};
        return fmt::format("sim_slider {} {}", oneOf(kRateSliders), oneOf(rates));
    }
    constexpr const char* sizes[] = {"0", "10", "20", "50", "100"};
    return std::string("sim_slider Quadrant bonus target size ") + oneOf(sizes);
}

std::string Player::consoleLine() {
    const Setting& setting =
        settings()[static_cast<std::size_t>(pick(static_cast<int>(settings().size())))];
    return fmt::format(
        "{} {}", setting.name,
        setting.values[static_cast<std::size_t>(pick(static_cast<int>(setting.values.size())))]);
}

}  // namespace play
