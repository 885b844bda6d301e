// The goal accuracy overlay: in custom training, the four target corners of the goal at
// Y = +5120 are outlined in green on the game view, sized by ostrel_quadrant_size.

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "game/GoalMouth.h"
#include "geometry/WorldDrawing.h"
#include "logging/logging.h"

namespace {

namespace goal = ostrel::goalMouth;

constexpr float kNearDistance = 50.0f;
constexpr float kFarDistance = 20000.0f;
constexpr LinearColor kTargetColour{0.0f, 255.0f, 0.0f, 255.0f};
// A quarter turn about Z, so a rectangle's width runs along X and its height along Z.
constexpr Quat kGoalPlaneOrientation{0.0f, 0.0f, 0.707f, 0.707f};

}  // namespace

void Ostrel::drawGoalAccuracyOverlay(CanvasWrapper canvas) {
    if (!gameWrapper->IsInCustomTraining() || !showGoalAccuracyOverlay) {
        return;
    }
    CVarWrapper quadrantSize = ostrel::findCvar(*cvarManager, ostrel::cvars::quadrantSize);
    if (!quadrantSize) {
        return;
    }
    const auto fraction = static_cast<float>(quadrantSize.getIntValue() / 100.0);
    const float boxWidth = fraction * goal::halfWidth;
    const float boxHeight = fraction * goal::height;

    CameraWrapper camera = gameWrapper->GetCamera();
    if (camera.IsNull()) {
        LOG("Null camera");
        return;
    }
    const float fov = camera.GetFOV();
    const Vector location = camera.GetLocation();
    const Rotator rotation = camera.GetRotation();
    const Frustum frustum =
        makeFrustum(canvas, quatFromRotator(rotation), location, fov, kNearDistance, kFarDistance);

    canvas.SetColor(kTargetColour);
    const float nearNegativePost = boxWidth * 0.5f - goal::halfWidth;
    const float nearPositivePost = goal::halfWidth - boxWidth * 0.5f;
    const float underCrossbar = goal::height - boxHeight * 0.5f;
    const float aboveGround = boxHeight * 0.5f;
    // Upper corners first, each pair from the negative-X post to the positive one.
    for (const Vector& centre : {Vector{nearNegativePost, goal::lineY, underCrossbar},
                                 Vector{nearPositivePost, goal::lineY, underCrossbar},
                                 Vector{nearNegativePost, goal::lineY, aboveGround},
                                 Vector{nearPositivePost, goal::lineY, aboveGround}}) {
        drawWorldRectangle({centre, kGoalPlaneOrientation, boxWidth, boxHeight}, canvas, frustum);
    }
}
