#pragma once

// Counts the process's heap allocations through operator new while switched on: the plugin's as
// well as the host's, since the module's allocations resolve to the program's operator new.
// Dear ImGui allocates through malloc, from buffers that stop growing after the first frames.

namespace bench {

void countAllocations(bool on);
long allocationsCounted();

}  // namespace bench
