// Parse throughput of a large generated tag text shaped like our banks and menus.
#include "qv/TagText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string MakeText(std::size_t bytes) {
    std::string text = "TriviaDesc\r\n{\r\n";
    // The extra 256 bytes leave room for the entry that crosses the limit and for the closing
    // brace, so the text need not grow again.
    text.reserve(bytes + 256);
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        // Of every 16 entries one is a comment, one a nested menu block, one a blank line and 13
        // are questions with a trailing comment.
        switch (i % 16) {
        case 0: text += "// topic " + n + "\r\n"; break;
        case 7:
            text += "Menu" + n + " Eng\r\n{\r\n  MENU_KEY_" + n + " \"Collect <sprite=0> " + n +
                    " coins\\nnow\" [255 128 0 255]\r\n}\r\n";
            break;
        case 11: text += "\r\n"; break;
        default:
            text += "\"What is question number " + n + " about, geography?\" \"Answer " + n +
                    "\" \"Wrong one\" # " + n + "\r\n";
        }
    }
    return text + "}\r\n";
}

void BM_TagTextParse20MB(benchmark::State& state) {
    // 20u << 20 is 20,971,520 bytes; the text is built once, before timing starts.
    const std::string text = MakeText(20u << 20);
    for (auto _ : state) {
        // A new file object per pass, so its construction and destruction are timed along with the
        // parse.
        QV::TagFile file;
        if (file.LoadFromData(text) != 0) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(file.m_root.m_nodes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TagTextParse20MB)->Unit(benchmark::kMillisecond);

} // namespace
