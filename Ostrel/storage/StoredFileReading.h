#pragma once
// The storage's own read of its file, beside the loader's: the lines in the storage's form,
// whatever a hand editor saved them as (a UTF-8 byte-order mark, UTF-16 with its mark, CR LF line
// ends), and which lines it could not take.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace ostrel::storage {

// The longest line the loader's console takes; the storage takes none longer either, so a value
// the loader refused never comes back through its own read.
inline constexpr std::size_t maxStoredLineLength = 16 * 1024;

// The file's bytes as UTF-8 text: a UTF-8 byte-order mark dropped, and UTF-16 in either byte
// order (told by its mark) decoded. Anything else is returned as it is.
std::string decodedText(std::string bytes);

struct StoredLines {
    // For each variable that known accepts, the value of the last line naming it, when that line
    // is in the storage's form (a later line in another form leaves the variable to the loader).
    std::map<std::string, std::string> values;
    // The first word of every line that has one: the variables the file names.
    std::set<std::string> named;
    // A line that is neither blank nor in the storage's form: the next write would lose it.
    bool unreadLines = false;
};

// Reads decoded text, line by line (LF or CR LF).
StoredLines readStoredLines(std::string_view text,
                            const std::function<bool(const std::string&)>& known);

}  // namespace ostrel::storage
