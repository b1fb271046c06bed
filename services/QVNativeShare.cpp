/*
 * Shares a picture in three stages: capture it or take a given path, wait until the file exists,
 * then pass it to the share sheet. Whole-screen captures run as coroutines because they must wait
 * for the end of the frame, so their callers learn only that the work began. The last failure is
 * kept in m_lastProblem for them. One instance, held in I, survives scene changes.
 */
#include "services/QVNativeShare.h"

#include "platform/render/Screen.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/services/EventLog.h"
#include "platform/services/ShareSheet.h"
#include "services/QVScreenShotHelper.h"

#include <ctime>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

void QVNativeShare::Initialize() {
    if (I) return;
    if (Engine::GameObject* go = Engine::GameObject::Create("QVNativeShare"))
        go->AddComponent<QVNativeShare>();
}

void QVNativeShare::Awake() {
    // A second instance removes its whole game object and returns before touching I, so the first
    // stays in charge.
    if (I && I.Get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    I = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void QVNativeShare::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the instance still in use.
    if (I.Get() == this) I = nullptr;
}

void QVNativeShare::Problem(const std::string& why) {
    m_lastProblem = why;
    Engine::Debug::LogWarning("Share: " + why);
}

bool QVNativeShare::ShareScreenshotWithText(const std::string& text, const std::string& subject,
                                            const std::string& url) {
    const std::string path = QVScreenShotHelper::GetScreenShotPath();
    if (path.empty()) {
        Problem("no data folder for the screenshot");
        return false;
    }
    std::error_code ec;
    fs::remove(path, ec); // the share must never pick up an older capture
    // Tested here so that the caller gets false at once instead of a coroutine failing later. By
    // now the older capture is already deleted.
    if (!Engine::ScreenCapture::HasFrameReader()) {
        Problem("no screenshot: nothing draws the frames of this run");
        return false;
    }
    StartCoroutine(CaptureAndShare(path, text, subject, url));
    // True means that the capture was started. A later failure shows only in m_lastProblem and the
    // log.
    return true;
}

bool QVNativeShare::ShareScreenshotWithText(const std::string& text, const std::string& subject,
                                            const std::string& url, const Engine::RectTransform* TL,
                                            const Engine::RectTransform* TR, const Engine::RectTransform* BL,
                                            const Engine::RectTransform* BR) {
    std::string why;
    // Unlike the whole-screen version, this captures during the call, so a failed picture is known
    // before it returns.
    const std::string path = QVScreenShotHelper::TakeScreenshotStatic(TL, TR, BL, BR, &why);
    if (path.empty()) {
        Problem("no screenshot: " + why);
        return false;
    }
    StartCoroutine(DelayedShareImage(path, text, subject, url));
    return true;
}

bool QVNativeShare::ShareScreenshotWithText(const std::string& screenShotPath, const std::string& text,
                                            const std::string& subject, const std::string& url) {
    // Only an empty path is refused here. A file that does not exist yet is fine, since
    // DelayedShareImage waits for it.
    if (screenShotPath.empty()) {
        Problem("no screenshot to share");
        return false;
    }
    StartCoroutine(DelayedShareImage(screenShotPath, text, subject, url));
    return true;
}

bool QVNativeShare::ShareLastScreenshot(const std::string& text, const std::string& subject,
                                        const std::string& url) {
    const std::string path = QVScreenShotHelper::GetScreenShotPath();
    std::error_code ec;
    // No waiting here: the picture must already be on disk, and the return value is the share
    // sheet's own answer.
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        Problem("no screenshot to share");
        return false;
    }
    return NativeShareImage(path, text, subject, url);
}

// The strings are taken by value because the coroutine goes on after the caller's own have gone;
// references would dangle after the first wait.
Engine::Routine QVNativeShare::CaptureAndShare(std::string path, std::string text, std::string subject,
                                               std::string url) {
    co_await Engine::WaitForEndOfFrame{};
    std::string why;
    const std::optional<Engine::CapturedImage> image =
        Engine::ScreenCapture::Read(Engine::ScreenCapture::WholeScreen(), &why);
    // Whichever step fails first, reading or writing, leaves its reason in why.
    if (!image || !Engine::ScreenCapture::WritePng(path, *image, &why)) {
        Problem("no screenshot: " + why);
        co_return;
    }
    // The file is already written, so the wait inside normally passes at its first test and the
    // share follows directly.
    co_await DelayedShareImage(std::move(path), std::move(text), std::move(subject), std::move(url));
}

void QVNativeShare::Screenshot() { StartCoroutine(CaptureAndSave()); }

