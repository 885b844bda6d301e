// The daily limit reset: the three casual-queue counters return to zero once per local day.

#include <optional>

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "gui/Toasts.h"
#include "history/History.h"
#include "logging/logging.h"
#include "platform/Platform.h"

namespace {

constexpr std::int64_t lowBitsSpan = std::int64_t{1} << 32;

// The reset time is stored in a signed 32-bit variable, so only its low 32 bits survive. The
// moment meant is the one with those low bits nearest to now, which keeps the comparison right
// past January 2038 and gives the stored value back unchanged while it lies within 68 years of now.
std::int64_t widenStoredTime(std::int32_t stored, std::int64_t now) {
    const auto lowBits = static_cast<std::int64_t>(static_cast<std::uint32_t>(stored));
    const std::int64_t candidate = (now - (now & (lowBitsSpan - 1))) + lowBits;
    std::int64_t best = candidate;
    for (const std::int64_t other : {candidate - lowBitsSpan, candidate + lowBitsSpan}) {
        const std::int64_t bestDistance = best > now ? best - now : now - best;
        const std::int64_t otherDistance = other > now ? other - now : now - other;
        if (otherDistance < bestDistance) {
            best = other;
        }
    }
    return best;
}

bool sameDate(const std::optional<std::tm>& a, const std::optional<std::tm>& b) {
    return a && b && a->tm_year == b->tm_year && a->tm_mon == b->tm_mon && a->tm_mday == b->tm_mday;
}

}  // namespace

void Ostrel::dailyLimitsResetCheck() {
    // Against a reset time the stored file has not given yet, every day would be a new one: the
    // check waits for the file and then runs on its own schedule from there.
    if (persistentStorage && !persistentStorage->loaded()) {
        persistentStorage->whenLoaded(
            guarded<>([](Ostrel& self) { self.dailyLimitsResetCheck(); }));
        return;
    }
    CVarWrapper lastReset = ostrel::findCvar(*cvarManager, ostrel::cvars::lastResetTime);
    if (!lastReset) {
        return;
    }
    const std::int64_t now = ostrel::platform::wallClockSeconds();
    const std::optional<std::tm> nowLocal = ostrel::platform::toLocalTime(now);
    const std::int64_t stored = widenStoredTime(lastReset.getIntValue(), now);
    const std::optional<std::tm> storedLocal = ostrel::platform::toLocalTime(stored);

    // A time the conversion rejects shows as zero fields and counts as a different day.
    const std::tm storedFields = storedLocal.value_or(std::tm{});
    const std::tm nowFields = nowLocal.value_or(std::tm{});
    DEBUGLOG("Last reset: {}-{}-{} (unix {}), now: {}-{}-{} (unix {})", storedFields.tm_year,
             storedFields.tm_mon, storedFields.tm_mday, stored, nowFields.tm_year, nowFields.tm_mon,
             nowFields.tm_mday, now);

    if (!sameDate(storedLocal, nowLocal)) {
        resetDailyLimits();
        // Only the low 32 bits fit; the read above widens them back.
        lastReset.setValue(static_cast<int>(static_cast<std::int32_t>(now)));
    }

    gameWrapper->SetTimeout(
        guarded<GameWrapper*>([](Ostrel& self, GameWrapper*) { self.dailyLimitsResetCheck(); }),
        60.0f);
}

void Ostrel::resetDailyLimits() {
    const ostrel::history::Attribution attributed(history, ostrel::history::Source::DailyReset, {},
                                                  ostrel::history::Attribution::Kept::always);
    for (const std::string* name :
         {&ostrel::cvars::usedTodayCasualDuels.name, &ostrel::cvars::usedTodayCasualDoubles.name,
          &ostrel::cvars::usedTodayCasualStandard.name}) {
        CVarWrapper counter = cvarManager->getCvar(*name);
        if (counter) {
            counter.setValue(0);
        } else {
            LOG("Cvar {} not found!", *name);
        }
    }
    ostrel::showToast(*gameWrapper, "Daily limits reset!",
                      "Your daily Ostrel limits have been reset");
}
