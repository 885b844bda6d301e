#pragma once
// The two user-interface interfaces a plugin may offer: a page inside the host's settings window,
// and a window of its own that the host treats as a menu ("openmenu NAME", "togglemenu NAME").
// Both draw with Dear ImGui into the context the host attaches.

#include <cstdint>
#include <string>

class PluginSettingsWindow {
public:
    virtual ~PluginSettingsWindow() = default;
    virtual void RenderSettings() = 0;
    virtual std::string GetPluginTitle() = 0;
    // The handle is the address of the host's ImGuiContext.
    virtual void AttachImGuiContext(std::uintptr_t context) = 0;
};

class PluginWindow {
public:
    virtual void RenderFrame() = 0;
    virtual std::string GetMenuId() = 0;
    virtual std::string GetWindowTitle() = 0;
    virtual void AttachImGuiContext(std::uintptr_t context) = 0;
    virtual bool WantsInput() = 0;
    virtual bool IsOverlay() = 0;
    virtual void OnWindowOpened() = 0;
    virtual void OnWindowClosed() = 0;
    virtual ~PluginWindow() = default;
};
