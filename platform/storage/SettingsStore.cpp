#include "platform/storage/SettingsStore.h"

#include "platform/runtime/Debug.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <system_error>

namespace Engine {
namespace {

// Marks our databases so that a foreign SQLite file in the data folder is not taken for a store.
constexpr int32_t kApplicationId = 0x515A5331; // "QZS1"
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

enum class Outcome { Ok, NotAStore, Newer, CannotOpen };

// Errors that say the file itself is bad; anything else (busy, no permission, disk
// trouble) must not get a good store moved aside.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string_view ToView(const std::string_view key) { return key.data() ? key : std::string_view(""); }

// Resets a shared statement when the call that used it ends.
class Use {
public:
    explicit Use(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Use() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt;
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    text = ToView(text);
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool BindValue(sqlite3_stmt* stmt, int index, const SettingValue& value) {
    switch (TypeOf(value)) {
    case SettingType::Int: return sqlite3_bind_int(stmt, index, std::get<int32_t>(value)) == SQLITE_OK;
    case SettingType::Float:
        return sqlite3_bind_double(stmt, index, static_cast<double>(std::get<float>(value))) == SQLITE_OK;
    case SettingType::String: BindText(stmt, index, std::get<std::string>(value)); return true;
    }
    return false;
}

// A column as one of our three types; values of any other kind or range are unreadable.
std::optional<SettingValue> ReadValue(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return SettingValue(static_cast<int32_t>(v));
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, col);
        if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) return std::nullopt;
        return SettingValue(static_cast<float>(v));
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return SettingValue(
            std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))));
    }
    default: return std::nullopt;
    }
}

// A file name as an SQLite URI ("file:" + path), every byte outside the plain set escaped.
std::string FileUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(file, ec);
    if (ec) full = file;
    std::string uri = "file:";
    for (const unsigned char c : full.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri;
}

// What kind of trouble an error of SQLite (and the system call under it) is for a store
// that was to be written.
SettingsStore::Problem Kind(int rc, int sysErrno) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return SettingsStore::Problem::Busy;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH ||
        sysErrno == EACCES || sysErrno == EPERM || sysErrno == EROFS)
        return SettingsStore::Problem::NoPermission;
    if (sysErrno == EISDIR || sysErrno == ENOTDIR) return SettingsStore::Problem::NotAFile;
    return SettingsStore::Problem::CannotOpen;
}

// A store name that is there but is no plain file (a folder, a FIFO, a device, a link to
// nothing) is never handed to SQLite: a FIFO would block the game, a device swallow its writes.
std::string NotAFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto link = std::filesystem::symlink_status(file, ec);
    if (ec || link.type() == std::filesystem::file_type::not_found) return {};
    const auto target = std::filesystem::status(file, ec);
    if (target.type() == std::filesystem::file_type::not_found) {
        std::error_code readEc;
        const auto to = std::filesystem::read_symlink(file, readEc);
        return "it is a link to " +
               (readEc ? std::string("a missing file") : to.string() + ", which does not exist");
    }
    if (target.type() == std::filesystem::file_type::directory) return "it is a folder, not a file";
    if (target.type() != std::filesystem::file_type::regular) return "it is not a plain file";
    return {};
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

} // namespace

struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    std::filesystem::path path;
    std::filesystem::path movedAside;
    bool readOnly = false;
    SettingsStore::Problem problem = SettingsStore::Problem::None;
    std::string problemReason;
    // The error codes of the last failure while opening.
    int errRc = SQLITE_OK;
    int errNo = 0;
    // Writes that failed since the store was opened; only the first is logged.
    uint64_t failedWrites = 0;
    std::string writeError;
    // Open batches (nested BeginBatch calls) and whether the outermost one began a transaction.
    int batchDepth = 0;
    bool batchOpen = false;
    uint64_t batchWrites = 0; // writes made in the open batch: lost with it if it cannot commit
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* all = nullptr;

    ~Impl() {
        for (sqlite3_stmt* s : {get, set, has, del, delAll, all})
            sqlite3_finalize(s);
        if (db) sqlite3_close_v2(db);
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    void LogFailure(std::string_view what) const {
        Debug::LogError("Settings: could not " + std::string(what) + ": " + Error());
    }

    // A write that did not happen: the game's progress is at stake, so the first one is an
    // error; a full disk fails every later write too, and those are only counted.
    void WriteFailed(std::string_view what, uint64_t writes = 1) {
        writeError = "could not " + std::string(what) + ": " + Error();
        const bool first = failedWrites == 0;
        failedWrites += writes;
        if (first)
            Debug::LogError("Settings: progress cannot be saved in " + path.string() + ": " + writeError);
    }

    // One row of one text column, for pragmas.
    bool QueryText(const char* sql, std::string& out, int& rc) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                out = text ? text : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                out.clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_OK;
    }

    Outcome Prepare(std::string& reason);
};

