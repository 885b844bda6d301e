// The host's user interface: the Dear ImGui context, frames, the settings window, menus, modals.

#include "host/ui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <utility>

#include "ui/font_atlases.h"
#include "ui/modal.h"
#include "ui/ui_thread.h"

namespace host {
namespace {

// Dear ImGui needs a positive time step; frames drawn at the same virtual moment get this one.
constexpr float shortestFrame = 1e-4f;
// Counts a scope in progress.
struct Counting {
    std::atomic<int>& count;
    explicit Counting(std::atomic<int>& c) : count(c) { ++count; }
    ~Counting() { --count; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
};

float frameStep(double seconds) {
    return std::max(static_cast<float>(seconds), shortestFrame);
}

// How many frame periods the driver lets pass at most while waiting for the next frame.
constexpr int driverMaxSteps = 1000;
// Toasts: the game's size (290 by 60) at least, a larger font for the picture's size.
constexpr float toastWidth = 290.0f;
constexpr float toastFontScale = 1.5f;
constexpr float toastPadding = 10.0f;
constexpr float toastMargin = 20.0f;
constexpr float toastGap = 8.0f;
constexpr std::size_t toastsShown = 5;
constexpr float toastLongest = 60.0f;  // seconds a toast stays at most, whatever it asks
// Where the settings page opens unless placed: on the right, leaving the bottom-left corner, where
// the toasts stack, to them (a toast wraps its text rather than reach under the page).
constexpr float pageWidth = 1200.0f;
constexpr float pageMargin = 20.0f;
constexpr float pageLeft = Ui::displayWidth - pageWidth - pageMargin;
constexpr float toastWidest = pageLeft - 2 * toastMargin;

}  // namespace

Ui::Ui(Console& console, Clock& clock, UiThreadMode threadMode, double threadFrameRate)
    : console_(console), clock_(clock), threadMode_(threadMode), threadFrameRate_(threadFrameRate) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    fonts_ = borrowFontAtlas();
    context_ = ImGui::CreateContext(fonts_);
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(displayWidth, displayHeight);
    // Keys are numbered as Dear ImGui numbers them; a window backend may remap them.
    for (int key = 0; key < ImGuiKey_COUNT; ++key) {
        io.KeyMap[key] = key;
    }
    ImGui::SetCurrentContext(previous != nullptr ? previous : context_);

    driver_ = std::make_unique<UiDriver>(context_, settingsWindow, [this] { driverStep(); });
    registerCommands();
    thread_ = std::make_unique<UiThread>(threadMode_, threadFrameRate_, [this] { drawFrame(); });
}

Ui::~Ui() {
    detach();
    thread_.reset();
    if (ImGui::GetCurrentContext() == context_) {
        ImGui::SetCurrentContext(nullptr);
    }
    ImGui::DestroyContext(context_);
    returnFontAtlas(fonts_);
}

// ---- Plugin -------------------------------------------------------------------------------------

void Ui::attach(PluginSettingsWindow* page, PluginWindow* window) {
    const auto held = holdFrames();
    page_ = page;
    window_ = window;
    const auto address = reinterpret_cast<std::uintptr_t>(context_);
    if (page_ != nullptr) {
        page_->AttachImGuiContext(address);
        pageTitle_ = page_->GetPluginTitle();
    }
    if (window_ != nullptr) {
        window_->AttachImGuiContext(address);
        menuId_ = window_->GetMenuId();
    }
}

void Ui::detach() {
    const auto held = holdFrames();
    const std::lock_guard lock(state_);
    if (menuOpen_) {
        menuOpen_ = false;
        console_.addLine(LineKind::Menu, "closed " + menuId_ + " (plugin released)");
    }
    page_ = nullptr;
    window_ = nullptr;
    pageTitle_.clear();
    menuId_.clear();
    for (const auto& modal : modals_) {
        modal->dropCallbacks();
    }
}

// ---- Frames -------------------------------------------------------------------------------------

void Ui::drawFrame() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    if (freeRunning() && threadFrameRate_ > 0.0) {
        // A clock of its own: the interface's frames pass while the game's time may stand.
        io.DeltaTime = static_cast<float>(1.0 / threadFrameRate_);
    } else {
        const double now = clock_.now();
        io.DeltaTime = frameStep(now - lastFrameTime_);
        lastFrameTime_ = now;
    }

    ImGui::NewFrame();
    drawSettingsWindow();
    bool menuOpen = false;
    {
        const std::lock_guard lock(state_);
        menuOpen = menuOpen_;
    }
    if (menuOpen && window_ != nullptr) {
        // May close the menu itself ("togglemenu") when its window was closed.
        window_->RenderFrame();
    }
    drawModals();
    drawToasts();
    ImGui::Render();
    ++framesDrawn_;
}

