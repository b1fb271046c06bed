// The save commands against a store in a temporary data folder.
#include "apps/cli/SaveCommands.h"

#include "platform/runtime/Debug.h"
#include "platform/storage/SettingsStore.h"
#include "progress/QVSaver.h"
#include "progress/SaveData.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Each Run builds the command line anew and keeps its output in strings, while Store opens the
// same folder directly to prepare and check it. A store handle must be closed before Run, or the
// commands report the save as in use, which SaveInUse does on purpose.
class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = m_root; }

    // Runs `quizzaroo <args>`; answers the exit status.
    int Run(std::vector<std::string> args) {
        // Cleared on each run, so Out and Err speak only of the latest one.
        m_out.str("");
        m_err.str("");
        CLI::App app("quizzaroo");
        // The folder is passed as a function that reads m_dir when called, so a test may point
        // m_dir elsewhere between runs.
        AddSaveCommands(
            app, [this] { return m_dir; }, m_out, m_err);
        // Inserted before the pointers are taken, as an insertion may move the strings they point
        // to.
        args.insert(args.begin(), "quizzaroo");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        try {
            app.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::ParseError& e) {
            // A nonzero status can come only from here, so the 1 and 2 that the tests expect reach
            // Run as CLI::ParseError or a class derived from it.
            return e.get_exit_code();
        }
        return 0;
    }

    // Opens the store anew on each call; used as a temporary, as in Store()->GetInt(...), it is
    // closed again at the end of the statement.
    std::unique_ptr<Engine::SettingsStore> Store() { return Engine::SettingsStore::OpenInFolder(m_dir); }
    std::string Out() const { return m_out.str(); }
    std::string Err() const { return m_err.str(); }

    // Declared first because m_root is initialised from it; it is also destroyed after the members
    // below.
    TempDir m_tmp;
    const std::filesystem::path m_root = m_tmp.path();
    std::filesystem::path m_dir; // the commands' data folder, somewhere in m_root
    std::ostringstream m_out, m_err;
};

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

} // namespace

TEST_F(SaveCommandsTest, ShowListsKeysAndDecryptsRecords) {
    EXPECT_EQ(Run({"save", "show"}), 0);
    EXPECT_NE(Out().find("is empty"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "settings.db")) << "showing must not create a save";

    {
        // The block closes the store before the next Run opens it.
        auto store = Store();
        store->SetInt("COIN_NUMBER", 120);
        store->SetFloat("USD_NUMBER", 2.5f);
        // The line break must come out escaped, as the two characters \n, so that a value cannot
        // split its line in the listing.
        store->SetString("PLAYER_NAME", "Ja\ncob");
        SaveData data;
        data.m_lastLevelPlayed = 3;
        store->SetString("qv_savedataSaveData", QVSaver::Encrypt(data.ToJson(), QVSaver::DEFAULT_PASSWORD));
        // Plain text under the same key prefix as the record above: it cannot be decrypted, yet it
        // must still be listed.
        store->SetString("qv_savedataLineLinksData", "damaged");
    }
    EXPECT_EQ(Run({"save", "show"}), 0);
    const std::string out = Out();
    EXPECT_NE(out.find("COIN_NUMBER"), std::string::npos);
    EXPECT_NE(out.find("int     120"), std::string::npos) << out;
    EXPECT_NE(out.find("float   2.5"), std::string::npos) << out;
    EXPECT_NE(out.find("string  \"Ja\\ncob\""), std::string::npos) << out;
    EXPECT_NE(out.find("record  {\"m_lastLevelPlayed\":3}"), std::string::npos) << out;
    EXPECT_NE(out.find("\"damaged\"  (cannot be decrypted)"), std::string::npos) << out;

    EXPECT_EQ(Run({"save", "show", "--json"}), 0);
    const auto doc = nlohmann::json::parse(Out());
    // Three plain keys and two under the record prefix. Only the record that decrypts may carry a
    // "record" member; the damaged one may not.
    ASSERT_EQ(doc["keys"].size(), 5u);
    for (const auto& item : doc["keys"]) {
        if (item["key"] == "qv_savedataSaveData") {
            EXPECT_EQ(item["record"]["m_lastLevelPlayed"], 3);
        } else {
            EXPECT_FALSE(item.contains("record"));
        }
        if (item["key"] == "USD_NUMBER") {
            EXPECT_EQ(item["type"], "float");
            // 2.5 is exact in binary, so the stored float and the parsed double compare equal.
            EXPECT_EQ(item["value"], 2.5);
        }
    }
}

