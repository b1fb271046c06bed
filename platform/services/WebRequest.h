#pragma once
// Web downloads (libcurl). A request runs without blocking the frame: the caller polls it
// once a frame until it is done. Each request tries up to `attempts` times in a row; an
// attempt fails on a network error, an HTTP status of 400 or more, a timeout, or a body over
// the size limit. Only https:// addresses are fetched, and http:// on this machine
// (localhost, 127.0.0.1, [::1]) for tests; redirects may only lead to https://.
//
// A download to a file writes a temporary file beside it and renames it once the whole body
// has arrived, so a failed or cut-short download leaves nothing behind. The file name must be
// a plain name (PlainFileName) inside an existing folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

struct DownloadLimits {
    int attempts = 5;
    long connectTimeoutMs = 10000;
    long timeoutMs = 60000; // one attempt, from the start to the last byte
    std::size_t maxBytes = 64u << 20;

    // The defaults above, or the settings download_attempts, download_connect_timeout_ms,
    // download_timeout_ms and download_max_bytes where they are set.
    static DownloadLimits FromSettings();
};

class WebRequest {
public:
    enum class State { Waiting, Success, Failed };

    // Only https://, or http:// to this machine; no spaces, control characters or user info.
    static bool IsAllowedAddress(std::string_view url);
    // Letters, digits, '.', '-' and '_'; not empty, no leading dot, no "..", at most 128
    // characters.
    static bool PlainFileName(std::string_view name);
    // Percent-encodes everything but unreserved characters, for one piece of a path.
    static std::string EscapePathPiece(std::string_view piece);

    // The body kept in memory.
    static std::unique_ptr<WebRequest> Get(std::string url,
                                           DownloadLimits limits = DownloadLimits::FromSettings());
    // The body written to folder / name.
    static std::unique_ptr<WebRequest> GetFile(std::string url, std::filesystem::path folder,
                                               std::string name,
                                               DownloadLimits limits = DownloadLimits::FromSettings());

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Moves the transfer on without waiting; answers whether the request is done.
    bool Poll();
    // Polls, sleeping on the sockets, until done or `ms` pass (tools and tests).
    bool Wait(long ms);

    State state() const { return m_state; }
    bool IsWaiting() const { return m_state == State::Waiting; }
    bool IsSuccess() const { return m_state == State::Success; }
    bool IsFailed() const { return m_state == State::Failed; }
    const std::string& url() const { return m_url; }
    const std::string& text() const { return m_body; } // empty for a file download
    const std::filesystem::path& filePath() const { return m_filePath; }
    const std::string& error() const { return m_error; }
    long statusCode() const { return m_status; }
    int attemptsMade() const { return m_attempts; }

private:
    WebRequest(std::string url, DownloadLimits limits);
    void Begin();
    void StartAttempt();
    void FinishAttempt(int curlCode);
    void Fail(std::string why);
    void DropTemporary();
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);

    std::string m_url;
    DownloadLimits m_limits;
    State m_state = State::Waiting;
    std::string m_body;
    std::filesystem::path m_filePath;
    std::filesystem::path m_tempPath;
    std::FILE* m_file = nullptr;
    std::size_t m_received = 0;
    bool m_tooLarge = false;
    bool m_writeFailed = false;
    std::string m_error;
    long m_status = 0;
    int m_attempts = 0;
    void* m_multi = nullptr;
    void* m_easy = nullptr;
};

} // namespace Engine
