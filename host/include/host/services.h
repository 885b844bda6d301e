#pragma once
// What the floors above the core ask of it, in four small parts; the composition root (host.cpp)
// serves each from the core, and a floor takes only the parts it uses:
//   Console     every floor: transcript and console lines, its own commands, a failed run
//   GameSteps   the game and matchmaking: game functions with their hooks, steps later on
//   Clock       the interface's driver and the window: the virtual clock and its frames
//   Prompt      the window: the console as the player types at it
// The floors reach each other through their own types (GameFloors, game_floors.h), never
// through the Host.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/host_options.h"  // CommandHandler
#include "host/transcript.h"

namespace host {

class Console {
public:
    virtual void addLine(LineKind kind, std::string text) = 0;
    // A console line of the host's own (LineKind::Console).
    virtual void print(std::string text) = 0;
    // A command that cannot run as typed: printed, and kept for the script that typed it.
    virtual void commandError(std::string text) = 0;
    // Help is "WORDS: what it does" for a command that takes words, else "what it does".
    virtual void addCommand(std::string name, std::string help, CommandHandler handler) = 0;
    // A failed expectation: the run fails.
    virtual void fail(std::string message) = 0;

protected:
    ~Console() = default;
};

class GameSteps {
public:
    // The "pre" hooks of a game function, then its body, then the "post" hooks. Caller is the
    // object the function runs on, params its parameter block.
    virtual void callGameFunction(std::string_view name, std::function<void()> body,
                                  std::uintptr_t caller, void* params) = 0;
    // A step of the game's own some virtual seconds from now: a timer of the host's, run with
    // the plugin's.
    virtual void later(double seconds, std::function<void()> step) = 0;

protected:
    ~GameSteps() = default;
};

class Clock {
public:
    virtual double now() const = 0;        // virtual seconds since the host started
    virtual double frameRate() const = 0;  // frames drawn per virtual second as time advances
    // Runs everything due up to now + seconds, drawing frames at the frame rate on the way.
    virtual void advance(double seconds) = 0;
    virtual void drawFrame() = 0;  // one frame at the current time
    // The wall clock now, broken down in the chosen zone.
    virtual std::optional<std::tm> localNow() const = 0;

protected:
    ~Clock() = default;
};

class Prompt {
public:
    // A typed line: commands separated by ';', '//' starts a comment.
    virtual void execute(std::string_view line) = 0;
    // The first command error since the last call, if any.
    virtual std::optional<std::string> takeCommandError() = 0;
    virtual Transcript& transcript() = 0;
    // A failed expectation, or a call a plugin made from the wrong thread.
    virtual bool failed() const = 0;

protected:
    ~Prompt() = default;
};

}  // namespace host
