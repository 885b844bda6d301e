#pragma once
// The game objects behind the wrapper handles. A wrapper holds the address of one of these; the
// host owns them. Plugins never include this header: they see the objects only through wrappers.
//
// Plain game state is a struct the wrappers read; objects with behaviour of their own (settings
// variables, the canvas, matchmaking, modals) are interfaces that the host implements.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pluginsdk/wrapperstructs.h"

class CVarWrapper;

namespace pluginsdk::detail {

struct PlaylistObject {
    int playlistId = 0;
};

struct PriObject {
    std::uint8_t teamNum = 0;
    std::string playerName;
};

struct PlayerControllerObject {
    PriObject* pri = nullptr;
};

struct TeamObject {
    int teamIndex = 0;
    int score = 0;
};

// A game event: a match, freeplay, custom training or a replay.
struct ServerObject {
    PlaylistObject* playlist = nullptr;
    std::vector<TeamObject*> teams;
    float gameTimeRemaining = 300.0f;
    unsigned long overtime = 0;
    bool leaveMatchPenalty = false;
};

struct StatEventObject {
    std::string eventName;
};

struct TrainingDataObject {
    int currentScore = 0;
    int totalRounds = 0;
};

struct ActorObject {
    Vector location;
    Rotator rotation;
};

struct BallObject : ActorObject {};

struct CameraObject : ActorObject {
    float fov = 90.0f;
};

class CVarObject {
public:
    using ChangedCallback = std::function<void(std::string oldValue, CVarWrapper cvar)>;
    virtual ~CVarObject() = default;
    virtual std::string name() const = 0;
    virtual std::string description() const = 0;
    virtual std::string value() const = 0;
    virtual void setValue(std::string text) = 0;
    virtual void addOnValueChanged(ChangedCallback callback) = 0;
};

class CanvasObject {
public:
    virtual ~CanvasObject() = default;
    virtual Vector2 size() const = 0;
    virtual void setColor(LinearColor color) = 0;
    virtual void drawLine(Vector2F start, Vector2F end, float width, bool withWidth) = 0;
    virtual Vector2F project(Vector world) const = 0;
};

class MatchmakingObject {
public:
    virtual ~MatchmakingObject() = default;
    virtual void setPlaylistSelection(Playlist playlist, bool selected) = 0;
    virtual void startMatchmaking(PlaylistCategory category) = 0;
    virtual void cancelMatchmaking() = 0;
};

class ModalObject {
public:
    virtual ~ModalObject() = default;
    virtual void addButton(std::string text, bool isCancel, std::function<void()> onClick) = 0;
    virtual void setBody(std::string body) = 0;
    virtual void show() = 0;
};

}  // namespace pluginsdk::detail
