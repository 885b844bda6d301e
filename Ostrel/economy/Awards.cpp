// awardPoints: the one way an earning rule changes the balance.

#include "economy/Awards.h"
#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "economy/Saturating.h"
#include "gui/Toasts.h"
#include "history/History.h"
#include "logging/logging.h"

// Without the points variable the award ends before the toast, so the player is not told of points
// that were never added.
void Ostrel::awardPoints(std::int32_t amount, ostrel::Award award, bool silent) {
    CVarWrapper points = ostrel::findCvar(*cvarManager, ostrel::cvars::points);
    if (!points) {
        return;
    }
    // Made before setValue and alive through it, so the balance changes while the award's source
    // is in force.
    const ostrel::history::Attribution attributed(history, award.source);
    points.setValue(ostrel::saturatingAdd(points.getIntValue(), amount));

    // A time award of 1 reads "1 points for time" in the log.
    const std::string what = std::to_string(amount) + " points for " + std::string(award.reason);
    if (!silent) {
        ostrel::showToast(*gameWrapper, "Points awarded!", "You've been awarded " + what);
    }
    DEBUGLOG_TEXT("Awarded " + what + (silent ? ", silently" : ", loudly"));
}
