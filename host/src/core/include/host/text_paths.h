#pragma once
// Paths as text and back. Text in the host and in the plugin's interface is UTF-8 on every
// system; on Windows the native form of a path is wide, so a plain string conversion would go
// through the machine's code page and lose letters outside it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path pathOfUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A path given as native narrow text, as a narrow system call reads it: its bytes on POSIX
// systems, the machine's ANSI code page on Windows.
std::filesystem::path pathOfNativeText(std::string_view text);

// The program's arguments as UTF-8 (on Windows read again from the wide command line, since
// argv holds them in the machine's code page).
std::vector<std::string> utf8Arguments(int argc, char** argv);

}  // namespace host
