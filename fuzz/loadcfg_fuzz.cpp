// The host's configuration loader, run by the plugin, on arbitrary file contents.

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz_host.h"

namespace {

// A host with the plugin loaded and its storage file read; renewed now and then so that its
// transcript does not grow without end.
struct Loaded {
    Loaded() {
        ostrel::fuzz::confine(host, budget);
        if (!host.load(host::defaultModulePath())) {
            std::abort();
        }
        host.advance(0.2);
    }
    ostrel::fuzz::Budget budget;
    host::Host host;
    int inputs = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed at exit: by then the module's own statics are gone, and a real loader
    // unloads its plugins before the process ends.
    static Loaded* loaded = nullptr;
    if (loaded == nullptr || ++loaded->inputs > 500) {
        delete loaded;
        loaded = new Loaded;
    }
    host::Host& host = loaded->host;
    loaded->budget = {5.0, 150.0};  // a file may wait, briefly
    if (!host.loaded() && !host.load(host::defaultModulePath())) {
        std::abort();
    }
    const auto file = host.dataDir() / "cfg" / "input.cfg";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    host.plugin()->cvarManager->loadCfg(file.string());
    return 0;
}
