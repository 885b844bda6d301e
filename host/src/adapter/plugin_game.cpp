// The game as one plugin sees it: hooks, timers, notifications and state queries.

#include "adapter/plugin_game.h"

#include <fmt/format.h>

#include "host/game.h"
#include "host/matchmaking.h"
#include "host/ui.h"
#include "host/view.h"

namespace host {

// Reports a call made off the game thread, or made while the interface is being drawn in turn on
// that thread, and then returns: the caller carries on either way, so a report fails the run
// without changing what the plugin gets back. Without a core nothing is checked, which lets the
// methods below call this before they test core_ themselves.
void PluginGameWrapper::gameThreadOnly(const char* operation) {
    if (core_) {
        threadCheck_.check(*core_, floors_.ui.onInterfaceThread(), operation);
    }
}
namespace {

// The SDK wrappers are built from an address held as an integer; a null object gives 0, the same
// value the getters below pass when there is no core.
std::uintptr_t addressOf(const void* object) {
    return reinterpret_cast<std::uintptr_t>(object);
}

}  // namespace

void PluginGameWrapper::HookEvent(std::string eventName, HookCallback callback) {
    gameThreadOnly("HookEvent");
    // An empty callback is dropped here, after the thread check, so a wrong-thread call is
    // reported even when it registers nothing.
    if (core_ && callback) {
        core_->addHook(eventName, Hook{HookPhase::Pre, owner_, std::move(callback), {}, true});
    }
}

void PluginGameWrapper::HookEventPost(std::string eventName, HookCallback callback) {
    gameThreadOnly("HookEventPost");
    if (core_ && callback) {
        core_->addHook(eventName, Hook{HookPhase::Post, owner_, std::move(callback), {}, true});
    }
}

void PluginGameWrapper::HookEventWithCallerPostRaw(std::string eventName,
                                                   CallerHookCallback callback) {
    gameThreadOnly("HookEventWithCallerPostRaw");
    if (core_ && callback) {
        // The callback goes into the hook's fourth field and the third stays empty, the reverse of
        // the two methods above, because a callback that takes the caller has a type of its own.
        core_->addHook(eventName,
                       Hook{HookPhase::PostWithCaller, owner_, {}, std::move(callback), true});
    }
}

void PluginGameWrapper::SetTimeout(TimerCallback callback, float seconds) {
    gameThreadOnly("SetTimeout");
    if (core_) {
        core_->addTimer(owner_, this, std::move(callback), seconds);
    }
}

// Has no thread check because this is how the interface thread hands work to the game: the
// callback is queued as a timer of zero seconds.
void PluginGameWrapper::Execute(TimerCallback callback) {
    if (core_) {
        core_->addTimer(owner_, this, std::move(callback), 0.0);
    }
}

void PluginGameWrapper::Toast(std::string title, std::string text, std::string texture,
                              float seconds, std::uint8_t toastType, float width, float height) {
    if (core_) {
        // Title and text are passed as copies since the transcript line below still needs them.
        // Texture, type, width and height reach only that line, for example "Saved | Done | type 0
        // | texture tick | 3 s | 290 x 60".
        floors_.ui.showToast(title, text, seconds);
        core_->addLine(LineKind::Toast,
                       fmt::format("{} | {} | type {} | texture {} | {} s | {} x {}", title, text,
                                   static_cast<int>(toastType), texture, seconds, width, height));
    }
}

ModalWrapper PluginGameWrapper::CreateModal(std::string title) {
    // The interface keeps ownership of the modal; the wrapper carries only its address.
    return core_ ? ModalWrapper(addressOf(floors_.ui.createModal(std::move(title))))
                 : ModalWrapper();
}

void PluginGameWrapper::RegisterDrawable(DrawableCallback callback) {
    gameThreadOnly("RegisterDrawable");
    if (core_ && callback) {
        core_->addDrawable(owner_, std::move(callback));
    }
}

std::filesystem::path PluginGameWrapper::GetBakkesModPath() {
    return core_ ? core_->dataDir() : std::filesystem::path();
}

bool PluginGameWrapper::IsInGame() {
    gameThreadOnly("IsInGame");
    return core_ && floors_.game.isInGame();
}
bool PluginGameWrapper::IsInOnlineGame() {
    gameThreadOnly("IsInOnlineGame");
    return core_ && floors_.game.isInOnlineGame();
}
bool PluginGameWrapper::IsInFreeplay() {
    gameThreadOnly("IsInFreeplay");
    return core_ && floors_.game.isInFreeplay();
}
bool PluginGameWrapper::IsInReplay() {
    gameThreadOnly("IsInReplay");
    return core_ && floors_.game.isInReplay();
}
bool PluginGameWrapper::IsInCustomTraining() {
    gameThreadOnly("IsInCustomTraining");
    return core_ && floors_.game.isInCustomTraining();
}

ServerWrapper PluginGameWrapper::GetCurrentGameState() {
    gameThreadOnly("GetCurrentGameState");
    return ServerWrapper(core_ ? addressOf(floors_.game.currentGameState()) : 0);
}

PlayerControllerWrapper PluginGameWrapper::GetPlayerController() {
    gameThreadOnly("GetPlayerController");
    return PlayerControllerWrapper(core_ ? addressOf(floors_.game.playerController()) : 0);
}

GfxDataTrainingWrapper PluginGameWrapper::GetGfxTrainingData() {
    gameThreadOnly("GetGfxTrainingData");
    return GfxDataTrainingWrapper(core_ ? addressOf(floors_.game.trainingData()) : 0);
}

CameraWrapper PluginGameWrapper::GetCamera() {
    gameThreadOnly("GetCamera");
    // Can be 0 with a core too: unless a script placed a camera, the view has one only in custom
    // training.
    return CameraWrapper(core_ ? addressOf(floors_.view.camera()) : 0);
}

MatchmakingWrapper PluginGameWrapper::GetMatchmakingWrapper() {
    gameThreadOnly("GetMatchmakingWrapper");
    // A simulated matchmaking breakage gives the plugin the same 0 address as a missing core.
    const bool present = core_ && !floors_.game.broken(Breakage::Matchmaking);
    return MatchmakingWrapper(present ? addressOf(floors_.matchmaking.object()) : 0);
}

}  // namespace host
