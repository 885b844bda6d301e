// Path texts: UTF-8 for the log, the system's narrow form for the configuration loader.

#include "platform/PathText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace ostrel::platform {

std::string utf8Text(const std::filesystem::path& path) {
    // C++20 returns char8_t text here, so the bytes are copied one by one into a plain string.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string nativeText(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    // The conversion call treats a length of zero as an error, so an empty path returns early.
    if (wide.empty()) {
        return {};
    }
    const int wideLength = static_cast<int>(wide.size());
    // The first call only measures and the second fills. With an explicit length no terminator is
    // counted, and a failed measurement yields empty text.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, narrow.data(), size, nullptr,
                            nullptr);
    }
    return narrow;
#else
    return path.native();
#endif
}

}  // namespace ostrel::platform
