// The interactive window on a virtual X server: a shop button is clicked with xdotool where the
// window drew it, and the purchase shows in the transcript and in a screenshot; the settings page
// is dragged by its title bar; the purchase's toast and the state line show in a screenshot.

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/game.h"
#include "host/host.h"
#include "host/renderer.h"
#include "host/ui.h"
#include "support/plugin_fixture.h"

extern char** environ;

// SDL's X11 driver opens a desktop-bus session when it starts; libdbus keeps a buffer of it that
// only its own shutdown, at SDL_Quit, would free. Not ours to fix.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

bool onPath(const std::string& program) {
    std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');) {
        if (!dir.empty() && access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Starts a program with its output thrown away; -1 when it cannot start.
pid_t spawn(std::vector<std::string> words, int closeInChild = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (closeInChild >= 0) {
        posix_spawn_file_actions_addclose(&actions, closeInChild);
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

int runToEnd(std::vector<std::string> words) {
    const pid_t pid = spawn(std::move(words));
    int status = -1;
    if (pid > 0) {
        waitpid(pid, &status, 0);
    }
    return status;
}

// An Xvfb server of its own with one screen of the given size, named in DISPLAY.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height) : width_(width), height_(height) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = spawn(
            {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
             std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
            fds[0]);
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            name_ = ":" + number;
            setenv("DISPLAY", name_.c_str(), 1);
        }
    }

    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    pid_t pid_ = -1;
    std::string name_;
};

// The process's virtual display, started at the first call. SDL keeps its connection to a
// display until the process ends, so the server stays too, and a process has one screen size:
// ctest runs each test in a process of its own. Null, with the reason, when there is none.
const VirtualDisplay* virtualDisplay(int width, int height, std::string& why) {
    if (!onPath("Xvfb")) {
        why = "Xvfb is not installed (bash scripts/setup.sh installs it): the window is not tested";
        return nullptr;
    }
    static std::unique_ptr<VirtualDisplay> display;
    if (!display) {
        display = std::make_unique<VirtualDisplay>(width, height);
    }
    if (display->width() != width || display->height() != height) {
        why =
            "this process has a screen of another size already: run one window test per "
            "process (as ctest does)";
        return nullptr;
    }
    return display.get();
}

struct Box {
    int left, top, right, bottom;
};

// Where the points window's first line lies in a picture of the given width.
Box pointsLine(host::Host& host, int pictureWidth) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(host.ui().context());
    const ImGuiWindow* window = ImGui::FindWindowByName("Ostrel");
    const float scale = static_cast<float>(pictureWidth) / ImGui::GetIO().DisplaySize.x;
    ImGui::SetCurrentContext(previous);
    if (window == nullptr) {
        return {};
    }
    const float lineHeight = 8 + 2.5f * 13 + 2;
    return {static_cast<int>(window->Pos.x * scale), static_cast<int>(window->Pos.y * scale),
            static_cast<int>((window->Pos.x + window->Size.x) * scale),
            static_cast<int>((window->Pos.y + lineHeight) * scale)};
}

int countIn(const host::Image& image, Box box, bool green) {
    int count = 0;
    for (int y = std::max(0, box.top); y < std::min(image.height, box.bottom); ++y) {
        for (int x = std::max(0, box.left); x < std::min(image.width, box.right); ++x) {
            const host::Image::Pixel p = image.at(x, y);
            const std::uint8_t main = green ? p.g : p.r, other = green ? p.r : p.g;
            count += main >= 180 && other <= 80 && p.b <= 80 ? 1 : 0;
        }
    }
    return count;
}

host::Image readPng(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file.c_str(), &width, &height, &channels, 3), stbi_image_free);
    if (pixels == nullptr) {
        return {};
    }
    return {width, height, {pixels.get(), pixels.get() + width * height * 3}};
}

// The top-left corner of a window of the host's Dear ImGui display, or nothing.
std::optional<ImVec2> windowPosition(host::Host& host, const char* name) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(host.ui().context());
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    ImGui::SetCurrentContext(previous);
    return window != nullptr ? std::optional(window->Pos) : std::nullopt;
}

// Pixels of a box in a picture that differ between two pictures of the same size.
int differing(const host::Image& a, const host::Image& b, Box box) {
    int count = 0;
    for (int y = std::max(0, box.top); y < std::min(a.height, box.bottom); ++y) {
        for (int x = std::max(0, box.left); x < std::min(a.width, box.right); ++x) {
            const host::Image::Pixel p = a.at(x, y), q = b.at(x, y);
            count += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
        }
    }
    return count;
}

