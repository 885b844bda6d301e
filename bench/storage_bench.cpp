// One write of the plugin's storage file (its thirteen entries) against a bare write-and-rename
// of the same bytes, both measured in the same run on the same folder.

#include <benchmark/benchmark.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench_support.h"
#include "storage/PersistentStorage.h"

namespace {

constexpr std::array<const char*, 13> kStoredNames{"ostrel_points",
                                                   "ostrel_now_accumulating",
                                                   "ostrel_points_per_min",
                                                   "ostrel_points_per_min_freeplay",
                                                   "ostrel_points_per_min_replay",
                                                   "ostrel_num_used_today_casual_duels",
                                                   "ostrel_num_used_today_casual_doubles",
                                                   "ostrel_num_used_today_casual_standard",
                                                   "ostrel_last_reset_time",
                                                   "ostrel_win_streak",
                                                   "ostrel_points_goal_weekday",
                                                   "ostrel_quadrant_size",
                                                   "ostrel_doublexpweekends_active"};

// A host with the plugin loaded supplies the registered variables; the benchmark's own storage
// adds all thirteen and writes cfg/Bench.cfg beside the plugin's file.
// The storage is a member of the derived setup, so it goes before the host does.
struct StorageSetup : bench::LoadedHost {
    std::unique_ptr<PersistentStorage> storage;
    std::string bytes;  // what one storage write produces

    StorageSetup() : LoadedHost("storage", 0.0) {
        storage = std::make_unique<PersistentStorage>(host->plugin(), "Bench", true, false);
        for (const char* name : kStoredNames) {
            storage->AddCVar(name);
        }
        storage->writeFile();
        std::ifstream in(storage->path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

StorageSetup& setup() {
    static StorageSetup instance;
    return instance;
}

void BM_StorageWrite(benchmark::State& state) {
    PersistentStorage& storage = *setup().storage;
    for (auto _ : state) {
        storage.writeFile();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(setup().bytes.size()));
}

// The baseline: the same bytes written to a sibling file that then replaces the target (on
// Windows with the flags the storage uses).
void BM_BareWriteAndRename(benchmark::State& state) {
    const std::string& bytes = setup().bytes;
    const std::filesystem::path target = setup().dataDir / "cfg" / "Baseline.cfg";
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    for (auto _ : state) {
        {
            std::ofstream out(temporary, std::ios::out | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
#ifdef _WIN32
        MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
        std::filesystem::rename(temporary, target);
#endif
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(BM_BareWriteAndRename);
BENCHMARK(BM_StorageWrite);

BENCHMARK_MAIN();
