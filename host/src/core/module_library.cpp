/*
 * Wraps the system's dynamic loader in two sets of the same functions, of which the build compiles
 * one. A handle from open serves symbol and ends with close, after which pointers got from symbol
 * must not be used. A failed open returns null and fills error; a successful one leaves error as
 * it was.
 */
#include "host/module_library.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace host::module_library {

#ifdef _WIN32

const char* const pluginFileName = "Ostrel.dll";

void* open(const std::filesystem::path& path, std::string& error) {
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr) {
        error = std::system_category().message(static_cast<int>(GetLastError()));
        // System messages may end in a line break, which would split the line Core::load prints.
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) {
            error.pop_back();
        }
    }
    return reinterpret_cast<void*>(module);
}

void* symbol(void* handle, const char* name) {
    const FARPROC found = GetProcAddress(static_cast<HMODULE>(handle), name);
    return reinterpret_cast<void*>(found);
}

void close(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}

std::filesystem::path programFolder() {
    // Room for the longest path Windows allows, so the name is not cut short.
    std::wstring name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    name.resize(length);
    return length == 0 ? std::filesystem::current_path()
                       : std::filesystem::path(name).parent_path();
}

#else

const char* const pluginFileName = "Ostrel.so";

void* open(const std::filesystem::path& path, std::string& error) {
    // RTLD_NOW makes a missing function fail here, with a reason, instead of at its first call
    // during play.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Reading dlerror clears it, so the one result is kept.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "unknown error";
    }
    return handle;
}

void* symbol(void* handle, const char* name) {
    return dlsym(handle, name);
}

void close(void* handle) {
    dlclose(handle);
}

std::filesystem::path programFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

#endif

}  // namespace host::module_library

namespace host {

std::filesystem::path defaultModulePath() {
    return module_library::programFolder() / module_library::pluginFileName;
}

}  // namespace host