TEST_F(SaveCommandsTest, ExportImportAndReset) {
    {
        auto store = Store();
        store->SetInt("LAST_LEVEL", 7);
        store->SetString("PLAYER_NAME", "Jacob");
    }
    // The backup lies in the data folder itself, so the import further down also shows that reset
    // leaves other files there alone.
    const auto file = m_dir / "backup.json";
    ASSERT_EQ(Run({"save", "export", file.string()}), 0) << Err();
    EXPECT_NE(Out().find("Exported 2 keys"), std::string::npos);

    ASSERT_EQ(Run({"save", "reset"}), 0);
    // Checked empty, so the values found after the import can only have come from the file.
    EXPECT_TRUE(Store()->Entries().empty());

    ASSERT_EQ(Run({"save", "import", file.string()}), 0) << Err();
    EXPECT_EQ(Store()->GetInt("LAST_LEVEL"), 7);
    EXPECT_EQ(Store()->GetString("PLAYER_NAME"), "Jacob");

    // A file that is not an export is refused and changes nothing.
    const auto bad = m_dir / "bad.json";
    // The format, version and layout are right and only the value has the wrong type, so the
    // refusal has to come from checking the key.
    Write(
        bad,
        R"({"format":"quizzaroo-settings","version":1,"keys":[{"key":"LAST_LEVEL","type":"int","value":"x"}]})");
    EXPECT_EQ(Run({"save", "import", bad.string()}), 1);
    EXPECT_NE(Err().find("is not a valid settings export"), std::string::npos) << Err();
    EXPECT_NE(Err().find("the save was not changed"), std::string::npos);
    EXPECT_EQ(Store()->GetInt("LAST_LEVEL"), 7);
    EXPECT_EQ(Run({"save", "import", (m_dir / "missing.json").string()}), 1);
    EXPECT_NE(Err().find("cannot read"), std::string::npos);

    // The parent folders do not exist, and export reports that instead of creating them.
    EXPECT_EQ(Run({"save", "export", (m_dir / "no" / "such" / "dir.json").string()}), 1);
    EXPECT_NE(Err().find("cannot write"), std::string::npos);
    EXPECT_NE(Run({"save"}), 0); // a subcommand is required
}

// While the game holds the save, the commands change nothing.
TEST_F(SaveCommandsTest, SaveInUse) {
    // Stays open to the end of the test, so both commands meet a store in use.
    auto held = Store();
    held->SetInt("COIN_NUMBER", 5);
    Engine::ScopedLogCapture log;
    for (const char* command : {"reset", "show"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run({"save", command}), 1);
        EXPECT_NE(Err().find("is the game running"), std::string::npos) << Err();
        // Read through the handle that holds the save, which shows that reset cleared nothing.
        EXPECT_EQ(held->GetInt("COIN_NUMBER"), 5);
    }
}

namespace {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, and callers compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes of a closed store with a few keys, then spoilt by `spoil`.
std::string DamagedStore(const std::filesystem::path& dir, void (*spoil)(std::string&)) {
    {
        auto store = Engine::SettingsStore::OpenInFolder(dir);
        // The values alone come to 300 times 40, or 12000 bytes, so the file reaches past byte
        // 8192, up to which one of the damages below overwrites it.
        for (int i = 0; i < 300; ++i)
            store->SetString("KEY_" + std::to_string(i), std::string(40, 'a' + i % 26));
    }
    std::string bytes = ReadBytes(dir / "settings.db");
    spoil(bytes);
    std::ofstream(dir / "settings.db", std::ios::binary | std::ios::trunc) << bytes;
    // The spoilt bytes are what the caller compares the file with after each command.
    return bytes;
}

} // namespace

