#pragma once
// The host's user interface: one Dear ImGui context, the settings window with the plugin's page,
// the plugin's menus ("openmenu", "togglemenu"), modals, and a driver that operates widgets.

#include <string>

#include "pluginsdk/detail/objects.h"
#include "pluginsdk/pluginwindow.h"

namespace host {

class Host;

class Ui {
public:
    explicit Ui(Host& host);
    ~Ui();
    // Called after the plugin's onLoad, and before it is released.
    void attach(PluginSettingsWindow* page, PluginWindow* window);
    void detach();
    // One Dear ImGui frame: the settings window while the page is open, and each open menu.
    void drawFrame();
    pluginsdk::detail::ModalObject* createModal(std::string title);

private:
    Host& host_;
};

}  // namespace host
