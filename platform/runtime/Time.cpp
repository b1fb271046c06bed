/*
 * Answers clock and application queries from the current runtime, looked up again on each call,
 * and writes settings back to it. With no current runtime, reads give fixed defaults and writes
 * are dropped, so callers need no check of their own.
 */
#include "platform/runtime/Time.h"

#include "platform/runtime/Runtime.h"

namespace Engine {
namespace {
// The fallback is one default-constructed state shared by all calls made without a runtime. It is
// const, so the setters go to the runtime themselves.
const TimeState& T() {
    static const TimeState none;
    Runtime* rt = Runtime::Current();
    return rt ? rt->time() : none;
}
} // namespace

float Time::time() {
    const TimeState& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::deltaTime() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
    // A zero, negative or NaN step fails the comparison and leaves the old step in place.
    if (Runtime* rt = Runtime::Current(); rt && step > 0.0f) rt->time().fixedDeltaTime = step;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, unlike a bad fixed step, which is ignored.
    if (Runtime* rt = Runtime::Current()) rt->time().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
uint64_t Time::frameCount() { return T().frameCount; }

int Application::targetFrameRate() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->targetFrameRate : -1;
}
void Application::SetTargetFrameRate(int fps) {
    if (Runtime* rt = Runtime::Current()) rt->targetFrameRate = fps;
}
bool Application::isQuitting() {
    Runtime* rt = Runtime::Current();
    return rt && rt->quitting;
}
void Application::Quit() {
    if (Runtime* rt = Runtime::Current()) rt->quitRequested = true;
}
bool Application::quitRequested() {
    Runtime* rt = Runtime::Current();
    return rt && rt->quitRequested;
}
bool Application::isFocused() {
    Runtime* rt = Runtime::Current();
    // Without a runtime this answers true, while the quit queries answer false.
    return !rt || rt->focused;
}
void Application::SetFocused(bool focused) {
    if (Runtime* rt = Runtime::Current()) rt->focused = focused;
}

} // namespace Engine
