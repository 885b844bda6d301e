/*
 * Splits a line into commands and words under two grammars. Console lines may hold several
 * commands, with quotes anywhere; configuration lines hold at most one, whose quoted value may
 * itself contain quotes. Both first pass the same check for length, control characters and valid
 * UTF-8, and a line that fails comes back with an error and no commands.
 */
#include "host/console_parser.h"

#include <optional>

namespace host {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Length of the UTF-8 sequence that starts at text[i], or 0 when it is not well formed.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char min = 0x80, max = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        max = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 with a second byte below 90 would be an overlong form, and F4 with one above 8F would
        // lie past U+10FFFF, the last code point.
        min = lead == 0xF0 ? 0x90 : 0x80;
        max = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Bytes 80 to BF can only continue a sequence, C0 and C1 could only start overlong forms,
        // and F5 and up start nothing valid.
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end when a sequence is cut off.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (byte < (k == 1 ? min : 0x80) || byte > (k == 1 ? max : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// Why a line cannot be read as text at all, or nothing when it can.
std::optional<std::string> rejectReason(std::string_view line) {
    // Counted in bytes, not characters, and after a trailing carriage return is dropped; a line of
    // exactly the maximum length passes.
    if (line.size() > maxConsoleLineLength) {
        return "line longer than " + std::to_string(maxConsoleLineLength) + " bytes";
    }
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return "control character in line";
        }
        const std::size_t length = utf8SequenceLength(line, i);
        if (length == 0) {
            return "line is not valid UTF-8 text";
        }
        // Steps over whole sequences, so a continuation byte is not mistaken for a lead byte.
        i += length;
    }
    return std::nullopt;
}

// Drops the line end; false (with the error set) when the line cannot be read as text at all.
bool readable(std::string_view& line, ParsedLine& result) {
    // Files are read in binary mode, so a CRLF line still ends in a carriage return. Just one is
    // dropped; another would be refused as a control character.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (auto reason = rejectReason(line)) {
        result.error = std::move(*reason);
        return false;
    }
    return true;
}

// Blank-separated words of a stretch without quotes.
Words splitBlanks(std::string_view text) {
    Words words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.emplace_back(text.substr(start, i - start));
        }
    }
    return words;
}

}  // namespace

// Quotes join with the text around them, and ';' and "//" inside them are plain text. So a "b;
// c"d; e // f gives two commands: a with the value "b; cd", and e.
ParsedLine parseLine(std::string_view line) {
    ParsedLine result;
    if (!readable(line, result)) {
        return result;
    }
    Words command;
    std::string word;
    // Kept apart from word.empty(), so that "" counts as a word with no characters and can set a
    // variable to an empty value.
    bool inWord = false;
    bool inQuote = false;
    auto endWord = [&] {
        if (inWord) {
            command.push_back(std::move(word));
            word.clear();
            inWord = false;
        }
    };
    auto endCommand = [&] {
        endWord();
        if (!command.empty()) {
            result.commands.push_back(std::move(command));
            command.clear();
        }
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuote) {
            if (c == '"') {
                inQuote = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            inQuote = true;
            inWord = true;
        } else if (isBlank(c)) {
            endWord();
        } else if (c == ';') {
            endCommand();
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            // Two slashes start a comment even within a word: a//b gives a. The word begun so far
            // is still finished by endCommand after the loop.
            break;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inQuote) {
        // Commands already split off are dropped too, so a line with an open quote runs nothing.
        return ParsedLine{{}, "unterminated quote"};
    }
    endCommand();
    return result;
}

ParsedLine parseCfgLine(std::string_view line) {
    ParsedLine result;
    if (!readable(line, result)) {
        return result;
    }
    const std::size_t firstQuote = line.find('"');
    const std::size_t comment = line.find("//");
    Words words;
    // npos is the largest value, so without a comment the comparison is false and a quote decides;
    // with neither, substr takes the whole line.
    if (firstQuote == std::string_view::npos || comment < firstQuote) {
        words = splitBlanks(line.substr(0, comment));
    } else {
        // The closing quote is the last one followed only by blanks or by blanks and a comment.
        std::size_t closing = std::string_view::npos;
        // Searching from the end lets the value hold quotes: name "say "hi"" // x gives the value
        // say "hi". The search stops short of firstQuote, so a lone opening quote is not taken as
        // its own closing one.
        for (std::size_t i = line.size(); i-- > firstQuote + 1;) {
            if (line[i] != '"') {
                continue;
            }
            std::size_t rest = i + 1;
            while (rest < line.size() && isBlank(line[rest])) {
                ++rest;
            }
            if (rest == line.size() || line.substr(rest, 2) == "//") {
                closing = i;
                break;
            }
        }
        if (closing == std::string_view::npos) {
            result.error = "unterminated quote";
            return result;
        }
        words = splitBlanks(line.substr(0, firstQuote));
        // The value is one word even when it is empty or holds blanks, so name "" still gives two
        // words.
        words.emplace_back(line.substr(firstQuote + 1, closing - firstQuote - 1));
    }
    if (!words.empty()) {
        result.commands.push_back(std::move(words));
    }
    return result;
}

}  // namespace host
