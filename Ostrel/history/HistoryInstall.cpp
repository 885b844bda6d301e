// Wiring of the history into the plugin: the names of the sources, the storage's change handler
// and the console command "ostrel_history [N]".

#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "history/History.h"
#include "logging/logging.h"
#include "pluginsdk/bakkesmod.h"
#include "storage/PersistentStorage.h"

namespace ostrel::history {
namespace {

constexpr std::size_t defaultCount = 20;

struct AwardReason {
    std::string_view reason;
    Source source;
};

// The reasons the earning rules and the manual buttons give their awards.
constexpr std::array<AwardReason, 8> awardReasons{{
    {"winning a ranked match!", Source::RankedWin},
    {"win streak bonus!", Source::StreakBonus},
    {"scoring a goal on Wednesday", Source::WednesdayGoal},
    {"shot accuracy!", Source::AccurateShot},
    {"teammate abandoning!", Source::PlayerLeft},
    {"100%%ing training!", Source::PerfectPack},
    {"manual override add", Source::ManualAward},
    {"manual override subtract", Source::ManualRemoval},
}};

void printLastEvents(const History& history, const std::vector<std::string>& words) {
    std::size_t count = defaultCount;
    if (words.size() > 2) {
        LOG("Usage: ostrel_history [N]");
        return;
    }
    if (words.size() == 2) {
        const std::string& text = words[1];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc{} || end != text.data() + text.size() || count == 0) {
            LOG("Usage: ostrel_history [N]");
            return;
        }
    }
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

Attribution::Attribution(std::shared_ptr<History> history, Source source, std::string detail,
                         Kept kept)
    : history_(std::move(history)) {
    if (history_) {
        history_->announce(source, std::move(detail), kept == Kept::always);
    }
}

Attribution::Attribution(std::shared_ptr<History> history, std::string_view awardReason)
    : history_(std::move(history)) {
    if (!history_) {
        return;
    }
    if (awardReason == "time") {
        history_->announce(history_->situation().value_or(Source::Training), {}, false);
        return;
    }
    for (const AwardReason& known : awardReasons) {
        if (known.reason == awardReason) {
            history_->announce(known.source, {}, false);
            return;
        }
    }
    history_->announce(Source::OtherAward, std::string(awardReason), false);
}

Attribution::~Attribution() {
    if (history_) {
        history_->endAnnouncement();
    }
}

std::optional<Source> situationOfRate(const char* rateName) {
    if (rateName == nullptr) {
        return std::nullopt;
    }
    if (std::strcmp(rateName, "ostrel_points_per_min") == 0) {
        return Source::Training;
    }
    if (std::strcmp(rateName, "ostrel_points_per_min_freeplay") == 0) {
        return Source::Freeplay;
    }
    if (std::strcmp(rateName, "ostrel_points_per_min_replay") == 0) {
        return Source::Replay;
    }
    return std::nullopt;
}

std::shared_ptr<History> installHistory(BakkesModPlugin& plugin, PersistentStorage& storage) {
    // In the data folder itself, not in "cfg": the loader never runs it, and the storage file
    // stays the only file written there.
    auto history =
        std::make_shared<History>(plugin.gameWrapper->GetBakkesModPath() / "Ostrel-history.tsv");
    storage.afterChange = [weak = std::weak_ptr<History>(history)](const std::string& name,
                                                                   CVarWrapper cvar) {
        if (name != "ostrel_points") {
            return;
        }
        if (auto self = weak.lock()) {
            self->balanceChanged(cvar.getIntValue());
        }
    };
    plugin.cvarManager->registerNotifier(
        "ostrel_history",
        [weak = std::weak_ptr<History>(history)](std::vector<std::string> words) {
            if (auto self = weak.lock()) {
                printLastEvents(*self, words);
            }
        },
        "Prints the last N events of the points history, 20 by default", 0);
    return history;
}

}  // namespace ostrel::history
