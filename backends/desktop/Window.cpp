/*
 * Opens a GLFW window with an OpenGL ES 3.0 or desktop 3.3 context and turns its events into
 * queued engine input. Open creates the context, loads the GL entry points and then installs the
 * callbacks; PollEvents delivers events to them, and each that needs the window's state finds its
 * Impl through the GLFW user pointer. Keys, text and mouse events are dropped until SetInput
 * supplies a queue, while size and focus changes reach the engine without one. A window meant to
 * be visible appears only with the first SwapBuffers.
 */
#include "backends/desktop/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"

#include <cmath>
#include <string>

namespace Desktop {
namespace {

// GLFW hands error texts to a callback, so the latest one is kept here for Open to quote in its
// reason. It is shared by the whole process.
std::string g_lastGlfwError;

void OnGlfwError(int, const char* description) { g_lastGlfwError = description ? description : "unknown"; }

} // namespace

// Both Enter keys become Return. Keys not listed give None, which OnKey does not queue.
Engine::KeyCode Window::KeyFor(int key) {
    using K = Engine::KeyCode;
    switch (key) {
    case GLFW_KEY_LEFT: return K::Left;
    case GLFW_KEY_RIGHT: return K::Right;
    case GLFW_KEY_UP: return K::Up;
    case GLFW_KEY_DOWN: return K::Down;
    case GLFW_KEY_A: return K::A;
    case GLFW_KEY_D: return K::D;
    case GLFW_KEY_S: return K::S;
    case GLFW_KEY_W: return K::W;
    case GLFW_KEY_SPACE: return K::Space;
    case GLFW_KEY_ESCAPE: return K::Escape;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return K::Return;
    case GLFW_KEY_BACKSPACE: return K::Backspace;
    case GLFW_KEY_TAB: return K::Tab;
    case GLFW_KEY_F11: return K::F11;
    default: return K::None;
    }
}

namespace {

// Encodes one code point in one to four bytes, the lead byte holding the top bits and each later
// byte six more: 0xE9 becomes 0xC3 0xA9. Values from 0x110000 up give an empty string.
std::string Utf8(unsigned int cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

} // namespace

struct Window::Impl {
    GLFWwindow* window = nullptr;
    Engine::InputSystem* input = nullptr;
    GlFlavour flavour = GlFlavour::ES3;
    bool fullscreen = false;
    // The window opens hidden and shows with its first finished frame, so the desktop never
    // shows it black while the game starts.
    bool showOnFirstSwap = false;
    // The windowed position and size, stored on the way into fullscreen and used on the way back.
    int savedX = 0, savedY = 0, savedW = 0, savedH = 0;

    static Impl* From(GLFWwindow* w) { return static_cast<Impl*>(glfwGetWindowUserPointer(w)); }

    glm::vec2 ScreenPoint(double x, double y) const {
        // Both sizes are asked for each time, since a resize or a move to another screen can
        // change their ratio.
        int ww = 0, wh = 0, fw = 0, fh = 0;
        glfwGetWindowSize(window, &ww, &wh);
        glfwGetFramebufferSize(window, &fw, &fh);
        glm::vec2 p;
        WindowToScreen(x, y, ww, wh, fw, fh, p.x, p.y);
        return p;
    }

    void Toggle() {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        if (!fullscreen) {
            const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
            // Without a monitor or its mode the window stays as it is, and the flag with it.
            if (!mode) return;
            // Has to be read before the switch below, which replaces the window's position and
            // size.
            glfwGetWindowPos(window, &savedX, &savedY);
            glfwGetWindowSize(window, &savedW, &savedH);
            glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
            fullscreen = true;
        } else {
            glfwSetWindowMonitor(window, nullptr, savedX, savedY, savedW, savedH, GLFW_DONT_CARE);
            fullscreen = false;
        }
    }

