#pragma once
// What the fuzz targets share: a Host whose commands cannot leave the input's budget or touch
// files outside its data folder, and the check that a storage file holds every stored variable.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/host.h"

namespace ostrel::fuzz {

// How much one input may play: virtual seconds and frames drawn by waits.
struct Budget {
    double seconds = 300.0;
    double frames = 600.0;
};

// Replaces the commands that could run away or write elsewhere: "sim_wait" moves time only
// within the budget (waits beyond it are cut short), "sim_screenshot" writes nothing.
void confine(host::Host& host, Budget& budget);

// Aborts unless the plugin's storage file holds its thirteen variables, one well-formed line
// each, in name order, with the values the host holds now.
void checkStorageFile(host::Host& host);

std::string_view asText(const std::uint8_t* data, std::size_t size);

// The plugin module every target loads. Built with the sanitizers, it stays mapped at one address
// once loaded, while hosts load and unload it (Ostrel/CMakeLists.txt says why): its file-scope
// variables keep their values from one load to the next.
const std::filesystem::path& pluginModule();

// The options every target's host starts with: a Wednesday noon in UTC, the same for every run,
// and the interface drawn on the game thread in lock-step's order (the threads' own checks run
// under ThreadSanitizer in the tests).
host::HostOptions fixedStart();

// A host kept from one input to the next, because building one (its interface, fonts and the
// module's first load) costs far more than most inputs. Each input starts at the same wall clock
// and zone, and leaves behind no transcript lines, record of game functions or command error, so
// that an input frees what it allocates and libFuzzer's leak check stays cheap and meaningful.
// The host is renewed every so many inputs: what an input leaves in the game model or the
// console reaches only a few later ones.
class ReusedHost {
public:
    explicit ReusedHost(int inputsPerHost) : inputsPerHost_(inputsPerHost) {}
    // The host for the next input, with a fresh budget.
    host::Host& next(Budget budget);
    // Drops what the input left behind; call at the end of every input.
    void finish();

private:
    int inputsPerHost_;
    int inputs_ = 0;
    Budget budget_;
    host::Host* host_ = nullptr;  // never destroyed at exit: see next()
};

}  // namespace ostrel::fuzz
