#include "fuzz_host.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ostrel::fuzz {

std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void confine(host::Host& host, Budget& budget) {
    host.addCommand("sim_wait", "SECONDS: lets virtual time pass, within the fuzz budget",
                    [&host, &budget](const std::vector<std::string>& words) {
                        double seconds = 0.0;
                        if (words.size() != 2) {
                            return;
                        }
                        const char* last = words[1].data() + words[1].size();
                        if (std::from_chars(words[1].data(), last, seconds).ec != std::errc() ||
                            !(seconds >= 0.0)) {
                            return;
                        }
                        const double byFrames = budget.frames / host.frameRate();
                        seconds = std::min({seconds, budget.seconds, byFrames});
                        budget.seconds -= seconds;
                        budget.frames -= seconds * host.frameRate();
                        host.advance(seconds);
                    });
    host.addCommand("sim_screenshot", "", [](const std::vector<std::string>&) {});
}

void checkStorageFile(host::Host& host) {
    if (const auto error = host.checkStoredFile("cfg/Ostrel.cfg", 13)) {
        std::fprintf(stderr, "storage file check failed: %s\n", error->c_str());
        std::abort();
    }
}

}  // namespace ostrel::fuzz
