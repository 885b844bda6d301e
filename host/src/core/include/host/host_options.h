#pragma once
// What a host is made with, and the form of the host's own console commands.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

// How the thread that draws the interface (the settings page, the plugin's window, modals and
// toasts) runs beside the game thread (hooks, timers, the console, the canvas).
enum class UiThreadMode {
    // The two take turns: each game frame draws its interface frame on the game thread, so a
    // run's transcript is the same every time, at no cost of handing frames between threads.
    lockStep,
    // The interface draws on a thread of its own at its own rate while the game runs, with no
    // order between them, as the loader draws it; a scripted action on a widget still takes
    // turns with the game for its own frames. The race checks run the two threads this way.
    freeRunning,
};

struct HostOptions {
    // The loader's data folder (GetBakkesModPath); created with its "cfg" folder inside, unless
    // createCfgFolder is false (a fresh install of the loader may not have one yet).
    std::filesystem::path dataDir;
    bool createCfgFolder = true;
    // Wall clock at virtual time 0, in seconds since the epoch; empty means the real time now.
    std::optional<std::int64_t> startWallClock;
    // POSIX TZ text; empty means the machine's zone.
    std::string timeZone;
    // Frames drawn per virtual second while time advances.
    double frameRate = 30.0;
    // A real loader drops a plugin's callbacks when it releases it. Tests of late callbacks turn
    // this off: the host then keeps firing them after the plugin object is gone (the module
    // stays mapped until the Host is destroyed).
    bool dropCallbacksOnUnload = true;
    // Timers due at the same moment run in the order they were armed, or, with a seed, in an
    // order drawn from it (the same seed, the same order), as nothing promises the first.
    std::optional<std::uint64_t> timerOrderSeed;
    // A loader that cannot open the path loadCfg is given (on Windows a folder outside the ANSI
    // code page) reads nothing: every loadCfg then fails as a missing file does.
    bool loadCfgReadsNothing = false;
    UiThreadMode uiThread = UiThreadMode::lockStep;
    // Free-running: interface frames per second of the wall clock (0: one after another).
    double uiFrameRate = 120.0;
};

// A console command of the host's own. Words are split as typed, the command name first.
using CommandHandler = std::function<void(const std::vector<std::string>& words)>;

}  // namespace host
