// `quizzaroo bank check` and the game on hostile question banks: whatever bytes a bank or its
// name hold, the command ends with a report (never a signal) that the terminal can show, and
// the game skips an overlong question line with a warning instead of laying it out.
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {
// The temporary stream closes at the end of the statement, so the file is complete before a
// program is started on it. Binary mode keeps the bytes as given.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
// A well-formed question with its own line end, so a bank that holds it has something to keep
// beside its bad line.
const std::string kFine = "\"Which planet is red?\" \"Mars\" \"Venus\"\n";
} // namespace

TEST(BankCommand, HostileBanksEndInAReport) {
    const TempDir dir;
    struct Case {
        const char* name;
        std::string file, text;
        const char* rule; // a problem the report names
    };
    // A \x escape takes in every hex digit that follows, so each one here is followed by another
    // escape or a non-hex character such as "(", "]" or "?". In the first file name, \xc3 opens a
    // two-byte UTF-8 sequence that "(" cannot finish.
    const Case cases[] = {
        {"bytes that are not UTF-8", "bank\xff\xc3(.txt", "B\n{\n\"Q\xff?\" \"a\" \"b\"\n" + kFine + "}\n",
         "characters"},
        {"control bytes and a 5 MB answer", "ctl.txt",
         "B\n{\n\"Q\x1b]0;x\x07?\" \"a\" \"b\"\n\"Q2?\" \"" + std::string(5 << 20, 'x') + "\" \"b\"\n" +
             kFine + "}\n",
         "skipped"},
        {"a line of 100,000 spaces", "spaces.txt", "B\n{\n" + std::string(100000, ' ') + "\n" + kFine + "}\n",
         "long-line"},
        {"a topic of 60,000 letters", "topic.txt",
         "B\n{\n// topic: " + std::string(60000, 'a') + "\n" + kFine + "}\n", "long-line"},
        {"no questions", "empty.txt", "B\n{\n}\n", "no-questions"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = dir / c.file;
        Write(path, c.text);
        const ProgramRun json = RunProgram({QZ_GAME_BINARY, "bank", "check", path.string(), "--json"});
        EXPECT_EQ(json.exitCode, 1) << c.name << ": " << json.err;
        // With exceptions off, output that is not JSON gives a discarded value, so the failure
        // carries the case's name. The parser also refuses invalid UTF-8, so raw bytes from the
        // bank or its name would fail here.
        const auto report = nlohmann::json::parse(json.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << c.name;
        EXPECT_FALSE(report["ok"].get<bool>()) << c.name;
        // dump() without an indent puts no space after the colon, so the search text must have
        // none either, as in "rule":"long-line".
        EXPECT_NE(report["problems"].dump().find(std::string("\"rule\":\"") + c.rule + "\""),
                  std::string::npos)
            << c.name << ": " << report["problems"].dump();

        const ProgramRun text = RunProgram({QZ_GAME_BINARY, "bank", "check", path.string()});
        EXPECT_EQ(text.exitCode, 1) << c.name << ": " << text.err;
        // The bound catches a report that echoes the 5 MB answer or the 60,000-letter topic in
        // full.
        EXPECT_LT(text.out.size(), 4000u) << c.name;
        // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
        // 0x20 test, though UTF-8 text needs them.
        for (const char ch : text.out)
            ASSERT_TRUE(ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f))
                << c.name << ": byte " << int(static_cast<unsigned char>(ch));
    }
}

TEST(BankCommand, TheGameSkipsAnOverlongQuestionLineAndSaysSo) {
    const TempDir data;
    std::filesystem::create_directories(data / "Text/Eng");
    for (const char* group : {"Easy", "Medium", "Hard", "Fun"}) {
        const std::string name = std::string("Text/Eng/") + group + "TriviaDesc.txt";
        std::ifstream in(std::string(QZ_SOURCE_DIR) + "/data/" + name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A source bank that cannot be opened reads as empty text and stops the test here.
        ASSERT_FALSE(text.empty()) << name;
        if (std::string(group) == "Easy")
            text.insert(text.find("{\n") + 2, "\"Huge?\" \"" + std::string(5 << 20, 'x') + "\" \"b\"\n");
        Write(data / name, text);
    }
    const TempDir save;
    const ProgramRun run = RunProgram(
        {QZ_GAME_BINARY, "--headless", "--autoplay", "--races", "1", "--data-dir", save.path().string()},
        {"QZ_DATA_DIR=" + data.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("EasyTriviaDesc: question line 0 skipped, longer than 4096 bytes"),
              std::string::npos)
        << run.err;
    // A reported race shows that the skipped line did not stop play.
    EXPECT_NE(run.out.find("race 1:"), std::string::npos) << run.out;
}
