// The sim_* commands scripts use to move time, set the clock, reload the plugin and check what
// happened.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/core.h"
#include "core/file_faults.h"
#include "host/command_words.h"
#include "host/console_parser.h"
#include "host/module_library.h"

namespace host {
namespace {

// Longest single wait: a day of frames still plays in a minute or two; later days are a sim_date
// away.
constexpr double maxWaitSeconds = 86400.0;

// A plain decimal number within [low, high].
std::optional<double> numberWithin(const std::string& text, double low, double high) {
    const auto value = wordAs<double>(text);
    return value && *value >= low && *value <= high ? value : std::nullopt;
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

// A real date and time that a zone's clocks skip: every one exists in UTC, and one that does not
// exist in the zone lies in the gap where daylight saving time starts.
bool skippedByTheClocks(const TimeZone& zone, const std::tm& local) {
    static const TimeZone utc = *TimeZone::parse("UTC0");
    return utc.fromLocal(local) && !zone.fromLocal(local);
}

// Both texts read as finite numbers: "20.0" and "20" are the same value.
bool sameNumber(const std::string& a, const std::string& b) {
    const auto x = finiteWordAs<double>(a), y = finiteWordAs<double>(b);
    return x && y && *x == *y;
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
    auto usage = [this](const std::string& text) { commandError("usage: " + text); };

    auto noWords = [this](const char* name, std::function<void()> action) {
        return withUsage(name, withoutWords(std::move(action)),
                         [this](std::string text) { commandError(std::move(text)); });
    };
    addCommand("sim_help", "lists every console command", hostOwner, noWords("sim_help", [this] {
                   for (const std::string& line : commandHelp()) {
                       print(line);
                   }
               }));
    addCommand("sim_wait",
               "SECONDS: lets virtual time pass, 0 to 86400 (timers fire, frames are drawn at 30 a "
               "second)",
               hostOwner, [this, usage](const Words& words) {
                   const auto seconds = words.size() == 2
                                            ? numberWithin(words[1], 0.0, maxWaitSeconds)
                                            : std::nullopt;
                   if (!seconds) {
                       return usage("sim_wait SECONDS (a number from 0 to 86400)");
                   }
                   advance(*seconds);
               });
    addCommand(
        "sim_timer_order",
        "armed|SEED: timers due at the same moment run in the order they were armed, or "
        "in an order drawn from the whole number SEED (the same seed, the same order)",
        hostOwner, [this, usage](const Words& words) {
            std::uint64_t seed = 0;
            const std::string word = words.size() == 2 ? words[1] : "";
            const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seed);
            if (word == "armed") {
                options.timerOrderSeed.reset();
            } else if (!word.empty() && error == std::errc() && end == word.data() + word.size()) {
                options.timerOrderSeed = seed;
            } else {
                usage("sim_timer_order armed|SEED");
            }
        });
    addCommand("sim_date",
               "YYYY-MM-DD HH:MM:SS: sets the local wall clock (virtual time goes on from there)",
               hostOwner, [this, usage](const Words& words) {
                   const auto fields =
                       words.size() == 3 ? parseDateTime(words[1], words[2]) : std::nullopt;
                   const auto seconds = fields ? timeZone.fromLocal(*fields) : std::nullopt;
                   if (fields && !seconds && skippedByTheClocks(timeZone, *fields)) {
                       return commandError("sim_date: " + words[1] + " " + words[2] +
                                           " does not exist in this time zone: the clocks skip "
                                           "it when daylight saving time starts");
                   }
                   if (!seconds) {
                       return usage("sim_date YYYY-MM-DD HH:MM:SS (an existing local time)");
                   }
                   setLocalDateTime(*seconds);
               });
    addCommand(
        "sim_tz",
        "ZONE: sets the time zone: a zone name (Europe/Berlin, America/New_York, UTC) or a POSIX "
        "TZ rule (UTC0, CET-1CEST,M3.5.0,M10.5.0/3, where UTC+1 is an hour west of Greenwich); "
        "refuses one it cannot read",
        hostOwner, [this, usage](const Words& words) {
            if (words.size() != 2) {
                return usage("sim_tz ZONE");
            }
            if (!setTimeZone(words[1])) {
                return commandError("sim_tz: cannot resolve the zone \"" + words[1] +
                                    "\" (a zone name such as Europe/Berlin or UTC, or a POSIX "
                                    "TZ rule such as UTC0 or CET-1CEST,M3.5.0,M10.5.0/3)");
            }
            if (const auto warning = TimeZone::misleadingSign(words[1])) {
                print(*warning);
            }
        });
    // A low rate makes long waits cheap. Timers keep their exact times; only a timer shorter than
    // a frame that a callback arms waits for the next frame.
    addCommand("sim_fps", "RATE: frames drawn per virtual second (30 as in the game)", hostOwner,
               [this, usage](const Words& words) {
                   const auto rate =
                       words.size() == 2 ? numberWithin(words[1], 1.0, 240.0) : std::nullopt;
                   if (!rate) {
                       return usage("sim_fps RATE (a number from 1 to 240)");
                   }
                   setFrameRate(*rate);
               });
    addCommand(
        "sim_vars", "lists every settings variable with its value and description", hostOwner,
        noWords("sim_vars", [this] {
            std::vector<std::string> lines;
            {
                const std::lock_guard lock(cvarMutex);
                for (const auto& [name, cvar] : cvars) {
                    lines.push_back(name + " = \"" + cvar->value + "\" // " + cvar->description);
                }
            }
            for (std::string& line : lines) {
                print(std::move(line));
            }
        }));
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
    addCommand("sim_unload", "unloads the plugin", hostOwner,
               noWords("sim_unload", [this] { unload(); }));
    addCommand("sim_load", "loads the plugin again", hostOwner, noWords("sim_load", [this] {
                   load(lastModulePath.empty() ? defaultModulePath() : lastModulePath);
               }));
    addCommand("sim_mark", "later expectations look only at lines after this point", hostOwner,
               noWords("sim_mark", [this] { transcript.mark(); }));
    addCommand("sim_forget",
               "drops the lines before the mark and the record of game functions run (for long "
               "runs)",
               hostOwner, noWords("sim_forget", [this] {
                   transcript.forgetBeforeMark();
                   gameFunctionsCalled.clear();
                   gameFunctionsCalled.shrink_to_fit();
               }));
    addCommand("sim_expect_line",
               "TEXT: a line since the mark contains TEXT (also as \"kind: text\")", hostOwner,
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
                       words.size() == 3 ? numberWithin(words[2], 0.0, 1e6) : std::nullopt;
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
        "sim_expect_cvar",
        "NAME VALUE: the variable's value is VALUE (as numbers when both are numbers: 20.0 is 20)",
        hostOwner, [this, usage](const Words& words) {
            if (words.size() != 3) {
                return usage("sim_expect_cvar NAME VALUE");
            }
            const CVar* cvar = findCVar(words[1]);
            if (cvar == nullptr) {
                fail("no variable " + words[1]);
            } else if (const std::string value = valueOf(*cvar);
                       value != words[2] && !sameNumber(value, words[2])) {
                fail(words[1] + " is \"" + value + "\", expected \"" + words[2] + "\"");
            } else {
                addLine(LineKind::Expect, "ok: " + words[1] + " = \"" + words[2] + "\"");
            }
        });
    fileFaults->registerCommands();
}

}  // namespace host
