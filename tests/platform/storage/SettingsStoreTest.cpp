// The SQLite settings store: typed values, persistence, damaged files and bad values.
#include "platform/storage/SettingsStore.h"

#include "platform/runtime/Debug.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>

using namespace Engine;

namespace {

// Runs SQL on a database file behind the store's back.
void RawSql(const std::filesystem::path& file, const std::string& sql) {
    // A failed ASSERT_EQ returns from this helper alone, and the calling test goes on. Callers
    // close their store first, because an open store holds the file and would get in the way of a
    // second connection.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // SQLite sets this only on failure, hence the fallback to an empty string below. The text
    // belongs to SQLite's allocator and must go back through sqlite3_free, which accepts null.
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Finds the files a store put out of the way. The extension test leaves out side files such as
// "settings.damaged-1.db-wal", whose extension is ".db-wal". Directory order is unspecified, so
// callers rely on the count or on a single result.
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
    // The explicit length keeps all 6 bytes; without it the string would end at the null after
    // "a". The byte 0xff is never valid UTF-8, so text storage that validated or re-encoded would
    // show up here.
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
    // All values are written before the first one is read, so a write that disturbs another key is
    // caught as well.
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
    // The integer went away with its type: the read gives the default 1, not the earlier
    // 2147483647 and not a number parsed from the text.
    EXPECT_EQ(store->GetInt("int.max", 1), 1);

    EXPECT_TRUE(store->HasKey(""));
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_TRUE(store->DeleteKey("s.empty"));
    EXPECT_FALSE(store->HasKey("s.empty"));
    // Deleting reports whether the key is gone afterwards, not whether there was one to remove.
    EXPECT_TRUE(store->DeleteKey("absent"));

    // Keys are bound, never spliced into SQL.
    EXPECT_TRUE(store->SetInt("x'); DELETE FROM prefs; --", 1));
    EXPECT_EQ(store->GetInt("x'); DELETE FROM prefs; --"), 1);
    EXPECT_TRUE(store->HasKey("int.min"));

    {
        ScopedLogCapture log;
        // SQLite turns a bound NaN into NULL, which could not be read back as a float. The store
        // refuses it up front: the set returns false, logs the reason and creates no key.
        EXPECT_FALSE(store->SetFloat("nan", std::nanf("")));
        EXPECT_TRUE(log.Contains("NaN"));
    }
    EXPECT_FALSE(store->HasKey("nan"));

    const auto entries = store->Entries();
    ASSERT_FALSE(entries.empty());
    // Strictly less, so this proves both ascending key order and the absence of duplicates. The
    // assertion above keeps the loop from passing on an empty list.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].key, entries[i].key);

    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Entries().empty());
}

TEST(SettingsStore, PersistsInWalModeAndIsHeldByOneProcess) {
    TempDir dir;
    // Neither folder exists yet, so opening has to create the whole path.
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
        // Being in use must not count as damage: moving the file aside would pull the save away
        // from the process that holds it.
        EXPECT_TRUE(other->MovedAsidePath().empty());
    }
    // Closing lets go of the file. While this store is open, the reopen further down would get a
    // memory store too.
    store.reset();
    // Bytes 18 and 19 of the header are 2 for write-ahead logging.
    const std::string header = TempDir::Read(nested / "settings.db").substr(0, 20);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);

    auto reopened = SettingsStore::OpenInFolder(nested);
    EXPECT_EQ(reopened->GetInt("COIN_NUMBER"), 120);
    EXPECT_EQ(reopened->GetFloat("USD_NUMBER"), 12.34f);
    // The key was set and then deleted before closing, so the deletion has to reach the disk as
    // well as the writes.
    EXPECT_FALSE(reopened->HasKey("PLAYER_NAME"));
    EXPECT_TRUE(reopened->MovedAsidePath().empty());
}

