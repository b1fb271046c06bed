#include "platform/runtime/Debug.h"

#include "platform/runtime/RuntimeLocal.h"

#include <cstdio>

namespace Engine {
namespace {
// The game switches its own runtime's output off; the next runtime speaks again.
RuntimeLocal<bool> g_enabled{true};
// The sink is the process's (a test's capture or a tool's writer), whatever runtime is current.
Debug::Sink g_sink;

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    default: return "";
    }
}
} // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::Write(LogType type, std::string_view message) {
    // Off silences the chatter only: a warning or an error always reaches someone.
    if (!g_enabled && type == LogType::Log) return;
    if (g_sink) {
        g_sink(type, message);
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
}

void Debug::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Debug::IsEnabled() { return g_enabled; }

Debug::Sink Debug::SetSink(Sink sink) {
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

ScopedLogCapture::ScopedLogCapture() : m_wasEnabled(Debug::IsEnabled()) {
    m_previous = Debug::SetSink([this](LogType type, std::string_view text) {
        m_lines.push_back({type, std::string(text)});
    });
    Debug::SetEnabled(true);
}

ScopedLogCapture::~ScopedLogCapture() {
    Debug::SetSink(std::move(m_previous));
    Debug::SetEnabled(m_wasEnabled);
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const Line& line : m_lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace Engine