    static void OnCursor(GLFWwindow* w, double x, double y) {
        Impl* self = From(w);
        if (self && self->input) self->input->QueueMouseMove(self->ScreenPoint(x, y));
    }
    static void OnButton(GLFWwindow* w, int button, int action, int) {
        Impl* self = From(w);
        if (!self || !self->input || button < 0 || button >= Engine::InputSystem::kMouseButtons) return;
        // The position is queued ahead of the button, so the press or release takes effect where
        // the cursor is now.
        double x = 0, y = 0;
        glfwGetCursorPos(w, &x, &y);
        self->input->QueueMouseMove(self->ScreenPoint(x, y));
        self->input->QueueMouseButton(button, action == GLFW_PRESS);
    }
    static void OnKey(GLFWwindow* w, int key, int, int action, int) {
        Impl* self = From(w);
        if (!self) return;
        // Handled before the input check, so F11 works with no input attached. With one, the key
        // is queued as well.
        if (key == GLFW_KEY_F11 && action == GLFW_PRESS) self->Toggle();
        if (!self->input) return;
        // Editing keys reach text fields as characters, with the key repeat.
        if (action == GLFW_PRESS || action == GLFW_REPEAT) {
            if (key == GLFW_KEY_BACKSPACE) self->input->QueueText("\b");
            if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) self->input->QueueText("\n");
        }
        const Engine::KeyCode k = KeyFor(key);
        // Repeats stop here: holding a key queues one press and, at the end, one release.
        if (k == Engine::KeyCode::None || action == GLFW_REPEAT) return;
        self->input->QueueKey(k, action == GLFW_PRESS);
    }
    static void OnChar(GLFWwindow* w, unsigned int codepoint) {
        Impl* self = From(w);
        if (self && self->input) self->input->QueueText(Utf8(codepoint));
    }
    static void OnFramebuffer(GLFWwindow*, int width, int height) { Engine::Screen::SetSize(width, height); }
    static void OnFocus(GLFWwindow* w, int focused) {
        // Keys held while the window lost focus would stay down for ever.
        Impl* self = From(w);
        // Comes before the early return, so the engine hears of focus changes even with no input
        // attached.
        Engine::Application::SetFocused(focused != 0);
        if (focused || !self || !self->input) return;
        for (int k = 1; k < static_cast<int>(Engine::KeyCode::Count); ++k)
            self->input->QueueKey(static_cast<Engine::KeyCode>(k), false);
        self->input->QueueMouseButton(0, false);
    }
};

Window::Window() : m(std::make_unique<Impl>()) {}

// Also runs when Open gives up after creating the Window. glfwTerminate shuts GLFW down for the
// whole process and destroys its remaining windows, so only one Window should live at a time.
Window::~Window() {
    if (m->window) glfwDestroyWindow(m->window);
    glfwTerminate();
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, WindowError* error, std::string* reason) {
    auto fail = [&](WindowError e, std::string why) {
        if (error) *error = e;
        if (reason) *reason = std::move(why);
        return std::unique_ptr<Window>();
    };
    if (error) *error = WindowError::None;
    g_lastGlfwError.clear();
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) return fail(WindowError::NoDisplay, g_lastGlfwError);