// Showing and exporting only read: a damaged save is reported and left for the game to set aside.
TEST_F(SaveCommandsTest, ReadingCommandsLeaveADamagedSaveAsItIs) {
    // The damages lie at different depths. Overwriting bytes 4096 to 8191 leaves the SQLite header
    // at the start of the file intact, so a check of the header alone would miss it.
    const struct {
        const char* what;
        void (*spoil)(std::string&);
    } damages[] = {
        {"not a database", [](std::string& b) { b = std::string(5000, 'x'); }},
        {"another application's", [](std::string& b) { b[68] ^= 0x5a; }}, // the header's application id
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a page overwritten", [](std::string& b) { std::fill(b.begin() + 4096, b.begin() + 8192, '\x7f'); }},
    };
    const auto exported = m_dir / "out.json";
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        // The previous round ended with a store being set aside, and FilesIn below must find
        // settings.db and nothing else.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        const std::string bytes = DamagedStore(m_dir, d.spoil);
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"save", "show"}, {"save", "show", "--json"}, {"save", "export", exported.string()}}) {
            SCOPED_TRACE(args.back());
            // A damaged save has a status of its own, 2; a save in use or from a newer version
            // gives 1.
            EXPECT_EQ(Run(args), 2);
            EXPECT_NE(Err().find("is damaged"), std::string::npos) << Err();
            EXPECT_NE(Err().find("left as it is; the game will set it aside"), std::string::npos) << Err();
            EXPECT_EQ(Out(), "");
            EXPECT_TRUE(ReadBytes(m_dir / "settings.db") == bytes) << "a reading command changed the save";
            // No export file was begun, and no SQLite side file was left behind.
            EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"settings.db"});
        }
        // What the message promises: the game's own open sets the file aside.
        Engine::ScopedLogCapture log;
        // Opening through SettingsStore, as the set-up does, does move the file; a path that is
        // not empty tells where it went.
        EXPECT_FALSE(Store()->MovedAsidePath().empty());
    }
}

// A sound save is read without a byte or a file changing, a killed game's log included.
TEST_F(SaveCommandsTest, ReadingCommandsChangeNoFile) {
    // In an SQLite URI the characters ?, # and % have a meaning, so a path put into one without
    // escaping would name another file.
    m_dir = m_root / "odd ?#% name";
    {
        auto store = Store();
        store->SetInt("COIN_NUMBER", 120);
    }
    const std::string bytes = ReadBytes(m_dir / "settings.db");
    EXPECT_EQ(Run({"save", "show"}), 0) << Err();
    EXPECT_EQ(Run({"save", "export", (m_dir / "out.json").string()}), 0) << Err();
    EXPECT_TRUE(ReadBytes(m_dir / "settings.db") == bytes);
    // The export is the only new file; no log or other side file remains from reading.
    EXPECT_EQ(FilesIn(m_dir), (std::vector<std::string>{"out.json", "settings.db"}));

    // Files copied while a game holds the store: as a killed game leaves them, the last
    // settings only in the log.
    const auto killed = m_root / "killed";
    std::filesystem::create_directories(killed);
    {
        auto held = Store();
        held->SetInt("COIN_NUMBER", 450);
        held->SetString("PLAYER_NAME", "Jacob");
        // Copied while `held` is open, because closing the store could move the log into the
        // database file.
        std::filesystem::copy_file(m_dir / "settings.db", killed / "settings.db");
        std::filesystem::copy_file(m_dir / "settings.db-wal", killed / "settings.db-wal");
    }
    const std::string db = ReadBytes(killed / "settings.db"), wal = ReadBytes(killed / "settings.db-wal");
    m_dir = killed;
    ASSERT_EQ(Run({"save", "show"}), 0) << Err();
    // The first block stored 120 before closing, so 450 shows that the log was read too.
    EXPECT_NE(Out().find("int     450"), std::string::npos) << Out();
    EXPECT_NE(Out().find("\"Jacob\""), std::string::npos) << Out();
    EXPECT_TRUE(ReadBytes(killed / "settings.db") == db);
    EXPECT_TRUE(ReadBytes(killed / "settings.db-wal") == wal);
}

