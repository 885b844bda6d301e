// The console's parser on arbitrary lines, and the storage line form read back by it.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_host.h"
#include "host/console_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = ostrel::fuzz::asText(data, size);
    const host::ParsedLine typed = host::parseLine(text);
    for (const auto& words : typed.commands) {
        if (words.empty()) {
            std::abort();  // empty commands are left out
        }
    }
    host::parseCfgLine(text);

    // Any value the console takes (one line of text), written as the storage writes it, reads
    // back unchanged.
    if (typed.error.empty() && text.find_first_of("\r\n") == std::string_view::npos) {
        const std::string line = "ostrel_points \"" + std::string(text) + "\" //How many points";
        const auto parsed = host::parseCfgLine(line);
        if (line.size() <= host::maxConsoleLineLength &&
            (!parsed.error.empty() || parsed.commands.size() != 1 ||
             parsed.commands[0] != host::Words{"ostrel_points", std::string(text)})) {
            std::abort();
        }
    }
    return 0;
}
