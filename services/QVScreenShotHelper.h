#pragma once
// Screenshots: the whole screen, or the area framed by four corner markers (top-left and
// top-right give the left edge and the width, top-left and bottom-left the bottom edge and
// the height; the bottom-right marker takes no part), as PNG files in the data folder.
// Where nothing draws the frames (headless) a capture writes no file and logs why.
#include "platform/runtime/Behaviour.h"
#include "platform/services/ScreenCapture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
}

class QVScreenShotHelper : public Engine::Behaviour {
public:
    static constexpr const char* SCREENSHOT_NAME = "screenshot.png";
    static constexpr const char* SCREENSHOT2_NAME =
        "sceenshot.png"; // the name the flash capture has always used

    Engine::Ref<Engine::RectTransform> m_topLeft;
    Engine::Ref<Engine::RectTransform> m_topRight;
    Engine::Ref<Engine::RectTransform> m_bottomRight;
    Engine::Ref<Engine::RectTransform> m_bottomLeft;
    bool m_isProcessing = true;
    std::string m_screenShotPath;
    std::string m_lastError;

    // The data folder + "/screenshot.png" (empty without a data folder).
    static std::string GetScreenShotPath();
    // The markers' area (whole pixels, from the bottom-left of the screen); the whole screen
    // when any of the four is missing.
    static Engine::CaptureArea AreaOf(const Engine::RectTransform* TL, const Engine::RectTransform* TR,
                                      const Engine::RectTransform* BL, const Engine::RectTransform* BR);
    // Replaces screenshot.png with the markers' area of the current frame; the path, or
    // empty (with the reason logged) when nothing was written.
    static std::string TakeScreenshotStatic(const Engine::RectTransform* TL, const Engine::RectTransform* TR,
                                            const Engine::RectTransform* BL, const Engine::RectTransform* BR,
                                            std::string* error = nullptr);

    // The PNG bytes of this helper's area, written nowhere (empty when it cannot read).
    std::vector<uint8_t> TakeScreenshot();
    // This helper's area into screenshot.png; the path, or empty.
    std::string TakeScreenshotAndSave();
    // At the end of the frame: this helper's area into "sceenshot.png", with a black flash.
    Engine::Routine TakeScreenshot2();

private:
    Engine::CaptureArea Area() const;
};
