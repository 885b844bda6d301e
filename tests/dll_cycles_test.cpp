// Ostrel.dll loaded the way Windows players' loaders do: many times over in one process, each
// load ended with FreeLibrary, and from a folder whose name holds letters outside ASCII.

#include <gtest/gtest.h>

#define PSAPI_VERSION 2  // GetProcessMemoryInfo from kernel32, no psapi.dll import
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>

#include <filesystem>
#include <string>

#include "host/host.h"
#include "support/plugin_fixture.h"

namespace {

struct ProcessUse {
    DWORD handles = 0;
    SIZE_T privateBytes = 0;
};

ProcessUse processUse() {
    ProcessUse use;
    GetProcessHandleCount(GetCurrentProcess(), &use.handles);
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    use.privateBytes = counters.PrivateUsage;
    return use;
}

// One load of the module, a little play that writes its storage file, and an unload that frees
// the module: afterwards Windows no longer has it mapped.
void loadPlayUnload(host::Host& host, const std::filesystem::path& module) {
    ASSERT_TRUE(host.load(module));
    host.execute("sim_playlist 19; ostrel_points 5");
    host.advance(0.5);
    host.unload();
    ASSERT_EQ(GetModuleHandleW(module.filename().c_str()), nullptr) << "still mapped";
}

// 200 loads and unloads in one process: after the first few, which fill the caches of the C
// runtime and of the loader, neither the handles nor the private memory grow by more than a few
// percent.
TEST(DllCycles, TwoHundredLoadsLeakNoHandlesOrMemory) {
    ostrel::testing::TemporaryFolder folder;
    host::HostOptions options;
    options.dataDir = folder.path();
    host::Host host(options);
    const auto module = host::defaultModulePath();
    for (int i = 0; i < 10; ++i) {
        loadPlayUnload(host, module);
    }
    const ProcessUse before = processUse();
    for (int i = 0; i < 200; ++i) {
        loadPlayUnload(host, module);
        if (HasFatalFailure()) {
            FAIL() << "at cycle " << i;
        }
    }
    const ProcessUse after = processUse();
    EXPECT_LE(after.handles, before.handles + before.handles / 20 + 2)
        << "handles " << before.handles << " then " << after.handles;
    EXPECT_LE(after.privateBytes, before.privateBytes + before.privateBytes / 20)
        << "private bytes " << before.privateBytes << " then " << after.privateBytes;
}

// The module copied into a folder named with letters outside ASCII loads, plays and unloads; the
// SDK it imports is found beside the program.
TEST(DllCycles, LoadsFromAFolderNamedOutsideAscii) {
    ostrel::testing::TemporaryFolder folder;
    const std::filesystem::path place = folder.path() / L"Zo\u00eb \u00c5ngstr\u00f6m \u65e5\u672c";
    std::filesystem::create_directories(place / "data");
    const auto module = place / "Ostrel.dll";
    std::filesystem::copy_file(host::defaultModulePath(), module);
    host::HostOptions options;
    options.dataDir = place / "data";
    host::Host host(options);
    ASSERT_TRUE(host.load(module));
    host.advance(0.5);
    host.execute("ostrel_points 42");
    host.unload();
    EXPECT_TRUE(std::filesystem::exists(place / "data" / "cfg" / "Ostrel.cfg"));
    ASSERT_TRUE(host.load(module));
    host.advance(0.5);
    EXPECT_EQ(host.cvarValue("ostrel_points"), "42");
}

}  // namespace
