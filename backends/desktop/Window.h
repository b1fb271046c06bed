#pragma once
// The game's window: GLFW with an OpenGL ES 3.0 context through EGL, or a desktop GL 3.3
// core context when ES cannot be had. It feeds the engine's input (pointer = left mouse
// button, keys, typed text) and keeps Engine::Screen at the framebuffer's size. F11
// switches full screen. One window at a time.
#include "backends/desktop/GlApi.h"
#include "platform/input/Input.h"

#include <memory>
#include <string>

namespace Desktop {

struct WindowOptions {
    int width = 540; // portrait 9:16
    int height = 960;
    std::string title = "Quizzaroo";
    bool vsync = true;
    bool visible = true;
    bool resizable = true;
};

enum class WindowError { None, NoDisplay, NoContext };

class Window {
public:
    // Null with the kind of failure and GLFW's words for it.
    static std::unique_ptr<Window> Open(const WindowOptions& options, WindowError* error,
                                        std::string* reason);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Events go to this input system from the next PollEvents on (null: dropped).
    void SetInput(Engine::InputSystem* input);
    void PollEvents();
    void SwapBuffers();
    bool ShouldClose() const;
    void RequestClose();

    void ToggleFullscreen();
    bool fullscreen() const;
    int framebufferWidth() const;
    int framebufferHeight() const;
    GlFlavour flavour() const;

    // The engine's key for a GLFW key code (KeyCode::None for keys the game does not use).
    static Engine::KeyCode KeyFor(int glfwKey);
    // Window coordinates (top-left origin) to engine screen pixels (bottom-left origin).
    static void WindowToScreen(double x, double y, int windowW, int windowH, int framebufferW,
                               int framebufferH, float& outX, float& outY);

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace Desktop
