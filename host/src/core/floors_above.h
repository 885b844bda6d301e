#pragma once
// What the core asks of the layers above it without knowing them: the view's canvas and the UI's
// drawing in each frame, the UI taking up a plugin's windows at load and letting them go at
// unload, and the game wrapper a plugin receives. The composition root (host.cpp) implements it.

#include <cstdint>
#include <memory>

#include "pluginsdk/gamewrapper.h"
#include "pluginsdk/plugin.h"
#include "pluginsdk/pluginwindow.h"

namespace host {

class Core;

// Who registered a callback: the host itself, or one load of a plugin (numbered from 1).
using Owner = std::uint64_t;
constexpr Owner hostOwner = 0;

// The game one load of a plugin sees. Once detached (at unload, or when the host goes) it does
// nothing, since a module may keep calling it.
class PluginGame : public GameWrapper {
public:
    virtual void detach() = 0;
};

class FloorsAbove {
public:
    // A fresh canvas for this frame's drawables.
    virtual CanvasWrapper beginFrame() = 0;
    // The settings page, the plugin's window, menus and toasts, after the drawables.
    virtual void drawUi() = 0;
    // The plugin's page and window (either may be null) once its onLoad has run.
    virtual void attachUi(PluginSettingsWindow* page, PluginWindow* window) = 0;
    // Before the plugin's onUnload.
    virtual void detachUi() = 0;
    virtual std::shared_ptr<PluginGame> makeGame(Core& core, Owner owner) = 0;

protected:
    ~FloorsAbove() = default;
};

}  // namespace host
