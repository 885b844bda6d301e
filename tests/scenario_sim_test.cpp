// ostrel-sim as a person runs it: strict scripts, the summary, the display options, the window
// without a display, and help texts that agree with sim_help and the simulator's guide.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/host.h"
#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::readFile;
using ostrel::testing::TemporaryFolder;
using ostrel::testing::writeFile;

// The guides and scripts hang off the folder above OSTREL_SCENARIO_DIR. parent_path() only drops
// what follows the last separator, so the macro must not end in a slash, or this would answer the
// scenario folder itself.
std::filesystem::path sourceDir() {
    return std::filesystem::path(OSTREL_SCENARIO_DIR).parent_path();
}

// A status of -1 means that no exit status was had. The out member stays empty after runInto,
// whose output goes elsewhere.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

class Sim : public ::testing::Test {
protected:
    TemporaryFolder folder;

    // Runs the simulator in the test's folder with the arguments (already quoted) and an input.
    SimRun run(const std::string& arguments, const std::string& input = "",
               const std::string& environment = "") {
        // Written even when empty, so that the simulator's standard input comes to an end at once
        // rather than waiting on the terminal of whoever runs the tests.
        writeFile(folder.path() / "in.txt", input);
        // The single quotes keep paths with spaces whole. The arguments go in bare, so the shell
        // splits them and a caller quotes its own paths. The environment stands right before the
        // program, where a prefix such as "env -u NAME" takes effect on it.
        const std::string command =
            "cd '" + folder.path().string() + "' && " + environment + " '" +
            (host::defaultModulePath().parent_path() / "ostrel-sim").string() + "' " + arguments +
            " < in.txt > out.txt 2> err.txt";
        // std::system answers a wait status, not the exit code: an exit with 2 arrives as 512 on
        // Linux, and WEXITSTATUS turns it back into 2.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(folder.path() / "out.txt"),
                readFile(folder.path() / "err.txt")};
    }

    // Runs the simulator on a script with its standard output sent where TARGET says (a shell
    // redirection or a pipe), and answers its exit status and standard error.
    SimRun runInto(const std::string& scriptName, const std::string& target) {
        // The braces let the target apply to the whole group, while standard error and the status
        // have files of their own. The status must be noted inside the group: in a pipeline the
        // shell reports the last command, so with "| head" it would be head's 0 and not the
        // simulator's.
        const std::string command =
            "cd '" + folder.path().string() + "' && { '" +
            (host::defaultModulePath().parent_path() / "ostrel-sim").string() + "' " + scriptName +
            " 2> err.txt; echo $? > status.txt; } " + target;
        std::system(command.c_str());
        return {std::stoi(readFile(folder.path() / "status.txt")), "",
                readFile(folder.path() / "err.txt")};
    }

    // Takes a name relative to the test's folder, which is also where run and runInto start the
    // simulator, so the same bare name serves as its argument.
    void script(const std::string& name, const std::string& text) {
        writeFile(folder.path() / name, text);
    }

    // Runs the simulator's console at a terminal that script(1) gives it, the input typed there,
    // and puts in `shown` what the terminal showed; skips the test where there is no script(1).
    // A console that never ends is stopped after a minute, and the run then fails.
    void runAtTerminal(const std::string& input, std::string& shown) {
        if (std::system("command -v script > /dev/null") != 0) {
            GTEST_SKIP() << "no script(1) to give the simulator a terminal";
        }
        writeFile(folder.path() / "in.txt", input);
        const std::string command =
            "cd '" + folder.path().string() + "' && timeout 60 script -qec \"'" +
            (host::defaultModulePath().parent_path() / "ostrel-sim").string() +
            "' - --show game\" /dev/null < in.txt > out.txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        shown = readFile(folder.path() / "out.txt");
    }
};

TEST_F(Sim, AScriptLineThatCannotRunStopsTheRunWithItsScriptAndLine) {
    script("bad.cfg", "sim_wait 1\nsim_expect_lien some text\nsim_expect_line never\n");
    const SimRun result = run("bad.cfg");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("bad.cfg line 2: unknown command or variable: sim_expect_lien"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("sim_expect_line never"), std::string::npos) << result.out;
    // The summary, read alone, says the run stopped, where and why.
    EXPECT_NE(result.out.find("summary: stopped at bad.cfg line 2: unknown command or variable: "
                              "sim_expect_lien; 0 expectations met, 0 failed\n"),
              std::string::npos)
        << result.out;
}

