// The plugin frame: the exported record and factory, the plugin object's life, the load sequence
// and the table of game hooks.

#include "Ostrel.h"
#include "CvarLookup.h"

#include <array>
#include <optional>
#include <string_view>

#include "SettingsVariables.h"
#include "economy/Saturating.h"
#include "history/History.h"
#include "logging/logging.h"
#include "storage/StorageNotices.h"
#include "version.h"

namespace {

// The one plugin object; getPlugin hands its address to the loader.
std::shared_ptr<Ostrel> pluginInstance;

// Set when the module's static destruction reaches this file, before pluginInstance goes: an
// object still held then (the loader never called deleteMe) goes without the plugin's lock, which
// is gone by then, and no callback can run any more.
bool moduleEnding = false;
struct ModuleEnd {
    ModuleEnd() = default;
    ModuleEnd(const ModuleEnd&) = delete;
    ModuleEnd& operator=(const ModuleEnd&) = delete;
    ~ModuleEnd() { moduleEnding = true; }
} moduleEnd;

}  // namespace

// ---- Exports ------------------------------------------------------------------------------------

PLUGIN_EXPORT std::uintptr_t getPlugin() {
    // Created on the first call and reused by later ones until deleteMe empties the pointer; a
    // call after that builds a fresh object.
    if (!pluginInstance) {
        pluginInstance = std::make_shared<Ostrel>();
    }
    // What goes out is the address of the shared_ptr itself, not of the Ostrel inside it, so the
    // pointer has to be a variable that outlives this call.
    return reinterpret_cast<std::uintptr_t>(&pluginInstance);
}

PLUGIN_EXPORT void deleteMe() {
    // Under the plugin's lock: a callback running on the other thread holds it, so the object
    // goes only once that callback is done, and one that comes after finds it gone. Emptied
    // before the object goes, so nothing reached from its destructor sees it as current.
    const ostrel::PluginLockScope lock;
    std::shared_ptr<Ostrel> released = std::move(pluginInstance);
}

// Declared first so the definition below keeps C linkage without being an extern initializer.
PLUGIN_EXPORT PluginInfo exports;
PluginInfo exports = {
    BAKKESMOD_PLUGIN_API_VERSION, __FILE__,   "Ostrel",  "Ostrel", ostrel::version,
    PLUGINTYPE_FREEPLAY,          &getPlugin, &deleteMe,
};

// ---- Life of the plugin object ------------------------------------------------------------------

Ostrel::Ostrel() : lifetime_(std::make_shared<Ostrel*>(this)) {}

// Members go in reverse order: lifetime_ first (late callbacks find the plugin gone), the storage
// last, which writes its file a final time; then the window title and the two host pointers.
// Whoever drops the last reference, the parts that callbacks reach go under the plugin's lock, in
// that order, so a callback on the other thread never meets half a plugin.
Ostrel::~Ostrel() {
    std::optional<ostrel::PluginLockScope> lock;
    if (!moduleEnding) {
        lock.emplace();
    }
    lifetime_.reset();
    history.reset();
    persistentStorage.reset();
}

void Ostrel::onLoad() {
    const ostrel::PluginLockScope lock;
    globalCvarManager = cvarManager;

    persistentStorage = std::make_shared<PersistentStorage>(this, "Ostrel", true, true);
    // What is earned or bought while the stored file cannot be read lands on top of it.
    persistentStorage->carryChangesOver({ostrel::cvars::points, ostrel::cvars::usedTodayCasualDuels,
                                         ostrel::cvars::usedTodayCasualDoubles,
                                         ostrel::cvars::usedTodayCasualStandard});
    for (const ostrel::cvars::Variable* variable : ostrel::cvars::all) {
        persistentStorage->registerStoredCvar(variable->name, variable->defaultValue,
                                              variable->description);
    }
    for (const ostrel::cvars::Variable* rate : ostrel::cvars::rates) {
        if (CVarWrapper cvar = cvarManager->getCvar(rate->name)) {
            cvar.addOnValueChanged(guarded<std::string, CVarWrapper>(
                [](Ostrel& self, std::string, CVarWrapper) { self.onRateChanged(); }));
        }
    }

    timeBasedPointAward();

    gameWrapper->SetTimeout(
        guarded<GameWrapper*>([](Ostrel& self, GameWrapper*) { self.dailyLimitsResetCheck(); }),
        2.0f);
    // Armed after the storage's own 0.1 s load, so the stored points are in place when read; a
    // load that has not read the file yet (timers of one moment in another order, a file that
    // cannot be read) has the balance read once it has.
    gameWrapper->SetTimeout(
        guarded<GameWrapper*>([](Ostrel& self, GameWrapper*) {
            self.persistentStorage->whenLoaded(
                self.guarded<>([](Ostrel& loaded) { loaded.takeBalanceAtLoad(); }));
            self.cvarManager->executeCommand("openmenu " + self.windowTitle, true);
        }),
        0.1f);

    registerHooks();

    history = ostrel::history::installHistory(*this, *persistentStorage);
}