// Pixels of a toast's frame colour in a box of a picture (the whole picture by default).
int toastFramePixels(const host::Image& image, std::optional<Box> within = std::nullopt) {
    const Box box = within.value_or(Box{0, 0, image.width, image.height});
    int count = 0;
    for (int y = std::max(0, box.top); y < std::min(image.height, box.bottom); ++y) {
        for (int x = std::max(0, box.left); x < std::min(image.width, box.right); ++x) {
            const host::Image::Pixel p = image.at(x, y);
            count += std::abs(p.r - 90) < 12 && std::abs(p.g - 160) < 12 && p.b > 240 ? 1 : 0;
        }
    }
    return count;
}

TEST(Window, AShopButtonClickedOnScreenBuysTheItem) {
    std::string why;
    const VirtualDisplay* display = virtualDisplay(2048, 1152, why);
    if (display == nullptr) {
        GTEST_SKIP() << why;
    }
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    const std::filesystem::path shots =
        std::filesystem::path(::testing::TempDir()) / ("ostrel_window_" + std::to_string(getpid()));

    host::Host host;
    ASSERT_TRUE(host.load(host::defaultModulePath()));
    host::Renderer& renderer = host.renderer();
    renderer.setScreenshotDir(shots);
    host.execute("ostrel_points 5000");
    host.advance(0.5);  // the points window is open

    const std::string button = "Workshop map (5000 points)";
    bool foundButton = false;
    bool boughtBeforeClick = false;
    std::optional<ImVec2> pageBeforeDrag, pageAfterDrag;
    std::optional<host::TextRun> stateLine;
    std::string panelText;
    int iteration = 0, dragFrom = 0;
    const auto xdotool = [](const std::vector<std::string>& words) {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), words.begin(), words.end());
        runToEnd(command);
    };
    renderer.setWindowTick([&] {
        ++iteration;
        if (iteration == 2) {
            host.execute("sim_screenshot before.png");
            host.execute("sim_page open");
        } else if (iteration == 5) {
            // Where the window drew the button's label (the row's text starts with it), from the
            // text the next frame draws.
            for (const host::TextRun& run : host.ui().driver().drawnRuns()) {
                if (run.window == host::Ui::settingsWindow && run.text.starts_with(button)) {
                    const auto at = renderer.screenPointOf(run.x + 10, run.y + 8);
                    foundButton = at.has_value();
                    if (at) {
                        xdotool({"mousemove", std::to_string(at->X), std::to_string(at->Y)});
                    }
                }
            }
            if (!foundButton) {
                renderer.closeWindow();
            }
        } else if (iteration == 15) {
            boughtBeforeClick = host.transcript().contains("Purchased!");
            xdotool({"click", "1"});
        } else if (iteration > 15 && dragFrom == 0 &&
                   (host.transcript().contains("Purchased!") || iteration > 600)) {
            // The purchase's toast is fresh; then the settings page is dragged by its title bar.
            host.execute("sim_screenshot toast.png");
            dragFrom = iteration;
            pageBeforeDrag = windowPosition(host, host::Ui::settingsWindow);
            const auto at = pageBeforeDrag ? renderer.screenPointOf(pageBeforeDrag->x + 200,
                                                                    pageBeforeDrag->y + 8)
                                           : std::nullopt;
            if (at) {
                xdotool({"mousemove", std::to_string(at->X), std::to_string(at->Y)});
            }
        } else if (dragFrom > 0 && iteration == dragFrom + 4) {
            xdotool({"mousedown", "1"});
        } else if (dragFrom > 0 && iteration == dragFrom + 8) {
            xdotool({"mousemove_relative", "--", "-60", "40"});
        } else if (dragFrom > 0 && iteration == dragFrom + 12) {
            xdotool({"mouseup", "1"});
        } else if (dragFrom > 0 && iteration == dragFrom + 16) {
            pageAfterDrag = windowPosition(host, host::Ui::settingsWindow);
            host.execute("sim_page close");
            host.execute("sim_match 11");
            host.advance(0.1);
            for (const host::TextRun& run : host.ui().driver().drawnRuns()) {
                if (run.text.starts_with("Place: ")) {
                    stateLine = run;
                }
                panelText += run.window + ": " + run.text + "\n";
            }
            host.execute("sim_screenshot after.png");
            renderer.closeWindow();
        }
    });
    EXPECT_EQ(renderer.runWindow(), 0);

    ASSERT_TRUE(foundButton) << "no button " << button << " drawn in the window";
    EXPECT_FALSE(boughtBeforeClick);
    EXPECT_TRUE(host.transcript().contains(
        host::LineKind::Toast, "Purchased! | You've purchased Workshop map for 5000 points"));
    EXPECT_EQ(host.cvarValue("ostrel_points"), "0");
    ASSERT_TRUE(pageBeforeDrag && pageAfterDrag);
    EXPECT_LT(pageAfterDrag->x, pageBeforeDrag->x - 20);
    EXPECT_GT(pageAfterDrag->y, pageBeforeDrag->y + 10);

    // The points window's first line turns from green to red with the balance spent.
    const host::Image before = readPng(shots / "before.png"), after = readPng(shots / "after.png");
    for (const auto& [shot, green] : {std::pair{&before, true}, {&after, false}}) {
        ASSERT_GT(shot->width, 0);
        const Box line = pointsLine(host, shot->width);
        EXPECT_GT(countIn(*shot, line, green), 20);
        EXPECT_EQ(countIn(*shot, line, !green), 0);
    }
    // The purchase's toast is on screen in the corner, and the state line tells the match.
    EXPECT_EQ(toastFramePixels(before), 0);
    EXPECT_GT(toastFramePixels(readPng(shots / "toast.png")), 100);
    ASSERT_TRUE(stateLine.has_value()) << panelText;
    EXPECT_TRUE(stateLine->text.starts_with("Place: online match in playlist 11"))
        << stateLine->text;
    const float scale = static_cast<float>(after.width) / host::Ui::displayWidth;
    const Box state{static_cast<int>(stateLine->x * scale), static_cast<int>(stateLine->y * scale),
                    static_cast<int>((stateLine->x + 300) * scale),
                    static_cast<int>((stateLine->y + 18) * scale)};
    EXPECT_GT(differing(before, after, state), 50);
    std::filesystem::remove_all(shots);
}

