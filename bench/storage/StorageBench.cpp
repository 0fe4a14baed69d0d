// Costs of the storage paths the game hits often: an atomic save of a typical save file, and
// preference reads and writes in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/storage/File.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"

namespace {

// A throwaway data folder for the whole run.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp replaces the X characters in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "th-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        th::Storage::SetPersistentDataPath(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload reports file errors through ec instead of throwing, which a
        // destructor must not do.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder in its destructor while the other object still uses it.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Created on the first call and removed at program exit. Each benchmark calls this before it
// touches storage, so the data path is already set.
BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void BM_AtomicWriteSave(benchmark::State& state) {
    std::string path = Folder().path() + "/Data_save.json";
    std::string content(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        bool ok = th::File::WriteAllText(path, content);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// Sizes in bytes: 1 << 10 is 1024 and 64 << 10 is 65536.
BENCHMARK(BM_AtomicWriteSave)->Arg(1 << 10)->Arg(64 << 10);

void BM_PrefsGetInt(benchmark::State& state) {
    Folder();
    // Stores the key first, so the loop times finding an existing entry.
    th::PlayerPrefs::SetInt("Level", 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(th::PlayerPrefs::GetInt("Level"));
    }
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSetFloat(benchmark::State& state) {
    Folder();
    float t = 0.0f;
    for (auto _ : state) {
        // Adding 0.5 hands the setter a changing value.
        th::PlayerPrefs::SetFloat("PlaytimeGA", t += 0.5f);
    }
}
BENCHMARK(BM_PrefsSetFloat);

}  // namespace

BENCHMARK_MAIN();
