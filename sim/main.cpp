// ostrel-sim: loads the plugin into the simulated loader and game, plays console scripts and
// prints everything observable as it happens.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
// These two names let the terminal test in playAll read the same on Windows as elsewhere.
#define isatty _isatty
#define STDIN_FILENO 0
#else
#include <unistd.h>
#endif
#ifdef OSTREL_LINE_EDITING
#include <editline/readline.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/host.h"
#include "host/renderer.h"
#include "host/text_paths.h"
#include "host/transcript_display.h"

namespace {

// Pictures land here unless --screenshots names another folder.
constexpr const char* defaultScreenshotDir = "out/screenshots";

// Ends with an open "Commands" heading because printHelp appends the host's own command list. The
// options and exit statuses described here are carried out by parseArguments, playAll and main, so
// change them together.
constexpr const char* usageText =
    R"(usage: ostrel-sim [OPTION...] [SCRIPT...]

Loads Ostrel.so into a simulated loader and game and plays console scripts, printing every
effect (log lines, toasts, modals, commands, matchmaking, menus, storage writes) as it happens,
stamped with virtual seconds.

  SCRIPT             a console script to play; "-" reads commands from standard input
                     (an interactive console). Without scripts (and without --window) it plays
                     scenarios/tour.cfg.
  --data DIR         the loader's data folder (kept; the storage file lands in DIR/cfg).
                     Default: a temporary folder removed at exit.
  --no-cfg-folder    leave the data folder without its cfg folder, as a fresh loader may.
  --free-ui          draw the page and the window on their thread at their own rate, beside
                     the game thread, instead of taking turns with it (lines from the two
                     threads may then come in another order from run to run).
  --screenshots DIR  the folder sim_screenshot writes into (made when missing).
                     Default: out/screenshots under the current folder.
  --show KINDS       print only these kinds of lines (comma-separated, e.g. toast,game,expect)
  --hide KINDS       do not print these kinds of lines (e.g. --hide log,storage)
                     Kinds: log console command toast modal matchmaking menu storage game expect.
                     Lines starting with ">" (the script's commands) are always printed.
  --short            print located log lines with their file and line only:
                     "... [File.cpp:55]" instead of "... [function (/path/File.cpp:55)]"
  --window           after the scripts, open a window and play interactively until it is closed
                     (needs a display: without one, said on standard error before any script
                     plays, exit 2). Lines typed into its console are printed as "> " lines.
  --help             this text.

The plugin is loaded at virtual time 0, before the first command, in the main menu, with the
wall clock at the real time and the machine's time zone.

A script stops at the first line that cannot run as written (an unknown command or variable, a
usage error, a bad argument): the run exits with 2, naming the script and the line. The
interactive console only reports such a line and goes on. When the scripts are done one line sums
them up: "summary: N expectations met, M failed", with the first failure's script and line (after
"stopped at SCRIPT line N: WHY; " when a script stopped short); the window's lines (with --window)
and those of the plugin's release follow it.
Exit status: 0 when every expectation held, 1 when one failed, 2 on a usage, script or load error
or when the transcript cannot be written to standard output (said on standard error).

Commands (as sim_help prints them):
)";

struct Arguments {
    std::filesystem::path dataDir;
    bool cfgFolder = true;
    bool freeUi = false;
    std::filesystem::path screenshotDir = defaultScreenshotDir;
    bool window = false;
    std::vector<std::string> scripts;
    host::TranscriptDisplay display;
};

// The host is made only to ask for its command help; no plugin is loaded into it.
void printHelp() {
    std::cout << usageText;
    host::Host host;
    for (const std::string& line : host.commandHelp()) {
        std::cout << "  " << line << "\n";
    }
}

