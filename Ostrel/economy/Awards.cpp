// awardPoints: the one way an earning rule changes the balance.

#include "Ostrel.h"
#include "economy/Saturating.h"
#include "history/History.h"
#include "logging/logging.h"

void Ostrel::awardPoints(std::int32_t amount, std::string reason, bool silent) {
    CVarWrapper points = cvarManager->getCvar("ostrel_points");
    if (!points) {
        LOG("Points cvar not found!");
        return;
    }
    const ostrel::history::Attribution attributed(history, reason);
    points.setValue(ostrel::saturatingAdd(points.getIntValue(), amount));

    const std::string what = std::to_string(amount) + " points for " + reason;
    if (!silent) {
        gameWrapper->Toast("Points awarded!", "You've been awarded " + what, "default", 3.5f, 1,
                           290.0f, 60.0f);
    }
    DEBUGLOG("Awarded " + what + (silent ? ", silently" : ", loudly"));
}
