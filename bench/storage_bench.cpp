// One write of the plugin's storage file (its thirteen entries), as a dragged slider makes once a
// frame, against a plain rewrite of the same bytes (open, write, close) and against a bare
// replace with and without the write-through flag, all measured in the same run on one folder.

#include <benchmark/benchmark.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <array>
#include <filesystem>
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

// Seconds per write of the plain rewrite, measured first; the others report their ratio to it.
double plainRewriteSeconds = 0.0;

void reportWrite(benchmark::State& state, double seconds) {
    state.counters["us_per_write"] = seconds * 1e6;
    state.counters["vs_plain_rewrite"] =
        plainRewriteSeconds > 0 ? seconds / plainRewriteSeconds : 0.0;
}

template <typename Write>
double timeWrites(benchmark::State& state, Write write) {
    const double start = bench::threadSeconds();
    for (auto _ : state) {
        write();
    }
    const double elapsed = bench::threadSeconds() - start;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(setup().bytes.size()));
    return elapsed / static_cast<double>(state.iterations());
}

void writeBytes(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    out.write(setup().bytes.data(), static_cast<std::streamsize>(setup().bytes.size()));
}

// The baseline: the target opened, written and closed in place, the plainest rewrite.
void BM_PlainRewrite(benchmark::State& state) {
    const std::filesystem::path target = setup().dataDir / "cfg" / "Plain.cfg";
    plainRewriteSeconds = timeWrites(state, [&] { writeBytes(target); });
    reportWrite(state, plainRewriteSeconds);
}

// Writes the bytes to a sibling file that then replaces the target, with or without the
// write-through flag (on Linux a rename either way).
void bareReplace(const std::filesystem::path& target, bool writeThrough) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    writeBytes(temporary);
#ifdef _WIN32
    MoveFileExW(temporary.c_str(), target.c_str(),
                MOVEFILE_REPLACE_EXISTING | (writeThrough ? MOVEFILE_WRITE_THROUGH : 0));
#else
    (void)writeThrough;
    std::filesystem::rename(temporary, target);
#endif
}

void replaceBenchmark(benchmark::State& state, bool writeThrough) {
    const std::filesystem::path target = setup().dataDir / "cfg" / "Baseline.cfg";
    reportWrite(state, timeWrites(state, [&] { bareReplace(target, writeThrough); }));
}

void BM_ReplaceWithoutFlush(benchmark::State& state) {
    replaceBenchmark(state, false);
}

void BM_ReplaceWriteThrough(benchmark::State& state) {
    replaceBenchmark(state, true);
}

// The storage's own write: a slider dragged rewrites the file once a frame this way.
void BM_StorageWrite(benchmark::State& state) {
    PersistentStorage& storage = *setup().storage;
    reportWrite(state, timeWrites(state, [&] { storage.writeFile(); }));
}

// The storage's write and the bare replace it does (with the same flush) in turns, so both meet
// the file system in the same state (bench::timeInTurns).
void BM_StorageWriteAgainstBareReplace(benchmark::State& state) {
    PersistentStorage& storage = *setup().storage;
    const std::filesystem::path target = setup().dataDir / "cfg" / "Paired.cfg";
    double bare = 0.0;
    double stored = 0.0;
    bench::timeInTurns(
        state, [&] { bareReplace(target, true); }, bare, [&] { storage.writeFile(); }, stored);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["us_per_bare_replace"] = bare / iterations * 1e6;
    state.counters["us_per_write"] = stored / iterations * 1e6;
    state.counters["vs_bare_replace"] = bare > 0 ? stored / bare : 0.0;
}

}  // namespace

BENCHMARK(BM_PlainRewrite);
BENCHMARK(BM_ReplaceWithoutFlush);
BENCHMARK(BM_ReplaceWriteThrough);
BENCHMARK(BM_StorageWrite);
BENCHMARK(BM_StorageWriteAgainstBareReplace);

BENCHMARK_MAIN();
