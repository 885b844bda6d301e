#include "history/HistoryFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

#include "storage/FileReplace.h"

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
        contents.wholeLength = start;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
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

namespace {

// Cuts the file back to a length it had, where it is longer; false when that fails.
bool cutBack(const std::filesystem::path& file, std::uintmax_t length) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return error == std::errc::no_such_file_or_directory;
    }
    if (size > length) {
        std::filesystem::resize_file(file, length, error);
    }
    return !error;
}

}  // namespace

std::error_code rewriteHistoryFile(const std::filesystem::path& file,
                                   const std::vector<Event>& events) {
    std::string text(headerLine);
    text += '\n';
    for (const Event& event : events) {
        text += formatLine(event);
        text += '\n';
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    // The temporary file is made afresh and only here, never through a link planted at its name.
    if (const std::error_code error = ostrel::storage::writeAfresh(temporary, text, false)) {
        return error;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

bool appendHistoryLines(const std::filesystem::path& file, const std::string& lines,
                        std::optional<std::uintmax_t>& cutAt) {
    if (cutAt) {
        if (!cutBack(file, *cutAt)) {
            return false;
        }
        cutAt.reset();
    }
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error == std::errc::no_such_file_or_directory) {
        size = 0;
    } else if (error) {
        return false;  // a length not known is no place to append at
    }
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        return false;
    }
    if (size == 0) {
        out << headerLine << '\n';
    }
    out << lines;
    out.close();
    if (out) {
        return true;
    }
    // Whatever part went in (a full disk takes what fits) is taken off again.
    if (!cutBack(file, size)) {
        cutAt = size;
    }
    return false;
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