void Ui::drawSettingsWindow() {
    std::optional<PagePlace> place;
    bool raise = false;
    {
        const std::lock_guard lock(state_);
        if (!pageOpen_) {
            return;
        }
        place = std::exchange(pagePlace_, std::nullopt);
        raise = std::exchange(pageRaise_, false);
    }
    // Right of the points window, which Dear ImGui places near the top-left corner, unless placed
    // elsewhere; then wherever the player drags it.
    ImGui::SetNextWindowPos(ImVec2(pageLeft, pageMargin), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(pageWidth, displayHeight - 2 * pageMargin), ImGuiCond_Once);
    if (place) {
        ImGui::SetNextWindowPos(ImVec2(place->x, place->y));
        ImGui::SetNextWindowSize(ImVec2(place->width, place->height));
    }
    if (raise) {
        // Opening the page shows it even when it was collapsed, in front of the others.
        ImGui::SetNextWindowCollapsed(false);
        ImGui::SetNextWindowFocus();
    }
    if (ImGui::Begin(settingsWindow) && page_ != nullptr) {
        ImGui::TextUnformatted(pageTitle_.c_str());
        ImGui::Separator();
        page_->RenderSettings();
    }
    ImGui::End();
}

void Ui::drawModals() {
    // A pressed button's callback may show another modal: act once the drawing is done.
    Modal* pressedModal = nullptr;
    std::size_t pressedButton = 0;
    {
        // One at a time, the oldest, in front of every window: the next shows once it is closed,
        // and its title says how many wait. Several drawn in the same place would hide all but
        // one, and closing that one would seem to leave it on screen.
        const std::lock_guard lock(state_);
        const auto shown =
            std::count_if(modals_.begin(), modals_.end(), [](const auto& m) { return m->shown(); });
        for (const auto& modal : modals_) {
            if (!modal->shown()) {
                continue;
            }
            if (auto pressed =
                    modal->draw(displayWidth, displayHeight, static_cast<int>(shown) - 1)) {
                pressedModal = modal.get();
                pressedButton = *pressed;
            }
            break;
        }
    }
    if (pressedModal != nullptr) {
        pressedModal->press(pressedButton);
    }
}

void Ui::showToast(std::string title, std::string text, float seconds) {
    if (!(seconds > 0.0f)) {
        return;
    }
    seconds = std::min(seconds, toastLongest);
    const std::lock_guard lock(state_);
    toasts_.push_back({std::move(title), std::move(text), clock_.now() + seconds});
}

void Ui::placeToasts(float left, float bottom, float width) {
    const std::lock_guard lock(state_);
    toastPlace_ = ToastPlace{left, bottom, width};
}

void Ui::drawToasts() {
    const double now = clock_.now();
    const std::lock_guard lock(state_);
    std::erase_if(toasts_, [now](const Toast& toast) { return toast.until <= now; });
    // Oldest at the bottom, each newer one above it, on top of every window; only the newest few,
    // so that a burst of toasts does not fill the screen (the others still run out their time).
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float fontSize = ImGui::GetFontSize() * toastFontScale;
    ImFont* font = ImGui::GetFont();
    const float left = toastPlace_ ? toastPlace_->left : toastMargin;
    float bottom = toastPlace_ ? toastPlace_->bottom : displayHeight - toastMargin;
    // Placed, a toast has the place's width and its lines wrap in it; else it grows with them up
    // to the page's edge, and wraps there.
    const float wrap =
        std::max(1.0f, (toastPlace_ ? toastPlace_->width : toastWidest) - 2 * toastPadding);
    const std::size_t first = toasts_.size() - std::min(toasts_.size(), toastsShown);
    for (std::size_t i = first; i < toasts_.size(); ++i) {
        const Toast& toast = toasts_[i];
        const ImVec2 title = font->CalcTextSizeA(fontSize, FLT_MAX, wrap, toast.title.c_str());
        const ImVec2 text = font->CalcTextSizeA(fontSize, FLT_MAX, wrap, toast.text.c_str());
        const float width = toastPlace_
                                ? toastPlace_->width
                                : std::max({toastWidth, title.x, text.x}) + 2 * toastPadding;
        const float height = title.y + text.y + 3 * toastPadding;
        const ImVec2 min(left, bottom - height);
        list.AddRectFilled(min, ImVec2(min.x + width, bottom), IM_COL32(20, 24, 32, 235), 6.0f);
        list.AddRect(min, ImVec2(min.x + width, bottom), IM_COL32(90, 160, 255, 255), 6.0f);
        list.AddText(font, fontSize, ImVec2(min.x + toastPadding, min.y + toastPadding),
                     IM_COL32(255, 255, 255, 255), toast.title.c_str(), nullptr, wrap);
        list.AddText(font, fontSize,
                     ImVec2(min.x + toastPadding, min.y + 2 * toastPadding + title.y),
                     IM_COL32(210, 215, 225, 255), toast.text.c_str(), nullptr, wrap);
        bottom = min.y - toastGap;
    }
}

