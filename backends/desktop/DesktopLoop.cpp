#include "backends/desktop/DesktopLoop.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "backends/desktop/GlRenderer.h"
#include "backends/desktop/OpenALBackend.h"
#include "backends/desktop/Screenshot.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareSheet.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <thread>

namespace Desktop {
namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program loads, as close to its start as a library can get.
const Clock::time_point g_processStart = Clock::now();

double Between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void UseSound() {
    std::string reason;
    std::unique_ptr<OpenALBackend> al = OpenALBackend::Open(&reason);
    if (!al) {
        std::fprintf(stderr, "quizzaroo: %s; the game plays silent\n", reason.c_str());
        return; // the audio system keeps its silent backend
    }
    Engine::Audio::System().SetBackend(std::move(al));
    // The effects are made now, while the window opens, rather than at their first play.
    for (const Engine::AudioClipPtr& clip : Engine::SoundBank::All())
        clip->samples();
}

bool Capture(GlRenderer& renderer, const std::string& path, std::string* error) {
    std::vector<uint8_t> rgba;
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    if (!renderer.ReadPixels(w, h, rgba)) {
        if (error) *error = "cannot read the frame back";
        return false;
    }
    return WritePng(path, w, h, rgba, error);
}

// The GL driver's libraries unload when the window closes, and what they still held reads as
// leaks of no known origin to a leak checker at exit. Pinned, it stays reachable; the
// libraries would stay loaded until the game ends anyway.
void PinLoadedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
        dlopen(line.c_str() + slash, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace

double SecondsSinceStart() { return Between(g_processStart, Clock::now()); }

LoopReport RunWindowed(Engine::Runtime& runtime, const WindowOptions& windowOptions,
                       const LoopOptions& loop) {
    LoopReport report;
    WindowError error = WindowError::None;
    std::unique_ptr<Window> window = Window::Open(windowOptions, &error, &report.detail);
    if (!window) {
        report.result = error == WindowError::NoDisplay ? LoopResult::NoDisplay : LoopResult::NoGl;
        return report;
    }

    GlRenderer* renderer = runtime.GetSubsystem<GlRenderer>();
    if (!renderer) renderer = runtime.AddSubsystem<GlRenderer>();
    if (!renderer->Initialise(&report.detail)) {
        report.result = LoopResult::NoGl;
        return report;
    }
    report.context = renderer->Description();
    Engine::Screen::SetPixelReader([renderer](int x, int y) { return renderer->ReadPixel(x, y); });
    Engine::ScreenCapture::SetFrameReader(
        [renderer](int w, int h, std::vector<uint8_t>& rgba) { return renderer->ReadPixels(w, h, rgba); });
    // No share sheet on the desktop: the words go on the clipboard (GLFW's, of the window's context).
    Engine::ShareSheet::SetHandler(Engine::ShareSheet::DesktopHandler(
        [](const std::string& text) { glfwSetClipboardString(glfwGetCurrentContext(), text.c_str()); }));
    window->SetInput(Engine::InputSystem::Current());
    UseSound();

    if (loop.boot) loop.boot();
    runtime.Flush();

    const int fps = runtime.targetFrameRate > 0 ? runtime.targetFrameRate : 60;
    Clock::time_point last = Clock::now();
    bool screenshotTaken = false;
    while (!window->ShouldClose() && !runtime.quitRequested &&
           (loop.maxFrames == 0 || report.frames < loop.maxFrames)) {
        window->PollEvents();
        const Clock::time_point start = Clock::now();
        const double interval = report.frames == 0 ? 1.0 / fps : Between(last, start);
        last = start;
        const float step = loop.fixedStep > 0.0f ? loop.fixedStep : static_cast<float>(interval);
        runtime.Tick(step);
        const Clock::time_point ticked = Clock::now();
        ++report.frames;

        // The picture is read before the swap, while the frame is still in the back buffer.
        const bool lastFrame =
            (loop.maxFrames != 0 && report.frames == loop.maxFrames) || runtime.quitRequested;
        if (lastFrame && !loop.screenshotPath.empty()) {
            screenshotTaken = true;
            if (!Capture(*renderer, loop.screenshotPath, &report.detail))
                report.result = LoopResult::ScreenshotFailed;
        }
        window->SwapBuffers();
        if (report.frames == 1) {
            report.firstFrameSeconds = SecondsSinceStart();
            PinLoadedLibraries(); // the driver is all loaded once a frame is shown
        }
        if (loop.stats) {
            const double build = renderer->lastBuildSeconds(), submit = renderer->lastSubmitSeconds();
            report.times.Add({interval, Between(start, ticked) - build - submit, build, submit});
        }
        if (loop.afterFrame && !loop.afterFrame(report.frames)) break;

        if (loop.fixedStep <= 0.0f) {
            // Vsync paces a real display; this keeps to the target rate where swaps return at
            // once (a virtual display, vsync off) or the game asks for fewer frames.
            const Clock::time_point next =
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < next) std::this_thread::sleep_until(next);
        }
    }
    if (!loop.screenshotPath.empty() && !screenshotTaken) {
        report.result = LoopResult::ScreenshotFailed;
        report.detail =
            "the window closed after " + std::to_string(report.frames) + " frames, before the picture";
    }

    Engine::Screen::SetPixelReader(nullptr);
    Engine::ScreenCapture::SetFrameReader(nullptr);
    Engine::ShareSheet::SetHandler(nullptr);
    renderer->Release();
    window->SetInput(nullptr);
    return report;
}

} // namespace Desktop
