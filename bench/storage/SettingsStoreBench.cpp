// Cost of one write-through setter and of opening a store of 10,000 keys.
#include "platform/storage/SettingsStore.h"
#include "tests/TempDir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Asks the kernel to drop its cached pages of a file, so the next open reads the disk.
void DropCache(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    // POSIX_FADV_DONTNEED leaves dirty pages in the cache, so they are written out first.
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void BM_SetIntWriteThrough(benchmark::State& state) {
    const TempDir dir;
    {
        auto store = Engine::SettingsStore::OpenInFolder(dir.path());
        // Gives the store 200 other keys, so the setter is not measured on an almost empty one.
        for (int i = 0; i < 200; ++i)
            store->SetInt("KEY_" + std::to_string(i), i);
        int32_t value = 0;
        for (auto _ : state) {
            // The value changes each time, so no write repeats what is already stored.
            if (!store->SetInt("COIN_NUMBER", ++value)) state.SkipWithError("write failed");
        }
    }
}
BENCHMARK(BM_SetIntWriteThrough)->Unit(benchmark::kMicrosecond);

void BM_ColdOpen10000Keys(benchmark::State& state) {
    const TempDir dir;
    const auto file = dir / Engine::SettingsStore::kFileName;
    {
        // The inner scope destroys this store before the timed loop opens the same file.
        auto store = Engine::SettingsStore::Open(file);
        std::vector<Engine::SettingEntry> entries;
        for (int i = 0; i < 10000; ++i) {
            const std::string key = "SKIN_OWNED_" + std::to_string(i);
            // Cycles through int, float and string values. 9999 is divisible by 3, so the key read
            // in the loop below holds an int.
            if (i % 3 == 0)
                entries.push_back({key, i});
            else if (i % 3 == 1)
                entries.push_back({key, i * 0.5f});
            else
                entries.push_back({key, "value number " + std::to_string(i)});
        }
        store->ReplaceAll(entries);
    }
    for (auto _ : state) {
        state.PauseTiming();
        DropCache(file);
        state.ResumeTiming();
        auto store = Engine::SettingsStore::Open(file);
        benchmark::DoNotOptimize(store->GetInt("SKIN_OWNED_9999"));
        state.PauseTiming();
        // Checks, off the clock, that the file written above was really opened and not set aside
        // for a new one.
        if (!store->IsPersistent() || !store->MovedAsidePath().empty())
            state.SkipWithError("store not reopened");
        // Closed while the clock is stopped, so only opening and one read are timed, and before
        // the next pass drops the cache.
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdOpen10000Keys)->Unit(benchmark::kMillisecond);

} // namespace
