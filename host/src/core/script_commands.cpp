// The sim_* commands scripts use to move time, set the clock, reload the plugin and check what
// happened.

#include <charconv>
#include <cstdio>
#include <ctime>

#include "core/core.h"
#include "host/console_parser.h"

namespace host {
namespace {

// Longest single wait: a day of frames still plays in a minute or two; later days are a sim_date
// away.
constexpr double maxWaitSeconds = 86400.0;

std::optional<double> parseSeconds(const std::string& text) {
    double value = 0.0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last || !(value >= 0.0 && value <= maxWaitSeconds)) {
        return std::nullopt;
    }
    return value;
}

// A local date and time "YYYY-MM-DD" "HH:MM:SS" as broken-down fields, not yet checked.
std::optional<std::tm> parseDateTime(const std::string& date, const std::string& time) {
    std::tm fields{};
    int consumedDate = 0, consumedTime = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &consumedDate) != 3 ||
        std::sscanf(time.c_str(), "%2d:%2d:%2d%n", &fields.tm_hour, &fields.tm_min, &fields.tm_sec,
                    &consumedTime) != 3 ||
        static_cast<std::size_t>(consumedDate) != date.size() ||
        static_cast<std::size_t>(consumedTime) != time.size()) {
        return std::nullopt;
    }
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    return fields;
}

std::string joinFrom(const std::vector<std::string>& words, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) {
        text += (i > first ? " " : "") + words[i];
    }
    return text;
}

}  // namespace

void Core::registerScriptCommands() {
    auto usage = [this](const std::string& text) { print("usage: " + text); };

    addCommand("sim_help", "lists every console command", hostOwner, [this](const Words&) {
        for (const auto& [name, command] : commands) {
            print(command.help.empty() ? name : name + " - " + command.help);
        }
    });
    addCommand("sim_wait", "SECONDS: lets virtual time pass", hostOwner,
               [this, usage](const Words& words) {
                   const auto seconds = words.size() == 2 ? parseSeconds(words[1]) : std::nullopt;
                   if (!seconds) {
                       return usage("sim_wait SECONDS (a number from 0 to 86400)");
                   }
                   advance(*seconds);
               });
    addCommand("sim_date", "YYYY-MM-DD HH:MM:SS: sets the local wall clock", hostOwner,
               [this, usage](const Words& words) {
                   const auto fields =
                       words.size() == 3 ? parseDateTime(words[1], words[2]) : std::nullopt;
                   const auto seconds = fields ? timeZone.fromLocal(*fields) : std::nullopt;
                   if (!seconds) {
                       return usage("sim_date YYYY-MM-DD HH:MM:SS (an existing local time)");
                   }
                   setLocalDateTime(*seconds);
               });
    addCommand(
        "sim_tz",
        "ZONE: sets the time zone (POSIX TZ rule such as UTC0 or CET-1CEST,M3.5.0,M10.5.0/3)",
        hostOwner, [this, usage](const Words& words) {
            if (words.size() != 2 || !setTimeZone(words[1])) {
                return usage(
                    "sim_tz ZONE (a POSIX TZ rule such as UTC0 or "
                    "CET-1CEST,M3.5.0,M10.5.0/3)");
            }
        });
    addCommand("sim_unload", "unloads the plugin", hostOwner, [this](const Words&) { unload(); });
    addCommand("sim_load", "loads the plugin again", hostOwner, [this](const Words&) {
        load(lastModulePath.empty() ? defaultModulePath() : lastModulePath);
    });
    addCommand("sim_mark", "later expectations look only at lines after this point", hostOwner,
               [this](const Words&) { transcript.mark(); });
    addCommand("sim_expect_line", "TEXT: a line since the mark contains TEXT", hostOwner,
               [this, usage](const Words& words) {
                   if (words.size() < 2) {
                       return usage("sim_expect_line TEXT");
                   }
                   const std::string text = joinFrom(words, 1);
                   if (transcript.contains(text)) {
                       addLine(LineKind::Expect, "ok: found \"" + text + "\"");
                   } else {
                       fail("no line since the mark contains \"" + text + "\"");
                   }
               });
    addCommand("sim_expect_no_line", "TEXT: no line since the mark contains TEXT", hostOwner,
               [this, usage](const Words& words) {
                   if (words.size() < 2) {
                       return usage("sim_expect_no_line TEXT");
                   }
                   const std::string text = joinFrom(words, 1);
                   if (transcript.contains(text)) {
                       fail("a line since the mark contains \"" + text + "\"");
                   } else {
                       addLine(LineKind::Expect, "ok: no \"" + text + "\"");
                   }
               });
    addCommand(
        "sim_expect_cvar", "NAME VALUE: the variable's value is VALUE", hostOwner,
        [this, usage](const Words& words) {
            if (words.size() != 3) {
                return usage("sim_expect_cvar NAME VALUE");
            }
            const CVar* cvar = findCVar(words[1]);
            if (cvar == nullptr) {
                fail("no variable " + words[1]);
            } else if (cvar->value != words[2]) {
                fail(words[1] + " is \"" + cvar->value + "\", expected \"" + words[2] + "\"");
            } else {
                addLine(LineKind::Expect, "ok: " + words[1] + " = \"" + words[2] + "\"");
            }
        });
}

}  // namespace host
