// The quizzaroo binary's command line: the game's options are taken before a tool command
// and after it, and the built-in player reports each race's result by name.
#include "platform/storage/SettingsStore.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>

#include <string>
#include <vector>

namespace {

// The options go through an argv, so a space in a folder name must survive too.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = m_root / "saved game";
        std::filesystem::create_directories(m_data);
        Engine::SettingsStore::OpenInFolder(m_data)->SetInt("COIN_NUMBER", 120);
    }

    // Runs the binary with `args`; the default data folder is an empty one, so a save that
    // shows up came from --data-dir.
    ProgramRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), QZ_GAME_BINARY);
        return RunProgram(args,
                          {"XDG_DATA_HOME=" + (m_root / "xdg").string(), "HOME=" + m_root.path().string()});
    }

    TempDir m_root;
    std::filesystem::path m_data;
};

} // namespace

TEST_F(CommandLineTest, DataDirBeforeOrAfterTheToolCommand) {
    const std::string dir = m_data.string();
    const std::vector<std::vector<std::string>> orders = {
        {"--data-dir", dir, "save", "show", "--json"},
        {"save", "--data-dir", dir, "show", "--json"},
        {"save", "show", "--json", "--data-dir", dir},
        {"save", "show", "--data-dir", dir, "--json"},
    };
    for (const auto& args : orders) {
        std::string line;
        for (const std::string& a : args)
            line += a + " ";
        SCOPED_TRACE(line);
        const ProgramRun run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto doc = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << run.out;
        ASSERT_EQ(doc["keys"].size(), 1u) << run.out;
        EXPECT_EQ(doc["keys"][0]["key"], "COIN_NUMBER");
        EXPECT_EQ(doc["keys"][0]["value"], 120);
    }
    // Without the option the command reads the default folder, which is empty here.
    const ProgramRun plain = Run({"save", "show", "--json"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(nlohmann::json::parse(plain.out)["keys"].size(), 0u) << plain.out;
}

TEST_F(CommandLineTest, WhatNoCommandKnowsIsStillRefused) {
    const std::vector<std::vector<std::string>> refused = {
        {"save", "show", "--no-such-option"},
        {"save", "show", "stray"},
        {"save", "show", "--data-dir"}, // the option without its folder
    };
    for (const auto& args : refused) {
        const ProgramRun run = Run(args);
        EXPECT_NE(run.exitCode, 0) << args.back();
        EXPECT_FALSE(run.err.empty()) << args.back();
    }
}

// The built-in player names each race's result with the same word in the JSON and the text
// line; a run with no question to ask is refused and prints no race.
TEST_F(CommandLineTest, AutoplayNamesEachRaceResult) {
    const struct {
        const char* accuracy;
        const char* result;
    } cases[] = {{"1", "won"}, {"0", "lost"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accuracy);
        const std::string save = (m_root / (std::string("autoplay ") + c.accuracy)).string();
        const ProgramRun json = Run(
            {"--headless", "--autoplay", "--accuracy", c.accuracy, "--json", "--data-dir", save + " json"});
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const auto report = nlohmann::json::parse(json.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << json.out;
        EXPECT_EQ(report["result"], c.result);

        const ProgramRun text =
            Run({"--headless", "--autoplay", "--accuracy", c.accuracy, "--data-dir", save + " text"});
        ASSERT_EQ(text.exitCode, 0) << text.err;
        EXPECT_NE(text.out.find(std::string(": ") + c.result + " ("), std::string::npos) << text.out;
    }

    const std::filesystem::path noBanks = m_root / "no banks";
    std::filesystem::create_directories(noBanks);
    const ProgramRun none = RunProgram(
        {QZ_GAME_BINARY, "--headless", "--autoplay", "--json", "--data-dir", (m_root / "unasked").string()},
        {"QZ_DATA_DIR=" + noBanks.string()});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no questions could be loaded"), std::string::npos) << none.err;
    // The game switches its debug log off, but its warnings still reach standard error.
    EXPECT_NE(none.err.find("missing question file"), std::string::npos) << none.err;
    EXPECT_EQ(none.out, "");
}

// Numbers are taken only as plain decimal numbers in range, and the options of the built-in
// player only with it; a refusal names the option and the rule, and nothing runs.
TEST_F(CommandLineTest, OptionsAreReadStrictly) {
    const std::string dir = (m_root / "strict").string();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--autoplay", "--races", "0"}, "--races must be 1 or more"},
        {{"--autoplay", "--races", "-2"}, "--races must be 1 or more"},
        {{"--autoplay", "--races", "two"}, "--races: \"two\" is not a whole number"},
        {{"--autoplay", "--accuracy", "abc"}, "--accuracy: \"abc\" is not a number"},
        {{"--autoplay", "--accuracy", "nan"}, "--accuracy: \"nan\" is not a number"},
        {{"--autoplay", "--accuracy", "0x1p-1"}, "is not a number"},
        {{"--autoplay", "--accuracy", "1.5"}, "--accuracy must be from 0 to 1"},
        {{"--frames", "-1"}, "--frames: \"-1\" is not a whole number of 0 or more"},
        {{"--frames", "0x10"}, "is not a whole number"},
        {{"--frames", "1e3"}, "is not a whole number"},
        {{"--frames", "18446744073709551616"}, "--frames must be at most 18446744073709551615"},
        {{"--level", "0"}, "--level must be from 1 to 1000000"},
        {{"--level", "429496730"}, "--level must be from 1 to 1000000"},
        {{"--data-dir", ""}, "--data-dir: must name a folder"},
        {{"--json"}, "--json needs --autoplay"},
        {{"--races", "3"}, "--races needs --autoplay"},
        {{"--accuracy", "1"}, "--accuracy needs --autoplay"},
        {{"--no-sprint"}, "--no-sprint needs --autoplay"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.message);
        const ProgramRun run = Run(args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "the game ran";
    }
    EXPECT_FALSE(std::filesystem::exists(m_root / "xdg" / "quizzaroo"))
        << "--data-dir \"\" used the real save";
    const ProgramRun ok = Run({"--headless", "--frames", "007", "--data-dir", dir});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("ran 7 frames"), std::string::npos) << ok.out;
}

namespace {
bool Chattr(const char* change, const std::filesystem::path& file) {
    return std::system(("chattr " + std::string(change) + " '" + file.string() + "' 2>/dev/null").c_str()) ==
           0;
}
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

// A save the game cannot keep ends a headless run with an error, said once, after what could
// be read was played: the player keeps the level they had. Asked to run in memory, it is no error.
TEST_F(CommandLineTest, ASaveThatCannotBeKeptEndsTheRunNonZero) {
    const std::filesystem::path dir = m_root / "problem";
    const auto store = dir / "settings.db";
    const auto savedLevel7 = [&] {
        std::filesystem::create_directories(dir);
        auto s = Engine::SettingsStore::Open(store);
        s->SetInt("LAST_LEVEL", 7);
        s->SetInt("COIN_NUMBER", 275);
    };
    const struct {
        const char* what;
        std::function<bool()> make; // false: this machine cannot make it
        const char* reason;
        int level; // of the race the built-in player reports
    } cases[] = {
        {"immutable store", [&] { return savedLevel7(), Chattr("+i", store); }, "read-only", 7},
        {"newer version",
         [&] {
             savedLevel7();
             sqlite3* db = nullptr;
             const bool ok =
                 sqlite3_open(store.c_str(), &db) == SQLITE_OK &&
                 sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr) == SQLITE_OK;
             sqlite3_close(db);
             return ok;
         },
         "written by a newer version of the game (store version 2", 1},
        {"data folder is a file",
         [&] {
             TempDir::Write(dir, "x");
             return true;
         },
         "is not a folder", 1},
        {"store is a folder", [&] { return std::filesystem::create_directories(store); },
         "a folder, not a file", 1},
        {"store is a link to /dev/null",
         [&] {
             std::filesystem::create_directories(dir);
             std::filesystem::create_symlink("/dev/null", store);
             return true;
         },
         "not a plain file", 1},
        {"store is a dangling link",
         [&] {
             std::filesystem::create_directories(dir);
             std::filesystem::create_symlink(dir / "nowhere.db", store);
             return true;
         },
         "which does not exist", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        if (!c.make()) continue;
        std::error_code ec;
        const bool file = std::filesystem::is_regular_file(store, ec);
        const std::string before = file ? TempDir::Read(store) : "";
        const ProgramRun run = Run({"--headless", "--autoplay", "--json", "--data-dir", dir.string()});
        Chattr("-i", store);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(Count(run.err, "progress will not be kept"), 1u) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("is the game running"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("rollback"), std::string::npos) << run.err;
        const auto report = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << run.out;
        EXPECT_EQ(report["level"], c.level);
        if (file) {
            EXPECT_TRUE(TempDir::Read(store) == before) << "the store was changed";
        }
        for (const auto& e : std::filesystem::directory_iterator(dir.parent_path()))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos)
                << "a store was moved aside";
    }

    // In use by another game: the hint belongs here. Asked to run in memory, all is well.
    std::filesystem::remove_all(dir);
    auto held = Engine::SettingsStore::OpenInFolder(dir);
    const ProgramRun run = Run({"--headless", "--autoplay", "--json", "--data-dir", dir.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Count(run.err, "progress will not be kept"), 1u) << run.err;
    EXPECT_NE(run.err.find("is the game running?"), std::string::npos) << run.err;
    const ProgramRun memory =
        Run({"--headless", "--autoplay", "--json", "--in-memory", "--data-dir", dir.string()});
    EXPECT_EQ(memory.exitCode, 0) << memory.err;
    EXPECT_EQ(memory.err.find("progress will not be kept"), std::string::npos) << memory.err;
}

// A full disk (a file size limit stands in for it): the first write that fails is said, the
// count at the end, and the run ends non-zero instead of replaying the same level in silence.
// The limit (10 KB) lets the store be made but not its first landing of writes, however few
// landings a fast run makes.
TEST_F(CommandLineTest, AFullDiskEndsTheRunNonZero) {
    const std::string dir = (m_root / "full").string();
    const ProgramRun run =
        RunProgram({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 20 && exec \"$0\" \"$@\"", QZ_GAME_BINARY,
                    "--headless", "--autoplay", "--races", "40", "--json", "--data-dir", dir},
                   {"XDG_DATA_HOME=" + (m_root / "xdg").string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(Count(run.err, "progress cannot be saved"), 1u) << run.err;
    EXPECT_NE(run.err.find("writes to the save failed"), std::string::npos) << run.err;
}
