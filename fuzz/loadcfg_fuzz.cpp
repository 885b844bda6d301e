// The host's configuration loader, run by the plugin, on arbitrary file contents.

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ostrel::fuzz::ReusedHost reused(500);
    host::Host& host = reused.next({5.0, 150.0});  // a file may wait, briefly
    if (!host.loaded() && !host.load(ostrel::fuzz::pluginModule())) {
        std::abort();
    }
    const auto file = host.dataDir() / "cfg" / "input.cfg";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    host.plugin()->cvarManager->loadCfg(file.string());
    reused.finish();
    return 0;
}
