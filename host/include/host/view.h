#pragma once
// What the player sees of the game world: the camera and the per-frame canvas, which records
// every colour and line handed to it and projects world points through the camera.
//
// The camera looks along its local X axis, local Y to the right and local Z up; its field of
// view is horizontal, in degrees; 65536 rotator units make a turn. Scripts drive it with
// "sim_camera X Y Z PITCH YAW ROLL FOV", "sim_camera none" and "sim_camera default", size the
// canvas with "sim_canvas W H" and print the last frame's lines with "sim_lines".

#include <memory>
#include <optional>
#include <vector>

#include "host/services.h"
#include "pluginsdk/detail/objects.h"
#include "pluginsdk/wrappers.h"

namespace host {

class Game;

struct CameraPose {
    Vector location;
    Rotator rotation;
    float fov = 90.0f;
    bool operator==(const CameraPose&) const = default;
};

// One DrawLine call on the canvas, in the colour current at the time.
struct CanvasLine {
    LinearColor colour;
    float width = 1.0f;      // 1.0 for the form without a width
    bool withWidth = false;  // which of the two DrawLine forms was called
    Vector2F start;
    Vector2F end;
    bool operator==(const CanvasLine&) const = default;
};

struct ScreenPoint {
    Vector2F position;  // pixels from the top-left corner, x to the right, y down
    bool inFront = false;
};

// A world point seen through the camera on a canvas of the given size. A point at or behind the
// camera comes out finite and far off-screen (inFront false); NaN stays NaN.
ScreenPoint projectToScreen(const CameraPose& camera, Vector2 canvasSize, Vector world);

// The rotation that looks from one point at another, without roll.
Rotator lookAt(Vector from, Vector to);

class View {
public:
    static constexpr Vector2 kDefaultCanvasSize{1920, 1080};

    // The game tells whether custom training plays, which has a camera of its own.
    View(Console& console, const Game& game);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // ---- Camera -------------------------------------------------------------------------------
    // The camera behind GameWrapper::GetCamera, or null when there is none. Unless placed or
    // removed, custom training has the default camera (reset each time a session starts its
    // camera) and everything else has none. Changes made through the pointer last.
    pluginsdk::detail::CameraObject* camera();
    // Where the camera() is, or nothing when there is none.
    std::optional<CameraPose> cameraPose();
    void placeCamera(const CameraPose& pose);  // a camera everywhere
    void removeCamera();                       // no camera anywhere
    void useDefaultCamera();                   // back to custom training's default
    // Behind the ball at its kickoff spot, looking at the goal whose line is at Y = +5120.
    static CameraPose defaultCameraPose();

    // ---- Canvas -------------------------------------------------------------------------------
    // The size of the canvases of frames begun from now on.
    void setCanvasSize(Vector2 size);
    Vector2 canvasSize() const;
    // Starts the canvas of a new frame and returns it for the drawables. The canvas object
    // stays at the same address; it is cleared for each frame.
    CanvasWrapper beginFrame();
    // The last frame's canvas: its size and every line drawn on it, in order.
    Vector2 frameSize() const;
    const std::vector<CanvasLine>& lines() const;
    // The canvas's projection: through the camera (the default pose when there is none) onto
    // the last frame's canvas size.
    Vector2F project(Vector world);

private:
    struct State;
    void registerCommands();

    Console& console_;
    const Game& game_;
    std::unique_ptr<State> state_;
};

}  // namespace host
