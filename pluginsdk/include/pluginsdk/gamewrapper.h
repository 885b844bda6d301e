#pragma once
// The game, as the host offers it to one plugin: hooks on game functions, timers, notifications,
// state queries and the per-frame canvas.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "pluginsdk/wrappers.h"

class GameWrapper {
public:
    using HookCallback = std::function<void(std::string eventName)>;
    using CallerHookCallback =
        std::function<void(std::uintptr_t caller, void* params, std::string eventName)>;
    using TimerCallback = std::function<void(GameWrapper* game)>;
    using DrawableCallback = std::function<void(CanvasWrapper canvas)>;

    virtual ~GameWrapper() = default;

    // Before each call of the named game function.
    virtual void HookEvent(std::string eventName, HookCallback callback) = 0;
    // After each call of the named game function.
    virtual void HookEventPost(std::string eventName, HookCallback callback) = 0;
    // After each call, with the object the function ran on and its parameter block.
    virtual void HookEventWithCallerPostRaw(std::string eventName, CallerHookCallback callback) = 0;

    template <typename Caller>
    void HookEventWithCallerPost(
        std::string eventName,
        std::function<void(Caller caller, void* params, std::string eventName)> callback) {
        HookEventWithCallerPostRaw(
            std::move(eventName), [callback = std::move(callback)](std::uintptr_t caller,
                                                                   void* params, std::string name) {
                callback(Caller(caller), params, std::move(name));
            });
    }

    // Runs the callback on the game thread after the delay.
    virtual void SetTimeout(TimerCallback callback, float seconds) = 0;
    // Runs the callback on the game thread at its next opportunity.
    virtual void Execute(TimerCallback callback) = 0;

    virtual void Toast(std::string title, std::string text, std::string texture = "default",
                       float seconds = 3.5f, std::uint8_t toastType = 0, float width = 290.0f,
                       float height = 60.0f) = 0;
    virtual ModalWrapper CreateModal(std::string title) = 0;

    // Called once for every frame the host draws.
    virtual void RegisterDrawable(DrawableCallback callback) = 0;

    // The host's data folder; its "cfg" folder holds configuration files.
    virtual std::filesystem::path GetBakkesModPath() = 0;

    virtual bool IsInGame() = 0;
    virtual bool IsInOnlineGame() = 0;
    virtual bool IsInFreeplay() = 0;
    virtual bool IsInReplay() = 0;
    virtual bool IsInCustomTraining() = 0;

    virtual ServerWrapper GetCurrentGameState() = 0;
    virtual PlayerControllerWrapper GetPlayerController() = 0;
    virtual GfxDataTrainingWrapper GetGfxTrainingData() = 0;
    virtual CameraWrapper GetCamera() = 0;
    virtual MatchmakingWrapper GetMatchmakingWrapper() = 0;
};
