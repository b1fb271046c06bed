#include "platform/storage/PlayerPrefs.h"

#include "platform/runtime/RuntimeLocal.h"
#include "platform/storage/SettingsStore.h"

#include <chrono>
#include <utility>

namespace Engine {
namespace {
// Generations count for the whole process, so a cache filled under one runtime's store
// never mistakes another runtime's store for it.
uint64_t g_lastGeneration = 0;
uint64_t NextGeneration() { return ++g_lastGeneration; }

struct Prefs {
    std::unique_ptr<KeyValueStore> store; // null until first used or set
    uint64_t generation = NextGeneration();
    uint64_t storeId = NextGeneration(); // moves only when the store is replaced
    std::string openProblem;             // why the folder's store keeps nothing; empty when it does
    bool gathering = false;              // between BeginGatheringWrites and its end
    bool gatheredBatch = false;          // a gathered write opened a batch on `store`

    // The frame's batch lands before the store goes.
    void CloseGathered() {
        if (gatheredBatch && store) store->EndBatch();
        gatheredBatch = false;
    }
    ~Prefs() { CloseGathered(); }
};
// Each runtime has its store; it is closed with the runtime.
RuntimeLocal<Prefs> g_prefs;
} // namespace

KeyValueStore& PlayerPrefs::Store() {
    Prefs& prefs = g_prefs;
    if (!prefs.store) prefs.store = SettingsStore::OpenInMemory();
    return *prefs.store;
}

namespace {
// The store a write goes to: while gathering, the first write opens the batch.
KeyValueStore& WriteStore() {
    KeyValueStore& store = PlayerPrefs::Store();
    Prefs& prefs = g_prefs;
    if (prefs.gathering && !prefs.gatheredBatch) {
        prefs.gatheredBatch = true;
        store.BeginBatch();
    }
    return store;
}
} // namespace

void PlayerPrefs::BeginGatheringWrites() { g_prefs->gathering = true; }
void PlayerPrefs::LandGatheredWrites() { g_prefs->CloseGathered(); }
bool PlayerPrefs::HasGatheredWrites() { return g_prefs->gatheredBatch; }

void PlayerPrefs::EndGatheringWrites() {
    Prefs& prefs = g_prefs;
    prefs.gathering = false;
    prefs.CloseGathered();
}

FrameWrites::FrameWrites(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
}

void FrameWrites::BeginFrame() { PlayerPrefs::BeginGatheringWrites(); }

void FrameWrites::EndFrame() {
    if (!PlayerPrefs::HasGatheredWrites()) {
        m_frames = 0;
        return;
    }
    if (m_frames++ == 0) m_since = m_clock();
    // The clock is looked at after the sixth frame, the seventh, the eighth, the tenth, the
    // fourteenth, the twenty-second, the thirty-eighth and every thirty-second frame after: a
    // window's frames reach the tenth of a second at the seventh, and a headless game, which
    // runs thousands of frames a second, reads the clock about a hundred times a second.
    const int over = m_frames - kFramesPerLanding;
    if (over < 0 || ((over & (over - 1)) != 0 && over % kFramesBetweenLooks != 0)) return;
    if (m_clock() - m_since < kSecondsPerLanding) return;
    m_frames = 0;
    PlayerPrefs::LandGatheredWrites();
}

void PlayerPrefs::OpenFolder(const std::filesystem::path& dataDir) {
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInFolder(dataDir);
    std::string problem =
        store->GetProblem() != SettingsStore::Problem::None ? store->ProblemReason() : std::string();
    SetStore(std::move(store));
    g_prefs->openProblem = std::move(problem);
}

std::string PlayerPrefs::SaveProblem() {
    const Prefs& prefs = g_prefs;
    if (!prefs.openProblem.empty()) return prefs.openProblem;
    if (prefs.store && prefs.store->FailedWrites() > 0) return prefs.store->WriteError();
    return {};
}

uint64_t PlayerPrefs::FailedWrites() {
    Prefs& prefs = g_prefs;
    prefs.CloseGathered();
    return prefs.store ? prefs.store->FailedWrites() : 0;
}

std::unique_ptr<KeyValueStore> PlayerPrefs::SetStore(std::unique_ptr<KeyValueStore> store) {
    Prefs& prefs = g_prefs;
    prefs.CloseGathered();
    prefs.generation = NextGeneration();
    prefs.storeId = NextGeneration();
    std::unique_ptr<KeyValueStore> previous = std::move(prefs.store);
    prefs.store = std::move(store);
    prefs.openProblem.clear();
    return previous;
}

uint64_t PlayerPrefs::Generation() { return g_prefs->generation; }

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { WriteStore().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { WriteStore().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    WriteStore().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { WriteStore().DeleteKey(key); }

void PlayerPrefs::DeleteAll() {
    WriteStore().DeleteAll();
    g_prefs->generation = NextGeneration();
}

PlayerPrefs::Batch::Batch() : m_store(&Store()), m_storeId(g_prefs->storeId) { m_store->BeginBatch(); }

// A store replaced meanwhile is gone, and closing it dropped what the batch had not finished.
PlayerPrefs::Batch::~Batch() {
    if (g_prefs->storeId == m_storeId) m_store->EndBatch();
}

} // namespace Engine