namespace {

struct Attempt {
    std::unique_ptr<SettingsStore::Impl> impl;
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

Outcome Classify(int rc) { return IsDamage(rc) ? Outcome::NotAStore : Outcome::CannotOpen; }

enum class Access { Memory, ReadWrite, ReadOnly };

Attempt TryOpen(const std::filesystem::path& path, Access access) {
    Attempt a;
    a.impl = std::make_unique<SettingsStore::Impl>();
    SettingsStore::Impl& s = *a.impl;
    s.path = access == Access::Memory ? std::filesystem::path() : path;
    s.readOnly = access == Access::ReadOnly;
    std::string name = access == Access::Memory ? ":memory:" : path.string();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (s.readOnly) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        // Without a write-ahead log beside it, the file alone is the whole store: read it as
        // immutable, so that not even SQLite's own index or log files appear. A log means a
        // game holds the store (reading then reports it busy) or one was killed (the log is
        // read, and SQLite may leave its index file beside it).
        std::error_code ec;
        if (!std::filesystem::exists(path.string() + "-wal", ec)) {
            name = FileUri(path) + "?immutable=1";
            flags |= SQLITE_OPEN_URI;
        }
    }
    const int rc = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        a.outcome = Classify(rc);
        s.errRc = rc;
        s.errNo = s.db ? sqlite3_system_errno(s.db) : 0;
        a.reason = s.errNo ? std::strerror(s.errNo) : s.Error();
        return a;
    }
    sqlite3_extended_result_codes(s.db, 1);
    // SQLite quietly opens a file it may not write for reading only; the game must know.
    if (access == Access::ReadWrite && sqlite3_db_readonly(s.db, "main") == 1) {
        a.outcome = Outcome::CannotOpen;
        s.errRc = SQLITE_READONLY;
        a.reason = "it is read-only";
        return a;
    }
    sqlite3_busy_timeout(s.db, 500); // another process may be closing the store just now
    a.outcome = s.Prepare(a.reason);
    return a;
}

} // namespace

