/*
 * Passes share requests to an installed handler and supplies the handler the desktop uses. Share
 * records the request in per-runtime state, calls the handler and stores its outcome, which
 * LastRequest, LastError and Count then report. The desktop handler works in a fixed order:
 * folder, copied file, text file, clipboard, opener. The first step that fails ends it with a
 * reason, and what earlier steps wrote stays in place.
 */
#include "platform/services/ShareSheet.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/services/EventLog.h"
#include "platform/services/Url.h"
#include "platform/storage/PlayerPrefs.h"

#include <fstream>

namespace Engine {
namespace {
struct ShareState {
    ShareSheet::Handler handler;
    ShareRequest last;
    std::string error;
    int count = 0;
};
RuntimeLocal<ShareState> g_share;

bool Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}
} // namespace

bool ShareSheet::Share(const ShareRequest& request) {
    ShareState& s = g_share;
    // Recorded before the handler is looked up, so a request is remembered and counted even when
    // nothing can take it.
    s.last = request;
    s.error.clear();
    ++s.count;
    if (!s.handler) {
        s.error = "no share sheet on this front end";
        Debug::Log("Share: " + s.error + "; would share " + request.file + " (" + request.mimeType + ")");
        return false;
    }
    // The handler may replace itself or the state; it gets its own copy.
    const Handler handler = s.handler;
    std::string why;
    const bool ok = handler(request, &why);
    ShareState& after = g_share;
    after.error = ok ? std::string() : why;
    if (!ok) Debug::LogWarning("Share: " + why);
    return ok;
}

void ShareSheet::SetHandler(Handler handler) { g_share->handler = std::move(handler); }
bool ShareSheet::HasHandler() { return static_cast<bool>(g_share->handler); }
const ShareRequest& ShareSheet::LastRequest() { return g_share->last; }
const std::string& ShareSheet::LastError() { return g_share->error; }
int ShareSheet::Count() { return g_share->count; }

std::string ShareSheet::Words(const ShareRequest& request) {
    std::string words;
    for (const std::string* part : {&request.subject, &request.text, &request.link}) {
        // Skipping empty parts before adding the newline leaves no blank line: a subject and a
        // link without a text give exactly two lines.
        if (part->empty()) continue;
        if (!words.empty()) words += '\n';
        words += *part;
    }
    return words;
}

ShareSheet::Handler ShareSheet::DesktopHandler(Clipboard clipboard) {
    return [clipboard = std::move(clipboard)](const ShareRequest& request, std::string* error) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path data = DataFolder::Get();
        if (data.empty()) return Refuse(error, "no data folder to share from");
        const fs::path folder = fs::absolute(data / kFolderName, ec);
        // create_directories answers false for a folder that already exists, so its result is
        // dropped and is_directory decides; that second call also sets ec afresh.
        if (ec || !(fs::create_directories(folder, ec), fs::is_directory(folder, ec)))
            return Refuse(error, "cannot make the folder " + (data / kFolderName).string());

        const std::string words = Words(request);
        if (!request.file.empty()) {
            const fs::path source(request.file);
            if (!fs::is_regular_file(source, ec))
                return Refuse(error, "nothing to share: no file " + request.file);
            const fs::path copy = folder / source.filename();
            // copy_file reports an error when both paths name the same file, so a file shared from
            // within the folder itself is left as it is.
            if (!fs::equivalent(source, copy, ec)) {
                fs::copy_file(source, copy, fs::copy_options::overwrite_existing, ec);
                if (ec) return Refuse(error, "cannot copy " + request.file + ": " + ec.message());
            }
        }
        {
            std::ofstream out(folder / kTextFileName, std::ios::binary | std::ios::trunc);
            out << words << '\n';
            if (!out.flush()) return Refuse(error, "cannot write " + (folder / kTextFileName).string());
        }
        // Done before the opener starts, so the words are on the clipboard even if the opener
        // cannot be started.
        if (clipboard && !words.empty()) clipboard(words);
        // The folder is an absolute path of our own, so the opener never reads it as an option.
        const std::string opener = PlayerPrefs::GetString(Url::kOpenerKey, "xdg-open");
        if (!Url::Spawn({opener, folder.string()})) return Refuse(error, "cannot start " + opener);
        return true;
    };
}

} // namespace Engine
