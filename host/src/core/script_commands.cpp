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

// A plain decimal number within [low, high].
std::optional<double> parseNumber(const std::string& text, double low, double high) {
    double value = 0.0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last || !(value >= low && value <= high)) {
        return std::nullopt;
    }
    return value;
}

// The C library reads a zone text that names a file as that file, wherever it lies: a typed
// zone may only name one of its zone database (no absolute path, no way up out of it).
bool zoneStaysInTheDatabase(std::string_view zone) {
    if (zone.starts_with(':')) {
        zone.remove_prefix(1);
    }
    return !zone.starts_with('/') && zone.find("..") == std::string_view::npos;
}

// A local date and time "YYYY-MM-DD" "HH:MM:SS" in the current zone, as seconds since the epoch.
std::optional<std::int64_t> parseLocalDateTime(const std::string& date, const std::string& time) {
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
    fields.tm_isdst = -1;
    std::tm normalised = fields;
    const std::time_t seconds = std::mktime(&normalised);
    // mktime moves out-of-range fields (February 30, a time skipped by a clock change) along.
    if (seconds == -1 || normalised.tm_mday != fields.tm_mday ||
        normalised.tm_mon != fields.tm_mon || normalised.tm_hour != fields.tm_hour ||
        normalised.tm_min != fields.tm_min || normalised.tm_sec != fields.tm_sec) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds);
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
                   const auto seconds = words.size() == 2
                                            ? parseNumber(words[1], 0.0, maxWaitSeconds)
                                            : std::nullopt;
                   if (!seconds) {
                       return usage("sim_wait SECONDS (a number from 0 to 86400)");
                   }
                   advance(*seconds);
               });
    addCommand("sim_date", "YYYY-MM-DD HH:MM:SS: sets the local wall clock", hostOwner,
               [this, usage](const Words& words) {
                   const auto seconds =
                       words.size() == 3 ? parseLocalDateTime(words[1], words[2]) : std::nullopt;
                   if (!seconds) {
                       return usage("sim_date YYYY-MM-DD HH:MM:SS (an existing local time)");
                   }
                   setLocalDateTime(*seconds);
               });
    addCommand("sim_tz", "ZONE: sets the time zone (POSIX TZ text such as UTC0)", hostOwner,
               [this, usage](const Words& words) {
                   if (words.size() != 2 || !zoneStaysInTheDatabase(words[1])) {
                       return usage(
                           "sim_tz ZONE (a POSIX TZ text or a zone name such as "
                           "Europe/Paris, not a path)");
                   }
                   setTimeZone(words[1]);
               });
    // A low rate makes long waits cheap. Timers keep their exact times; only a timer shorter than
    // a frame that a callback arms waits for the next frame.
    addCommand("sim_fps", "RATE: frames drawn per virtual second (30 as in the game)", hostOwner,
               [this, usage](const Words& words) {
                   const auto rate =
                       words.size() == 2 ? parseNumber(words[1], 1.0, 240.0) : std::nullopt;
                   if (!rate) {
                       return usage("sim_fps RATE (a number from 1 to 240)");
                   }
                   setFrameRate(*rate);
               });
    addCommand("sim_plugin_commands",
               "now|nextframe: console commands a plugin runs take effect at once, or after the "
               "next frame is drawn",
               hostOwner, [this, usage](const Words& words) {
                   if (words.size() != 2 || (words[1] != "now" && words[1] != "nextframe")) {
                       return usage("sim_plugin_commands now|nextframe");
                   }
                   pluginCommandsNextFrame = words[1] == "nextframe";
                   print(std::string("console commands a plugin runs take effect ") +
                         (pluginCommandsNextFrame ? "after the next frame" : "at once"));
               });
    addCommand("sim_unload", "unloads the plugin", hostOwner, [this](const Words&) { unload(); });
    addCommand("sim_load", "loads the plugin again", hostOwner, [this](const Words&) {
        load(lastModulePath.empty() ? defaultModulePath() : lastModulePath);
    });
    addCommand("sim_mark", "later expectations look only at lines after this point", hostOwner,
               [this](const Words&) { transcript.mark(); });
    addCommand("sim_forget",
               "drops the lines before the mark and the record of game functions run (for long "
               "runs)",
               hostOwner, [this](const Words&) {
                   transcript.forgetBeforeMark();
                   gameFunctionsCalled.clear();
                   gameFunctionsCalled.shrink_to_fit();
               });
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
    addCommand("sim_expect_stored",
               "FILE COUNT: the data folder's FILE holds COUNT variables at their current values",
               hostOwner, [this, usage](const Words& words) {
                   const auto count =
                       words.size() == 3 ? parseNumber(words[2], 0.0, 1e6) : std::nullopt;
                   if (!count) {
                       return usage("sim_expect_stored FILE COUNT");
                   }
                   const auto entries = static_cast<std::size_t>(*count);
                   if (const auto error = checkStoredFile(words[1], entries)) {
                       fail(*error);
                   } else {
                       addLine(LineKind::Expect,
                               "ok: " + words[1] + " holds " + words[2] + " variables as they are");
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
