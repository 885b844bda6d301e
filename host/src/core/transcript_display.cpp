/*
 * Turns transcript lines into the text to show and keeps the set of hidden kinds. format()
 * shortens the source location of log lines when shortLocations is on, and choose() rewrites the
 * hidden set from a comma-separated list of kind names.
 */
#include "host/transcript_display.h"

#include <algorithm>
#include <cctype>

namespace host {
namespace {

// Name lookup and choose() both walk this list, so a kind left out of it could be neither named
// nor hidden there.
constexpr LineKind allKinds[] = {
    LineKind::Log,         LineKind::Console, LineKind::Command, LineKind::Toast, LineKind::Modal,
    LineKind::Matchmaking, LineKind::Menu,    LineKind::Storage, LineKind::Game,  LineKind::Expect};

}  // namespace

std::optional<LineKind> kindFromName(std::string_view name) {
    for (const LineKind kind : allKinds) {
        if (kindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// "hi [void f() (src/a.cpp:12)]" becomes "hi [a.cpp:12]"; a text without this ending comes back
// unchanged.
std::string shortenLocation(std::string_view text) {
    // From the end: ":LINE)]", the path after the last " (" before it, then the "[" that opens the
    // function's bracket (a function name may hold brackets of its own, such as "[with T = int]").
    if (!text.ends_with(")]")) {
        return std::string(text);
    }
    const std::size_t lineEnd = text.size() - 2;
    std::size_t colon = lineEnd;
    while (colon > 0 && std::isdigit(static_cast<unsigned char>(text[colon - 1])) != 0) {
        --colon;
    }
    if (colon == lineEnd || colon == 0 || text[colon - 1] != ':') {
        return std::string(text);
    }
    --colon;
    const std::size_t pathStart = text.rfind(" (", colon);
    if (pathStart == std::string_view::npos) {
        return std::string(text);
    }
    // Walking backwards, each ']' must be paired with its own '[' before a '[' can count as the
    // opening one.
    int depth = 0;
    std::size_t open = std::string_view::npos;
    for (std::size_t i = pathStart; i-- > 0;) {
        if (text[i] == ']') {
            ++depth;
        } else if (text[i] == '[' && depth-- == 0) {
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos) {
        return std::string(text);
    }
    const std::string_view path = text.substr(pathStart + 2, colon - pathStart - 2);
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(text.substr(0, open + 1)) + std::string(file) +
           std::string(text.substr(colon, lineEnd - colon)) + "]";
}

std::string TranscriptDisplay::format(const TranscriptLine& line) const {
    if (!shortLocations || line.kind != LineKind::Log) {
        return line.format();
    }
    TranscriptLine shortened = line;
    shortened.text = shortenLocation(line.text);
    return shortened.format();
}

// Returns an error text, or nothing on success. All names are checked before hidden changes, so a
// bad list has no effect; an empty name, as in "log,", is an error too.
std::optional<std::string> TranscriptDisplay::choose(std::string_view kinds, bool show) {
    std::set<LineKind> named;
    for (std::size_t start = 0; start <= kinds.size();) {
        const std::size_t comma = std::min(kinds.find(',', start), kinds.size());
        const std::string_view name = kinds.substr(start, comma - start);
        const auto kind = kindFromName(name);
        if (!kind) {
            return "unknown kind of line \"" + std::string(name) + "\"";
        }
        named.insert(*kind);
        start = comma + 1;
    }
    // With show, the named kinds become the only visible ones; without it, they are hidden in
    // addition to those hidden already.
    for (const LineKind kind : allKinds) {
        if (named.count(kind) != 0 ? !show : show) {
            hidden.insert(kind);
        } else if (show) {
            hidden.erase(kind);
        }
    }
    return std::nullopt;
}

}  // namespace host
