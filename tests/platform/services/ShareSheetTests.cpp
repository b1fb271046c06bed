// The share sheet: without a front end's handler nothing is shared but the request is
// kept; the desktop handler puts the words on the clipboard, copies the picture with
// share.txt beside it, and runs the opener with the folder as its one argument.
#include "platform/runtime/Runtime.h"
#include "platform/services/EventLog.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/Url.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace Engine;

namespace {
ShareRequest Request(const std::string& file) {
    ShareRequest r;
    r.text = "My best race; $(touch pwned) `id`";
    r.subject = "Quizzaroo";
    r.link = "https://example.com/game";
    r.file = file;
    r.mimeType = "image/png";
    r.chooserTitle = "Select sharing app";
    return r;
}

// A stand-in opener that writes its argument count and arguments, one a line.
std::filesystem::path RecordingOpener(const TempDir& dir) {
    const auto script = dir / "opener.sh";
    TempDir::Write(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (dir / "opened.txt").string() +
                               ".tmp\"\nmv \"" + (dir / "opened.txt").string() + ".tmp\" \"" +
                               (dir / "opened.txt").string() + "\"\n");
    chmod(script.c_str(), 0755);
    return script;
}

std::string WaitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TempDir::Read(file);
}
} // namespace

TEST(ShareSheet, WithoutAHandlerNothingIsSharedButTheRequestIsKept) {
    Runtime rt;
    EXPECT_FALSE(ShareSheet::Share(Request("/x/shot.png")));
    EXPECT_EQ(ShareSheet::Count(), 1);
    EXPECT_EQ(ShareSheet::LastRequest().chooserTitle, "Select sharing app");
    EXPECT_FALSE(ShareSheet::LastError().empty());
}

TEST(ShareSheet, TheDesktopCopiesThePictureAndOpensItsFolderWithoutAShell) {
    Runtime rt;
    PlayerPrefs::SetStore(nullptr);
    TempDir dir;
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    DataFolder::Set(data);
    PlayerPrefs::SetString(Url::kOpenerKey, RecordingOpener(dir).string());
    TempDir::Write(data / "screenshot.png", "PNG bytes");
    std::string clipboard;
    ShareSheet::SetHandler(ShareSheet::DesktopHandler([&](const std::string& t) { clipboard = t; }));

    const ShareRequest request = Request((data / "screenshot.png").string());
    ASSERT_TRUE(ShareSheet::Share(request)) << ShareSheet::LastError();
    const auto shared = data / ShareSheet::kFolderName;
    EXPECT_EQ(clipboard, "Quizzaroo\n" + request.text + "\nhttps://example.com/game");
    EXPECT_EQ(TempDir::Read(shared / "screenshot.png"), "PNG bytes");
    EXPECT_EQ(TempDir::Read(shared / ShareSheet::kTextFileName), clipboard + "\n");
    EXPECT_EQ(WaitForFile(dir / "opened.txt"), "1\n" + std::filesystem::absolute(shared).string() + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned")) << "the words never reach a shell";

    // A picture that is not there is refused before anything runs.
    std::filesystem::remove(dir / "opened.txt");
    clipboard.clear();
    EXPECT_FALSE(ShareSheet::Share(Request((data / "missing.png").string())));
    EXPECT_NE(ShareSheet::LastError().find("no file"), std::string::npos) << ShareSheet::LastError();
    EXPECT_TRUE(clipboard.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(dir / "opened.txt"));
    DataFolder::Set({});
}
