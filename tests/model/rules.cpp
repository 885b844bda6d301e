// The plugin's rules: awards, time-based earning, the daily reset, match results and in-match
// bonuses, the matchmaking gate, purchases and the settings page.

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "model/model.h"

namespace model {
namespace {

constexpr const char* kStreak = "ostrel_win_streak";

// A balance or streak that would leave the 32-bit range stays at its limit.
int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::fmin(std::fmax(static_cast<double>(sum), std::numeric_limits<int>::min()),
                  std::numeric_limits<int>::max()));
}

bool competitive(int playlist) {
    return playlist == 10 || playlist == 11 || playlist == 13;
}

int localWeekday(std::int64_t seconds) {
    std::tm local{};
    return localTime(seconds, local) ? local.tm_wday : -1;
}

}  // namespace

// ---- Awards and time ----------------------------------------------------------------------------

void Model::awardPoints(int amount, const std::string& reason, bool silent) {
    setInt(kPoints, saturatingAdd(intValue(kPoints), amount));
    if (!silent) {
        toast("Points awarded!",
              "You've been awarded " + std::to_string(amount) + " points for " + reason, 1);
    }
}

float Model::calculateTimeToWait() {
    earningRate_.clear();
    if (!hasGameState()) {
        return 0.0f;
    }
    const int id = game_.playlist;
    const char* rate = nullptr;
    if (id == 19 || id == 21 || id == 24) {
        rate = "ostrel_points_per_min";
    } else if (game_.mode == Mode::Freeplay) {
        rate = "ostrel_points_per_min_freeplay";
    } else if (inReplay()) {
        rate = "ostrel_points_per_min_replay";
    }
    float wait = 0.0f;
    if (rate != nullptr) {
        earningRate_ = rate;
        wait = static_cast<float>(60.0 / static_cast<double>(floatValue(rate)));
    }
    const int weekday = localWeekday(wallClock());
    if (boolValue("ostrel_doublexpweekends_active") && (weekday == 6 || weekday == 0)) {
        wait *= 0.5f;
    }
    return wait;
}

void Model::timeBasedPointAward() {
    float wait = calculateTimeToWait();
    const bool earning = boolValue("ostrel_now_accumulating") && wait > 0.0f;
    historyTimeTick(earning ? earningRate_ : "");
    if (earning) {
        timePoint_ = true;
        awardPoints(1, "time", true);
        timePoint_ = false;
    }
    if (wait == 0.0f) {
        wait = 6.0f;
    }
    // However high the rate, the next run comes a tenth of a second later at the earliest.
    arm(TimerKind::TimeAward, static_cast<double>(std::max(wait, 0.1f)));
}

// Any rate changed: a step handed to the game, from whichever thread the change came.
void Model::rateChanged() {
    arm(TimerKind::RateStep, 0.0);
}

// Then a time award due later than six seconds from now comes six seconds from now.
void Model::rateStep() {
    for (auto timer = timers_.begin(); timer != timers_.end(); ++timer) {
        if (timer->second.kind == TimerKind::TimeAward) {
            // Measured as the plugin measures it: from when the run was asked for.
            if (timer->second.askedDue > now_ + 6'000'000'000) {
                timers_.erase(timer);
                arm(TimerKind::TimeAward, 6.0);
            }
            return;
        }
    }
}

void Model::dailyLimitsResetCheck() {
    const std::int64_t now = wallClock();
    std::tm today{};
    std::tm stored{};
    const bool known =
        localTime(static_cast<std::int64_t>(intValue("ostrel_last_reset_time")), stored) &&
        localTime(now, today);
    if (!known || today.tm_year != stored.tm_year || today.tm_mon != stored.tm_mon ||
        today.tm_mday != stored.tm_mday) {
        resetDailyLimits();
        setInt("ostrel_last_reset_time", static_cast<int>(now));
    }
    arm(TimerKind::DailyCheck, 60.0f);
}

void Model::resetDailyLimits() {
    setInt("ostrel_num_used_today_casual_duels", 0);
    setInt("ostrel_num_used_today_casual_doubles", 0);
    setInt("ostrel_num_used_today_casual_standard", 0);
    keptEvent();
    toast("Daily limits reset!", "Your daily Ostrel limits have been reset", 1);
}

// ---- Matches ------------------------------------------------------------------------------------

