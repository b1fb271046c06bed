/*
 * Runs the game inside a web page. Start creates the WebGL 2 context, puts a drawing subsystem
 * under the runtime, registers the browser's events and hands Frame to the browser's animation
 * loop, then returns. From then on the browser calls in: event handlers turn CSS coordinates and
 * key codes into queued engine input, and Frame ticks the runtime one or more steps, drawing only
 * on the last. Both find their state in one Loop object passed as callback data. Sound waits for
 * the first user gesture, and Stop ends the loop when the game quits or the afterFrame callback
 * asks for it.
 */
#include "backends/web/WebLoop.h"

#include "backends/desktop/GlApi.h"
#include "backends/desktop/GlRenderer.h"
#include "backends/desktop/OpenALBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/services/ScreenCapture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>
#include <memory>

// Sections: pieces of the input path | the drawing step | the loop state | events | frames |
// start

namespace Web {

// ---------------------------------------------------------------- pieces of the input path

int KeyForCode(const char* code) {
    using K = Engine::KeyCode;
    // The browser's code names the physical key, not the letter it types, so W, A, S and D keep
    // their places on other keyboard layouts. Answering 0 means the game does not use the key, and
    // OnKey relies on that.
    static const struct {
        const char* code;
        K key;
    } kKeys[] = {
        {"ArrowLeft", K::Left},
        {"ArrowRight", K::Right},
        {"ArrowUp", K::Up},
        {"ArrowDown", K::Down},
        {"KeyA", K::A},
        {"KeyD", K::D},
        {"KeyS", K::S},
        {"KeyW", K::W},
        {"Space", K::Space},
        {"Escape", K::Escape},
        {"Enter", K::Return},
        {"NumpadEnter", K::Return},
        {"Backspace", K::Backspace},
        {"Tab", K::Tab},
        {"F11", K::F11},
    };
    if (!code) return 0;
    for (const auto& k : kKeys)
        if (std::strcmp(k.code, code) == 0) return static_cast<int>(k.key);
    return 0;
}

void CssToScreen(double x, double y, double cssWidth, double cssHeight, int width, int height, float& outX,
                 float& outY) {
    // The canvas's backing store is denser than CSS pixels on most phones.
    const double sx = cssWidth > 0 ? width / cssWidth : 1.0;
    // Each axis has its own factor, and a size of zero falls back to 1 instead of dividing by it.
    // For a 360x640 CSS canvas with 1080x1920 pixels both are 3, so the point (90, 160) becomes x
    // = 270 and y = 1920 - 480 = 1440, as the engine counts y from the bottom.
    const double sy = cssHeight > 0 ? height / cssHeight : 1.0;
    outX = static_cast<float>(x * sx);
    outY = static_cast<float>(height - y * sy);
}

double SecondsSinceLoad() { return emscripten_get_now() / 1000.0; }

namespace {

// clang-format off
EM_JS(double, qz_canvas_left, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.getBoundingClientRect().left : 0;
});
// clang-format on
// clang-format off
EM_JS(double, qz_canvas_top, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.getBoundingClientRect().top : 0;
});
// clang-format on
// Browsers start Web Audio only from a user's gesture; OpenAL's context is resumed on each.
// clang-format off
EM_JS(void, qz_resume_audio, (), {
    const ctx = typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (ctx && ctx.state !== 'running') ctx.resume();
});
// clang-format on

// ---------------------------------------------------------------- the drawing step

// Puts the GL renderer under the runtime so that only the last step of an animation frame
// draws: the built-in player's extra steps build no picture nobody sees.
class WebFrame final : public Engine::Subsystem {
public:
    Desktop::GlRenderer gl;
    // Frame sets this before each Tick; Render and DrawsFrames both go by it, so the runtime is
    // told the same as the renderer does.
    bool draw = true;
    void Render() override {
        if (draw) gl.Render();
    }
    bool DrawsFrames() const override { return draw; }
};

// ---------------------------------------------------------------- the loop state

