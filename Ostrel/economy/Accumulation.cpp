// Time-based accumulation: one point at a time in training, custom maps, freeplay and replays,
// paced by a self-re-arming timer.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "economy/Awards.h"
#include "game/Playlists.h"
#include "history/History.h"
#include "logging/logging.h"
#include "platform/Platform.h"

namespace {

// The shortest wait between two time-based points: 10 points and 10 storage writes a second at
// most, however high a rate the console or the storage file sets. Every rate the settings page's
// sliders reach (up to 100 a minute, 0.3 seconds a point on a double XP weekend) stays above it.
constexpr float minimumWaitSeconds = 0.1f;

// Outside any earning situation the plugin looks again after this long.
constexpr float pollSeconds = 6.0f;

// An earning situation: the variable of its rate and the source the history keeps its points
// under.
struct EarningRate {
    const ostrel::cvars::Variable* rate;
    ostrel::history::Source situation;
};

constexpr EarningRate trainingRate{&ostrel::cvars::pointsPerMin, ostrel::history::Source::Training};
constexpr EarningRate freeplayRate{&ostrel::cvars::pointsPerMinFreeplay,
                                   ostrel::history::Source::Freeplay};
constexpr EarningRate replayRate{&ostrel::cvars::pointsPerMinReplay,
                                 ostrel::history::Source::Replay};

bool isWeekendToday() {
    const auto local = ostrel::platform::toLocalTime(ostrel::platform::wallClockSeconds());
    return local && (local->tm_wday == 6 || local->tm_wday == 0);
}

// Seconds per point at the rate, or 0 when the rate earns nothing (0, negative, not a number, or
// so small that the wait would not fit a float).
float secondsPerPoint(float rate) {
    if (!(rate > 0.0f)) {
        return 0.0f;
    }
    const double wait = 60.0 / static_cast<double>(rate);
    if (wait > static_cast<double>(std::numeric_limits<float>::max())) {
        return 0.0f;
    }
    return static_cast<float>(wait);
}

}  // namespace

float Ostrel::calculateTimeToWait() {
    earningSituation.reset();
    ServerWrapper state = gameWrapper->GetCurrentGameState();
    if (!state) {
        return 0.0f;
    }
    PlaylistWrapper playlist = state.GetPlaylist();
    if (!playlist) {
        return 0.0f;
    }
    const int playlistId = playlist.GetPlaylistId();
    DEBUGLOG("Determining time to wait for playlist {}", playlistId);

    const EarningRate* earning = nullptr;
    if (ostrel::playlists::isTraining(playlistId)) {
        earning = &trainingRate;
    } else if (gameWrapper->IsInFreeplay()) {
        earning = &freeplayRate;
    } else if (gameWrapper->IsInReplay()) {
        earning = &replayRate;
    }

    float wait = 0.0f;
    if (earning != nullptr) {
        earningSituation = earning->situation;
        CVarWrapper rate = ostrel::findCvar(*cvarManager, *earning->rate);
        if (!rate) {
            return 0.0f;
        }
        wait = secondsPerPoint(rate.getFloatValue());
    }

    CVarWrapper doubleXp = ostrel::findCvar(*cvarManager, ostrel::cvars::doubleXpWeekendsActive);
    if (!doubleXp) {
        return wait;
    }
    if (doubleXp.getBoolValue() && isWeekendToday()) {
        wait *= 0.5f;
    }
    return wait;
}

void Ostrel::timeBasedPointAward() {
    timeAwardPending = false;
    CVarWrapper accumulating = ostrel::findCvar(*cvarManager, ostrel::cvars::nowAccumulating);
    if (!accumulating) {
        return;
    }
    float wait = calculateTimeToWait();
    const bool earning = accumulating.getBoolValue() && wait > 0.0f && earningSituation;
    if (history) {
        history->timeTick(earning ? earningSituation : std::nullopt);
    }
    if (earning) {
        awardPoints(1, ostrel::awards::time(*earningSituation), true);
    }
    if (wait == 0.0f) {
        wait = pollSeconds;  // outside any earning situation, poll
    }
    wait = std::max(wait, minimumWaitSeconds);
    DEBUGLOG("Waiting {:.6f} seconds before awarding points again", wait);
    armTimeAward(wait);
}

void Ostrel::armTimeAward(float seconds) {
    const std::uint64_t run = ++timeAwardRun;
    timeAwardPending = true;
    // Timers keep their delay to the microsecond.
    timeAwardDueNanoseconds = static_cast<double>(ostrel::platform::steadyNanoseconds()) +
                              std::round(static_cast<double>(seconds) * 1e6) * 1e3;
    gameWrapper->SetTimeout(guarded<GameWrapper*>([run](Ostrel& self, GameWrapper*) {
                                if (run == self.timeAwardRun) {
                                    self.timeBasedPointAward();
                                }
                            }),
                            seconds);
}

// A wait worked out from a very low rate could outlast the rate by hours. When a rate changes, a
// run due later than the next poll would come is replaced by one at that poll, so the new rate
// pays no later than its own wait plus the poll. A rate changes on the page's thread as well as
// on the game's, and timers are the game thread's: the decision is a step handed to Execute.
void Ostrel::onRateChanged() {
    gameWrapper->Execute(guarded<GameWrapper*>([](Ostrel& self, GameWrapper*) {
        const double pollDue = static_cast<double>(ostrel::platform::steadyNanoseconds()) +
                               static_cast<double>(pollSeconds) * 1e9;
        if (self.timeAwardPending && self.timeAwardDueNanoseconds > pollDue) {
            LOG("A rate changed: the next time award comes within 6 seconds");
            self.armTimeAward(pollSeconds);
        }
    }));
}