void Model::onMatchStart(bool gameStateReady) {
    // Teams begin play in freeplay, offline games and training too, while a bought search may
    // still run; the refund stays only in freeplay, training (19), custom training (21) or a
    // replay, and goes anywhere else, a match still loading included. It goes before the game
    // state is looked up.
    const bool outside = game_.mode == Mode::Freeplay || game_.mode == Mode::CustomTraining ||
                         game_.mode == Mode::Replay ||
                         (gameStateReady && (game_.playlist == 19 || game_.playlist == 21));
    if (!outside) {
        plugin_->refundAmount = 0;
    }
    if (gameStateReady) {
        plugin_->gamePlayedWasCompetitive = competitive(game_.playlist);
    }
}

void Model::onMatchEnded() {
    plugin_->queueAllowed = false;
    if (!competitive(game_.playlist)) {
        return;
    }
    // A tie goes to orange.
    const int winner = game_.blueScore <= game_.orangeScore ? 1 : 0;
    const bool won = game_.teamNumber == winner;
    if (won) {
        const int streak = intValue(kStreak);
        awardPoints(250, "winning a ranked match!", false);
        if (streak >= 2) {
            awardPoints(500, "win streak bonus!", false);
        }
        setInt(kStreak, saturatingAdd(streak, 1));
    } else {
        setInt(kStreak, 0);
    }
    plugin_->didJustWin = won;
}

void Model::gameEventDestroyed() {
    if (!plugin_) {
        return;
    }
    if (!plugin_->didJustWin && plugin_->gamePlayedWasCompetitive) {
        setInt(kStreak, 0);
    }
    plugin_->queueAllowed = false;
    plugin_->didJustWin = false;
    plugin_->gamePlayedWasCompetitive = false;
    // A goal replay left with its match never ends its playback state; the state goes with the
    // game event, so custom training goals after it still count.
    plugin_->inReplayPlayback = false;
}

void Model::onStatTickerGoal(bool bySelf) {
    if (game_.online && localWeekday(wallClock()) == 3 && bySelf) {
        awardPoints(intValue("ostrel_points_goal_weekday"), "scoring a goal on Wednesday", false);
    }
}

void Model::onGoalScored(float x, float z) {
    if (game_.mode != Mode::CustomTraining) {
        return;
    }
    const double t = intValue("ostrel_quadrant_size") / 100.0;
    const double ax = static_cast<double>(std::fabs(x));
    const double az = static_cast<double>(std::fabs(z));
    if (ax > 892.0 || az > 642.0) {
        return;
    }
    const double fx = ax / 892.0;
    const double fz = az / 642.0;
    if (fx > 1.0 - t && (fz < t || fz > 1.0 - t)) {
        awardPoints(10, "shot accuracy!", false);
    }
}

void Model::onPlayerRemoved() {
    // A goal replay playing in an online match is still that match: a leave then counts.
    if ((inReplay() && !inOnlineMatch()) || !game_.leavePenalty) {
        return;
    }
    const bool early = game_.timeRemaining > 210.0f && !game_.overtime;
    awardPoints(early ? 900 : 100, "teammate abandoning!", false);
}

// The end of a pack counts only right after its last round finished.
void Model::onTrainingEndHook() {
    const auto& last = plugin_->lastRoundFinished;
    if (!last || now_ - *last >= 500'000'000) {
        return;
    }
    if (game_.score == game_.rounds) {
        awardPoints(30, "100%%ing training!", false);
    }
}

// ---- The matchmaking gate -----------------------------------------------------------------------

void Model::queueForMatch(int playlist, int category) {
    plugin_->queueAllowed = true;
    plugin_->searchDailyUse.reset();
    arm(TimerKind::QueueStep, 0.0, playlist, category);
}

void Model::onStartMatchmaking() {
    if (!plugin_->queueAllowed) {
        arm(TimerKind::Refusal, 0.5f);
    }
}

void Model::refusalStep() {
    // A queue bought or let through since the refused search started replaced that search.
    if (plugin_->queueAllowed) {
        return;
    }
    // Without the matchmaking wrapper there is nothing to cancel with; the modal still shows.
    if (!matchmakingBroken_ && wrapperCancelLater_) {
        arm(TimerKind::WrapperCancel, 0.0);
    } else if (!matchmakingBroken_) {
        cancelSearch();
    }
    effects_.modals.push_back(
        "Queueing not allowed | Queueing with the main menu is disabled while using Ostrel. "
        "Please purchase a queue via the Ostrel menu.");
    ++modalsShown_;
    plugin_->queueAllowed = false;
}

