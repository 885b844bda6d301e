#pragma once
// The operating system's side of loading a plugin module: open it, find an exported symbol,
// close it (dlopen on Linux; LoadLibraryW, GetProcAddress and FreeLibrary on Windows).

#include <filesystem>
#include <string>

namespace host::module_library {

// The file name the build gives the plugin module on this system.
extern const char* const pluginFileName;

// A handle, or null with the system's reason in error.
void* open(const std::filesystem::path& path, std::string& error);
void* symbol(void* handle, const char* name);
void close(void* handle);

// The folder of the running program.
std::filesystem::path programFolder();

}  // namespace host::module_library

namespace host {

// The plugin module the build put beside the running program.
std::filesystem::path defaultModulePath();

}  // namespace host
