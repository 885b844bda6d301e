// Random sessions and their shortening by delta debugging.

#include "play/session.h"

#include <fmt/format.h>

#include "play/player.h"

namespace play {
namespace {

// Lines that go together: a restart with the zone and date lines after it.
std::vector<std::vector<std::string>> units(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> grouped;
    for (std::size_t i = 0; i < lines.size();) {
        // The player starts a session with a zone and a date line and queues both again after a
        // restart. Zone, date, wait, restart, zone, date thus becomes units of 2, 1 and 3 lines. A
        // session can stop partway through such a group, hence the clamp below.
        std::size_t take = i == 0 ? 2 : lines[i] == "// restart" ? 3 : 1;
        take = std::min(take, lines.size() - i);
        grouped.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                             lines.begin() + static_cast<std::ptrdiff_t>(i + take));
        i += take;
    }
    return grouped;
}

std::vector<std::string> flatten(const std::vector<std::vector<std::string>>& grouped) {
    std::vector<std::string> lines;
    for (const auto& unit : grouped) {
        lines.insert(lines.end(), unit.begin(), unit.end());
    }
    return lines;
}

// Only Disagree counts: a cut script that ends in another kind of result is not accepted as a
// shorter one. Each call replays the script from its start.
bool disagrees(const std::vector<std::string>& lines, double frameRate) {
    return playSession(lines, frameRate).second.kind == StepResult::Disagree;
}

}  // namespace

SessionOutcome playRandomSession(std::uint64_t seed, std::size_t steps, double frameRate,
                                 bool faults) {
    SessionOutcome outcome;
    outcome.seed = seed;
    Checker checker(frameRate);
    Player player(seed, faults);
    for (std::size_t i = 0; i < steps; ++i) {
        // Each choice depends on the model as the previous line left it. The line is stored before
        // it is played, so a failing line is the last in the outcome.
        outcome.lines.push_back(player.next(checker.model()));
        outcome.result = checker.step(outcome.lines.back());
        if (outcome.result.kind != StepResult::Agree) {
            break;
        }
    }
    return outcome;
}

std::vector<std::string> shorten(const std::vector<std::string>& lines, int budget,
                                 double frameRate) {
    // The first unit (zone and date) always stays; the rest is cut as delta debugging does.
    auto grouped = units(lines);
    if (grouped.size() < 2) {
        return lines;
    }
    const auto head = grouped.front();
    std::vector<std::vector<std::string>> rest(grouped.begin() + 1, grouped.end());
    const auto withHead = [&](const std::vector<std::vector<std::string>>& body) {
        auto all = body;
        all.insert(all.begin(), head);
        return flatten(all);
    };
    std::size_t parts = 2;
    while (rest.size() >= 2 && budget > 0) {
        // Rounded up so the parts cover every unit: 10 units in 4 parts are cut as 3, 3, 3 and 1.
        const std::size_t size = (rest.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < rest.size() && budget > 0; start += size) {
            auto without = rest;
            without.erase(
                without.begin() + static_cast<std::ptrdiff_t>(start),
                without.begin() + static_cast<std::ptrdiff_t>(std::min(start + size, rest.size())));
            // The budget counts replays. When it runs out, rest is still the shortest body found
            // to disagree, or the uncut one.
            --budget;
            if (disagrees(withHead(without), frameRate)) {
                rest = std::move(without);
                // One part fewer keeps the size of the cuts about the same: 8 units in 4 parts
                // lose 2, and the remaining 6 in 3 parts are again cut by 2.
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            // The cuts were already single units and none could go, so finer parts would not help.
            if (parts >= rest.size()) {
                break;
            }
            // Five units go from 2 parts to 4 and then 5, giving cuts of 3, 2 and 1.
            parts = std::min(parts * 2, rest.size());
        }
    }
    return withHead(rest);
}

// Needs an outcome with at least one line. As the session stops at the line that failed, the
// number of lines is also that line's number.
std::string failureReport(const SessionOutcome& outcome,
                          const std::vector<std::string>& shortened) {
    std::string script;
    for (const auto& line : shortened) {
        script += line + "\n";
    }
    return fmt::format(
        "seed {}, line {} of the session: {}\n{}\nshortened script ({} lines; \"// restart\" "
        "starts a fresh process on the same data folder):\n{}",
        outcome.seed, outcome.lines.size(), outcome.lines.back(), outcome.result.report,
        shortened.size(), script);
}

}  // namespace play
