// The quizzaroo binary's command line: the game's options are taken before a tool command
// and after it, and the built-in player reports each race's result by name.
#include "platform/storage/SettingsStore.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    EXPECT_EQ(none.out, "");
}