double Ui::framePeriod() const {
    const double rate = clock_.frameRate();
    return 1.0 / (rate > 0.0 ? rate : HostOptions{}.frameRate);
}

void Ui::advanceOneFrame() {
    const int before = framesDrawn_;
    // One frame period at a time; a host that draws no frames as time passes steps at the
    // default rate and draws the frame itself below.
    const double period = framePeriod();
    for (int step = 0; step < driverMaxSteps && framesDrawn_ == before; ++step) {
        clock_.advance(period);
        if (clock_.frameRate() <= 0.0) {
            break;  // one period, then the frame below
        }
    }
    if (framesDrawn_ == before) {
        clock_.drawFrame();  // a host that draws no frames as time passes
    }
}

void Ui::driverStep() {
    if (!onInterfaceThread()) {
        advanceOneFrame();  // the game thread, taking turns: the game frame hands this one over
        return;
    }
    if (thread_->inJob()) {
        thread_->stepGame();  // a scripted action: its game frame first, as in lock-step
    }
    drawFrame();
}

void Ui::frameTurn() {
    thread_->frameTurn();
}

bool Ui::onInterfaceThread() const {
    return thread_ != nullptr && thread_->isCurrent();
}

void Ui::onUiThread(const std::function<void()>& work) {
    const Counting operating(operating_);
    thread_->runJob(work, [this] { clock_.advance(framePeriod()); });
}

void Ui::setActor(std::function<void()> actor) {
    thread_->setActor(std::move(actor));
    // The actor acts under the frame lock: once it is free, an action begun before has ended.
    const auto held = holdFrames();
}

std::unique_lock<std::mutex> Ui::holdFrames() {
    // In lock-step no interface thread runs: frames are drawn in turn on the caller's thread.
    if (!freeRunning() || thread_ == nullptr || onInterfaceThread()) {
        return {};  // taking turns, being built, or on the interface thread: nothing else draws
    }
    return thread_->holdFrames();
}

pluginsdk::detail::ModalObject* Ui::createModal(std::string title) {
    const std::lock_guard lock(state_);
    modals_.push_back(std::make_unique<Modal>(console_, state_, std::move(title),
                                              static_cast<int>(modals_.size()) + 1));
    return modals_.back().get();
}

// ---- Settings page and menus --------------------------------------------------------------------

void Ui::placePage(float x, float y, float width, float height) {
    const std::lock_guard lock(state_);
    pagePlace_ = PagePlace{x, y, width, height};
}

void Ui::setPageOpen(bool open) {
    {
        const std::lock_guard lock(state_);
        pageRaise_ = open;
        if (pageOpen_ == open) {
            return;
        }
        pageOpen_ = open;
    }
    console_.addLine(LineKind::Menu, open ? "settings page opened" : "settings page closed");
}

bool Ui::openMenu(std::string_view id) {
    if (window_ == nullptr || id != menuId_) {
        console_.commandError("openmenu: no menu named " + std::string(id));
        return false;
    }
    bool wasOpen = false;
    {
        const std::lock_guard lock(state_);
        wasOpen = std::exchange(menuOpen_, true);
    }
    if (!wasOpen) {
        window_->OnWindowOpened();
        console_.addLine(LineKind::Menu, "opened " + menuId_);
    }
    return true;
}

bool Ui::toggleMenu(std::string_view id) {
    if (window_ == nullptr || id != menuId_) {
        console_.commandError("togglemenu: no menu named " + std::string(id));
        return false;
    }
    if (!menuOpen()) {
        return openMenu(id);
    }
    {
        const std::lock_guard lock(state_);
        menuOpen_ = false;
    }
    window_->OnWindowClosed();
    console_.addLine(LineKind::Menu, "closed " + menuId_);
    return true;
}

bool Ui::menuOpen() const {
    const std::lock_guard lock(state_);
    return menuOpen_;
}

bool Ui::takesInput() {
    // The plugin's window reads what its last frame left in Dear ImGui's input state.
    const auto held = holdFrames();
    const std::lock_guard lock(state_);
    return pageOpen_ || (menuOpen_ && window_ != nullptr && window_->WantsInput());
}

bool Ui::showsCursor() {
    const std::lock_guard lock(state_);
    return pageOpen_ || (menuOpen_ && window_ != nullptr && !window_->IsOverlay());
}

std::vector<std::string> Ui::modalsShown() const {
    const std::lock_guard lock(state_);
    std::vector<std::string> titles;
    for (const auto& modal : modals_) {
        if (modal->shown()) {
            titles.push_back(modal->title());
        }
    }
    return titles;
}

std::string Ui::oldestModalWindow() const {
    const std::lock_guard lock(state_);
    for (const auto& modal : modals_) {
        if (modal->shown()) {
            return modal->windowName();
        }
    }
    return {};
}

}  // namespace host
