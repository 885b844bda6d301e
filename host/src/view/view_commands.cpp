// The console commands that place the camera, size the canvas and print the last frame's lines.

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/command_table.h"
#include "host/command_words.h"
#include "host/view.h"

namespace host {
namespace {

// "X Y Z PITCH YAW ROLL FOV" from the second word on; the field of view lies strictly between 0
// and 180 degrees.
std::optional<CameraPose> parsePose(const Words& words) {
    // The command name counts as a word, so seven values make eight words.
    if (words.size() != 8) {
        return std::nullopt;
    }
    const auto x = wordAs<float>(words[1]);
    const auto y = wordAs<float>(words[2]);
    const auto z = wordAs<float>(words[3]);
    const auto pitch = wordAs<int>(words[4]);
    const auto yaw = wordAs<int>(words[5]);
    const auto roll = wordAs<int>(words[6]);
    const auto fov = wordAs<float>(words[7]);
    // The range test on the field of view is negated as a whole because every comparison with NaN
    // is false, so NaN is refused too. Both ends are excluded since projectToScreen divides by the
    // tangent of half the angle: 0 would divide by zero, and 180 would squeeze all points towards
    // the centre.
    if (!x || !y || !z || !pitch || !yaw || !roll || !fov || !std::isfinite(*x) ||
        !std::isfinite(*y) || !std::isfinite(*z) || !(*fov > 0.0f && *fov < 180.0f)) {
        return std::nullopt;
    }
    return CameraPose{{*x, *y, *z}, {*pitch, *yaw, *roll}, *fov};
}

std::string describe(const std::optional<CameraPose>& pose) {
    if (!pose) {
        return "camera: none";
    }
    return fmt::format("camera: {} {} {} pitch {} yaw {} roll {} fov {}", pose->location.X,
                       pose->location.Y, pose->location.Z, pose->rotation.Pitch, pose->rotation.Yaw,
                       pose->rotation.Roll, pose->fov);
}

// "line 1: colour 0 255 0 255, width 3, (640.0, 360.0) to (700.5, 300.2)"; a line drawn
// without a width shows "width -".
std::string describe(std::size_t number, const CanvasLine& line) {
    // The recorded width is meaningful only when the line was drawn with one, hence the flag
    // decides, not the number.
    const std::string width = line.withWidth ? fmt::format("{}", line.width) : "-";
    return fmt::format(
        "line {}: colour {} {} {} {}, width {}, ({:.1f}, {:.1f}) to ({:.1f}, {:.1f})", number,
        line.colour.R, line.colour.G, line.colour.B, line.colour.A, width, line.start.X,
        line.start.Y, line.end.X, line.end.Y);
}

// What the commands act on: the view, and the console for their outcomes.
struct Viewing {
    View& view;
    Console& console;
};

bool camera(const Viewing& viewing, const Words& words) {
    View& view = viewing.view;
    if (words.size() == 1) {
        viewing.console.print(describe(view.cameraPose()));
    } else if (words.size() == 2 && words[1] == "none") {
        view.removeCamera();
    } else if (words.size() == 2 && words[1] == "default") {
        view.useDefaultCamera();
    } else if (const std::optional<CameraPose> pose = parsePose(words)) {
        view.placeCamera(*pose);
    } else {
        // The usage names the units and the range of the field of view, in place of the plain one.
        viewing.console.commandError(
            "usage: sim_camera X Y Z PITCH YAW ROLL FOV (rotator units, 0 < FOV < 180), "
            "sim_camera none or sim_camera default");
    }
    return true;
}

bool canvas(const Viewing& viewing, const Words& words) {
    const auto width = words.size() == 3 ? wordAs<int>(words[1]) : std::nullopt;
    const auto height = words.size() == 3 ? wordAs<int>(words[2]) : std::nullopt;
    if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384) {
        // With the range of each size, in place of the plain usage.
        viewing.console.commandError("usage: sim_canvas W H (1 to 16384 pixels each)");
        return true;
    }
    viewing.view.setCanvasSize({*width, *height});
    return true;
}

bool lines(const Viewing& viewing, const Words&) {
    const std::vector<CanvasLine>& drawn = viewing.view.lines();
    if (drawn.empty()) {
        viewing.console.print("no lines");
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        viewing.console.print(describe(i + 1, drawn[i]));
    }
    return true;
}

const CommandRow<Viewing> viewCommands[] = {
    {"sim_camera",
     "X Y Z PITCH YAW ROLL FOV | none | default: places, removes or restores the camera", camera},
    {"sim_canvas", "W H: the canvas size of the next frames", canvas},
    {"sim_lines", "prints every line drawn on the last frame's canvas", lines},
};

}  // namespace

void View::registerCommands() {
    addCommandTable(viewCommands, Viewing{*this, console_}, console_);
}

}  // namespace host
