// Game-state handles: each reads the host's object at its address. A call through a null handle
// is a fault of the caller (see null_handle.h).

#include "null_handle.h"
#include "pluginsdk/detail/objects.h"
#include "pluginsdk/wrappers.h"

namespace detail = pluginsdk::detail;
using detail::as;
using detail::live;

namespace {

// The way back from a host pointer to a handle's address. A null pointer becomes 0, which makes
// the resulting wrapper a null handle.
std::uintptr_t addressOf(const void* object) {
    return reinterpret_cast<std::uintptr_t>(object);
}

}  // namespace

// The pattern of the field getters here: live() guards the read, and a null handle that does not
// abort yields the type's zero or empty value. A 0 can thus also be a real value, so callers who
// need the difference must test the handle.
int PlaylistWrapper::GetPlaylistId() const {
    return live(memory_address, "PlaylistWrapper", "GetPlaylistId")
               ? as<detail::PlaylistObject>(memory_address)->playlistId
               : 0;
}

int TeamWrapper::GetScore() const {
    return live(memory_address, "TeamWrapper", "GetScore")
               ? as<detail::TeamObject>(memory_address)->score
               : 0;
}

int TeamWrapper::GetTeamIndex() const {
    return live(memory_address, "TeamWrapper", "GetTeamIndex")
               ? as<detail::TeamObject>(memory_address)->teamIndex
               : 0;
}

int TeamList::Count() const {
    // A list without a server is simply empty. live() is not consulted, so this neither aborts nor
    // counts; GetTeams has already done so for a null server handle.
    return server_ ? static_cast<int>(as<detail::ServerObject>(server_)->teams.size()) : 0;
}

TeamWrapper TeamList::Get(int index) const {
    // Count() is 0 without a server, so each index is refused before server_ is dereferenced. With
    // two teams, 0 and 1 pass while -1 and 2 give a null handle, which the next call on it
    // reports.
    if (index < 0 || index >= Count()) {
        return TeamWrapper();
    }
    return TeamWrapper(addressOf(as<detail::ServerObject>(server_)->teams[index]));
}

std::uint8_t PriWrapper::GetTeamNum() const {
    return live(memory_address, "PriWrapper", "GetTeamNum")
               ? as<detail::PriObject>(memory_address)->teamNum
               : 0;
}

// Returns a copy, so the caller's string does not change when the host's object does.
std::string PriWrapper::GetPlayerName() const {
    return live(memory_address, "PriWrapper", "GetPlayerName")
               ? as<detail::PriObject>(memory_address)->playerName
               : std::string();
}

// Two cases end in a null handle: a null controller, caught by live() here, and a controller whose
// pri is null. The second goes unnoticed until the result is used, and is then reported as a
// PriWrapper call.
PriWrapper PlayerControllerWrapper::GetPRI() const {
    return live(memory_address, "PlayerControllerWrapper", "GetPRI")
               ? PriWrapper(addressOf(as<detail::PlayerControllerObject>(memory_address)->pri))
               : PriWrapper();
}

// A server without a playlist likewise gives a null handle with no report here, so check the
// result before asking for its id.
PlaylistWrapper ServerWrapper::GetPlaylist() const {
    return live(memory_address, "ServerWrapper", "GetPlaylist")
               ? PlaylistWrapper(addressOf(as<detail::ServerObject>(memory_address)->playlist))
               : PlaylistWrapper();
}

TeamList ServerWrapper::GetTeams() const {
    // The list keeps the server's address and no copy of the teams: Count and Get read the current
    // ones at each call, so the server object must outlive the list. A null server gives address 0
    // and hence a count of 0.
    return TeamList(live(memory_address, "ServerWrapper", "GetTeams") ? memory_address : 0);
}

float ServerWrapper::GetGameTimeRemaining() const {
    return live(memory_address, "ServerWrapper", "GetGameTimeRemaining")
               ? as<detail::ServerObject>(memory_address)->gameTimeRemaining
               : 0.0f;
}

unsigned long ServerWrapper::GetbOverTime() const {
    return live(memory_address, "ServerWrapper", "GetbOverTime")
               ? as<detail::ServerObject>(memory_address)->overtime
               : 0;
}

bool ServerWrapper::ShouldHaveLeaveMatchPenalty() const {
    // The && keeps a null address from being dereferenced; such a handle answers that there is no
    // penalty.
    return live(memory_address, "ServerWrapper", "ShouldHaveLeaveMatchPenalty") &&
           as<detail::ServerObject>(memory_address)->leaveMatchPenalty;
}

std::string StatEventWrapper::GetEventName() const {
    return live(memory_address, "StatEventWrapper", "GetEventName")
               ? as<detail::StatEventObject>(memory_address)->eventName
               : std::string();
}

int GfxDataTrainingWrapper::GetCurrentScore() const {
    return live(memory_address, "GfxDataTrainingWrapper", "GetCurrentScore")
               ? as<detail::TrainingDataObject>(memory_address)->currentScore
               : 0;
}

int GfxDataTrainingWrapper::GetTotalRounds() const {
    // A null handle reads 0 rounds, so guard any division by the result.
    return live(memory_address, "GfxDataTrainingWrapper", "GetTotalRounds")
               ? as<detail::TrainingDataObject>(memory_address)->totalRounds
               : 0;
}

Vector ActorWrapper::GetLocation() const {
    // The location is copied out at the moment of the call; ask again to follow a moving actor.
    return live(memory_address, "ActorWrapper", "GetLocation")
               ? as<detail::ActorObject>(memory_address)->location
               : Vector();
}

Rotator ActorWrapper::GetRotation() const {
    return live(memory_address, "ActorWrapper", "GetRotation")
               ? as<detail::ActorObject>(memory_address)->rotation
               : Rotator();
}

float CameraWrapper::GetFOV() const {
    // The 0.0f of a null handle is no usable angle, so check the handle before projecting with it.
    return live(memory_address, "CameraWrapper", "GetFOV")
               ? as<detail::CameraObject>(memory_address)->fov
               : 0.0f;
}
