// The save commands against a store in a temporary data folder.
#include "apps/cli/SaveCommands.h"

#include "platform/runtime/Debug.h"
#include "platform/storage/SettingsStore.h"
#include "progress/QVSaver.h"
#include "progress/SaveData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Each Run builds a new command line app, and the tests reopen the store to look at the results,
// so what one step leaves for the next passes through the files in m_dir.
class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qz_cli_XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so it needs a writable buffer,
        // and the pattern holds the real path only after the call. A folder per test keeps their
        // saves apart.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Runs `quizzaroo <args>`; answers the exit status.
    int Run(std::vector<std::string> args) {
        // Both streams are emptied first, so Out and Err hold the text of the latest run only. A
        // test that needs earlier output must copy it before running again.
        m_out.str("");
        m_err.str("");
        CLI::App app("quizzaroo");
        AddSaveCommands(
            app, [this] { return m_dir; }, m_out, m_err);
        // The parser takes the first argument as the program's name, so it has to be there. It
        // goes in before the pointers are gathered, because inserting later could move the strings
        // they point into.
        args.insert(args.begin(), "quizzaroo");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        try {
            // A command that fails, or arguments that do not parse, come out as an exception
            // carrying the exit status. A normal return means 0.
            app.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::ParseError& e) {
            return e.get_exit_code();
        }
        return 0;
    }

    // The save counts as in use while the returned pointer lives. Tests therefore keep it in a
    // block or a temporary that ends before the next Run, except where a held save is what they
    // are testing.
    std::unique_ptr<Engine::SettingsStore> Store() { return Engine::SettingsStore::OpenInFolder(m_dir); }
    std::string Out() const { return m_out.str(); }
    std::string Err() const { return m_err.str(); }

    std::filesystem::path m_dir;
    std::ostringstream m_out, m_err;
};

void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // command reads it.
    std::ofstream(file) << text;
}

} // namespace

TEST_F(SaveCommandsTest, ShowListsKeysAndDecryptsRecords) {
    EXPECT_EQ(Run({"save", "show"}), 0);
    EXPECT_NE(Out().find("is empty"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "settings.db")) << "showing must not create a save";

    {
        auto store = Store();
        store->SetInt("COIN_NUMBER", 120);
        store->SetFloat("USD_NUMBER", 2.5f);
        // The newline must be printed as an escape, so that the value stays on its own line of the
        // listing.
        store->SetString("PLAYER_NAME", "Ja\ncob");
        SaveData data;
        data.m_lastLevelPlayed = 3;
        store->SetString("qv_savedataSaveData", QVSaver::Encrypt(data.ToJson(), QVSaver::DEFAULT_PASSWORD));
        // This has a record's key but was never encrypted, so decrypting fails. The listing must
        // show the raw text with a note, and the JSON form must keep the key but give it no
        // record.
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
    ASSERT_EQ(doc["keys"].size(), 5u);
    for (const auto& item : doc["keys"]) {
        if (item["key"] == "qv_savedataSaveData") {
            EXPECT_EQ(item["record"]["m_lastLevelPlayed"], 3);
        } else {
            EXPECT_FALSE(item.contains("record"));
        }
        if (item["key"] == "USD_NUMBER") {
            EXPECT_EQ(item["type"], "float");
            // 2.5 is exact in binary, so widening the float to a double for JSON leaves it equal.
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
    const auto file = m_dir / "backup.json";
    ASSERT_EQ(Run({"save", "export", file.string()}), 0) << Err();
    EXPECT_NE(Out().find("Exported 2 keys"), std::string::npos);

    // The backup lies in the same folder as the save, so the import below also shows that a reset
    // leaves other files there alone.
    ASSERT_EQ(Run({"save", "reset"}), 0);
    EXPECT_TRUE(Store()->Entries().empty());

    ASSERT_EQ(Run({"save", "import", file.string()}), 0) << Err();
    EXPECT_EQ(Store()->GetInt("LAST_LEVEL"), 7);
    EXPECT_EQ(Store()->GetString("PLAYER_NAME"), "Jacob");

    // A file that is not an export is refused and changes nothing.
    const auto bad = m_dir / "bad.json";
    // The format, version and key are all good, and only the value does not match its type. The
    // key is one the save already holds as 7, so a partly applied import would show.
    Write(
        bad,
        R"({"format":"quizzaroo-settings","version":1,"keys":[{"key":"LAST_LEVEL","type":"int","value":"x"}]})");
    EXPECT_EQ(Run({"save", "import", bad.string()}), 1);
    EXPECT_NE(Err().find("is not a valid settings export"), std::string::npos) << Err();
    EXPECT_NE(Err().find("the save was not changed"), std::string::npos);
    EXPECT_EQ(Store()->GetInt("LAST_LEVEL"), 7);
    EXPECT_EQ(Run({"save", "import", (m_dir / "missing.json").string()}), 1);
    EXPECT_NE(Err().find("cannot read"), std::string::npos);

    // The parent folders do not exist, and export reports the failure instead of creating them.
    EXPECT_EQ(Run({"save", "export", (m_dir / "no" / "such" / "dir.json").string()}), 1);
    EXPECT_NE(Err().find("cannot write"), std::string::npos);
    EXPECT_NE(Run({"save"}), 0); // a subcommand is required
}

// While the game holds the save, the commands change nothing.
TEST_F(SaveCommandsTest, SaveInUse) {
    auto held = Store();
    held->SetInt("COIN_NUMBER", 5);
    Engine::ScopedLogCapture log;
    EXPECT_EQ(Run({"save", "reset"}), 1);
    EXPECT_NE(Err().find("is the game running"), std::string::npos) << Err();
    // Read through the store that was open all along, which must still work and still have its
    // value after the refused reset.
    EXPECT_EQ(held->GetInt("COIN_NUMBER"), 5);
}
