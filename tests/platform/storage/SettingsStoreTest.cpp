// The SQLite settings store: typed values, persistence, damaged files and bad values.
#include "platform/storage/SettingsStore.h"

#include "platform/runtime/Debug.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

using namespace Engine;

namespace {

// Runs SQL on a database file behind the store's back.
void RawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

std::vector<std::filesystem::path> MovedAside(const TempDir& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("settings.damaged-", 0) == 0 && e.path().extension() == ".db")
            out.push_back(e.path());
    return out;
}

} // namespace

TEST(SettingsStore, TypedValues) {
    auto store = SettingsStore::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    const float denormal = std::numeric_limits<float>::denorm_min();
    const std::string binary("a\0b\xff\xc3\xa9", 6);
    const std::vector<SettingEntry> values = {
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"f.tiny", denormal},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.inf", -std::numeric_limits<float>::infinity()},
        {"f.third", 1.0f / 3.0f},
        {"s.empty", std::string()},
        {"s.binary", binary},
        {"", std::string("empty key")},
    };
    for (const SettingEntry& e : values)
        EXPECT_TRUE(store->Set(e.key, e.value)) << e.key;
    for (const SettingEntry& e : values)
        EXPECT_EQ(store->Get(e.key), e.value) << e.key;

    // A key read as another type gives the default; setting it again replaces the type.
    EXPECT_EQ(store->GetInt("f.third", -5), -5);
    EXPECT_EQ(store->GetFloat("int.max", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("int.max", "d"), "d");
    EXPECT_EQ(store->GetInt("absent", 7), 7);
    EXPECT_TRUE(store->SetString("int.max", "now text"));
    EXPECT_EQ(store->GetString("int.max"), "now text");
    EXPECT_EQ(store->GetInt("int.max", 1), 1);

    EXPECT_TRUE(store->HasKey(""));
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_TRUE(store->DeleteKey("s.empty"));
    EXPECT_FALSE(store->HasKey("s.empty"));
    EXPECT_TRUE(store->DeleteKey("absent"));

    // Keys are bound, never spliced into SQL.
    EXPECT_TRUE(store->SetInt("x'); DELETE FROM prefs; --", 1));
    EXPECT_EQ(store->GetInt("x'); DELETE FROM prefs; --"), 1);
    EXPECT_TRUE(store->HasKey("int.min"));

    {
        ScopedLogCapture log;
        EXPECT_FALSE(store->SetFloat("nan", std::nanf("")));
        EXPECT_TRUE(log.Contains("NaN"));
    }
    EXPECT_FALSE(store->HasKey("nan"));

    const auto entries = store->Entries();
    ASSERT_FALSE(entries.empty());
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].key, entries[i].key);

    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Entries().empty());
}

TEST(SettingsStore, PersistsInWalModeAndIsHeldByOneProcess) {
    TempDir dir;
    const auto nested = dir.path() / "a" / "b";
    auto store = SettingsStore::OpenInFolder(nested);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Path(), nested / "settings.db");
    store->SetInt("COIN_NUMBER", 120);
    store->SetFloat("USD_NUMBER", 12.34f);
    store->SetString("PLAYER_NAME", "Jacob");
    store->DeleteKey("PLAYER_NAME");
    {
        // A second opener (another game, a save command) must not edit a save in use.
        ScopedLogCapture log;
        auto other = SettingsStore::OpenInFolder(nested);
        EXPECT_FALSE(other->IsPersistent());
        EXPECT_TRUE(log.Contains("kept in memory"));
        EXPECT_TRUE(other->MovedAsidePath().empty());
    }
    store.reset();
    // Bytes 18 and 19 of the header are 2 for write-ahead logging.
    const std::string header = TempDir::Read(nested / "settings.db").substr(0, 20);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);

    auto reopened = SettingsStore::OpenInFolder(nested);
    EXPECT_EQ(reopened->GetInt("COIN_NUMBER"), 120);
    EXPECT_EQ(reopened->GetFloat("USD_NUMBER"), 12.34f);
    EXPECT_FALSE(reopened->HasKey("PLAYER_NAME"));
    EXPECT_TRUE(reopened->MovedAsidePath().empty());
}

