#pragma once
// Sharing a screenshot, with a text, a subject and a link, through the system share sheet.
// One instance for the whole run, made at boot. Every share waits, a little at a time, for
// its picture file to exist, then opens the sheet with type "image/png".
#include "platform/runtime/Behaviour.h"
#include "platform/services/ScreenCapture.h"

#include <string>

namespace Engine {
class RectTransform;
}

class QVNativeShare : public Engine::Behaviour {
public:
    static inline Engine::Ref<QVNativeShare> I;
    static constexpr const char* ScreenshotName = "screenshot.png";
    static constexpr const char* CHOOSER_TITLE = "Select sharing app";
    static constexpr const char* MIME_TYPE = "image/png";
    static constexpr float POLL_SECONDS = 0.05f;
    // How long a share waits for its picture before it gives up (a capture that failed).
    static constexpr float GIVE_UP_SECONDS = 10.0f;

    static void Initialize();
    void Awake() override;
    void OnDestroy() override;

    // The whole screen, captured at the end of this frame into screenshot.png, then shared.
    // False when the capture cannot be made (nothing draws this run).
    bool ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url);
    // The markers' area, captured now.
    bool ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url,
                                 const Engine::RectTransform* TL, const Engine::RectTransform* TR,
                                 const Engine::RectTransform* BL, const Engine::RectTransform* BR);
    // A picture already written (or about to be).
    bool ShareScreenshotWithText(const std::string& screenShotPath, const std::string& text,
                                 const std::string& subject, const std::string& url);
    // The last screenshot.png; false, with the reason logged, when there is none.
    bool ShareLastScreenshot(const std::string& text = {}, const std::string& subject = {},
                             const std::string& url = {});

    // At the end of the frame: the whole screen into a file named by the date and time,
    // then shared with no words.
    void Screenshot();
    bool SaveScreenshot(const Engine::CapturedImage& image);
    bool NativeShareImage(const std::string& screenShotPath, const std::string& text,
                          const std::string& subject, const std::string& url);
    // Waits for the file, then shares it with the text alone and an untitled chooser.
    Engine::Routine DelayedShare(std::string screenShotPath, std::string text);
    // Removes every PNG file in the data folder.
    static int ClearSavedScreenShots();

    static int width();
    static int height();

    const std::string& LastProblem() const { return m_lastProblem; }
    int SharesWaiting() const { return m_waiting; }

private:
    Engine::Routine DelayedShareImage(std::string path, std::string text, std::string subject,
                                      std::string url);
    Engine::Routine CaptureAndShare(std::string path, std::string text, std::string subject, std::string url);
    Engine::Routine CaptureAndSave();
    void Problem(const std::string& why);

    std::string m_lastProblem;
    int m_waiting = 0;
};