TEST_F(Sim, AMatchInAnUnknownPlaylistIsRefusedNamingThePlaylistsKnown) {
    script("match.cfg", "sim_match 99\n");
    const SimRun result = run("match.cfg");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("match.cfg line 1: sim_match: unknown playlist 99; a match plays in "
                              "1 (casual duels), "),
              std::string::npos)
        << result.err;
    // Only the two ends of the list are checked, so playlists between them can change without
    // touching this test.
    EXPECT_NE(result.err.find("11 (competitive doubles)"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("game: online match"), std::string::npos) << result.out;
}

// A transcript that cannot be written is not a run that went well: a full disk and a pipe closed
// by its reader are said on standard error, with a status that is not 0.
TEST_F(Sim, ATranscriptThatCannotBeWrittenIsSaidAndFailsTheRun) {
    script("long.cfg", "sim_playlist 19\nsim_wait 1200\n");
    // Each write to /dev/full fails as on a full disk. head leaves after one byte, so the script
    // waits long enough to have more to write after that. Status 2 also rules out death by
    // SIGPIPE, which the shell would note as 141.
    for (const char* target : {"> /dev/full", "| head -c 1 > /dev/null"}) {
        const SimRun result = runInto("long.cfg", target);
        EXPECT_EQ(result.status, 2) << target;
        EXPECT_NE(result.err.find("ostrel-sim: cannot write the transcript to standard output"),
                  std::string::npos)
            << target << ": " << result.err;
    }
}

// The guide's example holds on a data folder that keeps points from an earlier run.
TEST_F(Sim, TheRefundExampleHoldsOnADataFolderWithStoredPoints) {
    // Must be in place before the run starts. "--data data" names the same folder, since run
    // changes into the test's folder first.
    writeFile(folder.path() / "data" / "cfg" / "Ostrel.cfg", "ostrel_points \"2589\" //points\n");
    const SimRun result =
        run("--data data '" + (sourceDir() / "scenarios" / "refund.cfg").string() + "'");
    EXPECT_EQ(result.status, 0) << result.out;
}

TEST_F(Sim, SumsUpTheExpectationsWithTheFirstFailure) {
    script("check.cfg",
           "sim_menu\nsim_expect_line main menu\nsim_expect_line no such line\n"
           "sim_expect_cvar ostrel_points 1\n");
    const SimRun result = run("check.cfg");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(
        result.out.find("summary: 1 expectations met, 2 failed, the first at check.cfg line 3"),
        std::string::npos)
        << result.out;
}