TEST(SettingsStore, ReplaceAllIsAllOrNothing) {
    auto store = SettingsStore::OpenInMemory();
    store->SetInt("keep", 1);
    store->SetInt("gone", 2);
    // Listed in key order, because the result is compared directly with Entries(), which sorts.
    // "keep" changes from integer to text, and "gone" must vanish since the new set does not name
    // it.
    const std::vector<SettingEntry> good = {{"a", 1}, {"b", 2.5f}, {"keep", std::string("x")}};
    ASSERT_TRUE(store->ReplaceAll(good));
    EXPECT_EQ(store->Entries(), good);

    // The valid entry comes first on purpose. A replacement that cleared the store and then wrote
    // one entry at a time would fail at "d" with the old content lost and "c" left behind.
    const std::vector<SettingEntry> bad = {{"c", 3}, {"d", std::nanf("")}};
    ScopedLogCapture log;
    EXPECT_FALSE(store->ReplaceAll(bad));
    EXPECT_EQ(store->Entries(), good);
}

// A batch lands whole: a process killed inside it leaves none of its writes, one that ends
// it keeps them all; batches nest and only the outermost commits.
TEST(SettingsStore, ABatchLandsWholeOrNotAtAll) {
    TempDir dir;
    {
        auto store = SettingsStore::OpenInFolder(dir.path());
        store->SetInt("LAST_LEVEL", 4);
        store->SetInt("LAST_ROUND", 2);
    }
    // The store above is already closed here: an SQLite connection must not be carried across a
    // fork, and the child could not open a file its parent still holds.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = SettingsStore::OpenInFolder(dir.path());
        store->BeginBatch();
        store->SetInt("LAST_ROUND", 3); // the round is won...
        store->SetInt("LAST_LEVEL", 5); // ...and the level with it, but the process dies
        // _exit runs no destructors and no exit handlers, so the batch is still open when the
        // process ends, just as after a kill.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal may never have reached the batch, and the checks below would then
    // pass without testing anything.
    ASSERT_TRUE(WIFEXITED(status));
    {
        auto store = SettingsStore::OpenInFolder(dir.path());
        EXPECT_EQ(store->GetInt("LAST_LEVEL"), 4) << "a half-done batch left a write behind";
        EXPECT_EQ(store->GetInt("LAST_ROUND"), 2);
        ASSERT_TRUE(store->BeginBatch());
        store->SetInt("LAST_ROUND", 0);
        store->BeginBatch(); // nested: the outer batch decides
        store->SetInt("LAST_LEVEL", 5);
        // The depth drops from 2 to 1, so nothing is committed yet. The ReplaceAll that follows
        // must work inside the batch still open, and the next end takes the depth to 0 and
        // commits.
        EXPECT_TRUE(store->EndBatch());
        EXPECT_TRUE(store->ReplaceAll({{"LAST_LEVEL", 5}, {"LAST_ROUND", 0}, {"COIN_NUMBER", 50}}));
        EXPECT_TRUE(store->EndBatch());
        EXPECT_TRUE(store->EndBatch()) << "an extra end is harmless";
    }
    auto store = SettingsStore::OpenInFolder(dir.path());
    EXPECT_EQ(store->GetInt("LAST_LEVEL"), 5);
    EXPECT_EQ(store->GetInt("LAST_ROUND"), 0);
    // Only the ReplaceAll inside the batch wrote this key, so 50 shows that the replacement landed
    // with the rest.
    EXPECT_EQ(store->GetInt("COIN_NUMBER"), 50);
}

