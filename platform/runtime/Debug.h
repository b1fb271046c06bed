#pragma once
// The engine's log. Plain text lines; the game switches the debug lines off at start-up (for
// its runtime only: a new runtime logs again), while warnings and errors always go out; tests
// install a sink to read what was said (the sink is process-wide).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Log, Warning, Error };

class Debug {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // When off, plain log lines are dropped; warnings and errors still reach the sink or stderr.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Replaces the default stderr writer; an empty sink restores it. Returns the previous one.
    static Sink SetSink(Sink sink);
};

// Captures log lines for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    struct Line {
        LogType type;
        std::string text;
    };
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    bool Contains(std::string_view fragment) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    Debug::Sink m_previous;
    bool m_wasEnabled;
};

} // namespace Engine
