// Host forwards to Core, which holds the state.

#include "host/host.h"

#include <utility>

#include "core/core.h"
#include "host/module_library.h"

namespace host {

Host::Host(HostOptions options) : core_(std::make_unique<Core>(*this, std::move(options))) {
    // Done in the body because core_ is not set until the Core's constructor has returned:
    // whatever reaches the Core through this Host needs that pointer.
    core_->createSubsystems();
}

Host::~Host() {
    // The member core_ is destroyed only after this body, so code that runs during the shutdown
    // can still reach the Core through the Host.
    core_->shutdown();
}

bool Host::load(const std::filesystem::path& modulePath) {
    return core_->load(modulePath);
}
void Host::unload() {
    core_->unload();
}
bool Host::loaded() const {
    return core_->current.has_value();
}

const std::filesystem::path& Host::modulePath() const {
    // Kept apart from current, so it can be read while no module is loaded.
    return core_->lastModulePath;
}

const PluginInfo* Host::exports() const {
    return core_->current ? core_->current->info : nullptr;
}

BakkesModPlugin* Host::plugin() const {
    return core_->current ? core_->current->plugin.get() : nullptr;
}

PluginSettingsWindow* Host::settingsWindow() const {
    // Null in two cases: no module is loaded, or the loaded one has no page.
    return core_->current ? core_->current->page : nullptr;
}

PluginWindow* Host::pluginWindow() const {
    return core_->current ? core_->current->window : nullptr;
}

double Host::now() const {
    return core_->now();
}
double Host::frameRate() const {
    // The rate as the options hold it, not Core::frameRate(), which gives a default when frames
    // are off.
    return core_->options.frameRate;
}
void Host::advance(double seconds) {
    core_->advance(seconds);
}
void Host::runPending() {
    // The present time is the limit, so later timers stay armed: at 2 s the limit is 2000000000,
    // and a timer due at 2.5 s waits.
    core_->runDue(core_->nowNanoseconds);
}
void Host::drawFrame() {
    core_->drawFrame();
}
void Host::later(double seconds, std::function<void()> step) {
    // The timer belongs to the host, so dropping a plugin's callbacks by its owner leaves it
    // armed; dropAllCallbacks removes it. The lambda discards the wrapper argument, which is null
    // here.
    core_->addTimer(
        hostOwner, nullptr, [step = std::move(step)](GameWrapper*) { step(); }, seconds);
}
void Host::setLocalDateTime(std::int64_t epochSeconds) {
    core_->setLocalDateTime(epochSeconds);
}
std::int64_t Host::wallClock() const {
    return core_->wallClock();
}
bool Host::setTimeZone(const std::string& zone) {
    return core_->setTimeZone(zone);
}
std::optional<std::tm> Host::localTime(std::int64_t epochSeconds) const {
    return core_->localTime(epochSeconds);
}

void Host::execute(std::string_view line) {
    core_->execute(line);
}
bool Host::runScript(const std::filesystem::path& file) {
    return core_->runScript(file);
}

void Host::addCommand(std::string name, std::string help, CommandHandler handler) {
    core_->addCommand(std::move(name), std::move(help), hostOwner, std::move(handler));
}

std::vector<std::string> Host::commandHelp() const {
    return core_->commandHelp();
}

std::optional<std::string> Host::cvarValue(std::string_view name) const {
    const CVar* cvar = core_->findCVar(std::string(name));
    return cvar ? std::optional(cvar->value) : std::nullopt;
}

void Host::setCvar(std::string_view name, std::string value) {
    if (CVar* cvar = core_->findCVar(std::string(name))) {
        // Change callbacks run before this returns. Unlike setCVarFromConsole, text that is not a
        // number gets no console line when the variable is numeric. An unknown name creates
        // nothing and leaves a pending command error.
        core_->setCVar(*cvar, std::move(value));
    } else {
        core_->commandError("unknown variable: " + std::string(name));
    }
}

std::optional<std::string> Host::checkStoredFile(const std::filesystem::path& relativePath,
                                                 std::size_t entries) {
    return core_->checkStoredFile(relativePath, entries);
}

void Host::print(std::string text) {
    core_->print(std::move(text));
}
void Host::commandError(std::string text) {
    core_->commandError(std::move(text));
}
std::optional<std::string> Host::takeCommandError() {
    // Reads and clears in one step: a second call gives nothing until another command fails.
    // Without the clearing, an old error would be blamed on a later command that ran well.
    return std::exchange(core_->pendingCommandError, std::nullopt);
}
void Host::fail(std::string message) {
    core_->fail(std::move(message));
}
bool Host::failed() const {
    return core_->failed;
}

void Host::callGameFunction(std::string_view name, std::function<void()> body,
                            std::uintptr_t caller, void* params) {
    core_->callGameFunction(name, body, caller, params);
}

const std::vector<std::string>& Host::gameFunctionsCalled() const {
    // The live list, not a copy: the next game function called appends to it, which can invalidate
    // iterators and references to its elements.
    return core_->gameFunctionsCalled;
}

const Registrations& Host::registrations() const {
    return core_->registrations;
}

Transcript& Host::transcript() {
    return core_->transcript;
}
const std::filesystem::path& Host::dataDir() const {
    return core_->dataDir;
}
Game& Host::game() {
    // Nothing is created on demand here, unlike in renderer(), so the pointer must already be set.
    return *core_->game;
}
Matchmaking& Host::matchmaking() {
    return *core_->matchmaking;
}
View& Host::view() {
    return *core_->view;
}
Ui& Host::ui() {
    return *core_->ui;
}

Renderer& Host::renderer() {
    // Made at the first request and reused by later calls.
    if (!core_->renderer) {
        core_->renderer = std::make_unique<Renderer>(*this);
    }
    return *core_->renderer;
}

void Host::addTranscript(LineKind kind, std::string text) {
    core_->addLine(kind, std::move(text));
}

std::filesystem::path defaultModulePath() {
    // Only joins the path; whether a file is there is not checked.
    return module_library::programFolder() / module_library::pluginFileName;
}

}  // namespace host
