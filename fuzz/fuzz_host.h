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

}  // namespace ostrel::fuzz
