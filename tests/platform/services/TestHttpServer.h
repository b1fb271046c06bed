#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 (a free port) for download tests, run on a thread of
// its own. Each path answers from a list of replies taken in turn (the last one repeats):
// a status and a body, a body cut short (the length promised is longer than what is sent),
// or no answer at all (the connection is held open until the server stops). A query after
// '?' is ignored when the path is looked up. Unknown paths answer 404.
//
// Also: MakeClip, a short test clip made by the ffmpeg program.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class TestHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool cutShort = false;
        bool silent = false;
    };

    TestHttpServer() {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        listen(m_listen, 16);
        socklen_t len = sizeof(addr);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~TestHttpServer() {
        m_stop = true;
        m_thread.join();
        for (int fd : m_held)
            close(fd);
        close(m_listen);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return m_port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    void Set(const std::string& path, std::vector<Reply> replies) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[path] = std::move(replies);
    }
    void Set(const std::string& path, Reply reply) { Set(path, std::vector<Reply>{std::move(reply)}); }
    int Hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_hits.find(path);
        return it == m_hits.end() ? 0 : it->second;
    }
    int TotalHits() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const auto& [path, hits] : m_hits)
            n += hits;
        return n;
    }

private:
    void Serve() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd >= 0) Answer(fd);
        }
    }

    void Answer(int fd) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) break;
            const ssize_t n = read(fd, buf, sizeof(buf));
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t sp1 = request.find(' ');
        const size_t sp2 = request.find(' ', sp1 + 1);
        std::string path = sp1 == std::string::npos ? "/" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        path = path.substr(0, path.find('?'));
        Reply reply{404, "not here"};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const int hit = m_hits[path]++;
            if (auto it = m_replies.find(path); it != m_replies.end() && !it->second.empty())
                reply = it->second[std::min<size_t>(static_cast<size_t>(hit), it->second.size() - 1)];
        }
        if (reply.silent) {
            m_held.push_back(fd);
            return;
        }
        const size_t promised = reply.body.size() + (reply.cutShort ? 1000 : 0);
        std::string head = "HTTP/1.0 " + std::to_string(reply.status) +
                           " X\r\nContent-Length: " + std::to_string(promised) +
                           "\r\nConnection: close\r\n\r\n";
        Send(fd, head + reply.body);
        close(fd);
    }

    static void Send(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<Reply>> m_replies;
    std::map<std::string, int> m_hits;
    std::vector<int> m_held; // silent connections, touched by the server thread only
};

// Runs `argv` (argv[0] looked up on PATH) and waits; its exit code, or -1 when it could not
// be started.
inline int RunAndWait(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A clip of a moving test picture, `seconds` long at 10 pictures a second; false when ffmpeg
// is missing or fails.
inline bool MakeClip(const std::filesystem::path& path, int width, int height, double seconds = 1.0) {
    const std::string source =
        "testsrc=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=10";
    return RunAndWait({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-t",
                       std::to_string(seconds), "-c:v", "mpeg4", "-pix_fmt", "yuv420p", path.string()}) == 0;
}
