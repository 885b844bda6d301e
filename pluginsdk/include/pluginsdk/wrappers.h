#pragma once
// Handles to the host's game objects. A handle holds the object's address: it tests false when
// the address is 0, and two handles name the same object when their addresses match. Handles do
// not own anything; they are valid while the host keeps the object.

#include <cstdint>
#include <functional>
#include <string>

#include "pluginsdk/export.h"
#include "pluginsdk/wrapperstructs.h"

class PLUGINSDK_API ObjectWrapper {
public:
    ObjectWrapper() = default;
    explicit ObjectWrapper(std::uintptr_t address) : memory_address(address) {}
    explicit operator bool() const { return memory_address != 0; }
    bool operator==(const ObjectWrapper& other) const {
        return memory_address == other.memory_address;
    }

    std::uintptr_t memory_address = 0;
};

class PLUGINSDK_API CVarWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    using ChangedCallback = std::function<void(std::string oldValue, CVarWrapper cvar)>;

    // Parse the value text; text that is not a number reads as 0.
    int getIntValue() const;
    float getFloatValue() const;
    bool getBoolValue() const;
    std::string getStringValue() const;
    std::string getCVarName() const;
    std::string getDescription() const;
    void setValue(std::string value);
    void setValue(int value);
    void setValue(float value);
    // Runs after every change of the value.
    void addOnValueChanged(ChangedCallback callback);
};

class PLUGINSDK_API PlaylistWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    int GetPlaylistId() const;
};

class PLUGINSDK_API TeamWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    int GetScore() const;
    int GetTeamIndex() const;
};

// The teams of a game event: blue at index 0, orange at index 1.
class PLUGINSDK_API TeamList {
public:
    explicit TeamList(std::uintptr_t server) : server_(server) {}
    int Count() const;
    TeamWrapper Get(int index) const;

private:
    std::uintptr_t server_ = 0;
};

class PLUGINSDK_API PriWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    std::uint8_t GetTeamNum() const;
    std::string GetPlayerName() const;
};

class PLUGINSDK_API PlayerControllerWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    PriWrapper GetPRI() const;
};

class PLUGINSDK_API ServerWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    PlaylistWrapper GetPlaylist() const;
    TeamList GetTeams() const;
    float GetGameTimeRemaining() const;
    unsigned long GetbOverTime() const;
    bool ShouldHaveLeaveMatchPenalty() const;
};

class PLUGINSDK_API StatEventWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    std::string GetEventName() const;
};

class PLUGINSDK_API GfxDataTrainingWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    int GetCurrentScore() const;
    int GetTotalRounds() const;
};

class PLUGINSDK_API ActorWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    bool IsNull() const { return memory_address == 0; }
    Vector GetLocation() const;
    Rotator GetRotation() const;
};

class PLUGINSDK_API BallWrapper : public ActorWrapper {
public:
    using ActorWrapper::ActorWrapper;
};

class PLUGINSDK_API CameraWrapper : public ActorWrapper {
public:
    using ActorWrapper::ActorWrapper;
    float GetFOV() const;
};

// The parameter block of the game's stat-ticker function: three object addresses.
struct StatTickerParams {
    std::uintptr_t Receiver = 0;
    std::uintptr_t Victim = 0;
    std::uintptr_t StatEvent = 0;
};

class PLUGINSDK_API MatchmakingWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    void SetPlaylistSelection(Playlist playlist, bool selected);
    void StartMatchmaking(PlaylistCategory category);
    void CancelMatchmaking();
};

class PLUGINSDK_API ModalWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    void AddButton(std::string text, bool isCancelButton, std::function<void()> onClick = {});
    void SetBody(std::string body);
    void ShowModal();
};

class PLUGINSDK_API CanvasWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
    Vector2 GetSize() const;
    void SetColor(LinearColor color);
    void DrawLine(Vector2F start, Vector2F end);
    void DrawLine(Vector2F start, Vector2F end, float width);
    Vector2F ProjectF(Vector location) const;
};
