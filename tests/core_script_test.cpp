// Scripts stop at the first line that cannot run as written; checks on the values commands take.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/matchmaking.h"
#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::PluginFixture;

// Runs script files and single console lines on the loaded plugin's host and judges them by the
// transcript and the host's state. One helper writes a text to a file, runs it and hands back both
// the outcome and the last console line; the other counts the recorded results of expectation
// commands. Neither clears the transcript, so within one test the lines of earlier runs stay in
// view and callers compare counts before and after.
class ScriptTest : public PluginFixture {
protected:
    // Runs a script file with the text; the last console line after it.
    bool run(const std::string& text, std::string& lastConsoleLine) {
        const auto file = folder_.path() / "script.cfg";
        ostrel::testing::writeFile(file, text);
        const bool ran = host().runScript(file);
        // Walks the transcript from its start and overwrites the result at each console line, so
        // the last one remains. If there is none, the caller's string is left as it was.
        for (const auto& line : transcript().lines()) {
            if (line.kind == host::LineKind::Console) {
                lastConsoleLine = line.text;
            }
        }
        return ran;
    }

    int expectations(std::string_view outcome) {
        int count = 0;
        for (const auto& line : transcript().lines()) {
            // The conditional binds last, so a line adds 1 only if it is of kind Expect and its
            // text also starts with the outcome, such as "ok:".
            count += line.kind == host::LineKind::Expect && line.text.starts_with(outcome) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ScriptTest, StopsAtTheFirstLineThatCannotRunAsWritten) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The errors are fragments to be found in the message, not whole lines. All cases run on one
    // host, so what a case changes before it fails, such as the time zone, is still in place for
    // the ones after it.
    const Case cases[] = {
        {"sim_expect_lien some text", "unknown command or variable: sim_expect_lien"},
        {"sim_wait abc", "usage: sim_wait SECONDS"},
        {"sim_mark now", "usage: sim_mark"},
        {"sim_queue 5", "usage: sim_queue PLAYLIST CATEGORY [add]"},
        {"ostrel_points 1 2", "too many values for ostrel_points"},
        {"sim_expect_line \"open quote", "bad input: unterminated quote"},
        {"sim_match_end", "Not in a match: nothing to end"},
        {"sim_tz Nowhere/Land", "sim_tz: cannot resolve the zone \"Nowhere/Land\""},
        {"sim_tz ../../etc/passwd", "sim_tz: cannot resolve the zone"},
        // Berlin's clocks go from 02:00 to 03:00 on the last Sunday of March.
        {"sim_tz Europe/Berlin; sim_date 2026-03-29 02:30:00",
         "sim_date: 2026-03-29 02:30:00 does not exist in this time zone: the clocks skip it"},
        {"sim_date 2026-02-30 12:00:00", "usage: sim_date YYYY-MM-DD HH:MM:SS"},
#ifndef _WIN32
        // Windows builds have no pictures: there sim_screenshot only says so, and a script that
        // takes pictures (the tour) still plays.
        {"sim_screenshot missing/shot.png", "sim_screenshot: no folder "},
#endif
        {"openmenu Nothing", "openmenu: no menu named Nothing"},
    };
    for (const Case& c : cases) {
        std::string last;
        // The bad line is the second; the third never runs.
        EXPECT_FALSE(run(std::string("sim_wait 0\n") + c.line + "\nostrel_points 77\n", last))
            << c.line;
        // Both parts must be in the same console line: where the script stopped and why.
        EXPECT_TRUE(last.find("script.cfg line 2: ") != std::string::npos &&
                    last.find(c.error) != std::string::npos)
            << c.line << " gave: " << last;
        // The third line would have made this 77. In the case "ostrel_points 1 2" the 0 also shows
        // that the first of the two values was not taken.
        EXPECT_EQ(cvarText("ostrel_points"), "0") << c.line;
    }
    // A typed line only reports: nothing is left pending for the next script.
    host().execute("sim_nonsense");
    std::string last;
    EXPECT_TRUE(run("sim_wait 0\n", last));
}

TEST_F(ScriptTest, ComparesVariablesAsNumbersWhenBothAreNumbers) {
    const struct {
        const char* value;
        const char* expected;
        bool met;
    } cases[] = {
        {"20", "20.0", true},       {"20.0", "20", true}, {"1e3", "1000", true},
        {"20", "20.5", false},      {"abc", "abc", true}, {"abc", "ABC", false},
        {"20", "20 points", false},
    };
    for (const auto& c : cases) {
        // Set directly rather than by a typed line, so the console's parser has no part in what is
        // stored.
        host().setCvar("ostrel_points_per_min", c.value);
        // The counts cover the whole test so far. Each case must raise exactly one of them by one:
        // "1e3" against "1000" adds an ok, while "20" against "20 points" is compared as text,
        // since one side is no number, and adds a failure.
        const int met = expectations("ok:"), failed = expectations("FAILED:");
        // The quotes keep an expected value with a blank, such as "20 points", together as one
        // word.
        host().execute(std::string("sim_expect_cvar ostrel_points_per_min \"") + c.expected + "\"");
        EXPECT_EQ(expectations("ok:") - met, c.met ? 1 : 0) << c.value << " vs " << c.expected;
        EXPECT_EQ(expectations("FAILED:") - failed, c.met ? 0 : 1)
            << c.value << " vs " << c.expected;
    }
}

TEST_F(ScriptTest, ListsEveryVariableWithItsValueAndDescription) {
    host().execute("sim_vars");
    // The text after // is the description the plugin registers, so rewording it there means
    // changing it here.
    EXPECT_TRUE(transcriptHas(host::LineKind::Console,
                              "ostrel_points_per_min = \"20\" // How many points the player will "
                              "accumulate every minute in training/custom maps"));
    EXPECT_TRUE(transcriptHas(host::LineKind::Console,
                              "ostrel_doublexpweekends_active = \"1\" // Whether double XP "
                              "weekends are active"));
}

TEST_F(ScriptTest, QueueingFromTheMenusReplacesTheSelectionUnlessToldToAdd) {
    // Reads the selection afresh at each call. The set makes the comparison independent of the
    // order in which playlists were selected.
    const auto selected = [this] {
        std::set<int> ids;
        for (const Playlist playlist : host().matchmaking().selectedPlaylists()) {
            ids.insert(static_cast<int>(playlist));
        }
        return ids;
    };
    host().execute("sim_queue 1 0");
    // Without "add" the new playlist displaces the earlier one, even though the two differ in
    // category: 1 is deselected and only 5 is left. With "add" below, 5 stays and 2 joins it.
    host().execute("sim_queue 5 1");
    EXPECT_EQ(selected(), (std::set<int>{5}));
    EXPECT_TRUE(transcriptHas(host::LineKind::Matchmaking, "deselect 1 (casual doubles)"));
    host().execute("sim_queue 2 0 add");
    EXPECT_EQ(selected(), (std::set<int>{2, 5}));
}

TEST_F(ScriptTest, GameLinesNameThePlaylist) {
    host().execute("sim_match 11; sim_menu; sim_playlist 19; sim_freeplay; sim_playlist 7");
    EXPECT_TRUE(transcriptHas("game: online match in playlist 11 (competitive doubles)"));
    EXPECT_TRUE(transcriptHas("game: offline game in playlist 19 (training)"));
    // sim_freeplay is given no playlist; the line reports 8.
    EXPECT_TRUE(transcriptHas("game: freeplay in playlist 8 (offline)"));
    EXPECT_TRUE(transcriptHas("game: offline game in playlist 7"));
    // Playlist 7 is reported without a name in brackets. The check above would also match a line
    // that went on with one, so this rules it out.
    EXPECT_FALSE(transcriptHas("playlist 7 ("));
}

}  // namespace