namespace {
// Leaves the array and the outer object open; OneKey closes both.
const std::string kHead = R"({"format":"quizzaroo-settings","version":1,"keys":[)";
// The value goes in as raw JSON, so text brings its own quotes: 4 stays a number, while "\"lots\""
// becomes a string.
std::string OneKey(const std::string& key, const std::string& type, const std::string& value) {
    return kHead + R"({"key":")" + key + R"(","type":")" + type + R"(","value":)" + value + "}]}";
}
} // namespace

// Values the game could never have stored are refused, key by key, with the rule they break;
// the bounds themselves and keys the game does not know are taken.
TEST_F(SaveCommandsTest, ImportChecksTheRangeOfEveryKnownKey) {
    // Marks the save: a refused import must leave this 7 in place.
    Store()->SetInt("LAST_LEVEL", 7);
    // Some limits are tried from both sides: KEYS_NUMBER refuses 4 and takes 3, USD_NUMBER refuses
    // 120.5 and takes 99.9. The infinity is written as a string because JSON has no number for it.
    // The last two rows show that a negative number is not refused as such, only where a key's
    // rule forbids it.
    const struct {
        const char* key;
        const char* type;
        const char* value;
        const char* rule; // empty: taken
    } cases[] = {
        {"COIN_NUMBER", "int", "-500", "COIN_NUMBER must be 0 or more, not -500"},
        {"LAST_LEVEL", "int", "-7", "must be from 1 to 1000000"},
        {"LAST_LEVEL", "int", "2147483647", "must be from 1 to 1000000"},
        {"LAST_ROUND", "int", "-3", "must be from 0 to 5"},
        {"KEYS_NUMBER", "int", "4", "must be from 0 to 3"},
        {"QUES_START_INDEX_EASY", "int", "2147483647", "must be from 0 to"},
        {"USD_NUMBER", "float", "120.5", "must be from 0 to 99.9"},
        {"PROGRESS_ITEM_PER", "float", "\"inf\"", "must be from 0 to 1"},
        {"SKIN_OWNED_12", "int", "2", "must be from 0 to 1"},
        {"COIN_NUMBER", "string", "\"lots\"", "must be an int"},
        {"SAVE_USERS", "string", "\"[broken\"", "list of opponents"},
        {"LAST_LEVEL", "int", "1000000", ""},
        {"KEYS_NUMBER", "int", "3", ""},
        {"USD_NUMBER", "float", "99.9", ""},
        {"KEY_GOT", "int", "-1", ""},
        {"SOMEONE_ELSES_KEY", "int", "-500", ""},
    };
    const auto file = m_dir / "import.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        Write(file, OneKey(c.key, c.type, c.value));
        const int code = Run({"save", "import", file.string()});
        // An empty rule starts with its terminator, which tests as false and selects the accepted
        // case.
        if (*c.rule) {
            EXPECT_EQ(code, 1);
            EXPECT_NE(Err().find(c.rule), std::string::npos) << Err();
            EXPECT_NE(Err().find("the save was not changed"), std::string::npos) << Err();
            EXPECT_EQ(Store()->GetInt("LAST_LEVEL"), 7);
        } else {
            EXPECT_EQ(code, 0) << Err();
            // An accepted import has changed the save, so the 7 is put back for the next row.
            Store()->ReplaceAll({{"LAST_LEVEL", 7}});
        }
    }
    // A number beyond any type is refused like any bad value (it once ended the program).
    Write(file, OneKey("F", "float", "1e400"));
    // 1e400 is well-formed JSON but beyond a double, whose largest value is about 1.8e308; the
    // complaint is therefore about the file and not about a key's range.
    EXPECT_EQ(Run({"save", "import", file.string()}), 1);
    EXPECT_NE(Err().find("is not a valid settings export"), std::string::npos) << Err();
    EXPECT_EQ(Store()->GetInt("LAST_LEVEL"), 7);
}