// Runs the window, doing each step a few iterations after the one before (time for the X
// server's events to arrive and a frame or two to be drawn), then closes it.
int playSteps(host::Renderer& renderer, std::vector<std::function<void()>> steps) {
    constexpr int iterationsPerStep = 8;
    int iteration = 0;
    renderer.setWindowTick([&] {
        ++iteration;
        if (iteration % iterationsPerStep != 0) {
            return;
        }
        const std::size_t step = iteration / iterationsPerStep - 1;
        if (step < steps.size()) {
            steps[step]();
        } else {
            renderer.closeWindow();
        }
    });
    return renderer.runWindow();
}

void xdotool(std::vector<std::string> words) {
    words.insert(words.begin(), "xdotool");
    EXPECT_EQ(runToEnd(words), 0) << words[1];
}

// Moves the pointer over the text a window of the display drew and clicks; false when none did.
bool clickOn(host::Host& host, const std::string& window, const std::string& text) {
    for (const host::TextRun& run : host.ui().driver().drawnRuns()) {
        if (run.window == window && run.text == text) {
            const auto at = host.renderer().screenPointOf(run.x + 12, run.y + 8);
            if (!at) {
                return false;
            }
            xdotool({"mousemove", std::to_string(at->X), std::to_string(at->Y)});
            xdotool({"click", "1"});
            return true;
        }
    }
    return false;
}

// Where the window lies on the screen: left, top, right, bottom.
Box windowOnScreen() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    Box box{};
    if (window != nullptr) {
        int width = 0, height = 0;
        SDL_GetWindowPosition(window, &box.left, &box.top);
        SDL_GetWindowSize(window, &width, &height);
        box.right = box.left + width;
        box.bottom = box.top + height;
    }
    return box;
}

// Pictures of the window as a player sees it, kept beside the build for a look afterwards.
std::filesystem::path picturesFolder() {
    const std::filesystem::path folder =
        host::defaultModulePath().parent_path().parent_path() / "window-pictures";
    std::filesystem::create_directories(folder);
    return folder;
}

class WindowOnScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