TEST(SettingsStore, ReplaceAllIsAllOrNothing) {
    auto store = SettingsStore::OpenInMemory();
    store->SetInt("keep", 1);
    store->SetInt("gone", 2);
    const std::vector<SettingEntry> good = {{"a", 1}, {"b", 2.5f}, {"keep", std::string("x")}};
    ASSERT_TRUE(store->ReplaceAll(good));
    EXPECT_EQ(store->Entries(), good);

    const std::vector<SettingEntry> bad = {{"c", 3}, {"d", std::nanf("")}};
    ScopedLogCapture log;
    EXPECT_FALSE(store->ReplaceAll(bad));
    EXPECT_EQ(store->Entries(), good);
}

// Whatever is in the file, opening gives a working store; a bad file is kept, moved aside.
TEST(SettingsStore, DamagedOrForeignFilesAreMovedAside) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const auto& f) { TempDir::Write(f, std::string(5000, '\x5a') + "not a database"); }},
        {"sqlite header then garbage",
         [](const auto& f) {
             TempDir::Write(f, std::string("SQLite format 3\0", 16) + std::string(4000, '\x01'));
         }},
        {"truncated store",
         [](const auto& f) {
             {
                 auto s = SettingsStore::Open(f);
                 for (int i = 0; i < 3000; ++i)
                     s->SetString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"foreign database", [](const auto& f) { RawSql(f, "CREATE TABLE scores(name TEXT, points INT)"); }},
        {"our id, other layout",
         [](const auto& f) {
             RawSql(f, "PRAGMA application_id=1364873009; PRAGMA user_version=1; CREATE TABLE prefs(k, v)");
         }},
        {"newer layout",
         [](const auto& f) {
             { SettingsStore::Open(f); }
             RawSql(f, "PRAGMA user_version=2");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "settings.db";
        c.make(file);
        const std::string before = TempDir::Read(file);

        ScopedLogCapture log;
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(log.Contains("is not a valid settings store"))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.Contains("moved it to"));
        const auto moved = MovedAside(dir);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(store->MovedAsidePath(), moved[0]);
        EXPECT_TRUE(TempDir::Read(moved[0]) == before) << "the moved file was changed";
        EXPECT_FALSE(store->HasKey("key0"));
        EXPECT_TRUE(store->SetInt("fresh", 1));
        store.reset();
        EXPECT_EQ(SettingsStore::Open(file)->GetInt("fresh"), 1);
    }
}

TEST(SettingsStore, EmptyFileIsAFreshStoreAndAGoodStoreIsKept) {
    TempDir dir;
    const auto file = dir / "settings.db";
    TempDir::Write(file, "");
    {
        ScopedLogCapture log;
        auto store = SettingsStore::Open(file);
        EXPECT_TRUE(log.Lines().empty());
        store->SetInt("a", 1);
    }
    ScopedLogCapture log;
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("a"), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(MovedAside(dir).empty());
}

TEST(SettingsStore, TwoDamagedFilesInOneSecondKeepBoth) {
    TempDir dir;
    const auto file = dir / "settings.db";
    ScopedLogCapture log;
    TempDir::Write(file, std::string(2048, 'x'));
    SettingsStore::Open(file);
    TempDir::Write(file, std::string(2048, 'y'));
    SettingsStore::Open(file);
    EXPECT_EQ(MovedAside(dir).size(), 2u);
}

TEST(SettingsStore, UnreadableValuesFallBackToDefaults) {
    TempDir dir;
    const auto file = dir / "settings.db";
    {
        auto store = SettingsStore::Open(file);
        store->SetInt("good", 5);
    }
    RawSql(file, "INSERT INTO prefs VALUES('blob', x'0102'), ('big', 4294967296), ('huge', 1e300), "
                 "('nan-ish', -1e39)");
    auto store = SettingsStore::Open(file);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    EXPECT_EQ(store->GetFloat("huge", 0.5f), 0.5f);
    EXPECT_EQ(store->GetFloat("nan-ish", 0.5f), 0.5f);
    EXPECT_EQ(store->GetInt("good"), 5);
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "good");
    // A bad value is simply overwritten by the next set.
    EXPECT_TRUE(store->SetInt("big", 3));
    EXPECT_EQ(store->GetInt("big"), 3);
}

TEST(SettingsStore, UnwritableFolderFallsBackToMemory) {
    TempDir dir;
    TempDir::Write(dir / "plainfile", "x");
    ScopedLogCapture log;
    auto store = SettingsStore::OpenInFolder(dir / "plainfile" / "sub");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("kept in memory"));
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(TempDir::Read(dir / "plainfile"), "x");
}
