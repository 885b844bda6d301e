#pragma once
// The history file and the balance it ends at, checked against the model's rules once writes
// have settled: whole lines of its form, each balance following from the one before, as many set
// by hand as the model counts, and the newest event at the balance the plugin holds.

#include <filesystem>
#include <string>

#include "host/host.h"
#include "model/model.h"

namespace play {

// Each difference on a line of its own, or nothing when the history agrees.
std::string historyDifferences(host::Host& host, const std::filesystem::path& dataDir,
                               const model::Model& model);

}  // namespace play