Outcome SettingsStore::Impl::Prepare(std::string& reason) {
    int rc = SQLITE_OK;
    std::string text;
    auto fail = [&](std::string why) {
        errRc = sqlite3_extended_errcode(db);
        errNo = sqlite3_system_errno(db);
        reason = std::move(why) + ": " + Error();
        return Classify(rc);
    };

    // One game process owns its save. Holding the lock for the whole run spares every
    // write its lock calls and keeps a second process from editing a save in use. Set
    // before the first read, so that no shared-memory index is made.
    if (!path.empty() && !readOnly && !Exec("PRAGMA locking_mode=EXCLUSIVE")) {
        rc = sqlite3_errcode(db);
        return fail("cannot set it up");
    }

    // Look before changing anything, so that a foreign file is moved aside exactly as it was.
    // The first statement reads the header: a file that is no database fails here.
    std::string appId, version, objects;
    if (!QueryText("PRAGMA application_id", appId, rc) || !QueryText("PRAGMA user_version", version, rc) ||
        !QueryText(
            "SELECT group_concat(type || ':' || name || ':' || ifnull(sql, ''), ';') FROM sqlite_schema",
            objects, rc))
        return fail("cannot read it");
    const bool fresh = objects.empty() && appId == "0" && version == "0";
    if (!fresh) {
        if (appId != std::to_string(kApplicationId)) {
            reason = "not a settings store (application id " + appId + ")";
            return Outcome::NotAStore;
        }
        // A later game may have changed the layout; this one must neither read it nor set it aside.
        if (const long stored = std::strtol(version.c_str(), nullptr, 10); stored > kSchemaVersion) {
            reason = "it was written by a newer version of the game (store version " + version +
                     "; this one reads version " + std::to_string(kSchemaVersion) + ")";
            return Outcome::Newer;
        }
        if (version != std::to_string(kSchemaVersion) ||
            objects != std::string("table:prefs:") + kCreateSchema) {
            reason = "unexpected layout (version " + version + ")";
            return Outcome::NotAStore;
        }
        // Catches truncated and overwritten files before the game trusts them.
        if (!QueryText("PRAGMA quick_check", text, rc)) return fail("cannot check it");
        if (text != "ok") {
            reason = "damaged (" + text + ")";
            return Outcome::NotAStore;
        }
    }

    // The store's statements; a read-only store prepares only the reads.
    const auto prepare = [&](bool writes) {
        const struct {
            sqlite3_stmt** stmt;
            const char* sql;
            bool write;
        } statements[] = {
            {&get, "SELECT value FROM prefs WHERE key = ?1", false},
            {&set,
             "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
             "excluded.value",
             true},
            {&has, "SELECT 1 FROM prefs WHERE key = ?1", false},
            {&del, "DELETE FROM prefs WHERE key = ?1", true},
            {&delAll, "DELETE FROM prefs", true},
            {&all, "SELECT key, value FROM prefs ORDER BY key", false},
        };
        for (const auto& st : statements) {
            if (st.write && !writes) continue;
            rc = sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.stmt, nullptr);
            if (rc != SQLITE_OK) return fail("cannot prepare its statements");
        }
        return Outcome::Ok;
    };

    if (readOnly) {
        // An empty file is an empty store; there is no table to read from yet.
        if (fresh) return Outcome::Ok;
        return prepare(false);
    }

    if (!QueryText("PRAGMA journal_mode=WAL", text, rc)) return fail("cannot set it up");
    if (!path.empty() && text != "wal") {
        // Without its log the store's writes fail (a folder the game may not write in).
        errRc = SQLITE_CANTOPEN;
        reason = "cannot keep its write-ahead log beside it (journal mode " + text + ")";
        return Outcome::CannotOpen;
    }
    if (!Exec("PRAGMA synchronous=NORMAL")) {
        rc = sqlite3_errcode(db);
        return fail("cannot set it up");
    }
    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                                   ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT";
        if (!Exec(create.c_str())) {
            rc = sqlite3_errcode(db);
            // The error of the create, before the rollback's own replaces it.
            const Outcome outcome = fail("cannot create the store");
            Exec("ROLLBACK");
            return outcome;
        }
    }

    return prepare(true);
}

// ---------------------------------------------------------------------------------------------

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    Attempt a = TryOpen({}, Access::Memory);
    if (a.outcome != Outcome::Ok) {
        // Only an exhausted process gets here; nothing else can be done.
        Debug::LogError("Settings: cannot create an in-memory store: " + a.reason);
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(a.impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    std::error_code ec;
    Attempt a;
    Problem problem = Problem::None;
    if (file.has_parent_path() && !std::filesystem::create_directories(file.parent_path(), ec) && ec) {
        const std::error_code folderEc = ec;
        std::error_code typeEc;
        a.outcome = Outcome::CannotOpen;
        if (folderEc == std::errc::not_a_directory || folderEc == std::errc::file_exists ||
            std::filesystem::exists(file.parent_path(), typeEc)) {
            problem = Problem::NotAFile;
            a.reason = "the data folder " + file.parent_path().string() + " is not a folder";
        } else {
            problem = Kind(SQLITE_CANTOPEN, folderEc.value());
            a.reason =
                "cannot make the data folder " + file.parent_path().string() + ": " + folderEc.message();
        }
    } else if (std::string notAFile = NotAFile(file); !notAFile.empty()) {
        a.outcome = Outcome::CannotOpen;
        problem = Problem::NotAFile;
        a.reason = std::move(notAFile);
    } else {
        a = TryOpen(file, Access::ReadWrite);
    }

    std::filesystem::path movedTo;
    if (a.outcome == Outcome::NotAStore) {
        a.impl.reset(); // close before moving the files
        const std::string stamp = Timestamp();
        for (int n = 0; n < 100; ++n) {
            std::filesystem::path candidate = file;
            candidate.replace_filename(file.stem().string() + ".damaged-" + stamp +
                                       (n ? "-" + std::to_string(n) : "") + file.extension().string());
            if (!std::filesystem::exists(candidate, ec)) {
                movedTo = candidate;
                break;
            }
        }
        std::filesystem::rename(file, movedTo, ec);
        if (!movedTo.empty() && !ec) {
            // The log belongs to the old file; a fresh store must not replay it.
            std::error_code walEc;
            const std::filesystem::path wal = file.string() + "-wal";
            if (std::filesystem::exists(wal, walEc))
                std::filesystem::rename(wal, movedTo.string() + "-wal", walEc);
            std::filesystem::remove(file.string() + "-shm", walEc);
            Debug::LogError("Settings: " + file.string() + " is not a valid settings store (" + a.reason +
                            "); moved it to " + movedTo.string() + " and started a fresh store.");
            a = TryOpen(file, Access::ReadWrite);
        } else {
            a.outcome = Outcome::CannotOpen;
            problem = Kind(SQLITE_CANTOPEN, ec.value());
            a.reason += "; it could not be moved aside: " + (ec ? ec.message() : std::string("no free name"));
            movedTo.clear();
        }
    }
    if (a.outcome == Outcome::Ok) {
        a.impl->movedAside = movedTo;
        return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(a.impl)));
    }

    if (problem == Problem::None) {
        if (a.outcome == Outcome::Newer)
            problem = Problem::NewerVersion;
        else if (a.impl)
            problem = Kind(a.impl->errRc, a.impl->errNo);
        else
            problem = Problem::CannotOpen;
    }
    a.impl.reset(); // let go of the file before it is read
    auto memory = OpenInMemory();
    memory->m_impl->movedAside = movedTo;
    memory->m_impl->problem = problem;
    memory->m_impl->problemReason =
        problem == Problem::Busy ? "it is in use by another process (is the game running?)" : a.reason;

    // The player keeps what can be read: a store the game may not write is copied, not lost.
    bool copied = false;
    if (problem == Problem::NoPermission || problem == Problem::CannotOpen) {
        ReadOnlyOpen readable = OpenReadOnly(file);
        if (readable.store) {
            const std::vector<SettingEntry> entries = readable.store->Entries();
            copied = !entries.empty() && memory->ReplaceAll(entries);
        }
    }
    Debug::LogError("Settings: progress will not be kept: cannot write " + file.string() + " (" +
                    memory->m_impl->problemReason + "); " + (copied ? "the save was read, and its " : "") +
                    "settings are kept in memory for this run only.");
    return memory;
}