// An export onto the store's own files would replace the save with JSON: it is refused,
// however the path is spelt.
TEST_F(SaveCommandsTest, ExportOntoTheSaveItselfIsRefused) {
    Store()->SetInt("LAST_LEVEL", 7);
    std::filesystem::create_directories(m_root / "sub");
    std::filesystem::create_symlink(m_dir, m_root / "linked");
    // The third path reaches the store through "..", the fourth through a link, so comparing the
    // spelling is not enough. The log is refused too, although the store is closed at that moment.
    const std::filesystem::path targets[] = {
        m_dir / "settings.db",
        m_dir / "settings.db-wal",
        m_root / "sub" / ".." / "settings.db",
        m_root / "linked" / "settings.db",
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(Run({"save", "export", target.string()}), 1);
        EXPECT_NE(Err().find("is the save itself"), std::string::npos) << Err();
        EXPECT_EQ(Store()->GetInt("LAST_LEVEL"), 7);
    }
    // The refusal covers the store's own files, not their folder: a different name beside them is
    // accepted.
    EXPECT_EQ(Run({"save", "export", (m_dir / "settings.json").string()}), 0) << Err();
}

// A store the commands cannot use is named for what it is; only a store in use asks whether
// the game is running, and a newer game's store is neither read nor changed.
TEST_F(SaveCommandsTest, StoresTheCommandsCannotUse) {
    {
        auto store = Store();
        store->SetInt("LAST_LEVEL", 7);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "settings.db").c_str(), &db), SQLITE_OK);
    // user_version is a number SQLite keeps in the file for the application; the commands report
    // it as the store version.
    sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Taken after the version change, so the comparison below sees only what the commands do.
    const std::string bytes = ReadBytes(m_dir / "settings.db");
    const auto backup = m_dir / "backup.json";
    // A valid import, so its refusal can only be due to the store; its 3 would also show up
    // against the 7 stored above.
    Write(backup, OneKey("LAST_LEVEL", "int", "3"));
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"save", "show"},
                                               {"save", "export", (m_dir / "out.json").string()},
                                               {"save", "import", backup.string()},
                                               {"save", "reset"}}) {
        SCOPED_TRACE(args[1]);
        Engine::ScopedLogCapture log;
        EXPECT_EQ(Run(args), 1);
        EXPECT_NE(Err().find("newer version of the game (store version 2"), std::string::npos) << Err();
        // Advice to close the game would mislead here, so that message must be absent.
        EXPECT_EQ(Err().find("is the game running"), std::string::npos) << Err();
        EXPECT_TRUE(ReadBytes(m_dir / "settings.db") == bytes);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out.json"));

    std::filesystem::remove_all(m_dir);
    // Also brings back m_dir, which the line above removed.
    std::filesystem::create_directories(m_dir / "settings.db"); // a folder where the store should be
    EXPECT_EQ(Run({"save", "show"}), 1);
    EXPECT_NE(Err().find("a folder, not a file"), std::string::npos) << Err();
    EXPECT_EQ(Err().find("is the game running"), std::string::npos) << Err();
}

TEST_F(SaveCommandsTest, WhatIsNoCommandIsNamed) {
    // A lone unknown word is named together with the list of commands, while no word at all gets a
    // different message below.
    EXPECT_EQ(Run({"save", "frob"}), 1);
    EXPECT_NE(Err().find("\"frob\" is not a command; the commands are show, export, import and reset"),
              std::string::npos)
        << Err();
    EXPECT_EQ(Run({"save"}), 1);
    EXPECT_NE(Err().find("a command is needed"), std::string::npos) << Err();
    // A valid command follows the unknown word here, and the empty output checked at the end shows
    // that it was not carried out.
    EXPECT_EQ(Run({"save", "frob", "show"}), 1);
    EXPECT_NE(Err().find("\"frob\" was not expected"), std::string::npos) << Err();
    EXPECT_EQ(Out(), "") << "the command ran";
}
