#pragma once
// The game as one load of a plugin sees it, served from every floor of the host: hooks, timers,
// drawables and the data folder from the core; the state queries from the game, the camera from
// the view, the matchmaking object from matchmaking, and toasts and modals from the UI.

#include <string>

#include "adapter/game_thread_check.h"
#include "core/core.h"
#include "host/game_floors.h"

namespace host {

class PluginGameWrapper final : public PluginGame {
public:
    PluginGameWrapper(Core& core, const GameFloors& floors, Owner owner,
                      GameThreadCheck& threadCheck)
        : core_(&core), floors_(floors), owner_(owner), threadCheck_(threadCheck) {}
    void detach() override { core_ = nullptr; }

    void HookEvent(std::string eventName, HookCallback callback) override;
    void HookEventPost(std::string eventName, HookCallback callback) override;
    void HookEventWithCallerPostRaw(std::string eventName, CallerHookCallback callback) override;
    void SetTimeout(TimerCallback callback, float seconds) override;
    void Execute(TimerCallback callback) override;
    void Toast(std::string title, std::string text, std::string texture, float seconds,
               std::uint8_t toastType, float width, float height) override;
    ModalWrapper CreateModal(std::string title) override;
    void RegisterDrawable(DrawableCallback callback) override;
    std::filesystem::path GetBakkesModPath() override;
    bool IsInGame() override;
    bool IsInOnlineGame() override;
    bool IsInFreeplay() override;
    bool IsInReplay() override;
    bool IsInCustomTraining() override;
    ServerWrapper GetCurrentGameState() override;
    PlayerControllerWrapper GetPlayerController() override;
    GfxDataTrainingWrapper GetGfxTrainingData() override;
    CameraWrapper GetCamera() override;
    MatchmakingWrapper GetMatchmakingWrapper() override;

private:
    // Strict threads: reports the operation when it is called off the game thread.
    void gameThreadOnly(const char* operation);

    Core* core_;  // null once detached
    GameFloors floors_;
    Owner owner_;
    GameThreadCheck& threadCheck_;
};

}  // namespace host
