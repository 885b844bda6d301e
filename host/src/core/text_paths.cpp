// Paths from the program's arguments and from native narrow text.

#include "host/text_paths.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#endif

namespace host {

#ifdef _WIN32

// Ignores the narrow arguments, which cannot hold every character, and splits the process's wide
// command line instead.
std::vector<std::string> utf8Arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // A failed split gives null and so an empty list.
    for (int i = 0; wide != nullptr && i < count; ++i) {
        // A length of -1 means zero-terminated, so the size includes the terminating zero.
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        // At least one character even when the conversion fails, so that the resize below cannot
        // go under zero; the argument is then empty.
        std::string text(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        text.resize(text.size() - 1);  // the terminating zero
        arguments.push_back(std::move(text));
    }
    LocalFree(wide);
    return arguments;
}

std::filesystem::path pathOfNativeText(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    // With an explicit length no terminating zero is counted, so nothing has to be cut off
    // afterwards.
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), size);
    }
    return std::filesystem::path(wide);
}

#else

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

// Here the bytes are taken as they are, without conversion.
std::filesystem::path pathOfNativeText(std::string_view text) {
    return std::filesystem::path(std::string(text));
}

#endif

}  // namespace host
