#pragma once
// The simulated loader and game. A Host loads one plugin module at a time the way the loader does
// (dlopen, the exports record, the factory, the two host pointers, onLoad), owns every callback
// the plugin registers, and plays the game on a virtual clock. Everything observable lands in the
// transcript.
//
// The Host is the composition root (src/composition/host.cpp): it builds the floors below in
// this order and tears them down in the reverse one. A floor is given the core's services it uses
// (host/services.h) and the floors it reads, never the Host. Each lives in its own folder of
// host/src:
//   core          console and settings variables, the clock, timers and hooks, the loader; it
//                 knows nothing of the floors above it
//   game          the small model of the game: menus, freeplay, training, replays, matches
//   matchmaking   playlist selection and searches
//   view          the camera, the per-frame canvas and its projection
//   ui            the Dear ImGui context, the settings window, menus, toasts and modals, and the
//                 UI driver
//   render        pictures and the interactive window (SDL2 and OpenGL; left out on Windows,
//                 where no_render says they are unavailable); pictures holds what both share
//   adapter       the game wrapper a plugin receives, served from all of the above

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/game_floors.h"
#include "host/host_options.h"
#include "host/module_library.h"  // defaultModulePath
#include "host/registrations.h"
#include "host/services.h"
#include "host/transcript.h"
#include "pluginsdk/plugin.h"
#include "pluginsdk/pluginwindow.h"

namespace host {

class Renderer;  // Game, Matchmaking, View and Ui: game_floors.h

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // ---- Loader -------------------------------------------------------------------------------
    // Loads a module and calls its onLoad; false (with a console line) when it cannot.
    bool load(const std::filesystem::path& modulePath);
    // Drops the plugin's callbacks (unless kept by the options), calls onUnload and deleteMe.
    void unload();
    bool loaded() const;
    const std::filesystem::path& modulePath() const;
    const PluginInfo* exports() const;
    BakkesModPlugin* plugin() const;
    PluginSettingsWindow* settingsWindow() const;  // null when the plugin offers no page
    PluginWindow* pluginWindow() const;            // null when the plugin offers no window

    // ---- Time ---------------------------------------------------------------------------------
    double now() const;  // virtual seconds since the host started
    const HostOptions& options() const;
    double frameRate() const;  // frames drawn per virtual second while time advances
    // Runs everything due up to now + seconds (by due time, then order of arming), drawing
    // frames at the frame rate along the way.
    void advance(double seconds);
    // Runs the timers already due, without moving the clock. Steps handed to Execute and timers
    // armed with no delay wait for the next frame, as in the game: advance to run them.
    void runPending();
    // Draws one frame at the current time: the drawables, the settings page and open menus.
    void drawFrame();
    // A step of the game's own that happens a number of seconds from now (a goal replay that
    // ends, a training pack the game ends late): a timer of the host's, run with the plugin's.
    void later(double seconds, std::function<void()> step);
    void setLocalDateTime(std::int64_t epochSeconds);  // the wall clock now
    std::int64_t wallClock() const;
    // A POSIX TZ rule text ("UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"), converted by the host the same
    // way on every system; empty means the machine's zone. False when the text is no such rule.
    bool setTimeZone(const std::string& zone);
    // The broken-down local time of a moment in the chosen zone.
    std::optional<std::tm> localTime(std::int64_t epochSeconds) const;

    // ---- Console ------------------------------------------------------------------------------
    // A line typed at the console: commands separated by ';', '//' starts a comment.
    void execute(std::string_view line);
    // Runs each line of a script file; false when the file cannot be read or a line is a command
    // error (then the rest is not run, and a console line names the file and the line).
    bool runScript(const std::filesystem::path& file);
    // Help is "WORDS: what it does" for a command that takes words, else "what it does".
    void addCommand(std::string name, std::string help, CommandHandler handler);
    // One line per command, "NAME WORDS: what it does", in name order: what sim_help prints.
    std::vector<std::string> commandHelp() const;
    // The value text of a settings variable, or nothing when it does not exist.
    std::optional<std::string> cvarValue(std::string_view name) const;
    void setCvar(std::string_view name, std::string value);
    // Host console output (also a transcript line).
    void print(std::string text);
    // A command that cannot run as typed (unknown, usage error, bad argument): printed and kept.
    void commandError(std::string text);
    // The first command error since the last call, if any.
    std::optional<std::string> takeCommandError();
    // An error text unless the file, relative to the data folder, holds exactly that many lines,
    // each setting a variable to its current value, in ascending name order.
    std::optional<std::string> checkStoredFile(const std::filesystem::path& relativePath,
                                               std::size_t entries);
    // Marks the run as failed (a failed expectation); the simulator exits non-zero.
    void fail(std::string message);
    bool failed() const;
    // Strict threads: each call a plugin made off the game thread that only the game thread may
    // make (timers, hooks, the game's objects); each also fails the run.
    std::vector<std::string> gameThreadReports() const;

    // ---- Game functions -----------------------------------------------------------------------
    // Runs the "pre" hooks of a game function, then its body, then the "post" hooks. Caller is
    // the object the function runs on, params its parameter block.
    void callGameFunction(std::string_view name, std::function<void()> body = {},
                          std::uintptr_t caller = 0, void* params = nullptr);
    // Every game function run so far, in order (for tests of the game model).
    const std::vector<std::string>& gameFunctionsCalled() const;
    // The hooks, drawables and settings variables the plugin loaded last registered, in order.
    const Registrations& registrations() const;

    // ---- Observations and subsystems ----------------------------------------------------------
    Transcript& transcript();
    const std::filesystem::path& dataDir() const;
    Game& game();
    Matchmaking& matchmaking();
    View& view();
    Ui& ui();
    // Pictures and the window; SDL2 and OpenGL start only with the first of them.
    Renderer& renderer();
    // The services and floors the window is made of, for a test that builds a part of it.
    Clock& clock();
    Prompt& prompt();
    GameFloors floors();
    void addTranscript(LineKind kind, std::string text);

private:
    struct Floors;
    std::unique_ptr<Floors> floors_;
};

}  // namespace host
