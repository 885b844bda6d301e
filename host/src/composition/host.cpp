// The composition root: a Host builds the core, then each floor above it, and serves the core's
// FloorsAbove from the floors and the floors' services (host/services.h) from the core; every
// other call forwards to those services, the core or a floor.

#include "host/host.h"

#include <utility>

#include "adapter/game_thread_check.h"
#include "adapter/plugin_game.h"
#include "core/core.h"
#include "host/game.h"
#include "host/matchmaking.h"
#include "host/renderer.h"
#include "host/ui.h"
#include "host/view.h"

namespace host {

// Built in the order of the members; torn down in the reverse one, after the plugin is unloaded.
// It serves the core's FloorsAbove from the floors, and the floors' services from the core.
struct Host::Floors final : FloorsAbove, Console, GameSteps, Clock, Prompt {
    // The core gets this object as its FloorsAbove while game, view and ui are still null, so
    // nothing may ask for a frame, a UI turn or a plugin's game before buildAbove has run.
    explicit Floors(HostOptions options) : core(*this, std::move(options)) {}

    // The floors above the core, each given the services and the floors it uses; their
    // constructors register their commands.
    void buildAbove() {
        // The lambda captures this and reads matchmaking only when a match is found, so the game
        // can be built first although matchmaking is still null here. It must not be called before
        // the next line has run.
        game = std::make_unique<Game>(*this, *this, [this] { matchmaking->matchFound(); });
        matchmaking = std::make_unique<Matchmaking>(*this, *this, *game);
        view = std::make_unique<View>(*this, *game);
        const HostOptions& options = core.options();
        ui = std::make_unique<Ui>(*this, *this, options.uiThread, options.uiFrameRate);
        // Cheap until the first picture; made here so that "sim_screenshot" exists from the start.
        makeRenderer();
        core.registerScriptCommands();
    }
    // floors() dereferences game, matchmaking, view and ui, so all four must exist by now; that is
    // why the renderer comes last of the floors.
    void makeRenderer() { renderer = std::make_unique<Renderer>(*this, *this, *this, floors()); }
    // Valid only between the end of buildAbove and the start of tearDown, when none of the four
    // pointers is null.
    GameFloors floors() { return {*game, *matchmaking, *view, *ui}; }

    // The plugin goes first, while every floor it may call is there; then the floors from the
    // top down; the core last (its destructor closes what the plugin left behind).
    void tearDown() {
        // detachUi and makeGame reach into the floors, so the unload has to finish before the
        // first reset below.
        if (core.loader.current() != nullptr) {
            core.loader.unload();
        }
        // The renderer was handed all four floors, so it goes before them. The game goes last
        // because both matchmaking and the view were built on it.
        renderer.reset();
        ui.reset();
        view.reset();
        matchmaking.reset();
        game.reset();
    }

    // ---- FloorsAbove ----
    CanvasWrapper beginFrame() override { return view->beginFrame(); }
    void drawUi() override { ui->frameTurn(); }
    void attachUi(PluginSettingsWindow* page, PluginWindow* window) override {
        ui->attach(page, window);
    }
    void detachUi() override { ui->detach(); }
    // The wrapper carries its own GameFloors and a reference to gameThreadCheck, while its
    // detach() clears only the core pointer. The check and the floors must therefore stay for as
    // long as a plugin can call the wrapper.
    std::shared_ptr<PluginGame> makeGame(Core& owner, Owner plugin) override {
        return std::make_shared<PluginGameWrapper>(owner, floors(), plugin, gameThreadCheck);
    }

    // ---- Console ----
    void addLine(LineKind kind, std::string text) override { core.addLine(kind, std::move(text)); }
    void print(std::string text) override { core.print(std::move(text)); }
    void commandError(std::string text) override { core.commandError(std::move(text)); }
    void addCommand(std::string name, std::string help, CommandHandler handler) override {
        // Registered under hostOwner, so dropping a plugin's commands by its owner leaves these in
        // place. An existing command of the same name is overwritten.
        core.commands.add(std::move(name), std::move(help), hostOwner, std::move(handler));
    }
    void fail(std::string message) override { core.fail(std::move(message)); }

