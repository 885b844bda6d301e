// The composition root: a Host builds the core, then each floor above it, and serves the core's
// FloorsAbove from them; every other call forwards to the core or to a floor.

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
struct Host::Floors final : FloorsAbove {
    // The core receives a reference to this object before the floor pointers below it are
    // constructed, so its constructor may keep that reference but not call a floor through it.
    Floors(Host& owner, HostOptions options) : host(owner), core(*this, std::move(options)) {}

    // The floors above the core, once the Host can forward to it (their constructors register
    // commands through the Host).
    void buildAbove() {
        // Each floor's constructor can reach through the Host only what was made before it:
        // Matchmaking's finds the game, but a call to Host::view() there would dereference an
        // empty pointer.
        game = std::make_unique<Game>(host);
        matchmaking = std::make_unique<Matchmaking>(host);
        view = std::make_unique<View>(host);
        ui = std::make_unique<Ui>(host);
        // Cheap until the first picture; made here so that "sim_screenshot" exists from the start.
        renderer = std::make_unique<Renderer>(host);
        core.registerScriptCommands();
    }

    // The plugin goes first, while every floor it may call is there; then the floors from the
    // top down; the core last (its destructor closes what the plugin left behind).
    void tearDown() {
        // Unloads only if a module is current, so a Host that never loaded a plugin, or has
        // already unloaded it, goes straight to the floors.
        if (core.loader.current() != nullptr) {
            core.loader.unload();
        }
        // Reset by hand rather than left to the destructor: the Host's pointer to this object is
        // still set here, so a floor that calls through the Host while it goes away still finds
        // the core and the floors below it.
        renderer.reset();
        ui.reset();
        view.reset();
        matchmaking.reset();
        game.reset();
    }

    // The core's calls upward. They dereference the floors without a test, so they hold only after
    // buildAbove has made the view and the ui and before tearDown resets them.
    CanvasWrapper beginFrame() override { return view->beginFrame(); }
    void drawUi() override { ui->frameTurn(); }
    void attachUi(PluginSettingsWindow* page, PluginWindow* window) override {
        ui->attach(page, window);
    }
    void detachUi() override { ui->detach(); }
    std::shared_ptr<PluginGame> makeGame(Core& owner, Owner plugin) override {
        return std::make_shared<PluginGameWrapper>(owner, host, plugin, gameThreadCheck);
    }

    Host& host;
    GameThreadCheck gameThreadCheck;  // before the core: the plugin's wrappers outlive no floor
    Core core;
    std::unique_ptr<Game> game;
    std::unique_ptr<Matchmaking> matchmaking;
    std::unique_ptr<View> view;
    std::unique_ptr<Ui> ui;
    std::unique_ptr<Renderer> renderer;
};

// Two steps, because floors_ is set only when the Floors constructor has returned. Building the
// floors inside that constructor would have them register commands through a Host whose floors_ is
// still null.
Host::Host(HostOptions options) : floors_(std::make_unique<Floors>(*this, std::move(options))) {
    floors_->buildAbove();
}

Host::~Host() {
    // Runs while floors_ is still set; the member's own destruction afterwards then finds only the
    // core and the thread check left to destroy.
    floors_->tearDown();
}

bool Host::load(const std::filesystem::path& modulePath) {
    return floors_->core.loader.load(modulePath);
}
void Host::unload() {
    floors_->core.loader.unload();
}
// A non-null current module is the one sign that a plugin is loaded; the accessors below make the
// same test before they read from it.
bool Host::loaded() const {
    return floors_->core.loader.current() != nullptr;
}

const std::filesystem::path& Host::modulePath() const {
    return floors_->core.loader.lastModulePath();
}

// Null when nothing is loaded. The pointer is borrowed from the loaded module, so ask again after
// a load or unload instead of keeping it.
const PluginInfo* Host::exports() const {
    const LoadedModule* module = floors_->core.loader.current();
    return module ? module->info : nullptr;
}

BakkesModPlugin* Host::plugin() const {
    const LoadedModule* module = floors_->core.loader.current();
    // The module keeps ownership; callers must not delete the plugin.
    return module ? module->plugin.get() : nullptr;
}

// Null has two meanings: no module is loaded, or the loaded one has no settings page. Use loaded()
// to tell them apart. The same holds for pluginWindow().
PluginSettingsWindow* Host::settingsWindow() const {
    const LoadedModule* module = floors_->core.loader.current();
    return module ? module->page : nullptr;
}

