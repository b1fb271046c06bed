#pragma once
// The desktop settings store: one SQLite database in the data folder, in WAL mode,
// every setter one committed write. A killed process loses nothing that was set.
// Opening never fails the game: a file that is not a valid store is moved aside
// under a timestamped name and a fresh store starts; when the file cannot be written
// (no permission, in use, not a file, written by a newer version) it is left as it is, what
// can be read of it is copied, and the settings live in memory for this run: Problem() says
// why. Tools that only look at a store open it read-only: then nothing on disk changes, and
// damage is reported rather than repaired.
#include "platform/storage/KeyValueStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class SettingsStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.db";

    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<SettingsStore> OpenInFolder(const std::filesystem::path& dataDir) {
        return Open(dataDir / kFileName);
    }
    static std::unique_ptr<SettingsStore> OpenInMemory();

    // Why a store opened for the game keeps nothing on disk.
    enum class Problem { None, NoPermission, Busy, NotAFile, NewerVersion, CannotOpen };

    enum class OpenProblem { None, Missing, Damaged, Unreadable, Busy, NewerVersion };
    struct ReadOnlyOpen {
        std::unique_ptr<SettingsStore> store; // null unless `problem` is None
        OpenProblem problem = OpenProblem::None;
        std::string reason; // why, for a person
    };
    // Opens an existing store file only for reading; its writes fail. Damaged is what Open
    // would move aside; Busy is a store another process holds; NewerVersion one written by a
    // later game; Unreadable covers files that cannot be read.
    static ReadOnlyOpen OpenReadOnly(const std::filesystem::path& file);

    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // False for an in-memory store (asked for, or the fallback when the file failed).
    bool IsPersistent() const;
    // The database file; empty in memory.
    const std::filesystem::path& Path() const;
    // Where a damaged file was moved when this store was opened; empty when it was not.
    const std::filesystem::path& MovedAsidePath() const;
    bool IsReadOnly() const;
    // Why this store, opened on a file, keeps nothing there (None when it does), and the
    // reason for a person ("permission denied", "not a file", ...).
    Problem GetProblem() const;
    const std::string& ProblemReason() const;

    std::optional<SettingValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const SettingValue& value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::vector<SettingEntry> Entries() const override;
    bool ReplaceAll(const std::vector<SettingEntry>& entries) override;
    bool BeginBatch() override;
    bool EndBatch() override;
    uint64_t FailedWrites() const override;
    std::string WriteError() const override;

    struct Impl;

private:
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace Engine
