// The storage's own read of its file (StoredFileReading.h).

#include "storage/StoredFileReading.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ostrel::storage {
namespace {

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 after its mark; a unit that is no character (a lone surrogate, an odd last byte)
// becomes U+FFFD, which no line in the storage's form holds.
std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8u) | second : (second << 8u) | first;
    };
    constexpr std::uint32_t replacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t code = unit(i);
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, code >= 0xD800 && code < 0xE000 ? replacement : code);
    }
    if (i < bytes.size()) {
        appendUtf8(out, replacement);
    }
    return out;
}

// The variable a line sets: its first word.
std::string_view firstWord(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    line.remove_prefix(start);
    return line.substr(0, line.find_first_of(" \t\""));
}

// The value of a line in the storage file's own form, name "value" //description, with no other
// double quote and no control character in it: the lines every loader reads alike. Nothing for any
// other line, which stays the loader's to read or refuse.
std::optional<std::string> storedValue(std::string_view line) {
    if (line.size() > maxStoredLineLength) {
        return std::nullopt;
    }
    const std::size_t open = line.find(" \"");
    const std::size_t close = line.find("\" //", open == std::string_view::npos ? 0 : open + 2);
    if (open == 0 || open == std::string_view::npos || close == std::string_view::npos ||
        std::count(line.begin(), line.end(), '"') != 2 ||
        std::any_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }) ||
        line.substr(0, open).find_first_of(" \t") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view value = line.substr(open + 2, close - open - 2);
    // Values this storage writes are the host's renderings of numbers and words: printable ASCII.
    // Anything else is left to the loader to take or refuse.
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x7f; })) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace

std::string decodedText(std::string bytes) {
    const std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        return bytes.substr(3);
    }
    if (text.substr(0, 2) == "\xFF\xFE") {
        return fromUtf16(text.substr(2), false);
    }
    if (text.substr(0, 2) == "\xFE\xFF") {
        return fromUtf16(text.substr(2), true);
    }
    return bytes;
}

StoredLines readStoredLines(std::string_view text,
                            const std::function<bool(const std::string&)>& known) {
    StoredLines lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        const std::string name(firstWord(line));
        if (!name.empty()) {
            lines.named.insert(name);
        }
        std::optional<std::string> value = storedValue(line);
        lines.unreadLines = lines.unreadLines || !value;
        if (name.empty() || !known(name)) {
            continue;
        }
        // The last line naming a variable decides, as for the loader.
        if (value) {
            lines.values[name] = std::move(*value);
        } else {
            lines.values.erase(name);
        }
    }
    return lines;
}

}  // namespace ostrel::storage