// Fills out from the options and returns false after printing the first error. The scan starts at
// 1 because argv[0] is the program's name.
bool parseArguments(const std::vector<std::string>& argv, Arguments& out) {
    const auto argc = argv.size();
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that needs a value but stands last matches no branch and ends in the "unknown
        // or incomplete" error. Otherwise the next argument is taken as it is, even if it starts
        // with a dash.
        const bool hasValue = i + 1 < argc;
        std::optional<std::string> error;
        if (argument == "--help" || argument == "-h") {
            // Exits at once, so arguments after --help are not looked at.
            printHelp();
            std::exit(0);
        } else if (argument == "--data" && hasValue) {
            // The increment consumes the value, so the loop does not take it for a script.
            out.dataDir = host::pathOfUtf8(argv[++i]);
        } else if (argument == "--no-cfg-folder") {
            out.cfgFolder = false;
        } else if (argument == "--free-ui") {
            out.freeUi = true;
        } else if (argument == "--screenshots" && hasValue) {
            out.screenshotDir = host::pathOfUtf8(argv[++i]);
        } else if ((argument == "--show" || argument == "--hide") && hasValue) {
            // One call serves both options; the second argument is true for --show and false for
            // --hide. An unsuitable list comes back as error text and is printed below.
            error = out.display.choose(argv[++i], argument == "--show");
        } else if (argument == "--short") {
            out.display.shortLocations = true;
        } else if (argument == "--window") {
            out.window = true;
        } else if (argument == "-" || argument.rfind("-", 0) != 0) {
            // A lone "-" is kept as a script name meaning standard input, while any other argument
            // with a leading dash must be an option. Scripts play in the order given.
            out.scripts.push_back(argument);
        } else {
            error = "unknown or incomplete option " + argument;
        }
        if (error) {
            std::cerr << "ostrel-sim: " << *error << " (see ostrel-sim --help)\n";
            return false;
        }
    }
    return true;
}

// With the window open the run can last long: each line is sent at once to a file or a pipe,
// instead of when the window closes.
bool flushEachLine = false;

void endLine() {
    std::cout << "\n";
    if (flushEachLine) {
        std::cout << std::flush;
    }
}

// Where the run is, for the summary: the script and line being played.
struct Progress {
    std::string script;
    int line = 0;
    int met = 0;
    int failed = 0;
    std::string firstFailure;  // "SCRIPT line N"
    std::string stopped;       // why the scripts stopped short: "at SCRIPT line N: ERROR"
};

// The next line of a script; at a terminal after a "> " prompt, with line editing and the
// history of the lines typed before (the arrow keys) where libedit is built in.
bool readLine(std::istream& input, bool interactive, std::string& line) {
#ifdef OSTREL_LINE_EDITING
    if (interactive) {
        std::cout << std::flush;
        char* typed = readline("> ");
        if (typed == nullptr) {
            std::cout << "\n";  // Ctrl+D leaves the cursor after the prompt
            return false;
        }
        line = typed;
        if (*typed != '\0') {
            add_history(typed);
        }
        std::free(typed);
        return true;
    }
#endif
    if (interactive) {
        std::cout << "> " << std::flush;
    }
    if (!std::getline(input, line)) {
        if (interactive) {
            std::cout << "\n";  // Ctrl+D leaves the cursor after the prompt
        }
        return false;
    }
    return true;
}

// Plays one script, echoing each command before its effects. False when a line of a script file
// cannot run as written; the interactive console reports such a line and goes on.
bool play(host::Host& host, std::istream& input, bool interactive, Progress& progress) {
    std::string line;
    // A transcript that can no longer be written ends the run: nobody sees what it would play.
    for (progress.line = 1; std::cout; ++progress.line) {
        if (!readLine(input, interactive, line)) {
            break;
        }
        if (!interactive && !line.empty()) {
            std::cout << "> " << line;
            endLine();
        }
        host.execute(line);
        const std::optional<std::string> error = host.takeCommandError();
        if (error && progress.script != "-") {
            std::cout << std::flush;
            std::cerr << "ostrel-sim: " << progress.script << " line " << progress.line << ": "
                      << *error << "\n";
            progress.stopped =
                "at " + progress.script + " line " + std::to_string(progress.line) + ": " + *error;
            return false;
        }
    }
    return true;
}

void printSummary(const Progress& progress) {
    std::cout << "summary: ";
    if (!progress.stopped.empty()) {
        std::cout << "stopped " << progress.stopped << "; ";
    }
    std::cout << progress.met << " expectations met, " << progress.failed << " failed";
    if (!progress.firstFailure.empty()) {
        std::cout << ", the first at " << progress.firstFailure;
    }
    endLine();
}

