// Calls through a null handle: in the test builds each stops the program with one line naming the
// type and the call, as the loader's SDK stops the game by reading address 0.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pluginsdk/wrappers.h"

namespace {

// Checks that a call on a default-constructed wrapper ends the program with a message naming the
// call. Each table row pairs the expected name with a lambda that makes the call, and the loop
// turns the name into the pattern the death test looks for. The death test makes the call in a
// child process, so the test program survives and goes on to the next row.
struct NullCall {
    const char* expected;  // "Type::Call"
    std::function<void()> call;
};

TEST(NullHandleDeathTest, EachCallNamesItsTypeAndStops) {
#ifndef PLUGINSDK_STRICT_HANDLES
    // The skip returns from the test at once, so a build without strict handles makes none of the
    // null calls below.
    GTEST_SKIP() << "built without strict handles";
#endif
    // The expected name is not always the type of the handle: GetLocation is called on a
    // BallWrapper, but the message must name ActorWrapper.
    const NullCall calls[] = {
        {"CVarWrapper::getIntValue", [] { (void)CVarWrapper().getIntValue(); }},
        {"CVarWrapper::getBoolValue", [] { (void)CVarWrapper().getBoolValue(); }},
        {"CVarWrapper::setValue", [] { CVarWrapper().setValue(1); }},
        {"CVarWrapper::addOnValueChanged",
         [] { CVarWrapper().addOnValueChanged([](std::string, CVarWrapper) {}); }},
        {"ServerWrapper::GetPlaylist", [] { (void)ServerWrapper().GetPlaylist(); }},
        {"ServerWrapper::GetTeams", [] { (void)ServerWrapper().GetTeams(); }},
        {"ServerWrapper::ShouldHaveLeaveMatchPenalty",
         [] { (void)ServerWrapper().ShouldHaveLeaveMatchPenalty(); }},
        {"PlaylistWrapper::GetPlaylistId", [] { (void)PlaylistWrapper().GetPlaylistId(); }},
        {"TeamWrapper::GetScore", [] { (void)TeamWrapper().GetScore(); }},
        {"PlayerControllerWrapper::GetPRI", [] { (void)PlayerControllerWrapper().GetPRI(); }},
        {"PriWrapper::GetTeamNum", [] { (void)PriWrapper().GetTeamNum(); }},
        {"StatEventWrapper::GetEventName", [] { (void)StatEventWrapper().GetEventName(); }},
        {"GfxDataTrainingWrapper::GetCurrentScore",
         [] { (void)GfxDataTrainingWrapper().GetCurrentScore(); }},
        {"ActorWrapper::GetLocation", [] { (void)BallWrapper().GetLocation(); }},
        {"CameraWrapper::GetFOV", [] { (void)CameraWrapper().GetFOV(); }},
        {"MatchmakingWrapper::StartMatchmaking",
         [] { MatchmakingWrapper().StartMatchmaking(PlaylistCategory{1}); }},
        {"MatchmakingWrapper::CancelMatchmaking", [] { MatchmakingWrapper().CancelMatchmaking(); }},
        {"ModalWrapper::ShowModal", [] { ModalWrapper().ShowModal(); }},
        {"CanvasWrapper::DrawLine", [] { CanvasWrapper().DrawLine({}, {}); }},
    };
    for (const NullCall& c : calls) {
        // Keeps the text before the first colon: in "CVarWrapper::getIntValue" that colon is at
        // index 11, which leaves "CVarWrapper".
        const std::string type =
            std::string(c.expected).substr(0, std::string(c.expected).find(':'));
        EXPECT_DEATH(c.call(),
                     "pluginsdk: " + std::string(c.expected) + " called through a null " + type)
            << c.expected;
    }
}

}  // namespace
