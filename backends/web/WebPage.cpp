/*
 * Passes strings between the game and the page's JavaScript, and carries the events file over from
 * one visit to the next through localStorage. The EM_JS functions hold the JavaScript side, and
 * the Web functions wrap them so that callers see std::string only. Text coming back is allocated
 * with _malloc and freed by Take. EventMirror relies on m_mirrored, a byte offset into the file,
 * so Restore has to run before new lines are appended and before the first Mirror.
 */
#include "backends/web/WebPage.h"

#include <cstdlib>
#include <emscripten.h>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Web {
namespace {

// A string the caller frees, or null.
// clang-format off
EM_JS(char*, qz_query_parameter, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    const n = lengthBytesUTF8(value) + 1;
    const out = _malloc(n);
    stringToUTF8(value, out, n);
    return out;
});
// clang-format on

// clang-format off
EM_JS(void, qz_show_notice, (const char* text), {
    if (Module.showNotice) Module.showNotice(UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, qz_show_unsupported, (const char* title, const char* detail), {
    if (Module.showUnsupported) Module.showUnsupported(UTF8ToString(title), UTF8ToString(detail));
});
// clang-format on

// clang-format off
EM_JS(void, qz_mark_ready, (), {
    if (Module.gameReady) Module.gameReady();
});
// clang-format on

// clang-format off
EM_JS(char*, qz_events_read, (), {
    let text = null;
    try {
        text = localStorage.getItem('quizzaroo-events');
    } catch (e) {
    }
    if (text === null) return 0;
    const n = lengthBytesUTF8(text) + 1;
    const out = _malloc(n);
    stringToUTF8(text, out, n);
    return out;
});
// clang-format on

// clang-format off
EM_JS(void, qz_events_write, (const char* text), {
    try {
        localStorage.setItem('quizzaroo-events', UTF8ToString(text));
    } catch (e) {
        // A full storage keeps the save, not the log.
    }
});
// clang-format on

std::string Take(char* raw) {
    // Null becomes an empty string, so a caller that must tell absent from empty tests the pointer
    // before calling.
    if (!raw) return {};
    std::string s(raw);
    std::free(raw);
    return s;
}

} // namespace

std::optional<std::string> QueryParameter(const std::string& name) {
    char* raw = qz_query_parameter(name.c_str());
    if (!raw) return std::nullopt;
    return Take(raw);
}

void ShowNotice(const std::string& text) { qz_show_notice(text.c_str()); }
void ShowUnsupported(const std::string& title, const std::string& detail) {
    qz_show_unsupported(title.c_str(), detail.c_str());
}
void MarkReady() { qz_mark_ready(); }

std::string EventMirror::Capped(std::string kept, const std::string& added, std::size_t limit) {
    kept += added;
    if (kept.size() <= limit) return kept;
    // The search starts where the last `limit` bytes begin, and the partial line before the first
    // newline goes too. With "aa\nbb\ncc\n" and a limit of 6 it starts at index 3, finds the
    // newline at 5 and keeps "cc\n". Without a newline in that range nothing is kept.
    const std::size_t cut = kept.find('\n', kept.size() - limit);
    return cut == std::string::npos ? std::string() : kept.substr(cut + 1);
}

void EventMirror::Restore() {
    const std::string kept = Take(qz_events_read());
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    // Truncating drops whatever the file held; binary mode keeps its length equal to kept.size(),
    // which the offset below depends on.
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << kept;
    // The restored text counts as mirrored already, otherwise the first Mirror would append it to
    // the storage a second time.
    m_mirrored = kept.size();
}

void EventMirror::Mirror() {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(m_file, ec);
    // A missing file or one that has not grown leaves the storage untouched.
    if (ec || size <= m_mirrored) return;
    std::ifstream in(m_file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(m_mirrored));
    const std::string added((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This counts bytes of the file, not of the stored text, so trimming the stored log does not
    // shift where the next read begins.
    m_mirrored = size;
    qz_events_write(Capped(Take(qz_events_read()), added, kMaxBytes).c_str());
}

} // namespace Web