TEST_F(Sim, TheInteractiveConsoleReportsBadLinesAndGoesOn) {
    // The argument "-" has the commands read from standard input, here in.txt. The same kind of
    // bad line that ends a script with status 2 leaves this run at 0.
    const SimRun result = run("-", "sim_nonsense\nsim_menu\nsim_expect_line main menu\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("unknown command or variable: sim_nonsense"), std::string::npos);
    EXPECT_NE(result.out.find("summary: 1 expectations met, 0 failed"), std::string::npos)
        << result.out;
}

// At a terminal the console edits lines and keeps their history: the Up arrow brings back the
// line typed before, which runs again.
TEST_F(Sim, TheConsoleAtATerminalRecallsTheLineBeforeWithTheUpArrow) {
#ifndef OSTREL_LINE_EDITING
    GTEST_SKIP() << "built without libedit";
#endif
    std::string out;
    ASSERT_NO_FATAL_FAILURE(runAtTerminal("sim_menu\n\x1b[A\nsim_expect_line main menu\n", out));
    if (IsSkipped()) {
        return;
    }
    EXPECT_EQ(out.find("control character"), std::string::npos) << out;
    std::size_t menus = 0;
    for (std::size_t at = out.find("game: main menu"); at != std::string::npos;
         at = out.find("game: main menu", at + 1)) {
        ++menus;
    }
    EXPECT_EQ(menus, 2u) << out;
}

// Ctrl+D at the prompt ends the console; the summary then starts a line of its own.
TEST_F(Sim, TheSummaryAfterCtrlDAtATerminalStandsOnItsOwnLine) {
    // script(1) ends the terminal's input as Ctrl+D does when its own input ends.
    std::string out;
    ASSERT_NO_FATAL_FAILURE(runAtTerminal("sim_menu\n", out));
    if (IsSkipped()) {
        return;
    }
    const auto summary = out.find("summary: 0 expectations met, 0 failed");
    ASSERT_NE(summary, std::string::npos) << out;
    EXPECT_EQ(out[summary - 1], '\n') << out;
}

TEST_F(Sim, PrintsOnlyTheKindsAskedForAndShortensLocatedLines) {
    script("train.cfg", "sim_playlist 19\nsim_wait 7\n");
    const SimRun shown = run("--show game train.cfg");
    EXPECT_EQ(shown.status, 0) << shown.err;
    std::istringstream lines(shown.out);
    int gameLines = 0;
    for (std::string line; std::getline(lines, line);) {
        // Echoed commands and the closing summary are printed whatever kinds are asked for, so
        // they are set aside before each remaining line is held to the game kind.
        if (line.starts_with(">") || line.starts_with("summary:")) {
            continue;
        }
        EXPECT_NE(line.find(" game: "), std::string::npos) << line;
        ++gameLines;
    }
    EXPECT_EQ(gameLines, 1) << shown.out;

    const SimRun shortened = run("--hide storage --short train.cfg");
    EXPECT_NE(
        shortened.out.find("log: Determining time to wait for playlist 19 [Accumulation.cpp:"),
        std::string::npos)
        << shortened.out;
    // The line above shows the bare file name after the bracket; this one makes sure that no
    // located line still carries its folders.
    EXPECT_EQ(shortened.out.find("/Ostrel/"), std::string::npos) << shortened.out;
    EXPECT_EQ(shortened.out.find("storage:"), std::string::npos);

    // A value that --show does not accept ends the run with 2, as a script line that cannot run
    // does.
    EXPECT_EQ(run("--show toasts train.cfg").status, 2);
}

TEST_F(Sim, TheWindowWithoutADisplayIsSaidBeforeAnythingPlays) {
    // Its scripts would play for nothing: the run says why on standard error and ends at once.
    script("first.cfg", "sim_wait 1\nsim_expect_cvar ostrel_points 0\n");
    // The option alone, before a script and after one: the display must be checked once all
    // arguments are read, and before the first script plays.
    for (const std::string arguments : {"--window", "--window first.cfg", "first.cfg --window"}) {
        // Unsetting the variables makes the outcome the same on a desktop and on a machine without
        // one; SDL_VIDEODRIVER goes too, as it could pick a driver that needs no display.
        const SimRun result =
            run(arguments, "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_TRUE(result.err.starts_with("ostrel-sim: cannot open the window: no display"))
            << arguments << ": " << result.err;
        EXPECT_EQ(result.out, "") << arguments;
    }
}

TEST_F(Sim, PicturesLandInOneFolderAndAFolderTheyNameMustExist) {
    script("shots.cfg", "sim_screenshot first.png\nsim_screenshot nowhere/second.png\n");
    const SimRun result = run("shots.cfg");
    // The first picture is kept although the next line ends the run with 2. Names are taken
    // relative to out/screenshots under the folder the simulator runs in.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "out" / "screenshots" / "first.png"))
        << result.out;
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("shots.cfg line 2: sim_screenshot: no folder"), std::string::npos)
        << result.err;
}

TEST_F(Sim, HelpAndTheGuideDescribeEveryCommandAsSimHelpDoes) {
    const SimRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    const std::string guide = readFile(sourceDir() / "docs" / "simulator.md");
    // A host in the test's own process gives the reference list, with no plugin loaded, so only
    // the host's own commands are compared.
    host::Host host;
    for (const std::string& line : host.commandHelp()) {
        // The help indents each line by two spaces and the guide starts it at the margin. The
        // newlines around it in the guide make the whole line count, so extra words after a
        // description there fail the test.
        EXPECT_NE(help.out.find("  " + line + "\n"), std::string::npos) << line;
        EXPECT_NE(guide.find("\n" + line + "\n"), std::string::npos)
            << "the simulator guide's command list lacks, as sim_help prints it:\n"
            << line;
    }
}

}  // namespace
