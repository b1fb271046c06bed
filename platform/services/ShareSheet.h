#pragma once
// The system share sheet: a text, one file, a link, a subject, the file's type and the title
// of the app chooser. The front end installs a handler; without one (headless, tests) the
// request is logged and remembered, and nothing is shared.
//
// The desktop has no share sheet. Its handler puts the subject, text and link on the
// clipboard, copies the file into the folder "shared" of the data folder with share.txt (the
// same words) beside it, and opens that folder with the desktop's opener (the program of
// the setting Url::kOpenerKey, given the folder as its single argument; no shell).
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

struct ShareRequest {
    std::string text;
    std::string subject;
    std::string link;
    std::string file;
    std::string mimeType;
    std::string chooserTitle;
};

class ShareSheet {
public:
    static constexpr const char* kFolderName = "shared";
    static constexpr const char* kTextFileName = "share.txt";

    // False with the reason in error(): the handler may say what went wrong.
    using Handler = std::function<bool(const ShareRequest& request, std::string* error)>;
    static bool Share(const ShareRequest& request);
    static void SetHandler(Handler handler);
    static bool HasHandler();

    // What the last Share was asked and why it failed (empty when it worked).
    static const ShareRequest& LastRequest();
    static const std::string& LastError();
    static int Count(); // share requests in this runtime

    using Clipboard = std::function<void(const std::string& text)>;
    static Handler DesktopHandler(Clipboard clipboard);
    // The words of a request as the clipboard and share.txt get them: subject, text and
    // link, the empty ones left out, one a line.
    static std::string Words(const ShareRequest& request);
};

} // namespace Engine
