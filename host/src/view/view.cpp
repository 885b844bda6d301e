/*
 * Keeps the camera and the recording canvas in one State. The mode decides which camera is seen,
 * and the default one also depends on the game being in custom training. beginFrame clears the
 * recorded lines and fixes the canvas size; drawing then adds lines, which stay readable until the
 * next beginFrame. Projection comes from the canvas back through the View, using the current
 * camera and that fixed size.
 */
#include "host/view.h"

#include <cstdint>

#include "host/game.h"
#include "view/view_state.h"

namespace host {
namespace {

pluginsdk::detail::CameraObject cameraObject(const CameraPose& pose) {
    pluginsdk::detail::CameraObject camera;
    camera.location = pose.location;
    camera.rotation = pose.rotation;
    camera.fov = pose.fov;
    return camera;
}

}  // namespace

View::View(Console& console, const Game& game)
    : console_(console), game_(game), state_(std::make_unique<State>(*this)) {
    registerCommands();
}

View::~View() = default;

pluginsdk::detail::CameraObject* View::camera() {
    switch (state_->mode) {
        case CameraMode::Placed:
            return &state_->camera;
        case CameraMode::Removed:
            return nullptr;
        case CameraMode::Default:
            break;
    }
    if (!game_.isInCustomTraining()) {
        // Forgetting it here makes the next look in custom training start from the default pose
        // again, dropping changes made through the returned pointer.
        state_->defaultShown = false;
        return nullptr;
    }
    if (!state_->defaultShown) {
        state_->camera = cameraObject(defaultCameraPose());
        state_->defaultShown = true;
    }
    return &state_->camera;
}

std::optional<CameraPose> View::cameraPose() {
    const pluginsdk::detail::CameraObject* current = camera();
    if (current == nullptr) {
        return std::nullopt;
    }
    return CameraPose{current->location, current->rotation, current->fov};
}

void View::placeCamera(const CameraPose& pose) {
    state_->mode = CameraMode::Placed;
    state_->camera = cameraObject(pose);
}

void View::removeCamera() {
    state_->mode = CameraMode::Removed;
}

void View::useDefaultCamera() {
    state_->mode = CameraMode::Default;
    // Makes camera() write the default pose over a placed one at its next call in custom training.
    state_->defaultShown = false;
}

CameraPose View::defaultCameraPose() {
    // A car's camera a little behind and above the ball at its kickoff spot (0, 0, 92.75).
    const Vector location{0.0f, -300.0f, 250.0f};
    // From here lookAt gives yaw 16384, a quarter turn, and pitch 137, since atan2(71, 5420) is
    // about 0.0131 radians.
    const Vector goalMouthCentre{0.0f, 5120.0f, 321.0f};
    return {location, lookAt(location, goalMouthCentre), 90.0f};
}

void View::setCanvasSize(Vector2 size) {
    state_->nextCanvasSize = size;
}

Vector2 View::canvasSize() const {
    return state_->nextCanvasSize;
}

CanvasWrapper View::beginFrame() {
    state_->canvas.clear(state_->nextCanvasSize);
    // The cast to the base comes first so that the integer holds the address of the CanvasObject
    // part.
    return CanvasWrapper(reinterpret_cast<std::uintptr_t>(
        static_cast<pluginsdk::detail::CanvasObject*>(&state_->canvas)));
}

Vector2 View::frameSize() const {
    return state_->canvas.size();
}

const std::vector<CanvasLine>& View::lines() const {
    return state_->canvas.lines();
}

Vector2F View::project(Vector world) {
    const std::optional<CameraPose> pose = cameraPose();
    // With no camera the default pose stands in, so a point still gets a position.
    return projectToScreen(pose ? *pose : defaultCameraPose(), frameSize(), world).position;
}

}  // namespace host