    // Created only after glfwInit succeeds; from here on, a failed return destroys it and so shuts
    // GLFW down again.
    std::unique_ptr<Window> w(new Window());
    // Edges are smoothed with 4x multisampling where the context offers it; a context that
    // refuses it is asked again without.
    int samples = 4;
    // GLFW hints persist between window creations, so each attempt starts from the defaults;
    // otherwise the EGL choice made for ES would carry over to the desktop attempt. `samples` is
    // captured by reference and read at each call.
    auto hints = [&] {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_ALPHA_BITS, 0);
        glfwWindowHint(GLFW_SAMPLES, samples);
    };
    const int width = options.width > 0 ? options.width : 540;
    const int height = options.height > 0 ? options.height : 960;

    std::string esError;
    // The order is ES with 4 samples, desktop with 4, ES without, desktop without, so a smoothed
    // desktop context is preferred to a plain ES one.
    for (int attempt : {4, 0}) {
        samples = attempt;
        hints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        w->m->window = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
        w->m->flavour = GlFlavour::ES3;
        // Keeps the first ES message, because a failing desktop attempt overwrites
        // g_lastGlfwError.
        if (esError.empty()) esError = g_lastGlfwError;
        if (!w->m->window) {
            hints();
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
            glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
            // macOS grants a 3.3 context only as a forward-compatible core profile.
            glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
            w->m->window = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
            w->m->flavour = GlFlavour::Desktop33;
        }
        if (w->m->window) break;
    }
    if (!w->m->window)
        return fail(WindowError::NoContext, "OpenGL ES 3.0: " + esError + "; OpenGL 3.3: " + g_lastGlfwError);

    GLFWwindow* win = w->m->window;
    w->m->showOnFirstSwap = options.visible;
    // The context must be current before LoadGl looks up entry points and before the swap interval
    // is set, as both act on the current context.
    glfwMakeContextCurrent(win);
    const char* missing = nullptr;
    if (!LoadGl(glfwGetProcAddress, w->m->flavour, &missing))
        return fail(WindowError::NoContext,
                    std::string("the GL context lacks ") + (missing ? missing : "entry points"));
    glfwSwapInterval(options.vsync ? 1 : 0);

    // Set before the callbacks that read it. The Impl is on the heap, so the pointer holds when
    // the returned unique_ptr is moved.
    glfwSetWindowUserPointer(win, w->m.get());
    glfwSetCursorPosCallback(win, Impl::OnCursor);
    glfwSetMouseButtonCallback(win, Impl::OnButton);
    glfwSetKeyCallback(win, Impl::OnKey);
    glfwSetCharCallback(win, Impl::OnChar);
    glfwSetFramebufferSizeCallback(win, Impl::OnFramebuffer);
    glfwSetWindowFocusCallback(win, Impl::OnFocus);
    // The framebuffer callback reports only changes, so the starting size is set by hand.
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(win, &fw, &fh);
    Engine::Screen::SetSize(fw, fh);
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        int mmW = 0, mmH = 0;
        glfwGetMonitorPhysicalSize(monitor, &mmW, &mmH);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        // Pixels per inch from the monitor's width, 25.4 mm to the inch: 1920 pixels over 508 mm
        // give 96. If the width is unknown, the engine's DPI is left alone.
        if (mode && mmW > 0)
            Engine::Screen::SetDpi(static_cast<float>(mode->width) * 25.4f / static_cast<float>(mmW));
    }
    return w;
}

void Window::SetInput(Engine::InputSystem* input) { m->input = input; }
void Window::PollEvents() { glfwPollEvents(); }
void Window::SwapBuffers() {
    if (m->showOnFirstSwap) {
        m->showOnFirstSwap = false;
        glfwShowWindow(m->window);
    }
    glfwSwapBuffers(m->window);
}
bool Window::ShouldClose() const { return glfwWindowShouldClose(m->window) != 0; }
void Window::RequestClose() { glfwSetWindowShouldClose(m->window, GLFW_TRUE); }
void Window::ToggleFullscreen() { m->Toggle(); }
bool Window::fullscreen() const { return m->fullscreen; }
GlFlavour Window::flavour() const { return m->flavour; }

int Window::framebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(m->window, &w, &h);
    return w;
}

int Window::framebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(m->window, &w, &h);
    return h;
}

// Window points count down from the top left, screen points up from the bottom left in framebuffer
// pixels. With a 540 x 960 window on a 1080 x 1920 framebuffer, (100, 200) becomes (200, 1920 -
// 400 = 1520).
void Window::WindowToScreen(double x, double y, int ww, int wh, int fw, int fh, float& outX, float& outY) {
    // The framebuffer may be denser than window coordinates (high-DPI screens).
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    // A window side of zero uses a scale of 1 instead of dividing by zero.
    const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    outX = static_cast<float>(x * sx);
    outY = static_cast<float>(static_cast<double>(fh) - y * sy);
}

} // namespace Desktop
