#pragma once
// The history file: a header line, then one event per line, written by appending. A new file
// replaces the old one by a rename, so a cut or a repair never leaves a half-written file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "history/HistoryEvent.h"

namespace ostrel::history {

struct FileContents {
    std::vector<Event> events;  // in file order
    bool found = false;
    bool readFailed = false;    // found, but a read failed: nothing of it is known
    bool tornLastLine = false;  // the file ended inside a line (a crash during an append)
    int unreadableLines = 0;    // other lines that are not events, the header aside
};

FileContents readHistoryFile(const std::filesystem::path& file);

// Writes the header and the events to a sibling file and renames it over the file.
bool rewriteHistoryFile(const std::filesystem::path& file, const std::vector<Event>& events);

// Appends lines (each with its line end) to the file, starting it with the header when it is
// new or empty.
bool appendHistoryLines(const std::filesystem::path& file, const std::string& lines);

// Events older than maxAgeSeconds before now dropped, and of the rest at most maxCount, the newest.
std::vector<Event> recentEvents(std::vector<Event> events, std::int64_t now,
                                std::int64_t maxAgeSeconds, std::size_t maxCount);

}  // namespace ostrel::history