struct Loop {
    // Borrowed from Start's caller, and used by every later Frame: it has to stay alive after
    // Start has returned.
    Engine::Runtime* runtime = nullptr;
    LoopOptions options;
    WebFrame* frame = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    Engine::InputSystem* input = nullptr;
    // Counts ticks, not animation frames: with four fixed steps per frame it grows by four each
    // time.
    uint64_t frames = 0;
    // Start time of the previous Frame in milliseconds, as emscripten_get_now gives it.
    double last = 0;
    bool soundTried = false;
    bool stopped = false;
    int cssWidth = 0, cssHeight = 0;
    Desktop::FrameTimes times;
};

Loop* g_loop = nullptr; // the one loop of the page; it lives as long as the page

void Resize(Loop& l) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(l.options.canvas.c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels and never below 1, so a canvas without a layout size still gets a
    // valid buffer. 411 CSS pixels at a ratio of 2.625 are 1078.875, which gives 1079.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    l.cssWidth = static_cast<int>(cssW);
    l.cssHeight = static_cast<int>(cssH);
    // The drawing buffer and Engine::Screen get the same size here; ToScreen scales by the latter,
    // so a mismatch would put pointer positions beside the picture.
    emscripten_set_canvas_element_size(l.options.canvas.c_str(), w, h);
    Engine::Screen::SetSize(w, h);
    // CSS counts 96 pixels to the inch, so a device ratio of 3 gives 288.
    Engine::Screen::SetDpi(static_cast<float>(96.0 * ratio));
}

glm::vec2 ToScreen(const Loop& l, double cssX, double cssY) {
    double cssW = 0, cssH = 0;
    // Asked for on each event and not taken from the last Resize, so the point fits the layout of
    // this moment.
    emscripten_get_element_css_size(l.options.canvas.c_str(), &cssW, &cssH);
    glm::vec2 p;
    CssToScreen(cssX, cssY, cssW, cssH, Engine::Screen::width(), Engine::Screen::height(), p.x, p.y);
    return p;
}

// The first gesture starts the sound: before it, the browser keeps Web Audio suspended.
void OnGesture(Loop& l) {
    if (!l.soundTried) {
        // Set before the attempt, so a failed opening is reported once and not tried again on
        // every click.
        l.soundTried = true;
        std::string reason;
        if (auto al = Desktop::OpenALBackend::Open(&reason))
            Engine::Audio::System().SetBackend(std::move(al));
        else
            std::fprintf(stderr, "quizzaroo: %s; the game plays silent\n", reason.c_str());
    }
    // Runs on each gesture, also after the backend is open, because the context can still be
    // suspended or become so again. It does nothing when there is no context or it is already
    // running.
    qz_resume_audio();
}

// ---------------------------------------------------------------- events

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* data) {
    Loop& l = *static_cast<Loop*>(data);
    // Only the main button plays; others keep their browser behaviour, such as the context menu.
    if (e->button != 0) return EM_FALSE;
    OnGesture(l);
    // The move is queued ahead of the button, so the press lands where the pointer is now and not
    // at its last reported place.
    l.input->QueueMouseMove(ToScreen(l, e->targetX, e->targetY));
    l.input->QueueMouseButton(0, true);
    return EM_TRUE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* data) {
    Loop& l = *static_cast<Loop*>(data);
    l.input->QueueMouseMove(ToScreen(l, e->targetX, e->targetY));
    return EM_FALSE;
}

// On the window, so that a button let go outside the canvas is not held for ever.
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* data) {
    Loop& l = *static_cast<Loop*>(data);
    if (e->button != 0) return EM_FALSE;
    const char* c = l.options.canvas.c_str();
    // The listener sits on the window, so targetX would not be relative to the canvas. Subtracting
    // the canvas's corner from the client position gives canvas coordinates, which may lie outside
    // it.
    l.input->QueueMouseMove(ToScreen(l, e->clientX - qz_canvas_left(c), e->clientY - qz_canvas_top(c)));
    l.input->QueueMouseButton(0, false);
    return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    Loop& l = *static_cast<Loop*>(data);
    Engine::TouchPhase phase = Engine::TouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = Engine::TouchPhase::Began;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = Engine::TouchPhase::Ended;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = Engine::TouchPhase::Canceled;
    // Browsers generally take the end of a touch, not its start, as the gesture that permits
    // sound, so the resume is tried at both.
    if (phase == Engine::TouchPhase::Began || phase == Engine::TouchPhase::Ended) OnGesture(l);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not cause this event; queueing those would give a
        // resting finger a false Began or Ended.
        if (!t.isChanged) continue;
        l.input->QueueTouch(static_cast<int>(t.identifier), phase, ToScreen(l, t.targetX, t.targetY));
    }
    // Handled here: no page scroll or zoom, and no mouse events made up from the touch.
    return EM_TRUE;
}