SettingsStore::ReadOnlyOpen SettingsStore::OpenReadOnly(const std::filesystem::path& file) {
    ReadOnlyOpen result;
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(file, ec).type();
    if (type == std::filesystem::file_type::not_found) {
        result.problem = OpenProblem::Missing;
        result.reason = "no such file";
        return result;
    }
    if (type != std::filesystem::file_type::regular) {
        result.problem = OpenProblem::Unreadable;
        result.reason = ec                                              ? ec.message()
                        : type == std::filesystem::file_type::directory ? "a folder, not a file"
                                                                        : "not a file";
        return result;
    }
    Attempt a = TryOpen(file, Access::ReadOnly);
    if (a.outcome != Outcome::Ok) {
        switch (a.outcome) {
        case Outcome::NotAStore: result.problem = OpenProblem::Damaged; break;
        case Outcome::Newer: result.problem = OpenProblem::NewerVersion; break;
        default:
            result.problem = a.impl && Kind(a.impl->errRc, a.impl->errNo) == Problem::Busy
                                 ? OpenProblem::Busy
                                 : OpenProblem::Unreadable;
        }
        result.reason = std::move(a.reason);
        return result;
    }
    result.store.reset(new SettingsStore(std::move(a.impl)));
    return result;
}

bool SettingsStore::IsPersistent() const { return !m_impl->path.empty(); }
const std::filesystem::path& SettingsStore::Path() const { return m_impl->path; }
const std::filesystem::path& SettingsStore::MovedAsidePath() const { return m_impl->movedAside; }
bool SettingsStore::IsReadOnly() const { return m_impl->readOnly; }
SettingsStore::Problem SettingsStore::GetProblem() const { return m_impl->problem; }
const std::string& SettingsStore::ProblemReason() const { return m_impl->problemReason; }
uint64_t SettingsStore::FailedWrites() const { return m_impl->failedWrites; }
std::string SettingsStore::WriteError() const { return m_impl->writeError; }

namespace {
bool RefuseWrite(const SettingsStore::Impl& impl) {
    if (!impl.readOnly) return false;
    Debug::LogWarning("Settings: " + impl.path.string() + " is open for reading only; nothing was changed");
    return true;
}
} // namespace

std::optional<SettingValue> SettingsStore::Get(std::string_view key) const {
    if (!m_impl->get) return std::nullopt;
    Use stmt(m_impl->get);
    BindText(*stmt, 1, key);
    const int rc = sqlite3_step(*stmt);
    if (rc == SQLITE_ROW) return ReadValue(*stmt, 0);
    if (rc != SQLITE_DONE) m_impl->LogFailure("read \"" + std::string(key) + "\"");
    return std::nullopt;
}

