// The sim_* commands scripts use to move time, set the clock, reload the plugin and check what
// happened.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "core/core.h"
#include "core/file_faults.h"
#include "host/command_table.h"
#include "host/command_words.h"
#include "host/console_parser.h"
#include "host/module_library.h"

namespace host {
namespace {

// A plain decimal number within [low, high].
std::optional<double> numberWithin(const std::string& text, double low, double high) {
    // Both bounds are included. NaN fails either comparison, so it is refused along with words
    // that do not read as a number.
    const auto value = wordAs<double>(text);
    return value && *value >= low && *value <= high ? value : std::nullopt;
}

// A local date and time "YYYY-MM-DD" "HH:MM:SS" as broken-down fields, not yet checked.
std::optional<std::tm> parseDateTime(const std::string& date, const std::string& time) {
    // Fields not read below stay zero, and the two counts stay 0 unless scanning reaches the final
    // %n.
    std::tm fields{};
    int consumedDate = 0, consumedTime = 0;
    // %n stores how many characters were read and does not count towards the 3 that sscanf
    // returns. Comparing it with the length refuses trailing text: "2024-03-31x" gives three
    // fields, but only 10 of its 11 characters are consumed.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &consumedDate) != 3 ||
        std::sscanf(time.c_str(), "%2d:%2d:%2d%n", &fields.tm_hour, &fields.tm_min, &fields.tm_sec,
                    &consumedTime) != 3 ||
        static_cast<std::size_t>(consumedDate) != date.size() ||
        static_cast<std::size_t>(consumedTime) != time.size()) {
        return std::nullopt;
    }
    // std::tm counts years from 1900 and months from 0, so 2024-03-31 becomes tm_year 124 and
    // tm_mon 2.
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    return fields;
}

// A real date and time that a zone's clocks skip: every one exists in UTC, and one that does not
// exist in the zone lies in the gap where daylight saving time starts.
bool skippedByTheClocks(const TimeZone& zone, const std::tm& local) {
    static const TimeZone utc = *TimeZone::parse("UTC0");
    // The UTC test keeps dates that exist nowhere, such as February 30, from being reported as
    // skipped. 2024-03-31 02:30:00 in Europe/Berlin passes it and fails in the zone, because
    // clocks there go from 02:00 to 03:00 that night.
    return utc.fromLocal(local) && !zone.fromLocal(local);
}

// Both texts read as finite numbers: "20.0" and "20" are the same value.
bool sameNumber(const std::string& a, const std::string& b) {
    // If either text is not a finite number the answer is false, so the caller is left with its
    // comparison of the texts themselves.
    const auto x = finiteWordAs<double>(a), y = finiteWordAs<double>(b);
    return x && y && *x == *y;
}

// What the commands act on.
struct Script {
    // Handlers take the Script as const and still change the core, since const does not reach
    // through a reference member.
    Core& core;
};

// A usage line that also says the range the words must lie in, in place of the plain one.
bool usageWithRange(const Script& script, const char* usage) {
    // Returning true marks the command as answered. A handler returns false instead when the plain
    // usage line is enough.
    script.core.commandError(std::string("usage: ") + usage);
    return true;
}

bool help(const Script& script, const Words&) {
    for (const std::string& line : script.core.commands.help()) {
        script.core.print(line);
    }
    return true;
}

bool wait(const Script& script, const Words& words) {
    // words[0] is the command's own name, so one argument makes two words.
    const auto seconds =
        words.size() == 2 ? numberWithin(words[1], 0.0, maxWaitSeconds) : std::nullopt;
    if (!seconds) {
        return usageWithRange(script, "sim_wait SECONDS (a number from 0 to 86400)");
    }
    // The timers and frames due in this span run inside this call, before it returns. A wait of 0
    // moves no time but still makes a pass over the timers due by now.
    script.core.advance(*seconds);
    return true;
}

bool timerOrder(const Script& script, const Words& words) {
    std::uint64_t seed = 0;
    // A missing or surplus argument leaves the word empty, which the checks below refuse.
    const std::string word = words.size() == 2 ? words[1] : "";
    // Reading into an unsigned number accepts no minus sign. Reading stops at the first character
    // that is not a digit, so "12x" is caught by comparing end with the end of the word, and a
    // seed too large for 64 bits by the error code.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seed);
    if (word == "armed") {
        script.core.setTimerOrderSeed(std::nullopt);
    } else if (!word.empty() && error == std::errc() && end == word.data() + word.size()) {
        script.core.setTimerOrderSeed(seed);
    } else {
        return false;
    }
    return true;
}

bool date(const Script& script, const Words& words) {
    Core& core = script.core;
    const auto fields = words.size() == 3 ? parseDateTime(words[1], words[2]) : std::nullopt;
    const TimeZone zone = core.clock.zone();
    const auto seconds = fields ? zone.fromLocal(*fields) : std::nullopt;
    // Fields that were read but gave no time are either skipped by the clocks, which gets its own
    // explanation here, or not a real date, which falls through to the usage line.
    if (fields && !seconds && skippedByTheClocks(zone, *fields)) {
        core.commandError("sim_date: " + words[1] + " " + words[2] +
                          " does not exist in this time zone: the clocks skip it when daylight "
                          "saving time starts");
        return true;
    }
    if (!seconds) {
        return usageWithRange(script, "sim_date YYYY-MM-DD HH:MM:SS (an existing local time)");
    }
    // The value is in epoch seconds, already converted from the zone's local time: in UTC0,
    // 1970-01-02 00:00:00 gives 86400.
    core.setLocalDateTime(*seconds);
    return true;
}

bool timeZone(const Script& script, const Words& words) {
    if (words.size() != 2) {
        return false;
    }
    // A zone that cannot be parsed leaves both the option and the clock as they were.
    if (!script.core.setTimeZone(words[1])) {
        script.core.commandError("sim_tz: cannot resolve the zone \"" + words[1] +
                                 "\" (a zone name such as Europe/Berlin or UTC, or a POSIX TZ "
                                 "rule such as UTC0 or CET-1CEST,M3.5.0,M10.5.0/3)");
    } else if (const auto warning = TimeZone::misleadingSign(words[1])) {
        // The new zone is already in force here; the warning only adds a line and refuses nothing.
        script.core.print(*warning);
    }
    return true;
}

// A low rate makes long waits cheap. Timers keep their exact times; only a timer shorter than a
// frame that a callback arms waits for the next frame.
bool frameRate(const Script& script, const Words& words) {
    const auto rate = words.size() == 2 ? numberWithin(words[1], 1.0, 240.0) : std::nullopt;
    if (!rate) {
        return usageWithRange(script, "sim_fps RATE (a number from 1 to 240)");
    }
    script.core.timers.setFrameRate(*rate);
    return true;
}

bool variables(const Script& script, const Words&) {
    for (const auto& [cvar, value] : script.core.variables.values()) {
        script.core.print(cvar->name + " = \"" + value + "\" // " + cvar->description);
    }
    return true;
}

bool pluginCommands(const Script& script, const Words& words) {
    if (words.size() != 2 || (words[1] != "now" && words[1] != "nextframe")) {
        return false;
    }
    // With "nextframe", the commands held back are picked up at the start of Core::drawFrame and
    // run once that frame is drawn.
    script.core.console.setCommandsNextFrame(words[1] == "nextframe");
    script.core.print(
        std::string("console commands a plugin runs take effect ") +
        (script.core.console.commandsNextFrame() ? "after the next frame" : "at once"));
    return true;
}

bool unload(const Script& script, const Words&) {
    // The loader prints its own refusal, for instance when no plugin is loaded, and returns
    // nothing, so the command counts as handled either way.
    script.core.loader.unload();
    return true;
}

bool load(const Script& script, const Words&) {
    Core& core = script.core;
    const auto& last = core.loader.lastModulePath();
    // The loader records a path before it opens the module, so after a load that failed to open
    // its file this tries the same file again. The default path serves only while none is
    // recorded.
    core.loader.load(last.empty() ? defaultModulePath() : last);
    return true;
}

bool mark(const Script& script, const Words&) {
    script.core.transcript().mark();
    return true;
}

bool forget(const Script& script, const Words&) {
    // Searches start at the mark, so dropping what lies before it does not change what later
    // expectations find.
    script.core.transcript().forgetBeforeMark();
    script.core.gameFunctions.forgetCalled();
    return true;
}

// Whether a line since the mark contains the text: expected there, or expected not to be.
template <bool expected>
bool expectLine(const Script& script, const Words& words) {
    if (words.size() < 2) {
        return false;
    }
    // TEXT may be several words; everything after the command's name is searched for as one text.
    const std::string text = joinWords(words, 1, words.size());
    const bool found = script.core.transcript().contains(text);
    // One test serves both commands. With expected true and nothing found, the run fails with "no
    // line since the mark..."; with expected false and a match, it fails with "a line since the
    // mark...".
    if (found != expected) {
        script.core.fail((found ? "a" : "no") + std::string(" line since the mark contains \"") +
                         text + "\"");
    } else {
        script.core.addLine(LineKind::Expect, (found ? "ok: found \"" : "ok: no \"") + text + "\"");
    }
    return true;
}

bool expectStored(const Script& script, const Words& words) {
    const auto count = words.size() == 3 ? numberWithin(words[2], 0.0, 1e6) : std::nullopt;
    if (!count) {
        return false;
    }
    // The range check above makes this conversion well defined, since a negative or huge double
    // has no valid std::size_t value.
    const auto entries = static_cast<std::size_t>(*count);
    // The check returns an error text when the file does not match, and nothing when it does.
    if (const auto error = script.core.checkStoredFile(words[1], entries)) {
        script.core.fail(*error);
    } else {
        script.core.addLine(LineKind::Expect,
                            "ok: " + words[1] + " holds " + words[2] + " variables as they are");
    }
    return true;
}

bool expectVariable(const Script& script, const Words& words) {
    if (words.size() != 3) {
        return false;
    }
    Core& core = script.core;
    const CVar* cvar = core.variables.find(words[1]);
    if (cvar == nullptr) {
        // An unknown name is a failed expectation, like a wrong value, and not a usage error.
        core.fail("no variable " + words[1]);
    } else if (const std::string value = core.variables.value(*cvar);
               value != words[2] && !sameNumber(value, words[2])) {
        core.fail(words[1] + " is \"" + value + "\", expected \"" + words[2] + "\"");
    } else {
        // This shows the expected word, which may be written differently from the stored value: a
        // variable holding "20.0" is reported as "20" when the script asked for 20.
        core.addLine(LineKind::Expect, "ok: " + words[1] + " = \"" + words[2] + "\"");
    }
    return true;
}

// A new command needs a handler and a row here; the whole table is handed over in
// registerScriptCommands.
const CommandRow<Script> scriptCommands[] = {
    {"sim_help", "lists every console command", help},
    {"sim_wait",
     "SECONDS: lets virtual time pass, 0 to 86400 (timers fire, frames are drawn at 30 a second)",
     wait},
    {"sim_timer_order",
     "armed|SEED: timers due at the same moment run in the order they were armed, or in an order "
     "drawn from the whole number SEED (the same seed, the same order)",
     timerOrder},
    {"sim_date", "YYYY-MM-DD HH:MM:SS: sets the local wall clock (virtual time goes on from there)",
     date},
    {"sim_tz",
     "ZONE: sets the time zone: a zone name (Europe/Berlin, America/New_York, UTC) or a POSIX TZ "
     "rule (UTC0, CET-1CEST,M3.5.0,M10.5.0/3, where UTC+1 is an hour west of Greenwich); refuses "
     "one it cannot read",
     timeZone},
    {"sim_fps", "RATE: frames drawn per virtual second (30 as in the game)", frameRate},
    {"sim_vars", "lists every settings variable with its value and description", variables},
    {"sim_plugin_commands",
     "now|nextframe: console commands a plugin runs take effect at once, or after the next frame "
     "is drawn",
     pluginCommands},
    {"sim_unload", "unloads the plugin", unload},
    {"sim_load", "loads the plugin again", load},
    {"sim_mark", "later expectations look only at lines after this point", mark},
    {"sim_forget",
     "drops the lines before the mark and the record of game functions run (for long runs)",
     forget},
    {"sim_expect_line", "TEXT: a line since the mark contains TEXT (also as \"kind: text\")",
     expectLine<true>},
    {"sim_expect_no_line", "TEXT: no line since the mark contains TEXT", expectLine<false>},
    {"sim_expect_stored",
     "FILE COUNT: the data folder's FILE holds COUNT variables at their current values",
     expectStored},
    {"sim_expect_cvar",
     "NAME VALUE: the variable's value is VALUE (as numbers when both are numbers: 20.0 is 20)",
     expectVariable},
};

}  // namespace

void Core::registerScriptCommands() {
    // The Script and both lambdas refer to this Core, and the handlers are kept in its own command
    // list, so the Core must stay at the same address while they are registered. hostOwner marks
    // the commands as the host's and not those of a loaded plugin.
    addCommandTable(
        scriptCommands, Script{*this},
        [this](std::string name, std::string help, CommandHandler handler) {
            commands.add(std::move(name), std::move(help), hostOwner, std::move(handler));
        },
        [this](std::string text) { commandError(std::move(text)); });
    // fileFaults must already be set when this function is called.
    fileFaults->registerCommands();
}

}  // namespace host
