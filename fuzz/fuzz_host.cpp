/*
 * Sets up and polices the hosts that fuzz inputs run in. A target either builds its own host from
 * the fixed options and confines it, or takes a reused one through next() and hands it back with
 * finish(). The confined wait command draws on a budget shared by reference, so one input's waits
 * add up.
 */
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

const std::filesystem::path& pluginModule() {
    static const std::filesystem::path path = host::defaultModulePath();
    return path;
}

host::HostOptions fixedStart() {
    host::HostOptions options;
    options.startWallClock = 1717588800;
    options.timeZone = "UTC0";
    return options;
}

host::Host& ReusedHost::next(Budget budget) {
    // The null test short-circuits the increment, and a new host starts at 1, so with a limit of
    // 200 the 201st input gets the next host.
    if (host_ == nullptr || ++inputs_ > inputsPerHost_) {
        // The last host is left alive at exit: by then the module's own statics are gone, and a
        // real loader unloads its plugins before the process ends.
        delete host_;
        host_ = new host::Host(fixedStart());
        confine(*host_, budget_);
        inputs_ = 1;
    }
    // The wait command holds a reference to this member, so assigning here refills the budget
    // without registering the command again.
    budget_ = budget;
    const host::HostOptions start = fixedStart();
    host_->setLocalDateTime(*start.startWallClock);
    host_->setTimeZone(start.timeZone);
    return *host_;
}

void ReusedHost::finish() {
    host_->execute("sim_mark; sim_forget");
    host_->takeCommandError();
}

void confine(host::Host& host, Budget& budget) {
    host.addCommand("sim_wait", "SECONDS: lets virtual time pass, within the fuzz budget",
                    [&host, &budget](const std::vector<std::string>& words) {
                        double seconds = 0.0;
                        if (words.size() != 2) {
                            return;
                        }
                        const char* last = words[1].data() + words[1].size();
                        // Written as a negated comparison so that NaN is rejected along with
                        // negative numbers.
                        if (std::from_chars(words[1].data(), last, seconds).ec != std::errc() ||
                            !(seconds >= 0.0)) {
                            return;
                        }
                        // At 120 frames a second, 600 frames allow 5 seconds, even with 300
                        // seconds left.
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
