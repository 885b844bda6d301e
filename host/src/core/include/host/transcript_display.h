#pragma once
// How a transcript is shown to a person: which kinds of lines, and located log lines shortened to
// their file and line. Only the printing changes; the transcript keeps every line as it came.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/transcript.h"

namespace host {

// The kind with that name ("log", "toast", ...), or nothing.
std::optional<LineKind> kindFromName(std::string_view name);

// A located log line "message [function (path/File.cpp:55)]" as "message [File.cpp:55]"; any other
// text unchanged.
std::string shortenLocation(std::string_view text);

struct TranscriptDisplay {
    std::set<LineKind> hidden;
    bool shortLocations = false;

    bool shows(LineKind kind) const { return hidden.count(kind) == 0; }
    // The line as TranscriptLine::format prints it, shortened when asked.
    std::string format(const TranscriptLine& line) const;
    // Reads "KIND,KIND,...": with show, every other kind is hidden; otherwise the kinds named are.
    // An error text naming the first unknown kind.
    std::optional<std::string> choose(std::string_view kinds, bool show);
};

}  // namespace host
