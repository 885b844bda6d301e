/*
 * Implements what the plugin's two kinds of window share whatever they draw: titles, attaching the
 * host's Dear ImGui context, input capture and closing. OnWindowOpened and OnWindowClosed note
 * what the host reports, while RenderFrame draws first and then looks at windowOpen, which the
 * drawing may have cleared.
 */
#include <imgui.h>

#include "PluginLock.h"
#include "gui/PluginWindowBase.h"
#include "gui/SettingsWindowBase.h"
#include "logging/logging.h"

namespace {

// One current-context pointer for the whole plugin: Dear ImGui keeps it per copy of the library,
// and the plugin carries its own copy.
void attachContext(std::uintptr_t context) {
    ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(context));
}

}  // namespace

std::string SettingsWindowBase::GetPluginTitle() {
    return "Ostrel";
}

void SettingsWindowBase::AttachImGuiContext(std::uintptr_t context) {
    attachContext(context);
}

void PluginWindowBase::RenderFrame() {
    const ostrel::PluginLockScope lock;
    RenderWindowContents();
    if (windowOpen || closeRequested) {
        return;
    }
    // Set before the command runs: should the host answer within the call, OnWindowClosed clears
    // the flag, and setting it afterwards would undo that.
    closeRequested = true;
    if (globalCvarManager) {
        globalCvarManager->executeCommand("togglemenu " + GetMenuId(), true);
    }
}

std::string PluginWindowBase::GetMenuId() {
    return "Ostrel";
}

std::string PluginWindowBase::GetWindowTitle() {
    return windowTitle;
}

void PluginWindowBase::AttachImGuiContext(std::uintptr_t context) {
    attachContext(context);
}

bool PluginWindowBase::WantsInput() {
    // GetIO needs a current context, so until one is attached no input is wanted.
    if (ImGui::GetCurrentContext() == nullptr) {
        return false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    return io.WantCaptureMouse || io.WantCaptureKeyboard;
}

bool PluginWindowBase::IsOverlay() {
    return true;
}

void PluginWindowBase::OnWindowOpened() {
    const ostrel::PluginLockScope lock;
    windowOpen = true;
    closeRequested = false;
}

void PluginWindowBase::OnWindowClosed() {
    const ostrel::PluginLockScope lock;
    windowOpen = false;
    closeRequested = false;
}
