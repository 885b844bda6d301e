#pragma once
// The host's ground floor: console, settings variables, the clock, game functions and the loader.
// It knows nothing of the subsystems above it; what a frame or a load needs of them it asks
// through FloorsAbove (floors_above.h). Host (host.cpp) forwards to Core; the per-plugin wrappers
// (plugin_wrappers.h: cvar_manager.cpp, and the game wrapper above) call into it. Its methods are
// spread over the files of this folder by subject:
//   core.cpp              construction, teardown, transcript lines, failures
//   loader.cpp            load and unload of a plugin module (Loader, loader.h)
//   cvars.cpp             setting variables and running their change callbacks (variables.cpp
//                         keeps the table)
//   console.cpp           commands, typed lines, configuration files (console_parser.cpp parses)
//   script_commands.cpp   the sim_* commands of scripts
//   scheduler.cpp         the virtual clock, timers and frames
//   hooks.cpp             game functions and their hooks, drawables, dropping callbacks
//   storage_watch.cpp     storage-file writes seen in the data folder
//   script_values.cpp     values a script set, and a loaded file that replaces them
//   file_faults.cpp       held files, a full disk and an unreadable stored file (sim_file_hold...)

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/commands.h"
#include "core/console_state.h"
#include "core/floors_above.h"
#include "core/game_functions.h"
#include "core/handed_over.h"
#include "core/loader.h"
#include "core/timer_queue.h"
#include "core/variables.h"
#include "core/virtual_clock.h"
#include "host/host_options.h"
#include "host/registrations.h"
#include "host/transcript.h"
#include "pluginsdk/detail/objects.h"
#include "pluginsdk/gamewrapper.h"

namespace host {

class FileFaults;
class PluginCVarManager;
class StorageWatch;

class Core {
public:
    Core(FloorsAbove& floors, HostOptions options);
    // Closes what the plugin left behind (kept callbacks, lingering modules) and the data folder
    // made for this run. The plugin is unloaded, and the subsystems gone, before.
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    FloorsAbove& above;
    // The options the host was made with; a script may change the zone and the timers' order.
    const HostOptions& options() const { return options_; }
    void setTimerOrderSeed(std::optional<std::uint64_t> seed) { options_.timerOrderSeed = seed; }
    // Every line so far; it keeps its own lock.
    Transcript& transcript() { return transcript_; }
    bool failed() const { return failed_; }
    // The data folder: the one given, or a temporary one made for this run.
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    HostOptions options_;
    Transcript transcript_;
    bool failed_ = false;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;  // a temporary folder made because none was given

public:
    // ---- Transcript and failures ----
    void addLine(LineKind kind, std::string text);
    void print(std::string text) { addLine(LineKind::Console, std::move(text)); }
    void fail(std::string message);
    // A command that could not run as typed: unknown, a usage error or a bad argument. Printed,
    // and kept until taken, so that a script can stop at the line that caused it.
    void commandError(std::string text);

    // ---- Loader ----
    // The module loaded now and those whose callbacks were kept (loader.h).
    Loader loader{*this};

    // ---- Threads ----
    // Hooks, timers, the console and the canvas run on the game thread: the one that made the
    // Core. The interface thread draws the page and the window; what the plugin asks of the host
    // from there reaches the core through the calls below, each safe from either thread:
    // settings variables (their own lock), transcript lines, and timers and commands, which wait in
    // fromOtherThreads until the game thread takes them (takeFromOtherThreads). No lock of the
    // core is held while the plugin's code runs.
    std::thread::id gameThread = std::this_thread::get_id();
    bool onGameThread() const { return std::this_thread::get_id() == gameThread; }
    HandedOver fromOtherThreads;  // handed_over.h
    // On the game thread: arms the timers and runs the commands handed over since the last call,
    // in the order they came, as if they had been asked for now.
    void takeFromOtherThreads();
    // A console command a plugin runs from its own code, from either thread.
    void pluginCommand(Owner owner, std::string line);

