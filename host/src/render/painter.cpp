#include "render/painter.h"

#include <SDL2/SDL_opengl.h>
#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/imgui_scope.h"

namespace host::render {

namespace {

constexpr float kBackground[3] = {24 / 255.0f, 28 / 255.0f, 36 / 255.0f};

bool finite(Vector2F p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// Each line as a quad of its width, so wide lines do not depend on the driver's line widths.
void drawLines(const std::vector<ScreenLine>& lines) {
    glBegin(GL_QUADS);
    for (const ScreenLine& line : lines) {
        if (!finite(line.start) || !finite(line.end)) {
            continue;
        }
        const float dx = line.end.X - line.start.X, dy = line.end.Y - line.start.Y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float half = std::max(line.width, 1.0f) * 0.5f;
        // A line of no length is a dot of its width.
        const float nx = length > 0 ? -dy / length * half : half;
        const float ny = length > 0 ? dx / length * half : 0.0f;
        const float ex = length > 0 ? dx / length * 0.5f : half;
        const float ey = length > 0 ? dy / length * 0.5f : 0.0f;
        glColor4f(line.color.R / 255.0f, line.color.G / 255.0f, line.color.B / 255.0f,
                  line.color.A / 255.0f);
        glVertex2f(line.start.X - ex + nx, line.start.Y - ey + ny);
        glVertex2f(line.end.X + ex + nx, line.end.Y + ey + ny);
        glVertex2f(line.end.X + ex - nx, line.end.Y + ey - ny);
        glVertex2f(line.start.X - ex - nx, line.start.Y - ey - ny);
    }
    glEnd();
}

void drawFills(const std::vector<ScreenPolygon>& fills) {
    for (const ScreenPolygon& fill : fills) {
        if (fill.points.size() < 3 ||
            !std::all_of(fill.points.begin(), fill.points.end(), finite)) {
            continue;
        }
        glColor4f(fill.color.R / 255.0f, fill.color.G / 255.0f, fill.color.B / 255.0f,
                  fill.color.A / 255.0f);
        glBegin(GL_POLYGON);
        for (const Vector2F& point : fill.points) {
            glVertex2f(point.X, point.Y);
        }
        glEnd();
    }
}

// The interface's layer over the rectangle of width by height pixels at (left, top) of a surface:
// the draw data's display is widened to the whole surface for the backend, which always paints
// over all of it, and put back afterwards for those who read it.
void drawUi(ImGuiContext* context, float left, float top, float width, float height,
            float surfaceWidth, float surfaceHeight) {
    ImGuiContextScope scope(context);
    ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr || !data->Valid || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) {
        return;
    }
    // The font atlas is the context's only texture; frames laid out while it had no texture,
    // or another one of an earlier picture, name it otherwise.
    const ImTextureID font = ImGui::GetIO().Fonts->TexID;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (ImDrawCmd& command : data->CmdLists[i]->CmdBuffer) {
            command.TextureId = font;
        }
    }
    const ImVec2 position = data->DisplayPos, size = data->DisplaySize;
    const ImVec2 scale(width / size.x, height / size.y);
    data->FramebufferScale = scale;
    data->DisplayPos = ImVec2(position.x - left / scale.x, position.y - top / scale.y);
    data->DisplaySize = ImVec2(surfaceWidth / scale.x, surfaceHeight / scale.y);
    ImGui_ImplOpenGL2_RenderDrawData(data);
    data->DisplayPos = position;
    data->DisplaySize = size;
}

}  // namespace

UiBackend::UiBackend(ImGuiContext* context) : context_(context) {
    ImGuiContextScope scope(context_);
    ImGui_ImplOpenGL2_Init();
    ImGui_ImplOpenGL2_NewFrame();  // uploads the font atlas
}

UiBackend::~UiBackend() {
    ImGuiContextScope scope(context_);
    ImGui_ImplOpenGL2_Shutdown();
}

Placement fit(int surfaceWidth, int surfaceHeight, float pictureWidth, float pictureHeight) {
    Placement placement;
    placement.surfaceWidth = surfaceWidth;
    placement.surfaceHeight = surfaceHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) {
        return placement;
    }
    placement.scale = std::min(static_cast<float>(surfaceWidth) / pictureWidth,
                               static_cast<float>(surfaceHeight) / pictureHeight);
    placement.left =
        std::floor((static_cast<float>(surfaceWidth) - pictureWidth * placement.scale) / 2);
    placement.top =
        std::floor((static_cast<float>(surfaceHeight) - pictureHeight * placement.scale) / 2);
    return placement;
}

namespace {

// The picture over the rectangle of width by height pixels whose top-left corner is at (left,
// top) of a surface of surfaceWidth by surfaceHeight, the rest of the surface dark.
void paintInto(const Scene& scene, int surfaceWidth, int surfaceHeight, int left, int top,
               int width, int height) {
    const int bottom = surfaceHeight - top - height;  // OpenGL counts rows from the bottom
    glViewport(0, 0, surfaceWidth, surfaceHeight);
    glClearColor(0, 0, 0, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, width, height);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(left, bottom, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, scene.canvasWidth, scene.canvasHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawFills(scene.fills);
    drawLines(scene.lines);
    if (scene.ui != nullptr) {
        drawUi(scene.ui, static_cast<float>(left), static_cast<float>(top),
               static_cast<float>(width), static_cast<float>(height),
               static_cast<float>(surfaceWidth), static_cast<float>(surfaceHeight));
    }
    glFinish();
}

}  // namespace

void paint(const Scene& scene, int width, int height) {
    paintInto(scene, width, height, 0, 0, width, height);
}

void paint(const Scene& scene, const Placement& placement) {
    const auto pixels = [&](int units) {
        return static_cast<int>(std::lround(placement.scale * static_cast<float>(units)));
    };
    paintInto(scene, placement.surfaceWidth, placement.surfaceHeight,
              static_cast<int>(placement.left), static_cast<int>(placement.top),
              pixels(scene.canvasWidth), pixels(scene.canvasHeight));
}

Image readBack(int width, int height) {
    Image image{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    std::vector<std::uint8_t> bottomUp(image.rgb.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.rgb.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    return image;
}

}  // namespace host::render
