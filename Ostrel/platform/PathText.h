#pragma once
// A file path as text, in the two forms the plugin needs: UTF-8 for its log lines, and the
// system's own narrow form for the host's configuration loader.

#include <filesystem>
#include <string>

namespace ostrel::platform {

// The path as UTF-8 text, the same on every system.
std::string utf8Text(const std::filesystem::path& path);

// The path in its native narrow form: its bytes on POSIX systems; on Windows the ANSI code page,
// as a narrow Windows API reads it. A letter the code page cannot hold becomes the code page's
// default character instead of failing, so the text never throws; such a path does not name the
// file any more, which the caller must allow for.
std::string nativeText(const std::filesystem::path& path);

}  // namespace ostrel::platform
