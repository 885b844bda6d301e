#pragma once
// The View's state, shared by its source files:
//   view.cpp           the camera, the frames and the canvas
//   view_commands.cpp  "sim_camera", "sim_canvas" and "sim_lines"

#include <vector>

#include "host/view.h"

namespace host {

// The canvas handed to drawables: it records colours and lines and projects through the View.
class RecordingCanvas final : public pluginsdk::detail::CanvasObject {
public:
    explicit RecordingCanvas(View& view) : view_(view) {}

    void clear(Vector2 size) {
        size_ = size;
        colour_ = {};
        lines_.clear();
    }
    const std::vector<CanvasLine>& lines() const { return lines_; }

    Vector2 size() const override { return size_; }
    void setColor(LinearColor colour) override { colour_ = colour; }
    void drawLine(Vector2F start, Vector2F end, float width, bool withWidth) override {
        lines_.push_back({colour_, width, withWidth, start, end});
    }
    Vector2F project(Vector world) const override { return view_.project(world); }

private:
    View& view_;
    Vector2 size_ = View::kDefaultCanvasSize;
    LinearColor colour_;
    std::vector<CanvasLine> lines_;
};

enum class CameraMode {
    Default,  // custom training's default camera, and none elsewhere
    Placed,   // a camera everywhere
    Removed,  // no camera anywhere
};

struct View::State {
    explicit State(View& view) : canvas(view) {}

    CameraMode mode = CameraMode::Default;
    // Whether the default camera was shown at the last look; it is reset when it comes back.
    bool defaultShown = false;
    pluginsdk::detail::CameraObject camera;
    Vector2 nextCanvasSize = View::kDefaultCanvasSize;
    RecordingCanvas canvas;
};

}  // namespace host
