/*
 * Captures the screen, or the rectangle framed by marker transforms, as PNG bytes or a PNG file in
 * the data folder. The markers become a pixel area in AreaOf, ScreenCapture reads that area, and
 * the image is then encoded or written. The static path hands its failure reason to the caller's
 * string, while the member versions keep it in m_lastError. TakeScreenshot2 is a coroutine: it
 * reads at the end of the frame and only then starts the flash.
 */
#include "services/QVScreenShotHelper.h"

#include "platform/runtime/Debug.h"
#include "platform/services/EventLog.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "race/FadeOutScreen.h"

#include <cmath>
#include <filesystem>

namespace {
// Markers sit on an overlay canvas, where a world point is its screen point.
glm::vec2 ScreenPoint(const Engine::RectTransform* marker) {
    return Engine::RectTransformUtility::WorldToScreenPoint(nullptr, marker->position());
}

// Callers pass nullptr when m_lastError already holds the reason from ScreenCapture, so it is
// logged without being stored again.
bool Fail(std::string* error, const std::string& why) {
    Engine::Debug::LogWarning("Screenshot: " + why);
    if (error) *error = why;
    return false;
}
} // namespace

std::string QVScreenShotHelper::GetScreenShotPath() {
    const std::filesystem::path folder = Engine::DataFolder::Get();
    // Empty means no data folder; TakeScreenshotStatic tests for that, as joining the name to an
    // empty folder would give "/screenshot.png".
    return folder.empty() ? std::string() : folder.string() + "/" + SCREENSHOT_NAME;
}

Engine::CaptureArea QVScreenShotHelper::AreaOf(const Engine::RectTransform* TL,
                                               const Engine::RectTransform* TR,
                                               const Engine::RectTransform* BL,
                                               const Engine::RectTransform* BR) {
    if (!TL || !TR || !BL || !BR) return Engine::ScreenCapture::WholeScreen();
    const glm::vec2 tl = ScreenPoint(TL), tr = ScreenPoint(TR), bl = ScreenPoint(BL);
    Engine::CaptureArea a;
    // With TL at (100.6, 500.2), TR at (400.9, 500.2) and BL at (100.6, 200.7) the area is x 100,
    // y 200, width 300 and height 299.
    a.x = static_cast<int>(std::floor(tl.x));
    a.y = static_cast<int>(std::floor(bl.y));
    a.width = static_cast<int>(std::floor(std::fabs(tl.x - tr.x)));
    a.height = static_cast<int>(std::floor(std::fabs(tl.y - bl.y)));
    return a;
}

std::string QVScreenShotHelper::TakeScreenshotStatic(const Engine::RectTransform* TL,
                                                     const Engine::RectTransform* TR,
                                                     const Engine::RectTransform* BL,
                                                     const Engine::RectTransform* BR, std::string* error) {
    const std::string path = GetScreenShotPath();
    if (path.empty()) {
        Fail(error, "no data folder to write in");
        return {};
    }
    // With an error_code a failed removal does not throw, and a picture not there yet is no error.
    std::error_code ec;
    std::filesystem::remove(path, ec); // never leave an older picture to be shared
    std::string why;
    const std::optional<Engine::CapturedImage> image =
        Engine::ScreenCapture::Read(AreaOf(TL, TR, BL, BR), &why);
    // Without an image nothing is written, so `why` comes from whichever step failed.
    if (!image || !Engine::ScreenCapture::WritePng(path, *image, &why)) {
        Fail(error, why);
        return {};
    }
    return path;
}

Engine::CaptureArea QVScreenShotHelper::Area() const {
    return AreaOf(m_topLeft.Get(), m_topRight.Get(), m_bottomLeft.Get(), m_bottomRight.Get());
}

std::vector<uint8_t> QVScreenShotHelper::TakeScreenshot() {
    m_isProcessing = true;
    const std::optional<Engine::CapturedImage> image = Engine::ScreenCapture::Read(Area(), &m_lastError);
    if (!image) {
        Fail(nullptr, m_lastError);
        return {};
    }
    return Engine::ScreenCapture::EncodePng(*image);
}

std::string QVScreenShotHelper::TakeScreenshotAndSave() {
    return TakeScreenshotStatic(m_topLeft.Get(), m_topRight.Get(), m_bottomLeft.Get(), m_bottomRight.Get(),
                                &m_lastError);
}

Engine::Routine QVScreenShotHelper::TakeScreenshot2() {
    m_isProcessing = true;
    // Measured before the wait, so markers that move later in the frame do not shift the area.
    const Engine::CaptureArea area = Area();
    co_await Engine::WaitForEndOfFrame{};
    // The read must come before the flash below, or the black screen could end up in the picture.
    const std::optional<Engine::CapturedImage> image = Engine::ScreenCapture::Read(area, &m_lastError);
    if (FadeOutScreen* fade = FadeOutScreen::Instance()) {
        // The camera's flash: black at once, clearing again.
        fade->Reset(1.0f);
        fade->BeginFade(-1, 0.15f);
    }
    const std::filesystem::path folder = Engine::DataFolder::Get();
    if (!image) {
        Fail(nullptr, m_lastError);
    } else if (folder.empty()) {
        Fail(&m_lastError, "no data folder to write in");
    } else {
        const std::string path = (folder / SCREENSHOT2_NAME).string();
        if (Engine::ScreenCapture::WritePng(path, *image, &m_lastError)) {
            // Set only after a successful write; a failed capture leaves the previous path here.
            m_screenShotPath = path;
            Engine::Debug::Log(path);
        } else {
            Fail(nullptr, m_lastError);
        }
    }
    // Each branch above falls through to this, so the flag clears whether or not a file was
    // written.
    m_isProcessing = false;
}
