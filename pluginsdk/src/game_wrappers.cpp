// Game-state handles: each reads the host's object at its address; a null handle reads defaults.

#include "pluginsdk/detail/objects.h"
#include "pluginsdk/wrappers.h"

namespace detail = pluginsdk::detail;

namespace {

template <typename Object>
Object* as(std::uintptr_t address) {
    return reinterpret_cast<Object*>(address);
}

std::uintptr_t addressOf(const void* object) {
    return reinterpret_cast<std::uintptr_t>(object);
}

}  // namespace

int PlaylistWrapper::GetPlaylistId() const {
    return memory_address ? as<detail::PlaylistObject>(memory_address)->playlistId : 0;
}

int TeamWrapper::GetScore() const {
    return memory_address ? as<detail::TeamObject>(memory_address)->score : 0;
}

int TeamWrapper::GetTeamIndex() const {
    return memory_address ? as<detail::TeamObject>(memory_address)->teamIndex : 0;
}

int TeamList::Count() const {
    return server_ ? static_cast<int>(as<detail::ServerObject>(server_)->teams.size()) : 0;
}

TeamWrapper TeamList::Get(int index) const {
    if (index < 0 || index >= Count()) {
        return TeamWrapper();
    }
    return TeamWrapper(addressOf(as<detail::ServerObject>(server_)->teams[index]));
}

std::uint8_t PriWrapper::GetTeamNum() const {
    return memory_address ? as<detail::PriObject>(memory_address)->teamNum : 0;
}

std::string PriWrapper::GetPlayerName() const {
    return memory_address ? as<detail::PriObject>(memory_address)->playerName : std::string();
}

PriWrapper PlayerControllerWrapper::GetPRI() const {
    return memory_address
               ? PriWrapper(addressOf(as<detail::PlayerControllerObject>(memory_address)->pri))
               : PriWrapper();
}

PlaylistWrapper ServerWrapper::GetPlaylist() const {
    return memory_address
               ? PlaylistWrapper(addressOf(as<detail::ServerObject>(memory_address)->playlist))
               : PlaylistWrapper();
}

TeamList ServerWrapper::GetTeams() const {
    return TeamList(memory_address);
}

float ServerWrapper::GetGameTimeRemaining() const {
    return memory_address ? as<detail::ServerObject>(memory_address)->gameTimeRemaining : 0.0f;
}

unsigned long ServerWrapper::GetbOverTime() const {
    return memory_address ? as<detail::ServerObject>(memory_address)->overtime : 0;
}

bool ServerWrapper::ShouldHaveLeaveMatchPenalty() const {
    return memory_address && as<detail::ServerObject>(memory_address)->leaveMatchPenalty;
}

std::string StatEventWrapper::GetEventName() const {
    return memory_address ? as<detail::StatEventObject>(memory_address)->eventName : std::string();
}

int GfxDataTrainingWrapper::GetCurrentScore() const {
    return memory_address ? as<detail::TrainingDataObject>(memory_address)->currentScore : 0;
}

int GfxDataTrainingWrapper::GetTotalRounds() const {
    return memory_address ? as<detail::TrainingDataObject>(memory_address)->totalRounds : 0;
}

Vector ActorWrapper::GetLocation() const {
    return memory_address ? as<detail::ActorObject>(memory_address)->location : Vector();
}

Rotator ActorWrapper::GetRotation() const {
    return memory_address ? as<detail::ActorObject>(memory_address)->rotation : Rotator();
}

float CameraWrapper::GetFOV() const {
    return memory_address ? as<detail::CameraObject>(memory_address)->fov : 0.0f;
}