PluginWindow* Host::pluginWindow() const {
    const LoadedModule* module = floors_->core.loader.current();
    return module ? module->window : nullptr;
}

double Host::now() const {
    return floors_->core.clock.seconds();
}
const HostOptions& Host::options() const {
    return floors_->core.options();
}
double Host::frameRate() const {
    return floors_->core.options().frameRate;
}
void Host::advance(double seconds) {
    floors_->core.advance(seconds);
}
// Passes the present time as the limit, so work already due runs without this call asking the
// clock to move, which is what advance() is for.
void Host::runPending() {
    floors_->core.runDue(floors_->core.clock.nanoseconds());
}
void Host::drawFrame() {
    floors_->core.drawFrame();
}
void Host::later(double seconds, std::function<void()> step) {
    // The timer is registered under the host's owner, not a plugin's. Its callback is handed a
    // GameWrapper that host steps have no use for, so the lambda drops it and calls the step.
    floors_->core.addTimer(
        hostOwner, nullptr, [step = std::move(step)](GameWrapper*) { step(); }, seconds);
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
    floors_->core.execute(line);
}
bool Host::runScript(const std::filesystem::path& file) {
    return floors_->core.runScript(file);
}

void Host::addCommand(std::string name, std::string help, CommandHandler handler) {
    // Commands added this way carry hostOwner, which sets them apart from the ones a plugin owns.
    floors_->core.commands.add(std::move(name), std::move(help), hostOwner, std::move(handler));
}

std::vector<std::string> Host::commandHelp() const {
    return floors_->core.commands.help();
}

// An unknown variable gives nullopt, while a known one with an empty value gives an empty string;
// callers should test the optional and not the text.
std::optional<std::string> Host::cvarValue(std::string_view name) const {
    const CVar* cvar = floors_->core.variables.find(std::string(name));
    return cvar ? std::optional(floors_->core.variables.value(*cvar)) : std::nullopt;
}

// Sets existing variables only: an unknown name is reported as a command error and no variable is
// created.
void Host::setCvar(std::string_view name, std::string value) {
    if (CVar* cvar = floors_->core.variables.find(std::string(name))) {
        floors_->core.setCVar(*cvar, std::move(value));
    } else {
        floors_->core.commandError("unknown variable: " + std::string(name));
    }
}

std::optional<std::string> Host::checkStoredFile(const std::filesystem::path& relativePath,
                                                 std::size_t entries) {
    return floors_->core.checkStoredFile(relativePath, entries);
}

void Host::print(std::string text) {
    floors_->core.print(std::move(text));
}
void Host::commandError(std::string text) {
    floors_->core.commandError(std::move(text));
}
std::optional<std::string> Host::takeCommandError() {
    return floors_->core.console.takeError();
}
void Host::fail(std::string message) {
    floors_->core.fail(std::move(message));
}
bool Host::failed() const {
    // Either source is enough: a failure recorded in the core, or one found by the game thread
    // check. gameThreadReports() covers only the second, so it can be empty while this is true.
    return floors_->core.failed() || floors_->gameThreadCheck.failed();
}

std::vector<std::string> Host::gameThreadReports() const {
    return floors_->gameThreadCheck.reports();
}

void Host::callGameFunction(std::string_view name, std::function<void()> body,
                            std::uintptr_t caller, void* params) {
    floors_->core.callGameFunction(name, body, caller, params);
}

const std::vector<std::string>& Host::gameFunctionsCalled() const {
    return floors_->core.gameFunctions.called();
}

const Registrations& Host::registrations() const {
    return floors_->core.registrations();
}

Transcript& Host::transcript() {
    return floors_->core.transcript();
}
const std::filesystem::path& Host::dataDir() const {
    return floors_->core.dataDir();
}
// This and the next three accessors dereference without a test: each is valid from the moment
// buildAbove has made its floor until tearDown resets it.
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

bool Host::drawingInterface() const {
    // Tests both pointers, unlike the accessors above, so it can be asked while the Host is still
    // being built or is being torn down; the answer is then false.
    return floors_ != nullptr && floors_->ui != nullptr && floors_->ui->onInterfaceThread();
}

Renderer& Host::renderer() {
    // An empty pointer is filled here, so this accessor returns a usable reference even where the
    // other floors' accessors would not.
    if (!floors_->renderer) {
        floors_->renderer = std::make_unique<Renderer>(*this);
    }
    return *floors_->renderer;
}

void Host::addTranscript(LineKind kind, std::string text) {
    floors_->core.addLine(kind, std::move(text));
}

}  // namespace host
