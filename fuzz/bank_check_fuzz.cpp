// Any text as a question bank: the game's loader and every rule of `bank check` on it, twice
// (the second time as another file, for the rules across files), then both printed reports.
// The loader keeps no overlong line, and the reports stay printable whatever the bank held.
#include "platform/runtime/Debug.h"
#include "questions/TheTriviaHandler.h"
#include "questions/TriviaBankCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetSink([](Engine::LogType, std::string_view) {}); // warnings and errors too
    return 0;
}

namespace {
void Expect(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<Trivia> list;
    std::vector<SkippedLine> skipped;
    const bool loaded = TheTriviaHandler::ParseTriviaList(text, list, &skipped);
    for (const Trivia& t : list) {
        Expect(t.IsValid() || t.m_question.empty());
        size_t bytes = t.m_question.size();
        for (const std::string& a : *t.m_answerList)
            bytes += a.size();
        Expect(bytes <= TheTriviaHandler::MAX_LINE_BYTES);
    }

    TriviaBankCheck checker({"pic"});
    std::vector<BankReport> reports;
    reports.push_back(checker.Check("a.txt", text));
    reports.push_back(checker.Check("b.txt", text));
    checker.CheckShipped(reports[1], 1);
    checker.NoteAcrossFiles(reports);
    const BankReport& r = reports[0];
    Expect(r.loaded == loaded);
    Expect(r.questions == static_cast<int>(list.size()));
    Expect(!r.Ok() || r.questions > 0);

    for (const BankReport& report : reports) {
        const nlohmann::json j = nlohmann::json::parse(TriviaBankCheck::ToJson(report));
        Expect(j["problems"].size() == report.problems.size());
        Expect(j["ok"].get<bool>() == report.Ok());
        for (const char c : TriviaBankCheck::ToText(report)) {
            const unsigned char b = static_cast<unsigned char>(c);
            Expect(b == '\n' || (b >= 0x20 && b != 0x7F));
        }
    }
    return 0;
}
