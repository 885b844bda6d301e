// Simulator scripts: any sequence of console lines, played by the whole host and plugin, each
// input within a budget of virtual time and frames. After a last load and unload, the storage
// file holds every stored variable as it is.

#include <cstdint>
#include <cstdlib>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ostrel::fuzz::Budget budget;
    host::Host host(ostrel::fuzz::fixedStart());
    ostrel::fuzz::confine(host, budget);
    if (!host.load(ostrel::fuzz::pluginModule())) {
        std::abort();
    }
    std::string_view script = ostrel::fuzz::asText(data, size);
    while (!script.empty()) {
        const auto end = script.find('\n');
        host.execute(script.substr(0, end));
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    }
    // The script may have changed variables while the plugin was away: a load reads the file
    // back, and the unload writes it again.
    if (!host.loaded() && !host.load(ostrel::fuzz::pluginModule())) {
        std::abort();
    }
    host.advance(0.2);
    host.unload();
    ostrel::fuzz::checkStorageFile(host);
    return 0;
}
