// ostrel-sim: loads the plugin into the simulated loader and game, plays console scripts and
// prints everything observable as it happens.

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDIN_FILENO 0
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/renderer.h"
#include "host/text_paths.h"

namespace {

constexpr const char* usageText =
    R"(usage: ostrel-sim [--data DIR] [--screenshots DIR] [--window] [SCRIPT...]

Loads Ostrel.so into a simulated loader and game and plays console scripts, printing every
effect (log lines, toasts, modals, commands, matchmaking, menus, storage writes) as it happens,
stamped with virtual seconds.

  SCRIPT           a console script to play; "-" reads commands from standard input
                   (an interactive console). Without scripts (and without --window) it plays
                   scenarios/tour.cfg.
  --data DIR       the loader's data folder (kept; the storage file lands in DIR/cfg).
                   Default: a temporary folder removed at exit.
  --screenshots DIR  folder for pictures taken with sim_screenshot.
  --window         after the scripts, open a window and play interactively until it is closed.
  --help           this text.

The plugin is loaded at virtual time 0, before the first command, in the main menu, with the
wall clock at the real time and the machine's time zone. Type "sim_help" for every command.
Exit status: 0 when every expectation held, 1 when one failed, 2 on a usage or load error.
)";

struct Arguments {
    std::filesystem::path dataDir;
    std::filesystem::path screenshotDir;
    bool window = false;
    std::vector<std::string> scripts;
};

bool parseArguments(const std::vector<std::string>& argv, Arguments& out) {
    const auto argc = argv.size();
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--help" || argument == "-h") {
            std::cout << usageText;
            std::exit(0);
        } else if (argument == "--data" && hasValue) {
            out.dataDir = host::pathOfUtf8(argv[++i]);
        } else if (argument == "--screenshots" && hasValue) {
            out.screenshotDir = host::pathOfUtf8(argv[++i]);
        } else if (argument == "--window") {
            out.window = true;
        } else if (argument == "-" || argument.rfind("-", 0) != 0) {
            out.scripts.push_back(argument);
        } else {
            std::cerr << "ostrel-sim: unknown or incomplete option " << argument << "\n"
                      << usageText;
            return false;
        }
    }
    return true;
}

// Plays one script, echoing each command before its effects; false when it cannot be read.
bool play(host::Host& host, std::istream& input, bool interactive) {
    std::string line;
    for (;;) {
        if (interactive) {
            std::cout << "> " << std::flush;
        }
        if (!std::getline(input, line)) {
            break;
        }
        if (!interactive && !line.empty()) {
            std::cout << "> " << line << "\n";
        }
        host.execute(line);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parseArguments(host::utf8Arguments(argc, argv), arguments)) {
        return 2;
    }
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
    host::Host host(options);
    host.transcript().setListener(
        [](const host::TranscriptLine& line) { std::cout << line.format() << "\n"; });
    if (!arguments.screenshotDir.empty()) {
        host.renderer().setScreenshotDir(arguments.screenshotDir);
    }
    if (!host.load(host::defaultModulePath())) {
        return 2;
    }
    for (const auto& script : arguments.scripts) {
        if (script == "-") {
            play(host, std::cin, isatty(STDIN_FILENO) != 0);
            continue;
        }
        std::ifstream file(host::pathOfUtf8(script), std::ios::binary);
        if (!file) {
            std::cerr << "ostrel-sim: cannot read " << script << "\n";
            return 2;
        }
        play(host, file, false);
    }
    int status = host.failed() ? 1 : 0;
    if (arguments.window) {
        const int windowStatus = host.renderer().runWindow();
        status = status != 0 ? status : windowStatus;
    }
    std::cout << std::flush;
    return status;
}