Engine::Routine QVNativeShare::CaptureAndSave() {
    co_await Engine::WaitForEndOfFrame{};
    std::string why;
    const std::optional<Engine::CapturedImage> image =
        Engine::ScreenCapture::Read(Engine::ScreenCapture::WholeScreen(), &why);
    if (!image) {
        Problem("no screenshot: " + why);
        co_return;
    }
    SaveScreenshot(*image);
}

bool QVNativeShare::SaveScreenshot(const Engine::CapturedImage& image) {
    const fs::path folder = Engine::DataFolder::Get();
    if (folder.empty()) {
        Problem("no data folder for the screenshot");
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills our own struct, where localtime would return a buffer shared by the whole
    // process.
    localtime_r(&now, &local);
    char stamp[32] = {};
    // The pattern yields 19 characters plus the terminator, which fits the 32-byte buffer. Day,
    // month and year come first in that order, so sorting by name does not sort by time.
    std::strftime(stamp, sizeof(stamp), "%d-%m-%Y_%H:%M:%S", &local);
    const std::string path = folder.string() + "/" + stamp + "_screenshot.png";
    std::string why;
    if (!Engine::ScreenCapture::WritePng(path, image, &why)) {
        Problem(why);
        return false;
    }
    // The picture goes out alone, without text, subject or link. The return value below covers the
    // saved file, not the share.
    StartCoroutine(DelayedShareImage(path, {}, {}, {}));
    return true;
}

bool QVNativeShare::NativeShareImage(const std::string& screenShotPath, const std::string& text,
                                     const std::string& subject, const std::string& url) {
    Engine::ShareRequest request;
    request.text = text;
    request.file = screenShotPath;
    request.link = url;
    request.subject = subject;
    request.mimeType = MIME_TYPE;
    request.chooserTitle = CHOOSER_TITLE;
    const bool shared = Engine::ShareSheet::Share(request);
    // Written only on failure, so after a successful share an older problem can still be there.
    // Rely on the return value, not on this text.
    if (!shared) m_lastProblem = Engine::ShareSheet::LastError();
    return shared;
}

Engine::Routine QVNativeShare::DelayedShareImage(std::string path, std::string text, std::string subject,
                                                 std::string url) {
    // Counts the shares still waiting for their file. Both ways out of the loop must lower it
    // again, or it would stay too high for good.
    ++m_waiting;
    std::error_code ec;
    // On the real clock, so a paused game still shares.
    const float start = Engine::Time::unscaledTime();
    // The file is tested before the clock, so an existing picture is shared without delay, and one
    // that turns up during the last pause is still taken.
    while (!fs::exists(path, ec)) {
        if (Engine::Time::unscaledTime() - start >= GIVE_UP_SECONDS) {
            --m_waiting;
            Problem("nothing to share: " + path + " never appeared");
            co_return;
        }
        co_await Engine::WaitForSecondsRealtime{POLL_SECONDS};
    }
    --m_waiting;
    NativeShareImage(path, text, subject, url);
}

// The same wait as DelayedShareImage, but it leaves m_waiting alone, sends only text and file, and
// does not record a refusal by the share sheet.
Engine::Routine QVNativeShare::DelayedShare(std::string screenShotPath, std::string text) {
    std::error_code ec;
    const float start = Engine::Time::unscaledTime();
    while (!fs::exists(screenShotPath, ec)) {
        if (Engine::Time::unscaledTime() - start >= GIVE_UP_SECONDS) {
            Problem("nothing to share: " + screenShotPath + " never appeared");
            co_return;
        }
        co_await Engine::WaitForSecondsRealtime{POLL_SECONDS};
    }
    Engine::ShareRequest request;
    request.text = text;
    request.file = screenShotPath;
    request.mimeType = MIME_TYPE;
    Engine::ShareSheet::Share(request);
}

int QVNativeShare::ClearSavedScreenShots() {
    const fs::path folder = Engine::DataFolder::Get();
    std::error_code ec;
    // No folder means nothing to clear, which counts as zero and not as a problem.
    if (folder.empty() || !fs::is_directory(folder, ec)) return 0;
    // The paths are gathered first and deleted afterwards, because it is unspecified whether a
    // directory iterator notices files removed during the walk.
    std::vector<fs::path> pictures;
    // Takes every regular file ending in exactly ".png" directly in the data folder, whoever wrote
    // it. ".PNG" and subfolders are left alone.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".png") pictures.push_back(e.path());
    int removed = 0;
    // Only files really deleted are counted: of three pictures with one that cannot be removed,
    // the answer is 2.
    for (const fs::path& p : pictures)
        if (fs::remove(p, ec)) ++removed;
    return removed;
}

int QVNativeShare::width() { return Engine::Screen::width(); }
int QVNativeShare::height() { return Engine::Screen::height(); }