// Loads the plugin and plays the scripts, then the window; the run's exit status. The host is
// released on return, which prints the lines of the plugin's release.
int playAll(Arguments& arguments, int& writeError) {
    if (arguments.scripts.empty() && !arguments.window) {
        arguments.scripts.push_back(std::string(OSTREL_SCENARIO_DIR) + "/tour.cfg");
    }
    for (const auto& script : arguments.scripts) {
        if (script != "-" && !std::ifstream(host::pathOfUtf8(script))) {
            std::cerr << "ostrel-sim: cannot read " << script << "\n";
            return 2;
        }
    }
    host::HostOptions options;
    options.dataDir = arguments.dataDir;
    options.createCfgFolder = arguments.cfgFolder;
    if (arguments.freeUi) {
        options.uiThread = host::UiThreadMode::freeRunning;
    }
    flushEachLine = arguments.window;
    host::Host host(options);
    Progress progress;
    host.transcript().setListener([&](const host::TranscriptLine& line) {
        if (line.kind == host::LineKind::Expect) {
            if (line.text.rfind("ok:", 0) == 0) {
                ++progress.met;
            } else if (line.text.rfind("FAILED", 0) == 0 && progress.failed++ == 0) {
                progress.firstFailure = progress.script + " line " + std::to_string(progress.line);
            }
        }
        if (arguments.display.shows(line.kind) && std::cout) {
            errno = 0;
            std::cout << arguments.display.format(line);
            endLine();
            if (!std::cout) {
                writeError = errno;
            }
        }
    });
    host.renderer().setScreenshotDir(arguments.screenshotDir);
    if (!host.load(host::defaultModulePath())) {
        return 2;
    }
    for (const auto& script : arguments.scripts) {
        progress.script = script;
        std::ifstream file;
        if (script != "-") {
            file.open(host::pathOfUtf8(script), std::ios::binary);
        }
        const bool interactive = script == "-" && isatty(STDIN_FILENO) != 0;
        if ((script != "-" && !file) ||
            !play(host, script == "-" ? std::cin : file, interactive, progress)) {
            if (script != "-" && !file) {
                std::cerr << "ostrel-sim: cannot read " << script << "\n";
                progress.stopped = "at " + script + ": cannot read it";
            }
            printSummary(progress);
            return 2;
        }
    }
    if (!arguments.scripts.empty()) {
        printSummary(progress);
    }
    int status = host.failed() ? 1 : 0;
    if (arguments.window) {
        progress.script = "the window";
        progress.line = 0;
        // Each line typed into the window's console line, as a script's lines are shown.
        host.renderer().setTypedLineListener([](const std::string& line) {
            if (!line.empty() && std::cout) {
                std::cout << "> " << line;
                endLine();
            }
        });
        const int windowStatus = host.renderer().runWindow();
        status = windowStatus == 2 || status == 0 ? windowStatus : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The transcript's lines end in LF on every system, as its readers and expectations take them.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
#ifdef SIGPIPE
    // A reader that closes the pipe makes a failed write, said below, instead of a silent end.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    Arguments arguments;
    if (!parseArguments(host::utf8Arguments(argc, argv), arguments)) {
        return 2;
    }
    if (arguments.window) {
        // Said before anything plays: the scripts would run for nothing.
        if (const auto why = host::Renderer::windowUnavailable()) {
            std::cerr << "ostrel-sim: cannot open the window: " << *why << "\n";
            return 2;
        }
    }
    // Stays 0 unless a transcript write fails with an error code; the message below then adds its
    // text.
    int writeError = 0;
    const int status = playAll(arguments, writeError);
    // By now playAll has released the host, so its last lines are in the stream. A full disk or
    // closed pipe may only show at a flush, so both the C++ stream and stdout are flushed before
    // the verdict.
    std::cout << std::flush;
    if (!std::cout || std::fflush(stdout) != 0) {
        std::cerr << "ostrel-sim: cannot write the transcript to standard output"
                  << (writeError != 0 ? ": " + std::generic_category().message(writeError) : "")
                  << "\n";
        // A lost transcript outranks the run's own result: even with a status of 0 the exit is 2.
        return 2;
    }
    return status;
}
