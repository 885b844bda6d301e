/*
 * Loads the event history into memory, rewrites it whole, extends it and trims a loaded list.
 * Reading keeps a missing file, a failed read, a torn end and unparsable lines apart, so a caller
 * can choose between appending and rewriting. Appending continues at the last byte without looking
 * at it, so a torn last line has to be rewritten away first, or the next event would join the
 * fragment.
 */
#include "history/HistoryFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

namespace ostrel::history {

FileContents readHistoryFile(const std::filesystem::path& file) {
    FileContents contents;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return contents;
    }
    contents.found = true;
    // Read through the stream, which turns a failed read (a disk error, a folder by the file's
    // name) into its bad state where reading the buffer directly would throw.
    std::string text;
    std::array<char, 8192> chunk;
    // The last, short read fails yet still delivers bytes, which gcount catches: 10000 bytes
    // arrive as 8192, then 1808, then 0 ends the loop.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        contents.readFailed = true;
        return contents;
    }

    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // Only a complete line ends in a line end: this one was cut short.
            contents.tornLastLine = true;
            break;
        }
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // The header counts only as the first line; a file without one has that line parsed as an
        // event.
        const bool isHeader = first && line == headerLine;
        first = false;
        if (isHeader) {
            continue;
        }
        if (auto event = parseLine(line)) {
            contents.events.push_back(std::move(*event));
        } else {
            ++contents.unreadableLines;
        }
    }
    return contents;
}

bool rewriteHistoryFile(const std::filesystem::path& file, const std::vector<Event>& events) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out << headerLine << '\n';
        for (const Event& event : events) {
            out << formatLine(event) << '\n';
        }
        // Closing flushes the buffer, so a full disk shows up in the check below, before the old
        // file is replaced.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool appendHistoryLines(const std::filesystem::path& file, const std::string& lines) {
    std::error_code error;
    // Measured before opening, because opening creates a missing file. A failed size query also
    // counts as fresh.
    const auto size = std::filesystem::file_size(file, error);
    const bool fresh = error || size == 0;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        return false;
    }
    if (fresh) {
        out << headerLine << '\n';
    }
    out << lines;
    out.close();
    return static_cast<bool>(out);
}

std::vector<Event> recentEvents(std::vector<Event> events, std::int64_t now,
                                std::int64_t maxAgeSeconds, std::size_t maxCount) {
    // Compared as now minus age, which cannot overflow for any clock a machine shows.
    const std::int64_t oldest = now - maxAgeSeconds;
    // With now 1000 and an age of 100, time 900 stays and 899 goes.
    std::erase_if(events, [oldest](const Event& event) { return event.time < oldest; });
    if (events.size() > maxCount) {
        // Dropping from the front keeps the newest only if events are ordered oldest first: 5
        // events with maxCount 3 lose the first 2.
        events.erase(events.begin(), events.end() - static_cast<std::ptrdiff_t>(maxCount));
    }
    return events;
}

}  // namespace ostrel::history