    // ---- GameSteps ----
    void callGameFunction(std::string_view name, std::function<void()> body, std::uintptr_t caller,
                          void* params) override {
        core.callGameFunction(name, body, caller, params);
    }
    void later(double seconds, std::function<void()> step) override {
        // The timer belongs to hostOwner and has no game wrapper, so the step ignores the pointer
        // it is handed and does not depend on a plugin being loaded. With the clock at 2 s, a step
        // given 3 seconds falls due at 5 s.
        core.addTimer(
            hostOwner, nullptr, [step = std::move(step)](GameWrapper*) { step(); }, seconds);
    }

    // ---- Clock ----
    double now() const override { return core.clock.seconds(); }
    double frameRate() const override { return core.options().frameRate; }
    void advance(double seconds) override { core.advance(seconds); }
    void drawFrame() override { core.drawFrame(); }
    // The wall clock gives seconds since the epoch, which the chosen zone then turns into a
    // calendar time; the result is empty when that conversion fails.
    std::optional<std::tm> localNow() const override {
        return core.clock.localTime(core.clock.wallClock());
    }

    // ---- Prompt ----
    void execute(std::string_view line) override { core.execute(line); }
    std::optional<std::string> takeCommandError() override { return core.console.takeError(); }
    Transcript& transcript() override { return core.transcript(); }
    // A thread report fails the run by itself: the check keeps its own state, so both have to be
    // asked.
    bool failed() const override { return core.failed() || gameThreadCheck.failed(); }