// On a screen smaller than the canvas the window opens inside it; a click on a named widget
// reaches that widget, before and after the window is resized to another shape.
TEST_P(WindowOnScreen, FitsTheScreenAndClicksReachTheirWidgetsBeforeAndAfterAResize) {
    const int screenWidth = GetParam().first, screenHeight = GetParam().second;
    std::string why;
    const VirtualDisplay* display = virtualDisplay(screenWidth, screenHeight, why);
    if (display == nullptr) {
        GTEST_SKIP() << why;
    }
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    const std::string size = std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
    const std::filesystem::path pictures = picturesFolder();

    host::Host host;
    ASSERT_TRUE(host.load(host::defaultModulePath()));
    host.execute("ostrel_points 5000");
    host.execute("sim_page open");
    host.advance(0.5);

    Box opened{}, resized{};
    bool historyClicked = false, shopClicked = false, panelClicked = false;
    bool historyOpen = false, boughtByHistory = true;
    const int status = playSteps(
        host.renderer(),
        {[&] { opened = windowOnScreen(); },
         [&] {
             runToEnd({"import", "-window", "root", (pictures / (size + "-opened.png")).string()});
         },
         [&] { historyClicked = clickOn(host, host::Ui::settingsWindow, "History"); },
         [&] {
             historyOpen = host.ui().driver().headerOpen("History");
             boughtByHistory = host.transcript().contains("Purchased!");
             // Narrower and taller than the picture: bars above and below it.
             xdotool({"search", "--name", "^Ostrel$", "windowsize", "%@",
                      std::to_string(screenWidth * 3 / 5), std::to_string(screenHeight * 4 / 5)});
         },
         [&] { resized = windowOnScreen(); },
         [&] {
             runToEnd({"import", "-window", "root", (pictures / (size + "-resized.png")).string()});
         },
         [&] {
             shopClicked = clickOn(host, host::Ui::settingsWindow, "Workshop map (5000 points)");
         },
         [&] { panelClicked = clickOn(host, "Game (host)", "Freeplay"); }, [] {}});
    EXPECT_EQ(status, 0);

    // Inside the screen, as large as fits it (a frame's allowance aside), in the canvas's shape.
    EXPECT_GE(opened.left, 0);
    EXPECT_GE(opened.top, 0);
    EXPECT_LE(opened.right, screenWidth);
    EXPECT_LE(opened.bottom, screenHeight);
    EXPECT_GT(opened.right - opened.left, screenWidth * 9 / 10) << size;
    EXPECT_EQ(resized.right - resized.left, screenWidth * 3 / 5);
    EXPECT_EQ(resized.bottom - resized.top, screenHeight * 4 / 5);

    EXPECT_TRUE(historyClicked);
    EXPECT_TRUE(historyOpen);
    EXPECT_FALSE(boughtByHistory);
    EXPECT_TRUE(shopClicked);
    EXPECT_TRUE(host.transcript().contains(
        host::LineKind::Toast, "Purchased! | You've purchased Workshop map for 5000 points"));
    EXPECT_TRUE(panelClicked);
    EXPECT_TRUE(host.game().placeText().starts_with("freeplay")) << host.game().placeText();
    EXPECT_TRUE(std::filesystem::exists(pictures / (size + "-resized.png")));
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowOnScreen,
                         ::testing::Values(std::pair{1600, 1000}, std::pair{1280, 720}),
                         [](const auto& screen) {
                             return std::to_string(screen.param.first) + "x" +
                                    std::to_string(screen.param.second);
                         });

}  // namespace