void Model::onCancelSearch() {
    plugin_->queueAllowed = false;
    const int refund = plugin_->refundAmount;
    setInt(kPoints, saturatingAdd(intValue(kPoints), refund));
    if (refund > 0) {
        toast("Queue cancelled",
              "You've been refunded " + std::to_string(refund) + " points for cancelling the queue",
              1);
    }
    plugin_->refundAmount = 0;
}

void Model::searchNotStarted() {
    plugin_->queueAllowed = false;
    const int refund = plugin_->refundAmount;
    setInt(kPoints, saturatingAdd(intValue(kPoints), refund));
    std::string given;
    if (refund > 0) {
        given = std::to_string(refund) + " points";
    }
    if (const auto& use = plugin_->searchDailyUse; use && intValue(use->first) > 0) {
        setInt(use->first, intValue(use->first) - 1);
        given += (given.empty() ? "your " : " and your ") + use->second + " queue for today";
    }
    if (!given.empty()) {
        toast("Queue not started", "Your search could not start: you've been given back " + given,
              1);
    }
    plugin_->refundAmount = 0;
    plugin_->searchDailyUse.reset();
}

// ---- Purchases and the settings page ------------------------------------------------------------

void Model::purchaseWithPoints(const std::string& name, int price, int playlist, bool queue) {
    const int balance = intValue(kPoints);
    if (balance < price) {
        toast("Not enough points!", "You don't have enough points to purchase " + name, 3);
        return;
    }
    setInt(kPoints, balance - price);
    keptEvent();
    toast("Purchased!", "You've purchased " + name + " for " + std::to_string(price) + " points",
          1);
    if (queue) {
        queueForMatch(playlist, 1);
        plugin_->refundAmount = price;
    }
}

void Model::purchaseWithDailyLimit(const std::string& name, const std::string& counter,
                                   int playlist) {
    if (intValue(counter) >= 5) {
        toast("Out of stock!",
              "You've already purchased " + name + " the maximum number of times today", 3);
        return;
    }
    setInt(counter, intValue(counter) + 1);
    keptEvent();
    toast("Purchased!",
          "You've purchased " + name + "! You have " + std::to_string(5 - intValue(counter)) +
              " left today.",
          1);
    queueForMatch(playlist, 0);
    plugin_->searchDailyUse.emplace(counter, name);
}

// A click on the page by the widget's label (a row's name alone stands for its full label).
bool Model::clickPage(const std::string& label) {
    PluginState& p = *plugin_;
    if (label == "Casual duels") {
        purchaseWithDailyLimit(label, "ostrel_num_used_today_casual_duels", 2);
    } else if (label == "Casual doubles") {
        purchaseWithDailyLimit(label, "ostrel_num_used_today_casual_doubles", 1);
    } else if (label == "Casual standard") {
        purchaseWithDailyLimit(label, "ostrel_num_used_today_casual_standard", 0);
    } else if (label == "Competitive duels") {
        purchaseWithPoints(label, 0, 6, true);
    } else if (label == "Competitive doubles") {
        purchaseWithPoints(label, 1000, 5, true);
    } else if (label == "Competitive standard") {
        purchaseWithPoints(label, 1000, 4, true);
    } else if (label == "Workshop map") {
        purchaseWithPoints(label, 5000, 0, false);
    } else if (label == "Accumulate points over time") {
        setInt("ostrel_now_accumulating", boolValue("ostrel_now_accumulating") ? 0 : 1);
    } else if (label == "Double XP weekends active") {
        setInt("ostrel_doublexpweekends_active",
               boolValue("ostrel_doublexpweekends_active") ? 0 : 1);
    } else if (label == "Force reset daily limits") {
        resetDailyLimits();
    } else if (label == "Force allow a queue through the normal menus") {
        p.queueAllowed = true;
    } else if (label == "Award points") {
        awardPoints(p.manualAmount, "manual override add", false);
    } else if (label == "Remove points") {
        awardPoints(-p.manualAmount, "manual override subtract", false);
    } else if (label == "Reset") {
        setInt(kStreak, 0);
    } else if (label == "+1") {
        setInt(kStreak, saturatingAdd(intValue(kStreak), 1));
    } else if (label == "Settings" || label == "Make overlay draggable" ||
               label == "Show goal accuracy overlay") {
        // Only the page's own state, or members no rule here reads.
    } else {
        return false;
    }
    return true;
}

}  // namespace model
