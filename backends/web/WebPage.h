#pragma once
// What the game says to the page around its canvas, and what it reads from it: the address's
// parameters, notices over the game (progress not kept, no WebGL 2), and the events file
// kept in the browser's storage so that it outlives the page (the console's
// quizzaroo.downloadEvents() saves it as events.jsonl).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Web {

// The value of ?name=value in the page's address; "" for a bare ?name; nullopt when absent.
std::optional<std::string> QueryParameter(const std::string& name);

// A line over the game that stays until the page closes.
void ShowNotice(const std::string& text);
// Replaces the canvas with a page that says the game cannot run here, and why.
void ShowUnsupported(const std::string& title, const std::string& detail);
// Tells the page (and a test watching it) that the game is running.
void MarkReady();

// Keeps the events file of the data folder in the browser's storage: Restore writes what
// earlier visits logged into the file; Mirror, called now and then, copies lines appended
// since. The kept log is capped (oldest lines go first), so it never crowds out the save.
class EventMirror {
public:
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    explicit EventMirror(std::filesystem::path file) : m_file(std::move(file)) {}
    void Restore();
    void Mirror();

    // The kept text after appending `added` to `kept`, cut to `limit` bytes at a line start.
    static std::string Capped(std::string kept, const std::string& added, std::size_t limit);

private:
    std::filesystem::path m_file;
    std::uintmax_t m_mirrored = 0; // bytes of the file already kept
};

} // namespace Web
