#pragma once
// The history file: a header line, then one event per line, written by appending. A new file
// replaces the old one by a rename, so a cut or a repair never leaves a half-written file, and an
// append that fails part way is taken off again, so nothing is ever appended to a line cut short.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "history/HistoryEvent.h"

namespace ostrel::history {

struct FileContents {
    std::vector<Event> events;  // in file order
    bool found = false;
    bool readFailed = false;         // found, but a read failed: nothing of it is known
    bool tornLastLine = false;       // the file ended inside a line (a crash during an append)
    int unreadableLines = 0;         // other lines that are not events, the header aside
    std::uintmax_t wholeLength = 0;  // bytes up to the end of the last whole line
};

FileContents readHistoryFile(const std::filesystem::path& file);

// Writes the header and the events to a sibling file and renames it over the file; the system's
// reason when that fails.
std::error_code rewriteHistoryFile(const std::filesystem::path& file,
                                   const std::vector<Event>& events);

// Appends lines (each with its line end) to the file as one whole, starting it with the header
// when it is new or empty. When `cutAt` holds a length, the file is first cut back to it (the end
// of its last whole line); a write that fails part way is cut back at once, and where even that
// fails `cutAt` keeps the length for the next append. False when the lines are not in the file.
bool appendHistoryLines(const std::filesystem::path& file, const std::string& lines,
                        std::optional<std::uintmax_t>& cutAt);

// Events older than maxAgeSeconds before now dropped, and of the rest at most maxCount, the newest.
std::vector<Event> recentEvents(std::vector<Event> events, std::int64_t now,
                                std::int64_t maxAgeSeconds, std::size_t maxCount);

}  // namespace ostrel::history