// The balance once the stored file has been read: the figure the window counts this session's
// points from, and where the history starts. What was earned before the file could be read
// comes on top of it, as this session's.
void Ostrel::takeBalanceAtLoad() {
    CVarWrapper points = ostrel::findCvar(*cvarManager, ostrel::cvars::points);
    if (points) {
        pointsAtLoad = points.getIntValue();
    }
    if (history) {
        history->begin(pointsAtLoad);
    }
    if (const std::int64_t carried = persistentStorage->takeCarried(ostrel::cvars::points);
        carried != 0 && points) {
        const ostrel::history::Attribution attributed(history, ostrel::history::Source::OtherAward,
                                                      ostrel::storage::notices::carriedOverDetail);
        points.setValue(ostrel::clampToInt32(pointsAtLoad + carried));
    }
}

void Ostrel::onUnload() {
    const ostrel::PluginLockScope lock;
    // The host has dropped this plugin's callbacks already: nothing may arm new ones now.
    if (persistentStorage) {
        persistentStorage->stopRetries();
    }
    if (history) {
        history->setRetry(nullptr);  // lines it cannot write now wait for its release
    }
    giveBackUnstartedSearch();
    unloaded_ = true;
}

// ---- Hook table ---------------------------------------------------------------------------------

void Ostrel::registerHooks() {
    using Hook = std::function<void(std::string)>;
    // Adapts a handler without parameters to the host's signature and drops the event name. The
    // stored callback keeps the member pointer but not this; guarded finds the object through its
    // weak lifetime pointer on each call.
    const auto hook = [this](void (Ostrel::*handler)()) -> Hook {
        return guarded<std::string>([handler](Ostrel& self, std::string) { (self.*handler)(); });
    };
    GameWrapper& game = *gameWrapper;

    game.HookEvent("Function TAGame.GFxData_Matchmaking_TA.StartMatchmaking",
                   hook(&Ostrel::onMatchmakingStarted));
    game.HookEvent("Function TAGame.GFxData_Matchmaking_TA.CancelSearch",
                   hook(&Ostrel::onSearchCancelled));
    // The caller form is needed because onMatchEnded works on the server that raised the event.
    game.HookEventWithCallerPost<ServerWrapper>(
        "Function TAGame.GameEvent_Soccar_TA.EventMatchEnded",
        guarded<ServerWrapper, void*, std::string>([](Ostrel& self, ServerWrapper server, void*,
                                                      std::string) { self.onMatchEnded(server); }));
    game.HookEventPost("Function TAGame.GameEvent_Soccar_TA.Destroyed",
                       hook(&Ostrel::onMatchTeardown));
    game.HookEventPost("Function TAGame.Team_TA.PostBeginPlay", hook(&Ostrel::onMatchStart));
    // The caller goes unused; this form is chosen for its params pointer, which
    // onStatTickerMessage reads as a StatTickerParams block.
    game.HookEventWithCallerPost<ServerWrapper>(
        "Function TAGame.GFxHUD_TA.HandleStatTickerMessage",
        guarded<ServerWrapper, void*, std::string>(
            [](Ostrel& self, ServerWrapper, void* params, std::string) {
                self.onStatTickerMessage(params);
            }));
    // This hook and the EndState one bracket a replay, and the OnHitGoal handler below skips goals
    // while the flag is set, so a replayed goal earns no second accuracy award.
    game.HookEvent(
        "Function GameEvent_Soccar_TA.ReplayPlayback.BeginState",
        guarded<std::string>([](Ostrel& self, std::string) { self.inReplayPlayback = true; }));
    game.HookEvent(
        "Function GameEvent_Soccar_TA.ReplayPlayback.EndState",
        guarded<std::string>([](Ostrel& self, std::string) { self.inReplayPlayback = false; }));
    game.HookEventWithCallerPost<BallWrapper>(
        "Function TAGame.Ball_TA.OnHitGoal",
        guarded<BallWrapper, void*, std::string>(
            [](Ostrel& self, BallWrapper ball, void*, std::string) {
                if (!self.inReplayPlayback) {
                    self.onGoalScored(ball);
                }
            }));
    game.HookEvent("Function TAGame.GFxHUD_Soccar_TA.HandlePlayerRemoved",
                   hook(&Ostrel::onPlayerRemoved));
    game.RegisterDrawable(guarded<CanvasWrapper>(
        [](Ostrel& self, CanvasWrapper canvas) { self.drawGoalAccuracyOverlay(canvas); }));
    // Works as a pair with the EndTraining hook: this one stores the time, the other compares with
    // it. Training ended 300 ms after a round counts as a completed pack, 500 ms or more does not.
    game.HookEvent("Function TAGame.GameEvent_TrainingEditor_TA.EventRoundFinished",
                   hook(&Ostrel::onRoundFinished));
    game.HookEvent("Function TAGame.GameEvent_TrainingEditor_TA.EndTraining",
                   hook(&Ostrel::checkTrainingCompleted));
}
