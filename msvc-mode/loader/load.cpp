// Loads a plugin DLL the way the game's loader does, and says what it found: reads the module's
// "exports" record, checks that its factory and deleter are the module's getPlugin and deleteMe,
// creates the plugin object through the factory and deletes it through the deleter, and reads the
// module's version resource. Exits non-zero at the first thing that is not so.
//   ostrel-load PLUGIN.dll

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "pluginsdk/plugin.h"

namespace {

int fail(const char* what) {
    std::printf("ostrel-load: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return fail("usage: ostrel-load PLUGIN.dll");
    }
    const HMODULE module = LoadLibraryA(argv[1]);
    if (module == nullptr) {
        std::printf("ostrel-load: %s does not load (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    const auto* info = reinterpret_cast<const PluginInfo*>(GetProcAddress(module, "exports"));
    const FARPROC factory = GetProcAddress(module, "getPlugin");
    const FARPROC deleter = GetProcAddress(module, "deleteMe");
    if (info == nullptr || factory == nullptr || deleter == nullptr) {
        return fail("exports, getPlugin or deleteMe is not exported");
    }
    if (reinterpret_cast<FARPROC>(info->initializeFunc) != factory ||
        reinterpret_cast<FARPROC>(info->deleteFunc) != deleter) {
        return fail("the record's factory and deleter are not getPlugin and deleteMe");
    }
    std::printf("record: api %d, file %s, class %s, name %s, version %s, type %u\n",
                info->apiVersion, info->fileName, info->className, info->pluginName,
                info->pluginVersion, info->pluginType);

    // The factory hands over the address of the module's owning pointer to the plugin object.
    const std::uintptr_t plugin = info->initializeFunc();
    if (plugin == 0 || *reinterpret_cast<void* const*>(plugin) == nullptr) {
        return fail("getPlugin made no plugin object");
    }
    info->deleteFunc();
    if (*reinterpret_cast<void* const*>(plugin) != nullptr) {
        return fail("deleteMe left the plugin object");
    }
    std::printf("plugin object: created through getPlugin, deleted through deleteMe\n");

    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &unused);
    static char block[4096];
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (size == 0 || size > sizeof block || !GetFileVersionInfoA(argv[1], 0, size, block) ||
        !VerQueryValueA(block, "\\", reinterpret_cast<void**>(&fixed), &fixedSize) ||
        fixed == nullptr) {
        return fail("no version resource");
    }
    std::printf("file version: %lu.%lu.%lu.%lu\n", HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                LOWORD(fixed->dwFileVersionLS));
    if (!FreeLibrary(module)) {
        return fail("the module does not unload");
    }
    std::printf("unloaded\n");
    return 0;
}