bool SettingsStore::Set(std::string_view key, const SettingValue& value) {
    if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        Debug::LogWarning("Settings: refused to store NaN under \"" + std::string(key) + "\"");
        return false;
    }
    if (RefuseWrite(*m_impl) || !m_impl->set) return false;
    Use stmt(m_impl->set);
    BindText(*stmt, 1, key);
    if (!BindValue(*stmt, 2, value) || sqlite3_step(*stmt) != SQLITE_DONE) {
        m_impl->WriteFailed("write \"" + std::string(key) + "\"");
        return false;
    }
    m_impl->batchWrites += m_impl->batchOpen;
    return true;
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (!m_impl->has) return false;
    Use stmt(m_impl->has);
    BindText(*stmt, 1, key);
    return sqlite3_step(*stmt) == SQLITE_ROW;
}

bool SettingsStore::DeleteKey(std::string_view key) {
    if (RefuseWrite(*m_impl) || !m_impl->del) return false;
    Use stmt(m_impl->del);
    BindText(*stmt, 1, key);
    if (sqlite3_step(*stmt) != SQLITE_DONE) {
        m_impl->WriteFailed("delete \"" + std::string(key) + "\"");
        return false;
    }
    m_impl->batchWrites += m_impl->batchOpen;
    return true;
}

bool SettingsStore::DeleteAll() {
    if (RefuseWrite(*m_impl) || !m_impl->delAll) return false;
    Use stmt(m_impl->delAll);
    if (sqlite3_step(*stmt) != SQLITE_DONE) {
        m_impl->WriteFailed("delete all settings");
        return false;
    }
    m_impl->batchWrites += m_impl->batchOpen;
    return true;
}

std::vector<SettingEntry> SettingsStore::Entries() const {
    std::vector<SettingEntry> entries;
    if (!m_impl->all) return entries;
    Use stmt(m_impl->all);
    int rc;
    while ((rc = sqlite3_step(*stmt)) == SQLITE_ROW) {
        auto value = ReadValue(*stmt, 1);
        if (!value) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(*stmt, 0));
        entries.push_back(
            {std::string(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(*stmt, 0))),
             std::move(*value)});
    }
    if (rc != SQLITE_DONE) m_impl->LogFailure("list the settings");
    return entries;
}

bool SettingsStore::BeginBatch() {
    if (m_impl->batchDepth++ > 0 || RefuseWrite(*m_impl) || !m_impl->db) return true;
    m_impl->batchOpen = m_impl->Exec("BEGIN IMMEDIATE");
    m_impl->batchWrites = 0;
    if (!m_impl->batchOpen) m_impl->WriteFailed("start a batch of writes");
    return m_impl->batchOpen;
}

bool SettingsStore::EndBatch() {
    if (m_impl->batchDepth == 0 || --m_impl->batchDepth > 0 || !m_impl->batchOpen) return true;
    m_impl->batchOpen = false;
    if (m_impl->Exec("COMMIT")) return true;
    // Every write of the batch is lost with it.
    m_impl->WriteFailed("finish a batch of writes", std::max<uint64_t>(m_impl->batchWrites, 1));
    m_impl->Exec("ROLLBACK");
    return false;
}

bool SettingsStore::ReplaceAll(const std::vector<SettingEntry>& entries) {
    if (RefuseWrite(*m_impl) || !m_impl->set) return false;
    for (const SettingEntry& e : entries)
        if (const float* f = std::get_if<float>(&e.value); f && std::isnan(*f)) return false;
    if (m_impl->batchOpen) {
        // Inside a batch: part of its transaction, which commits or rolls back as a whole.
        bool ok = DeleteAll();
        for (std::size_t i = 0; ok && i < entries.size(); ++i)
            ok = Set(entries[i].key, entries[i].value);
        return ok;
    }
    if (!m_impl->Exec("BEGIN IMMEDIATE")) {
        m_impl->WriteFailed("start replacing the settings");
        return false;
    }
    bool ok = DeleteAll();
    for (std::size_t i = 0; ok && i < entries.size(); ++i)
        ok = Set(entries[i].key, entries[i].value);
    if (ok && m_impl->Exec("COMMIT")) return true;
    m_impl->WriteFailed("replace the settings");
    m_impl->Exec("ROLLBACK");
    return false;
}

} // namespace Engine