    // ---- Settings variables ----
    // The table and its lock (variables.h); setting a value and running its change callbacks is
    // the core's own, below.
    Variables variables{*this};
    void setCVar(CVar& cvar, std::string value);
    // A value typed or loaded for a variable: set as given; text that is not a number, for a
    // numeric variable, gives one console line saying what it reads as.
    void setCVarFromConsole(CVar& cvar, std::string value);
    void addOnValueChanged(CVar& cvar, Owner owner, CVarView* handle,
                           pluginsdk::detail::CVarObject::ChangedCallback callback);

    // ---- Console ----
    // Runs a typed line: ';' separates commands, '//' starts a comment.
    void execute(std::string_view line);
    // Runs one command already split into words; an error text when it could not run.
    std::optional<std::string> dispatch(const std::vector<std::string>& words);
    void loadCfg(const std::filesystem::path& file);
    // A simulator script command (sim_...), which the loader's own console does not have.
    bool isScriptCommand(const std::string& name) const;
    // The commands of a plugin in progress or held for the next frame, the error a script stops
    // at and the values a script set (console_state.h).
    ConsoleState console;
    // A value typed or scripted (not run by a plugin) is remembered until a loaded file sets the
    // variable; a loaded value that replaces one of them is said (script_values.cpp).
    void rememberScriptValue(const CVar& cvar);
    void sayStoredValueOverScript(const std::filesystem::path& file, int line, const CVar& cvar,
                                  const std::string& before);
    // An error text unless the file (inside the data folder) holds exactly that many lines, each
    // setting a variable to its current value, in ascending name order (stored_file_check.cpp).
    std::optional<std::string> checkStoredFile(const std::filesystem::path& relativePath,
                                               std::size_t entries);
    bool runScript(const std::filesystem::path& file);
    // The sim_* commands that scripts use to wait, set the clock and check expectations.
    void registerScriptCommands();
    Commands commands;  // commands.h
    // Console commands a plugin runs: at once, or (sim_plugin_commands nextframe) after the next
    // frame is drawn, as a game that runs them on its own thread later would.
    void runPluginCommand(const std::string& line);

    // ---- Time ----
    // The virtual time, the wall clock and the zone (virtual_clock.h): set on the game thread,
    // read from either.
    VirtualClock clock;
    void setLocalDateTime(std::int64_t epochSeconds);
    // False (the zone unchanged) when the text is not a POSIX TZ rule.
    bool setTimeZone(const std::string& zone);
    void addTimer(Owner owner, GameWrapper* game, GameWrapper::TimerCallback callback,
                  double delaySeconds);
    void runDue(std::int64_t until);
    void advance(double seconds);
    void moveClockTo(std::int64_t time);  // forward only
    void drawFrame();
    void drawCanvas();  // the drawables' canvas
    // The timers waiting and the frame grid (timer_queue.h); the passes that run them are the
    // core's (scheduler.cpp).
    TimerQueue timers{options_};

    // ---- Game functions ----
    void addHook(const std::string& name, Hook hook);
    void addDrawable(Owner owner, GameWrapper::DrawableCallback callback);
    void callGameFunction(std::string_view name, const std::function<void()>& body,
                          std::uintptr_t caller, void* params);
    GameFunctions gameFunctions;  // game_functions.h
    // What the plugin loaded last registered, in order; started afresh at each load.
    const Registrations& registrations() const { return registrations_; }
    void clearRegistrations() { registrations_ = {}; }
    void addRegistration(CVarRegistration cvar) { registrations_.cvars.push_back(std::move(cvar)); }

private:
    Registrations registrations_;

public:
    // Drops every callback of an owner: hooks, timers, drawables, notifiers, change callbacks.
    // Gives the count of its timers and steps that were still waiting.
    std::size_t dropCallbacks(Owner owner);
    void dropAllCallbacks();

    // ---- Storage writes ----
    std::unique_ptr<StorageWatch> storageWatch;
    // Runs after each call into the plugin: records the files it wrote since. While advance()
    // runs on the game thread, and where the watch keeps every write in order, the look waits
    // until the transcript is next used, the clock moves or advance() ends (see
    // Transcript::holdLines): a frame's calls then share one look.
    void afterPluginCall();
    void reportStorageWrites();
    int advancing = 0;  // advance() calls in progress, on the game thread

    // ---- Faults of the data folder's files ----
    std::unique_ptr<FileFaults> fileFaults;
};

}  // namespace host
