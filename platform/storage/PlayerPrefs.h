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

    // Between these two, the first write opens a batch that the end closes: the writes of one
    // frame are one step on disk (a coin counter set by each coin landing costs one commit a
    // frame, not one a coin). Replacing the store, or the runtime ending, closes it too.
    static void BeginGatheringWrites();
    static void EndGatheringWrites();

    // Changes whenever the content may have changed behind a cache: the store was
    // replaced or emptied, or another runtime's store is current. Callers that cache
    // values compare it before trusting them.
    static uint64_t Generation();
};
// Writes made while one is alive land together or not at all: the win of a round and the
// level it completes are one step on disk.
//   { PlayerPrefs::Batch batch; UserData::NextRound(); UserData::NextLevel(); }
// Gathers each frame's writes (see BeginGatheringWrites); the game boot adds it.
class FrameWrites : public Subsystem {
public:
    void BeginFrame() override { PlayerPrefs::BeginGatheringWrites(); }
    void EndFrame() override { PlayerPrefs::EndGatheringWrites(); }
};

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