// With the window open, the transcript sent to a file arrives line by line, not when the window
// closes: a reader of the file sees the scripts' summary while the window is still open.
TEST(Window, TheTranscriptReachesAFileWhileTheWindowIsOpen) {
    std::string why;
    const VirtualDisplay* display = virtualDisplay(1024, 768, why);
    if (display == nullptr) {
        GTEST_SKIP() << why;
    }
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    const ostrel::testing::TemporaryFolder temporary;
    const std::filesystem::path& folder = temporary.path();
    ostrel::testing::writeFile(folder / "first.cfg", "sim_wait 1\n");
    const std::string sim = (host::defaultModulePath().parent_path() / "ostrel-sim").string();
    const pid_t pid =
        spawn({"sh", "-c",
               "cd '" + folder.string() + "' && exec '" + sim + "' first.cfg --window > out.txt"});
    ASSERT_GT(pid, 0);
    std::string out;
    for (int waited = 0; waited < 300 && out.find("summary:") == std::string::npos; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        out = ostrel::testing::readFile(folder / "out.txt");
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    EXPECT_NE(out.find("summary: 0 expectations met, 0 failed\n"), std::string::npos) << out;
}

// On a 1024x768 screen every text the window draws, the smallest included, is at least as high
// on the screen as the font's own pixels: the points window, the page with its History header
// open, the host's panel and a modal.
TEST(Window, EveryTextIsAtLeastTheFontsOwnSizeOnASmallScreen) {
    std::string why;
    const VirtualDisplay* display = virtualDisplay(1024, 768, why);
    if (display == nullptr) {
        GTEST_SKIP() << why;
    }
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    host::Host host;
    ASSERT_TRUE(host.load(host::defaultModulePath()));
    host.execute("sim_page open; sim_header History; sim_queue 1 0");
    host.advance(1.0);  // the search is refused with a modal
    ASSERT_FALSE(host.ui().modalsShown().empty());

    std::vector<host::TextRun> runs;
    float pixelsPerUnit = 0;
    const int status = playSteps(
        host.renderer(), {[&] {
            const auto left = host.renderer().screenPointOf(0, 0);
            const auto right = host.renderer().screenPointOf(host::Ui::displayWidth, 0);
            if (left && right) {
                pixelsPerUnit = static_cast<float>(right->X - left->X) / host::Ui::displayWidth;
            }
            runs = host.ui().driver().drawnRuns();
        }});
    EXPECT_EQ(status, 0);
    ASSERT_GT(pixelsPerUnit, 0);
    ASSERT_LT(pixelsPerUnit, 1) << "the window shows the display larger than it is";
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(host.ui().context());
    const float fontPixels = ImGui::GetIO().Fonts->Fonts[0]->FontSize;
    ImGui::SetCurrentContext(previous);
    const host::TextRun* smallest = nullptr;
    bool modalDrawn = false, historyDrawn = false;
    for (const host::TextRun& run : runs) {
        if (smallest == nullptr || run.scale < smallest->scale) {
            smallest = &run;
        }
        modalDrawn = modalDrawn || run.window.find("##modal") != std::string::npos;
        historyDrawn = historyDrawn || run.text == "History";
    }
    EXPECT_TRUE(modalDrawn);
    EXPECT_TRUE(historyDrawn);
    ASSERT_NE(smallest, nullptr);
    // A small allowance: the screen points measured are whole pixels.
    EXPECT_GE(fontPixels * smallest->scale * pixelsPerUnit, fontPixels - 0.05f)
        << "\"" << smallest->text << "\" in " << smallest->window;
}

// Typed into the window's console line on the screen: a click made right after Enter, while the
// typed command still runs (nine seconds of frames), lands, and a modal that opens while the next
// line is typed takes nothing of it.
TEST(Window, NoKeyOrClickIsLostAroundEnterAndAModal) {
    std::string why;
    const VirtualDisplay* display = virtualDisplay(1366, 768, why);
    if (display == nullptr) {
        GTEST_SKIP() << why;
    }
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    host::Host host;
    ASSERT_TRUE(host.load(host::defaultModulePath()));
    host.advance(0.5);
    std::vector<std::string> typed;
    host.renderer().setTypedLineListener([&](const std::string& line) { typed.push_back(line); });
    bool consoleClicked = false, freeplayClicked = false;
    std::string placeAfterClick;
    pid_t typing = -1;
    const auto intoConsoleLine = [&] {
        consoleClicked = clickOn(host, "Game (host)", "console command, then Enter");
    };
    std::vector<std::function<void()>> steps = {
        intoConsoleLine,
        [] {
            xdotool({"type", "sim_wait 9"});
        },
        [&] {
            xdotool({"key", "Return"});
            freeplayClicked = clickOn(host, "Game (host)", "Freeplay");
        },
        [] {}, [] {}, [] {},
        [&] {
            placeAfterClick = host.game().placeText();
            host.execute("sim_menu");  // no more points for time in freeplay
        },
        intoConsoleLine,
        [] {
            xdotool({"type", "sim_queue 1 0"});
        },
        [] {
            xdotool({"key", "Return"});
        },
        // The next line typed at a person's pace while the search is refused with a modal,
        // then Enter once it is typed.
        [&] {
            typing = spawn({"xdotool", "type", "--delay", "60", "ostrel_points 4242"});
        }};
    steps.insert(steps.end(), 25, [&] {
        if (typing > 0 && waitpid(typing, nullptr, WNOHANG) == typing) {
            typing = -1;
            xdotool({"key", "Return"});
        }
    });
    const int status = playSteps(host.renderer(), steps);
    if (typing > 0) {
        waitpid(typing, nullptr, 0);
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(consoleClicked);
    EXPECT_TRUE(freeplayClicked);
    EXPECT_TRUE(placeAfterClick.starts_with("freeplay")) << placeAfterClick;
    EXPECT_FALSE(host.ui().modalsShown().empty());
    EXPECT_EQ(typed,
              (std::vector<std::string>{"sim_wait 9", "sim_queue 1 0", "ostrel_points 4242"}));
    EXPECT_EQ(host.cvarValue("ostrel_points"), "4242");
}
