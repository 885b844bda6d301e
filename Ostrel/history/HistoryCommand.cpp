// The console command "ostrel_history [N]": prints the last N events of the history (20 unless
// given), oldest first, one log line each.

#include <charconv>
#include <string>
#include <vector>

#include "PluginLock.h"
#include "history/History.h"
#include "logging/logging.h"
#include "pluginsdk/cvarmanager.h"

namespace ostrel::history {
namespace {

// Turns the words typed at the console into a count, asks the History for that many events and
// logs them; the registration passes on only a weak pointer to the History.
constexpr std::size_t defaultCount = 20;

void printLastEvents(const History& history, const std::vector<std::string>& words) {
    std::size_t count = defaultCount;
    if (words.size() > 2) {
        LOG("Usage: ostrel_history [N]");
        return;
    }
    // The command itself is the first word, so two words mean one argument.
    if (words.size() == 2) {
        const std::string& text = words[1];
        // The whole word must be a number from 1 up: "5x" stops before its end, "-5" is no
        // unsigned number, and one too large for the type comes back as an error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc{} || end != text.data() + text.size() || count == 0) {
            LOG("Usage: ostrel_history [N]");
            return;
        }
    }
    // lastEvents caps the count at what it holds, so a huge N prints every event in memory.
    const std::vector<Event> events = history.lastEvents(count);
    if (events.empty()) {
        LOG("History: no events yet");
        return;
    }
    for (const Event& event : events) {
        LOG("{} {} {}, balance {}", formatStamp(event.local), formatAmount(event.amount),
            describe(event), event.balance);
    }
}

}  // namespace

void registerHistoryCommand(CVarManagerWrapper& cvars, std::weak_ptr<History> history) {
    cvars.registerNotifier(
        "ostrel_history",
        whileAlive<std::vector<std::string>>(
            std::move(history),
            [](History& self, std::vector<std::string> words) { printLastEvents(self, words); }),
        "Prints the last N events of the points history, 20 by default", 0);
}

}  // namespace ostrel::history
