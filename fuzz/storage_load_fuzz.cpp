// The plugin's storage load: arbitrary bytes as its stored file, the plugin loads, time passes,
// it writes again; the file it leaves holds every stored variable.

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ostrel::fuzz::ReusedHost reused(200);
    host::Host& host = reused.next({5.0, 150.0});
    // The variables outlive an unload, as in the game: back to their defaults, as a fresh host
    // would register them, so that only this input's file decides what the plugin loads.
    for (const auto& cvar : host.registrations().cvars) {
        host.setCvar(cvar.name, cvar.defaultValue);
    }
    const auto file = host.dataDir() / "cfg" / "Ostrel.cfg";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!host.load(ostrel::fuzz::pluginModule())) {
        std::abort();
    }
    host.advance(2.5);  // the load at 0.1 s, then the first daily check writes
    host.execute("writeconfig");
    ostrel::fuzz::checkStorageFile(host);
    host.unload();
    ostrel::fuzz::checkStorageFile(host);
    reused.finish();
    return 0;
}
