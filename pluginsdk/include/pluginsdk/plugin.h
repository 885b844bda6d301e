#pragma once
// What a plugin module is to the host: an object derived from BakkesModPlugin, created by the
// module's exported factory and described by its exported information record.

#include <cstdint>
#include <memory>

#include "pluginsdk/cvarmanager.h"
#include "pluginsdk/export.h"
#include "pluginsdk/gamewrapper.h"

#define BAKKESMOD_PLUGIN_API_VERSION 95

#if defined(_WIN32)
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

enum PluginType : std::uint32_t {
    PLUGINTYPE_FREEPLAY = 0x01,
    PLUGINTYPE_CUSTOM_TRAINING = 0x02,
    PLUGINTYPE_SPECTATOR = 0x04,
    PLUGINTYPE_BOTAI = 0x08,
    PLUGINTYPE_REPLAY = 0x10,
    PLUGINTYPE_THREADED = 0x20,
    PLUGINTYPE_THREADEDUNLOAD = 0x40,
};

// The exported record "exports": eight 8-byte slots. The two numbers are 32-bit values whose
// upper four bytes are zero (static storage zero-fills the padding).
struct PluginInfo {
    int apiVersion;
    const char* fileName;
    const char* className;
    const char* pluginName;
    const char* pluginVersion;
    std::uint32_t pluginType;
    std::uintptr_t (*initializeFunc)();
    void (*deleteFunc)();
};
static_assert(sizeof(PluginInfo) == 64, "the record is eight 8-byte slots");

// The host fills both pointers before it calls onLoad.
class PLUGINSDK_API BakkesModPlugin {
public:
    std::shared_ptr<CVarManagerWrapper> cvarManager;
    std::shared_ptr<GameWrapper> gameWrapper;

    virtual void onLoad();
    virtual void onUnload();

protected:
    // Plugins are destroyed through the owning pointer made by their factory.
    ~BakkesModPlugin() = default;
};