// Whatever is in the file, opening gives a working store; a bad file is kept, moved aside.
TEST(SettingsStore, DamagedOrForeignFilesAreMovedAside) {
    // Each case makes one kind of bad file at the given path; the loop below then expects the same
    // outcome from all of them.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const auto& f) { TempDir::Write(f, std::string(5000, '\x5a') + "not a database"); }},
        {"sqlite header then garbage",
         [](const auto& f) {
             // The magic text is 15 characters plus a null byte, and the length 16 keeps that
             // null. The file passes a look at its first bytes and fails only when the rest is
             // read.
             TempDir::Write(f, std::string("SQLite format 3\0", 16) + std::string(4000, '\x01'));
         }},
        {"truncated store",
         [](const auto& f) {
             {
                 // The inner block closes the store before the file is cut, so the rows have been
                 // moved from the write-ahead log into the main file. 3000 rows fill many pages,
                 // and halving the file loses pages that the database still refers to.
                 auto s = SettingsStore::Open(f);
                 for (int i = 0; i < 3000; ++i)
                     s->SetString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"foreign database", [](const auto& f) { RawSql(f, "CREATE TABLE scores(name TEXT, points INT)"); }},
        {"our id, other layout",
         [](const auto& f) {
             // The id and the version are acceptable here, so only a check of the table's layout
             // can reject this file.
             RawSql(f, "PRAGMA application_id=1364873009; PRAGMA user_version=1; CREATE TABLE prefs(k, v)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "settings.db";
        c.make(file);
        // Taken before the store touches the file, to prove later that the moved copy has the same
        // bytes.
        const std::string before = TempDir::Read(file);

        ScopedLogCapture log;
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(log.Contains("is not a valid settings store"))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.Contains("moved it to"));
        const auto moved = MovedAside(dir);
        // Stops the test here if the count is wrong, because moved[0] is read next.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(store->MovedAsidePath(), moved[0]);
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not thousands
        // of binary bytes.
        EXPECT_TRUE(TempDir::Read(moved[0]) == before) << "the moved file was changed";
        // Of these cases only the truncated store ever held "key0". Its absence shows that nothing
        // is salvaged from a damaged file: the replacement starts empty.
        EXPECT_FALSE(store->HasKey("key0"));
        EXPECT_TRUE(store->SetInt("fresh", 1));
        store.reset();
        // The replacement must itself be valid on disk, so a second open finds the value written
        // before closing.
        EXPECT_EQ(SettingsStore::Open(file)->GetInt("fresh"), 1);
    }
}

TEST(SettingsStore, EmptyFileIsAFreshStoreAndAGoodStoreIsKept) {
    TempDir dir;
    const auto file = dir / "settings.db";
    // SQLite takes a zero-byte file for an empty database, so this is a new store and not a
    // damaged one: nothing is logged or moved.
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
    // The result is dropped, which closes the store at once and leaves the path free for the next
    // bad file. The two opens come moments apart, so the second move needs a name of its own; if
    // it reused the first, the count below would be 1.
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
    // SQLite columns accept such values although the store itself would not write them: a blob, an
    // integer of 2^32, and two doubles beyond the largest float, about 3.4e38.
    RawSql(file, "INSERT INTO prefs VALUES('blob', x'0102'), ('big', 4294967296), ('huge', 1e300), "
                 "('nan-ish', -1e39)");
    auto store = SettingsStore::Open(file);
    // Single bad values do not make the whole file damaged; it stays in place and the good key
    // stays readable.
    EXPECT_TRUE(store->MovedAsidePath().empty());
    // Cut to 32 bits, 4294967296 would read as 0. Getting -1 back shows that the range is checked
    // before the conversion.
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    // A stored infinity is a legal value, but a finite double too large for a float must give the
    // default and not turn into infinity.
    EXPECT_EQ(store->GetFloat("huge", 0.5f), 0.5f);
    EXPECT_EQ(store->GetFloat("nan-ish", 0.5f), 0.5f);
    EXPECT_EQ(store->GetInt("good"), 5);
    const auto entries = store->Entries();
    // Rows that cannot be read are left out of the listing, so of the five only "good" remains.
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
    // A folder cannot be created beneath a plain file, not even by root, so this fails for every
    // user, unlike a test built on permissions.
    auto store = SettingsStore::OpenInFolder(dir / "plainfile" / "sub");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("kept in memory"));
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(TempDir::Read(dir / "plainfile"), "x");
}

namespace {

// Runs `change` on the file's attributes with chattr; false where the file system or the
// user cannot.
bool Chattr(const char* change, const std::filesystem::path& file) {
    // The error output is dropped because a refusal is an expected answer: callers skip their case
    // when this returns false.
    const std::string command = std::string("chattr ") + change + " '" + file.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

int ErrorLines(const ScopedLogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.type == LogType::Error;
    return n;
}

} // namespace

// A store the game cannot write is never moved aside or changed: what can be read of it is
// copied into memory, the reason is said once, and the store says what kind of trouble it is.
TEST(SettingsStore, StoresThatCannotBeWrittenAreLeftAndReadWherePossible) {
    using P = SettingsStore::Problem;
    // One kind of trouble and what the store must say about it. `reason` is a piece of text to
    // find in ProblemReason(), not the whole message.
    struct Case {
        const char* what;
        std::string file; // in the test's folder
        // Makes the trouble at `file` (a store with level 7 and 275 coins may be there already);
        // false: this machine cannot make it.
        std::function<bool(const std::filesystem::path& file)> make;
        P problem;
        const char* reason;
        bool keepsLevel; // the player's progress is read
    };
    // The store closes on return, so each case changes a finished file that nothing holds.
    const auto save = [](const std::filesystem::path& file) {
        auto store = SettingsStore::Open(file);
        store->SetInt("LAST_LEVEL", 7);
        store->SetInt("COIN_NUMBER", 275);
    };
    const Case cases[] = {
        {"written by a newer version", "settings.db",
         [&](const auto& f) {
             // A valid store with a higher version number. Level 7 is in it, yet the test expects
             // the default, because nothing is read from a version this code does not know.
             save(f);
             RawSql(f, "PRAGMA user_version=2");
             return true;
         },
         P::NewerVersion, "newer version of the game (store version 2", false},
        {"immutable", "settings.db",
         [&](const auto& f) {
             save(f);
             // The immutable flag stops root too, but setting it takes privileges. The next case
             // is its counterpart: it works for ordinary users and is skipped for root, so between
             // them one can usually run.
             return Chattr("+i", f);
         },
         P::NoPermission, "read-only", true},
        {"read-only file", "settings.db",
         [&](const auto& f) {
             save(f);
             std::filesystem::permissions(f, std::filesystem::perms::owner_read);
             return geteuid() != 0; // permissions do not stop root
         },
         P::NoPermission, "read-only", true},
        {"a folder", "settings.db",
         [](const auto& f) {
             std::filesystem::create_directories(f);
             return true;
         },
         P::NotAFile, "folder, not a file", false},
        {"a FIFO", "settings.db", [](const auto& f) { return mkfifo(f.c_str(), 0600) == 0; }, P::NotAFile,
         "not a plain file", false},
        {"a dangling link", "settings.db",
         [](const auto& f) {
             // Creating a database through the link could make gone.db at the far end; the store
             // has to name the missing target instead.
             std::filesystem::create_symlink(f.parent_path() / "gone.db", f);
             return true;
         },
         P::NotAFile, "gone.db, which does not exist", false},
        {"a link to /dev/null", "settings.db",
         [](const auto& f) {
             // Reading /dev/null gives zero bytes, just like the empty file that counts as a fresh
             // store, and writes to it vanish. Only the file's type tells them apart.
             std::filesystem::create_symlink("/dev/null", f);
             return true;
         },
         P::NotAFile, "not a plain file", false},
        {"the data folder is a file", "data/settings.db",
         [](const auto& f) {
             TempDir::Write(f.parent_path(), "x");
             return true;
         },
         P::NotAFile, "is not a folder", false},
        {"a name too long", std::string(300, 'n') + ".db", [](const auto&) { return true; }, P::CannotOpen,
         "too long", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path file = dir / c.file;
        if (!c.make(file)) {
            // Clears the flag in case it was set before `make` gave up; an immutable file could
            // not be deleted with the folder.
            Chattr("-i", file);
            continue; // not on this machine
        }
        // The overload with an error code is needed for the 303-character name: the other one
        // throws when the path cannot be examined.
        std::error_code ec;
        const bool regular = std::filesystem::is_regular_file(file, ec);
        const std::string before = regular ? TempDir::Read(file) : std::string();

        ScopedLogCapture log;
        // For the FIFO, returning at all is part of the test: a plain open for reading waits until
        // some process opens the other end.
        auto store = SettingsStore::Open(file);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->GetProblem(), c.problem);
        EXPECT_NE(store->ProblemReason().find(c.reason), std::string::npos) << store->ProblemReason();
        EXPECT_TRUE(store->MovedAsidePath().empty());
        EXPECT_TRUE(MovedAside(dir).empty());
        EXPECT_EQ(ErrorLines(log), 1);
        EXPECT_TRUE(log.Contains("progress will not be kept"));
        EXPECT_FALSE(log.Contains("is the game running")) << "the hint belongs to a store in use";
        EXPECT_FALSE(log.Contains("rollback")) << "a later error hid the real one";
        // The defaults differ from the saved values, 1 against 7 and 0 against 275, so these lines
        // tell a copied store from an empty one.
        EXPECT_EQ(store->GetInt("LAST_LEVEL", 1), c.keepsLevel ? 7 : 1);
        EXPECT_EQ(store->GetInt("COIN_NUMBER"), c.keepsLevel ? 275 : 0);
        EXPECT_TRUE(store->SetInt("COIN_NUMBER", 300)); // the run plays on in memory
        // Closed before the file is read again, so a write made while closing would be noticed
        // too.
        store.reset();
        if (regular) {
            EXPECT_TRUE(TempDir::Read(file) == before) << "the store was changed";
        }
        Chattr("-i", file);
    }
}

TEST(SettingsStore, AStoreInUseIsBusy) {
    TempDir dir;
    auto held = SettingsStore::OpenInFolder(dir.path());
    held->SetInt("LAST_LEVEL", 7);
    ScopedLogCapture log;
    auto other = SettingsStore::OpenInFolder(dir.path());
    EXPECT_EQ(other->GetProblem(), SettingsStore::Problem::Busy);
    EXPECT_NE(other->ProblemReason().find("is the game running?"), std::string::npos);
    EXPECT_EQ(ErrorLines(log), 1);
    // Even a read-only open is refused while another store holds the file, and the holder carries
    // on undisturbed.
    EXPECT_EQ(SettingsStore::OpenReadOnly(dir / "settings.db").problem, SettingsStore::OpenProblem::Busy);
    EXPECT_EQ(held->GetInt("LAST_LEVEL"), 7);
}

// A full disk: every write fails, the first one is an error and the rest are counted. The
// disk fills in a child process whose file size limit stands in for it.
TEST(SettingsStore, FailedWritesAreCountedAndSaidOnce) {
    TempDir dir;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The signal setting and the size limit apply to a whole process, so they are confined to a
    // child.
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // writes past the limit fail with EFBIG instead
        int code = 0;
        {
            auto store = SettingsStore::OpenInFolder(dir.path());
            store->SetInt("LAST_LEVEL", 3);
            // The limit is 204800 bytes for each file, and the loop below writes 400 values of
            // 2000 bytes, 800000 in all. Even the database and its log together cannot take that,
            // so some writes must fail.
            const rlimit limit{200 * 1024, 200 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            ScopedLogCapture log;
            int failed = 0;
            for (int i = 0; i < 400; ++i)
                failed += !store->SetString("KEY_" + std::to_string(i), std::string(2000, 'v'));
            const bool reason = store->WriteError().find("could not write") != std::string::npos;
            // A batch that cannot land loses every write in it, and each one counts.
            const uint64_t before = store->FailedWrites();
            store->BeginBatch();
            for (int i = 0; i < 5; ++i)
                store->SetString("BATCHED_" + std::to_string(i), std::string(2000, 'b'));
            // The batch fails as a whole: its five writes all count as failed, and none of its
            // keys can be read afterwards.
            store->EndBatch();
            const bool batchCounted = store->FailedWrites() - before >= 5 && !store->HasKey("BATCHED_0");
            // Adds whatever the batch contributed, so check 11 really tests the loop. With 300
            // failures there and 5 here, both sides must be 305.
            failed += static_cast<int>(store->FailedWrites() - before);
            const bool checks[] = {
                failed > 0,                                                       // 10
                store->FailedWrites() == static_cast<uint64_t>(failed),           // 11
                ErrorLines(log) == 1 && log.Contains("progress cannot be saved"), // 12
                reason,                                                           // 13
                store->GetInt("LAST_LEVEL") == 3,                                 // 14: what was saved stays
                batchCounted,                                                     // 15
            };
            // Runs from the last check to the first, so the lowest failing number wins: if checks
            // 11 and 14 both fail, the exit code is 11.
            for (int i = 5; i >= 0; --i)
                if (!checks[i]) code = 10 + i;
        }
        // Test assertions made in the child would not reach the parent, so the exit code carries
        // the result. The block above has already closed the store.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 none failed, 11 miscounted, 12 not said once, 13 no reason, "
                                         "14 lost a saved value, 15 a failed batch miscounted";
}