    GameThreadCheck gameThreadCheck;  // before the core: the plugin's wrappers outlive no floor
    // Declared above the floors so that it is built before them and destroyed after them. By the
    // time its destructor runs the pointers below are gone, so that destructor must not call back
    // into FloorsAbove.
    Core core;
    std::unique_ptr<Game> game;
    std::unique_ptr<Matchmaking> matchmaking;
    std::unique_ptr<View> view;
    std::unique_ptr<Ui> ui;
    std::unique_ptr<Renderer> renderer;
};

// Construction has two steps, so the core is complete when the floors' constructors register
// commands through it. If buildAbove throws, ~Host does not run and the members of Floors are
// destroyed without tearDown.
Host::Host(HostOptions options) : floors_(std::make_unique<Floors>(std::move(options))) {
    floors_->buildAbove();
}

// Runs while the Floors object is still whole; floors_ frees the object itself afterwards.
Host::~Host() {
    floors_->tearDown();
}

bool Host::load(const std::filesystem::path& modulePath) {
    return floors_->core.loader.load(modulePath);
}
void Host::unload() {
    floors_->core.loader.unload();
}
bool Host::loaded() const {
    return floors_->core.loader.current() != nullptr;
}

// Does not go through current(), so unlike the getters below it does not depend on a module being
// loaded.
const std::filesystem::path& Host::modulePath() const {
    return floors_->core.loader.lastModulePath();
}

const PluginInfo* Host::exports() const {
    const LoadedModule* module = floors_->core.loader.current();
    return module ? module->info : nullptr;
}

// The loaded module keeps ownership, so callers must neither delete the pointer nor hold it across
// an unload.
BakkesModPlugin* Host::plugin() const {
    const LoadedModule* module = floors_->core.loader.current();
    return module ? module->plugin.get() : nullptr;
}

// Null in two cases: no module is loaded, or the loaded one has no page. Use loaded() to tell them
// apart.
PluginSettingsWindow* Host::settingsWindow() const {
    const LoadedModule* module = floors_->core.loader.current();
    return module ? module->page : nullptr;
}

PluginWindow* Host::pluginWindow() const {
    const LoadedModule* module = floors_->core.loader.current();
    return module ? module->window : nullptr;
}

double Host::now() const {
    return floors_->now();
}
const HostOptions& Host::options() const {
    return floors_->core.options();
}
double Host::frameRate() const {
    return floors_->frameRate();
}
void Host::advance(double seconds) {
    floors_->advance(seconds);
}
// The limit is the clock's present reading: at 1.5 s a timer due at 1.4 s runs, while one due at
// 1.6 s stays armed.
void Host::runPending() {
    floors_->core.runDue(floors_->core.clock.nanoseconds());
}
void Host::drawFrame() {
    floors_->drawFrame();
}
void Host::later(double seconds, std::function<void()> step) {
    floors_->later(seconds, std::move(step));
}
void Host::setLocalDateTime(std::int64_t epochSeconds) {
    floors_->core.setLocalDateTime(epochSeconds);
}
std::int64_t Host::wallClock() const {
    return floors_->core.clock.wallClock();
}
bool Host::setTimeZone(const std::string& zone) {
    return floors_->core.setTimeZone(zone);
}
std::optional<std::tm> Host::localTime(std::int64_t epochSeconds) const {
    return floors_->core.clock.localTime(epochSeconds);
}

void Host::execute(std::string_view line) {
    floors_->execute(line);
}
bool Host::runScript(const std::filesystem::path& file) {
    return floors_->core.runScript(file);
}

void Host::addCommand(std::string name, std::string help, CommandHandler handler) {
    floors_->addCommand(std::move(name), std::move(help), std::move(handler));
}

std::vector<std::string> Host::commandHelp() const {
    return floors_->core.commands.help();
}

// An unknown name gives nullopt, while a variable whose value is empty gives an empty string, so
// test the optional and not the text.
std::optional<std::string> Host::cvarValue(std::string_view name) const {
    const CVar* cvar = floors_->core.variables.find(std::string(name));
    return cvar ? std::optional(floors_->core.variables.value(*cvar)) : std::nullopt;
}

// The value skips the console parser, so blanks, quotes and semicolons in it need no escaping. It
// also skips dispatch, so it is not remembered there as a script's value.
void Host::setCvar(std::string_view name, std::string value) {
    if (CVar* cvar = floors_->core.variables.find(std::string(name))) {
        floors_->core.setCVar(*cvar, std::move(value));
    } else {
        // No variable is created for an unknown name; the error is recorded like that of a
        // mistyped console line.
        floors_->core.commandError("unknown variable: " + std::string(name));
    }
}

std::optional<std::string> Host::checkStoredFile(const std::filesystem::path& relativePath,
                                                 std::size_t entries) {
    return floors_->core.checkStoredFile(relativePath, entries);
}

void Host::print(std::string text) {
    floors_->print(std::move(text));
}
void Host::commandError(std::string text) {
    floors_->commandError(std::move(text));
}
std::optional<std::string> Host::takeCommandError() {
    return floors_->takeCommandError();
}
void Host::fail(std::string message) {
    floors_->fail(std::move(message));
}
bool Host::failed() const {
    return floors_->failed();
}

std::vector<std::string> Host::gameThreadReports() const {
    return floors_->gameThreadCheck.reports();
}

void Host::callGameFunction(std::string_view name, std::function<void()> body,
                            std::uintptr_t caller, void* params) {
    floors_->callGameFunction(name, std::move(body), caller, params);
}

// This refers to the core's own list, which grows with later game functions; copy it to compare
// before and after.
const std::vector<std::string>& Host::gameFunctionsCalled() const {
    return floors_->core.gameFunctions.called();
}

const Registrations& Host::registrations() const {
    return floors_->core.registrations();
}

Transcript& Host::transcript() {
    return floors_->transcript();
}
const std::filesystem::path& Host::dataDir() const {
    return floors_->core.dataDir();
}
// This reference and those of the next three getters last only as long as the Host.
Game& Host::game() {
    return *floors_->game;
}
Matchmaking& Host::matchmaking() {
    return *floors_->matchmaking;
}
View& Host::view() {
    return *floors_->view;
}
Ui& Host::ui() {
    return *floors_->ui;
}

// The clock and the prompt are the same Floors object seen through two interfaces, so both act on
// one core and share its state.
Clock& Host::clock() {
    return *floors_;
}
Prompt& Host::prompt() {
    return *floors_;
}
GameFloors Host::floors() {
    return floors_->floors();
}

Renderer& Host::renderer() {
    if (!floors_->renderer) {
        floors_->makeRenderer();
    }
    return *floors_->renderer;
}

void Host::addTranscript(LineKind kind, std::string text) {
    floors_->addLine(kind, std::move(text));
}

}  // namespace host
