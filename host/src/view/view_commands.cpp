// The console commands that place the camera, size the canvas and print the last frame's lines.

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/command_words.h"
#include "host/view.h"

namespace host {
namespace {

// "X Y Z PITCH YAW ROLL FOV" from the second word on; the field of view lies strictly between 0
// and 180 degrees.
std::optional<CameraPose> parsePose(const Words& words) {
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
    const std::string width = line.withWidth ? fmt::format("{}", line.width) : "-";
    return fmt::format(
        "line {}: colour {} {} {} {}, width {}, ({:.1f}, {:.1f}) to ({:.1f}, {:.1f})", number,
        line.colour.R, line.colour.G, line.colour.B, line.colour.A, width, line.start.X,
        line.start.Y, line.end.X, line.end.Y);
}

}  // namespace

void View::registerCommands() {
    console_.addCommand(
        "sim_camera",
        "X Y Z PITCH YAW ROLL FOV | none | default: places, removes or restores the camera",
        [this](const Words& words) {
            if (words.size() == 1) {
                return console_.print(describe(cameraPose()));
            }
            if (words.size() == 2 && words[1] == "none") {
                return removeCamera();
            }
            if (words.size() == 2 && words[1] == "default") {
                return useDefaultCamera();
            }
            const std::optional<CameraPose> pose = parsePose(words);
            if (!pose) {
                return console_.commandError(
                    "usage: sim_camera X Y Z PITCH YAW ROLL FOV (rotator units, 0 < FOV < 180), "
                    "sim_camera none or sim_camera default");
            }
            placeCamera(*pose);
        });
    console_.addCommand(
        "sim_canvas", "W H: the canvas size of the next frames", [this](const Words& words) {
            const auto width = words.size() == 3 ? wordAs<int>(words[1]) : std::nullopt;
            const auto height = words.size() == 3 ? wordAs<int>(words[2]) : std::nullopt;
            if (!width || !height || *width < 1 || *height < 1 || *width > 16384 ||
                *height > 16384) {
                return console_.commandError("usage: sim_canvas W H (1 to 16384 pixels each)");
            }
            setCanvasSize({*width, *height});
        });
    console_.addCommand("sim_lines", "prints every line drawn on the last frame's canvas",
                        [this](const Words& words) {
                            if (words.size() != 1) {
                                return console_.commandError("usage: sim_lines");
                            }
                            if (lines().empty()) {
                                return console_.print("no lines");
                            }
                            for (std::size_t i = 0; i < lines().size(); ++i) {
                                console_.print(describe(i + 1, lines()[i]));
                            }
                        });
}

}  // namespace host
