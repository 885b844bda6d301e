#pragma once
// The part of the plugin's own window (a menu of the host) that does not depend on what it draws.

#include <cstdint>
#include <string>

#include "pluginsdk/pluginwindow.h"

class PluginWindowBase : public PluginWindow {
public:
    // Draws the contents, then asks the host to close the menu if the window was closed.
    void RenderFrame() override;
    std::string GetMenuId() override;
    std::string GetWindowTitle() override;
    void AttachImGuiContext(std::uintptr_t context) override;
    bool WantsInput() override;
    bool IsOverlay() override;
    void OnWindowOpened() override;
    void OnWindowClosed() override;
    ~PluginWindowBase() override = default;
    virtual void RenderWindowContents() = 0;

protected:
    bool windowOpen = false;
    std::string windowTitle = "Ostrel";

private:
    // The close was asked for and the host has not answered yet: a host that runs the command a
    // frame later must not get a second toggle, which would open the menu again.
    bool closeRequested = false;
};
