// In-match bonuses: the Wednesday goal, shot accuracy in custom training, a player leaving, and a
// custom training pack finished with every shot scored.

#include <cmath>

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "economy/Awards.h"
#include "game/GoalMouth.h"
#include "logging/logging.h"
#include "platform/Platform.h"

namespace {

constexpr auto goalHalfWidth = static_cast<double>(ostrel::goalMouth::halfWidth);
constexpr auto goalHeight = static_cast<double>(ostrel::goalMouth::height);

constexpr int wednesday = 3;
constexpr std::int64_t perfectPackWindowNs = 500'000'000;

bool isWednesdayToday() {
    const auto local = ostrel::platform::toLocalTime(ostrel::platform::wallClockSeconds());
    return local && local->tm_wday == wednesday;
}

}  // namespace

void Ostrel::onStatTickerMessage(void* params) {
    // The game always passes its parameter block; a call without one has nothing to read.
    if (params == nullptr) {
        return;
    }
    const auto* block = static_cast<const StatTickerParams*>(params);
    PriWrapper receiver(block->Receiver);
    StatEventWrapper statEvent(block->StatEvent);

    if (statEvent.GetEventName() != "Goal" || !gameWrapper->IsInOnlineGame() ||
        !isWednesdayToday()) {
        return;
    }
    // Without a local player there is no scorer to compare with.
    PlayerControllerWrapper player = gameWrapper->GetPlayerController();
    if (!player) {
        return;
    }
    PriWrapper self = player.GetPRI();
    if (!self || !(self == receiver)) {
        return;
    }

    CVarWrapper reward = ostrel::findCvar(*cvarManager, ostrel::cvars::pointsGoalWeekday);
    if (!reward) {
        return;
    }
    awardPoints(reward.getIntValue(), ostrel::awards::wednesdayGoal, false);
}

void Ostrel::onGoalScored(BallWrapper ball) {
    if (!gameWrapper->IsInCustomTraining()) {
        return;
    }
    CVarWrapper quadrantSize = ostrel::findCvar(*cvarManager, ostrel::cvars::quadrantSize);
    if (!quadrantSize) {
        return;
    }
    const double t = quadrantSize.getIntValue() / 100.0;
    const Vector location = ball.GetLocation();
    const double x = std::abs(static_cast<double>(location.X));
    const double z = std::abs(static_cast<double>(location.Z));
    if (x > goalHalfWidth || z > goalHeight) {
        return;
    }
    const double fx = x / goalHalfWidth;
    const double fz = z / goalHeight;
    DEBUGLOG("Goal scored at x: {} ({}%), z: {} ({}%) (target {}%)", x, fx * 100.0, z, fz * 100.0,
             t * 100.0);
    // One of the four corners: the outer share t of the width, the lowest or highest share t of
    // the height; every boundary is outside.
    if (fx > 1.0 - t && (fz < t || fz > 1.0 - t)) {
        awardPoints(10, ostrel::awards::accurateShot, false);
    }
}

void Ostrel::onPlayerRemoved() {
    ServerWrapper state = gameWrapper->GetCurrentGameState();
    if (!state) {
        LOG("Server was null in onPlayerRemoved");
        return;
    }
    // A replay being watched plays a recorded match back: nobody leaves it for real. A goal
    // replay inside an online match is a replay too, but a player who leaves during it leaves
    // the match being played, so the leave counts as at any other moment of the match.
    if (gameWrapper->IsInReplay() && !gameWrapper->IsInOnlineGame()) {
        DEBUGLOG("A player left the match, but we're in a replay");
        return;
    }
    if (!state.ShouldHaveLeaveMatchPenalty()) {
        DEBUGLOG("A player left the match, but no penalty should be applied");
        return;
    }
    const bool earlyInRegulation =
        state.GetGameTimeRemaining() > 210.0f && state.GetbOverTime() == 0;
    awardPoints(earlyInRegulation ? 900 : 100, ostrel::awards::playerLeft, false);
}

void Ostrel::onRoundFinished() {
    lastRoundFinishedTime = ostrel::platform::steadyNanoseconds();
}

void Ostrel::checkTrainingCompleted() {
    // Only a pack whose last round has just finished counts as completed.
    const std::int64_t now = ostrel::platform::steadyNanoseconds();
    if (now - lastRoundFinishedTime >= perfectPackWindowNs) {
        DEBUGLOG("Training ended, but not <500ms after eventroundfinish");
        return;
    }
    onTrainingEnd();
}

void Ostrel::onTrainingEnd() {
    GfxDataTrainingWrapper training = gameWrapper->GetGfxTrainingData();
    if (!training) {
        LOG("Training wrapper was null in onTrainingEnd");
        return;
    }
    const int score = training.GetCurrentScore();
    const int totalRounds = training.GetTotalRounds();
    DEBUGLOG("Training ended with score {}, total rounds {}", score, totalRounds);
    if (score == totalRounds) {
        awardPoints(30, ostrel::awards::perfectPack, false);
    }
}