std::string Utf8Key(const char* key) {
    // A printable key names itself in one character (one code point of UTF-8).
    const size_t n = std::strlen(key);
    // Named keys fall out by length: Shift has five bytes, and Tab has three although its first
    // byte announces one. An é has two bytes and a first byte that announces two, so it passes.
    if (n == 0 || n > 4) return {};
    const unsigned char c = static_cast<unsigned char>(key[0]);
    const size_t expected = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return n == expected ? std::string(key) : std::string();
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    Loop& l = *static_cast<Loop*>(data);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down) OnGesture(l);
    // Shortcuts such as Ctrl+C type nothing. Backspace and Enter come as control characters, since
    // their key names would not get through Utf8Key.
    if (down && !e->ctrlKey && !e->metaKey && !e->altKey) {
        if (std::strcmp(e->code, "Backspace") == 0)
            l.input->QueueText("\b");
        else if (std::strcmp(e->code, "Enter") == 0 || std::strcmp(e->code, "NumpadEnter") == 0)
            l.input->QueueText("\n");
        else if (const std::string text = Utf8Key(e->key); !text.empty())
            l.input->QueueText(text);
    }
    const int key = KeyForCode(e->code);
    if (key == 0) return EM_FALSE; // the browser's own keys stay the browser's
    // Repeats are dropped for key state but not for the text above: holding Backspace keeps
    // deleting, while the key counts as pressed once.
    if (!(down && e->repeat)) l.input->QueueKey(static_cast<Engine::KeyCode>(key), down);
    return EM_TRUE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    Loop& l = *static_cast<Loop*>(data);
    const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
    Engine::Application::SetFocused(focused);
    // Releases every key code from 1 up, whether held or not, since no list of held keys is kept
    // here; 0 is no key.
    if (!focused) {
        // Keys held as the page lost focus would stay down for ever.
        for (int k = 1; k < static_cast<int>(Engine::KeyCode::Count); ++k)
            l.input->QueueKey(static_cast<Engine::KeyCode>(k), false);
        l.input->QueueMouseButton(0, false);
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // Writes the same flag as OnFocus, so the event that comes last decides.
    Engine::Application::SetFocused(!e->hidden);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    Resize(*static_cast<Loop*>(data));
    return EM_FALSE;
}

// Pointer presses and touches are heard on the canvas, keys on the window, because a canvas gets
// key events only while it has the focus itself. Each handler but OnVisibility casts the pointer
// given here back to Loop, so that object must outlive the listeners.
void Listen(Loop& l) {
    const char* c = l.options.canvas.c_str();
    emscripten_set_mousedown_callback(c, &l, EM_TRUE, OnMouseDown);
    emscripten_set_mousemove_callback(c, &l, EM_TRUE, OnMouseMove);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &l, EM_TRUE, OnMouseUp);
    emscripten_set_touchstart_callback(c, &l, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, &l, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, &l, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, &l, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &l, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &l, EM_TRUE, OnKey);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &l, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &l, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(&l, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &l, EM_TRUE, OnResize);
}

// ---------------------------------------------------------------- frames

void Stop(Loop& l) {
    // Makes a second call harmless, so the report is printed and finished is called at most once.
    if (l.stopped) return;
    l.stopped = true;
    emscripten_cancel_main_loop();
    if (l.options.stats)
        std::printf("%llu frames\n%s", static_cast<unsigned long long>(l.frames), l.times.Report().c_str());
    if (l.options.finished) l.options.finished();
}

