#pragma once
// The console's one parser, shared by typed lines, commands run by a plugin and configuration
// files. Words are split on blanks; a double-quoted stretch belongs to one word (quotes removed,
// "" is an empty word); outside quotes ';' separates commands and '//' starts a comment.
// A configuration-file line is a single command whose last word may be quoted: see parseCfgLine.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

using Words = std::vector<std::string>;

struct ParsedLine {
    std::vector<Words> commands;  // empty commands are left out
    std::string error;            // non-empty when the line was rejected as a whole
};

// Longest line the console accepts, in bytes (without its line end).
constexpr std::size_t maxConsoleLineLength = 16 * 1024;

// A typed line: any number of commands.
ParsedLine parseLine(std::string_view line);

// A line of a configuration file: at most one command, ';' is plain text. When the line holds a
// quote, the words before the first quote come first, then one word made of everything between
// that quote and the last quote that ends the line or stands before a "//" comment; so a stored
// value that holds quotes, ';' or "//" reads back unchanged.
ParsedLine parseCfgLine(std::string_view line);

}  // namespace host
