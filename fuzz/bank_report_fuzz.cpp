// Any report through the two forms `bank check` prints. The input is fields cut at NUL bytes:
// the file name first, then each field's first byte says what the rest of it becomes (a topic,
// a skipped line, a problem, a note, the counts). Whatever the fields hold, the JSON parses
// back to the same report where the text was UTF-8, and the text is exactly one line per
// entry with no control character in it.
#include "questions/TriviaBankCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {
void Expect(bool ok) {
    if (!ok) std::abort();
}

// True for a text that is surely UTF-8: the terminal form shows no byte escape ("\xNN", for a
// byte that is not UTF-8 or a control character), and the text has no backslash of its own.
bool SurelyUtf8(const std::string& s) {
    return TriviaBankCheck::ForTerminal(s, s.size() + 1).find("\\x") == std::string::npos &&
           s.find('\\') == std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    for (size_t pos = 0; pos <= in.size();) {
        const size_t end = std::min(in.find('\0', pos), in.size());
        fields.emplace_back(in.substr(pos, end - pos));
        pos = end + 1;
    }
    BankReport r;
    r.file = fields[0];
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        if (f.empty()) continue;
        const std::string rest = f.substr(1);
        const int number = static_cast<int>(rest.size()) - 2;
        switch (static_cast<unsigned char>(f[0]) % 5) {
        case 0: r.topics[rest] = number; break;
        case 1: r.skipped.emplace_back(number, rest); break;
        case 2:
            r.problems.push_back({number, rest.substr(0, rest.size() / 2), rest.substr(rest.size() / 2)});
            break;
        case 3: r.notes.push_back(rest); break;
        default:
            r.loaded = !rest.empty() && (rest[0] & 1);
            r.questions = number;
            break;
        }
    }

    const nlohmann::json j = nlohmann::json::parse(TriviaBankCheck::ToJson(r));
    Expect(j["ok"].get<bool>() == r.Ok());
    Expect(j["problems"].size() == r.problems.size());
    Expect(j["skipped_lines"].size() == r.skipped.size());
    if (SurelyUtf8(r.file)) Expect(j["file"].get<std::string>() == r.file);
    for (size_t i = 0; i < r.problems.size(); ++i)
        if (SurelyUtf8(r.problems[i].message))
            Expect(j["problems"][i]["message"].get<std::string>() == r.problems[i].message);

    const std::string text = TriviaBankCheck::ToText(r);
    size_t lines = 0;
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        Expect(b == '\n' || (b >= 0x20 && b != 0x7F));
        lines += b == '\n';
    }
    Expect(!text.empty() && text.back() == '\n');
    Expect(lines == 1 + (r.topics.empty() ? 0 : 1) + r.skipped.size() + r.notes.size() + r.problems.size());
    return 0;
}