void Frame(void* data) {
    Loop& l = *static_cast<Loop*>(data);
    Engine::Runtime& runtime = *l.runtime;
    const int fps = runtime.targetFrameRate > 0 ? runtime.targetFrameRate : 60;
    const double start = emscripten_get_now();
    // The first frame has no predecessor to measure from and takes the nominal step, 1/60 s at a
    // target of 60. Later ones take the measured gap, converted from milliseconds to seconds.
    const double interval = l.frames == 0 ? 1.0 / fps : (start - l.last) / 1000.0;
    l.last = start;

    const bool fixed = l.options.fixedStep > 0.0f;
    const int steps = fixed ? std::max(1, l.options.stepsPerFrame) : 1;
    for (int i = 0; i < steps && !runtime.quitRequested; ++i) {
        // With four steps, draw is false for i = 0 to 2 and true for i = 3. A quit during an
        // earlier step ends the loop before the drawing one.
        l.frame->draw = i == steps - 1;
        runtime.Tick(fixed ? l.options.fixedStep : static_cast<float>(interval));
        ++l.frames;
        // Returns at once, so no further step runs after the callback's refusal, and this frame
        // does not enter the statistics.
        if (l.options.afterFrame && !l.options.afterFrame(l.frames)) {
            Stop(l);
            return;
        }
    }
    if (l.options.stats) {
        const double build = l.frame->gl.lastBuildSeconds(), submit = l.frame->gl.lastSubmitSeconds();
        // Time for all steps together; taking off the renderer's build and submit times leaves the
        // share of everything else in the ticks.
        const double spent = (emscripten_get_now() - start) / 1000.0;
        l.times.Add({interval, spent - build - submit, build, submit});
        if (l.options.statsEvery > 0 && l.times.count() % static_cast<size_t>(l.options.statsEvery) == 0)
            std::printf("stats after %llu frames (%s)\n%s", static_cast<unsigned long long>(l.frames),
                        l.frame->gl.Description().c_str(), l.times.Report().c_str());
    }
    if (runtime.quitRequested) Stop(l);
}

Desktop::GlProc LoadGlProc(const char* name) {
    return reinterpret_cast<Desktop::GlProc>(emscripten_webgl_get_proc_address(name));
}

} // namespace

// ---------------------------------------------------------------- start

StartResult Start(Engine::Runtime& runtime, const LoopOptions& options, std::string* detail) {
    // Every failure answers NoWebGl2, so only the detail text tells the causes apart.
    auto fail = [detail](std::string why) {
        if (detail) *detail = std::move(why);
        return StartResult::NoWebGl2;
    };
    // Checked before a context is made, so a refused second call leaves the running game's canvas
    // alone.
    if (g_loop) return fail("the page runs one game at a time");

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 2 corresponds to OpenGL ES 3.0, which is why LoadGl is asked for the ES3 flavour
    // below.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    if (context <= 0) return fail("this browser gives no WebGL 2 context");
    // Must come before the GL calls of the renderer's Initialise, which act on the current
    // context.
    emscripten_webgl_make_context_current(context);
    const char* missing = nullptr;
    if (!Desktop::LoadGl(LoadGlProc, Desktop::GlFlavour::ES3, &missing))
        return fail(std::string("WebGL 2 lacks ") + (missing ? missing : "entry points"));

    auto* l = new Loop(); // the page's for good: the browser calls its frames
    g_loop = l;
    l->runtime = &runtime;
    // A copy: Frame and the handlers read the options long after the caller's object may be gone.
    l->options = options;
    l->context = context;
    l->frame = runtime.AddSubsystem<WebFrame>();
    Resize(*l);
    std::string error;
    if (!l->frame->gl.Initialise(&error)) return fail(error);
    // Both readers keep this raw pointer into the WebFrame, so they are usable only as long as
    // that subsystem exists.
    Desktop::GlRenderer* gl = &l->frame->gl;
    Engine::Screen::SetPixelReader([gl](int x, int y) { return gl->ReadPixel(x, y); });
    Engine::ScreenCapture::SetFrameReader(
        [gl](int w, int h, std::vector<uint8_t>& rgba) { return gl->ReadPixels(w, h, rgba); });
    // Set before Listen, because the handlers use input without checking it for null.
    l->input = Engine::InputSystem::Current();
    Listen(*l);

    // Runs once the screen size, the renderer and the input are in place, and before the first
    // Frame, so boot can rely on all three.
    if (options.boot) options.boot();
    runtime.Flush();
    // 0: the browser's animation frame paces the loop.
    emscripten_set_main_loop_arg(Frame, l, 0, EM_FALSE);
    return StartResult::Ok;
}

} // namespace Web
