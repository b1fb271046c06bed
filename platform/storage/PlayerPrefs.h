#pragma once
// The game's view of the settings: static calls on the current store. Until the app
// opens the store in its data folder, an in-memory store stands in, so nothing is
// ever written to an unintended place. The store belongs to the current runtime (a new
// runtime starts on a fresh in-memory store; the runtime closes its store when it ends);
// with no runtime, one process-wide store serves the tools.
#include "platform/runtime/Subsystem.h"
#include "platform/storage/KeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    class Batch;
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static KeyValueStore& Store();
    // Opens settings.db in `dataDir` (never fails; see SettingsStore) and makes it current.
    static void OpenFolder(const std::filesystem::path& dataDir);
    // Why this run's progress is not being kept: the store in the data folder could not be
    // opened for writing (the run plays on a copy in memory), or a write to it failed (a full
    // disk). Empty while everything set reaches the disk.
    static std::string SaveProblem();
    // Writes the current store could not make.
    static uint64_t FailedWrites();
    // Makes `store` current (null: a fresh in-memory store) and hands back the previous one.
    static std::unique_ptr<KeyValueStore> SetStore(std::unique_ptr<KeyValueStore> store);
    static void Close() { SetStore(nullptr); }

    // While gathering, the first write opens a batch that the next landing closes: the writes
    // of a few frames are one step on disk (a coin counter set by each coin that lands costs
    // one commit, not one a coin). Replacing or closing the store lands them, and so does
    // asking for FailedWrites, which then counts them (SaveProblem says what is known so far).
    static void BeginGatheringWrites();
    static void LandGatheredWrites();
    static bool HasGatheredWrites();
    static void EndGatheringWrites(); // lands them and writes through from then on

    // Changes whenever the content may have changed behind a cache: the store was
    // replaced or emptied, or another runtime's store is current. Callers that cache
    // values compare it before trusting them.
    static uint64_t Generation();
};
// Gathers the writes of a few frames in a row (see BeginGatheringWrites); the game boot adds
// it. They land once six frames have ended and a tenth of a second has passed since the first
// of them ended (the clock is read at growing gaps after the sixth frame, up to 32 frames), so
// a game in a window lands them about ten times a second, and a headless game, which runs
// thousands of frames a second, no more often than that. A process killed in between loses at
// most that tenth of a second's writes and 32 frames', all of them together.
class FrameWrites : public Subsystem {
public:
    static constexpr int kFramesPerLanding = 6; // a tenth of a second at 60 frames a second
    static constexpr double kSecondsPerLanding = 0.1;
    static constexpr int kFramesBetweenLooks = 32; // the longest gap between looks at the clock
    // Seconds on a steady clock; the real one unless a test brings its own.
    using Clock = std::function<double()>;
    explicit FrameWrites(Clock clock = nullptr);

    void BeginFrame() override;
    void EndFrame() override;

private:
    Clock m_clock;
    double m_since = 0.0; // when the frame of the first gathered write ended
    int m_frames = 0;     // frames ended since the gathered writes began
};

// Writes made while one is alive land together or not at all: the win of a round and the
// level it completes are one step on disk.
//   { PlayerPrefs::Batch batch; UserData::NextRound(); UserData::NextLevel(); }
class PlayerPrefs::Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    KeyValueStore* m_store;
    uint64_t m_storeId;
};

} // namespace Engine
