#pragma once
// The part of the plugin's settings page that does not depend on what it draws.

#include <cstdint>
#include <string>

#include "pluginsdk/pluginwindow.h"

class SettingsWindowBase : public PluginSettingsWindow {
public:
    std::string GetPluginTitle() override;
    // Makes the host's Dear ImGui context the current one for every drawing call of the plugin.
    void AttachImGuiContext(std::uintptr_t context) override;
};
