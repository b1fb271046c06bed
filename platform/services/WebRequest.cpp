/*
 * Fetches one address per request object, into memory or into a file. Get and GetFile check their
 * input and start the first attempt; from then on data moves only inside Poll, where libcurl hands
 * each chunk to OnData and FinishAttempt settles the state or starts the next attempt. Success and
 * Failed are final, and a failed download is reported through the state and error text. The
 * temporary file belongs to the current attempt, which ends by renaming it or by DropTemporary. In
 * the browser build Begin ends in Fail.
 */
#include "platform/services/WebRequest.h"

#include "platform/runtime/Debug.h"
#include "platform/storage/PlayerPrefs.h"

#ifndef __EMSCRIPTEN__
#include "platform/services/CurlLibrary.h"
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <unistd.h>

// Sections: limits | address and name checks | request

namespace Engine {
namespace {

#ifndef __EMSCRIPTEN__
// The header holds both handles as void*, which keeps libcurl's types out of it; these two cast
// them back.
CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }
CURL* Easy(void* p) { return static_cast<CURL*>(p); }
// Only called once a transfer was set up, so with the library loaded.
const CurlLibrary& Curl() { return *CurlLibrary::Get(); }
#endif

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The host and port between "scheme://" and the path; empty when the address has user
// info (an "@" before the path) or nothing there.
std::string_view Authority(std::string_view url, std::size_t schemeLength) {
    const std::string_view rest = url.substr(schemeLength);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return {};
    return authority;
}

bool IsLocalHost(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address has colons of its own, so the port is looked for after the bracket:
    // "[::1]:8080" splits into "[::1]" and ":8080".
    if (StartsWith(authority, "[")) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (!port.empty()) {
        // The port still carries its colon, so 2 to 6 characters mean one to five digits; a bare
        // "localhost:" is refused.
        if (port.size() < 2 || port.size() > 6 || port[0] != ':') return false;
        for (char c : port.substr(1))
            if (c < '0' || c > '9') return false;
    }
    // Whole names are compared, so "localhost.example" does not pass as this machine.
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

} // namespace

// ---------------------------------------------------------------- limits

DownloadLimits DownloadLimits::FromSettings() {
    DownloadLimits d;
    d.attempts = PlayerPrefs::GetInt("download_attempts", d.attempts);
    d.connectTimeoutMs =
        PlayerPrefs::GetInt("download_connect_timeout_ms", static_cast<int32_t>(d.connectTimeoutMs));
    d.timeoutMs = PlayerPrefs::GetInt("download_timeout_ms", static_cast<int32_t>(d.timeoutMs));
    const int32_t maxBytes = PlayerPrefs::GetInt("download_max_bytes", static_cast<int32_t>(d.maxBytes));
    // Zero or a negative setting keeps the default; cast to size_t, a negative one would become a
    // huge limit.
    d.maxBytes = maxBytes > 0 ? static_cast<std::size_t>(maxBytes) : d.maxBytes;
    if (d.attempts < 1) d.attempts = 1;
    return d;
}

// ---------------------------------------------------------------- address and name checks

bool WebRequest::IsAllowedAddress(std::string_view url) {
    if (url.empty() || url.size() > 2048) return false;
    // Printable ASCII without the space is let through, so other text has to be percent-encoded
    // before it gets here.
    for (unsigned char c : url)
        if (c < 0x21 || c >= 0x7F) return false;
    if (StartsWith(url, "https://")) return !Authority(url, 8).empty();
    if (StartsWith(url, "http://")) return IsLocalHost(Authority(url, 7));
    return false;
}

bool WebRequest::PlainFileName(std::string_view name) {
    // The leading dot is kept for the temporary files of StartAttempt, so no download can be given
    // a name of that form.
    if (name.empty() || name.size() > 128 || name[0] == '.' || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string WebRequest::EscapePathPiece(std::string_view piece) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char shifted right would index before kHex. A space
    // (0x20) gives digits 2 and 0, so "a b" becomes "a%20b". "/" and "%" are encoded too, so pass
    // one piece at a time and only once.
    for (unsigned char c : piece) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// ---------------------------------------------------------------- request

WebRequest::WebRequest(std::string url, DownloadLimits limits) : m_url(std::move(url)), m_limits(limits) {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, DownloadLimits limits) {
    // The constructor is private, so make_unique cannot be used. The object stays at one heap
    // address, which matters because libcurl is given `this` for OnData. A refused address still
    // returns a request, already Failed.
    std::unique_ptr<WebRequest> r(new WebRequest(std::move(url), limits));
    r->Begin();
    return r;
}

std::unique_ptr<WebRequest> WebRequest::GetFile(std::string url, std::filesystem::path folder,
                                                std::string name, DownloadLimits limits) {
    std::unique_ptr<WebRequest> r(new WebRequest(std::move(url), limits));
    std::error_code ec;
    // The name is checked before it is joined to the folder, as a separator in it could lead
    // elsewhere. On either refusal m_filePath stays empty and Begin is not called.
    if (!PlainFileName(name)) {
        r->Fail("refused the file name '" + name + "'");
    } else if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        r->Fail("no folder " + folder.string());
    } else {
        r->m_filePath = folder / name;
        r->Begin();
    }
    return r;
}

#ifndef __EMSCRIPTEN__
WebRequest::~WebRequest() {
    // The easy handle has to leave the multi handle before either is cleaned up. Destroying a
    // waiting request this way cancels it, and the temporary file is closed only once no more data
    // can arrive. Both handles are null when Begin refused the address or found no library, so
    // Curl() is not reached then.
    if (m_easy) {
        Curl().curl_multi_remove_handle(Multi(m_multi), Easy(m_easy));
        Curl().curl_easy_cleanup(Easy(m_easy));
    }
    if (m_multi) Curl().curl_multi_cleanup(Multi(m_multi));
    DropTemporary();
}

void WebRequest::Begin() {
    if (!IsAllowedAddress(m_url)) {
        Fail("refused the address '" + m_url + "'");
        return;
    }
    std::string why;
    const CurlLibrary* curl = CurlLibrary::Get(&why);
    if (!curl) {
        Fail(why);
        return;
    }
    m_multi = curl->curl_multi_init();
    m_easy = curl->curl_easy_init();
    if (!m_multi || !m_easy) {
        Fail("no transfer could be set up");
        return;
    }
    StartAttempt();
}

void WebRequest::StartAttempt() {
    ++m_attempts;
    // Nothing of the previous attempt may remain: old bytes would end up in front of the new body
    // and count towards the limit, and old flags or an old status would make FinishAttempt fail a
    // good transfer.
    m_body.clear();
    m_received = 0;
    m_tooLarge = m_writeFailed = false;
    m_status = 0;
    if (!m_filePath.empty()) {
        // For "a.png" the pattern is ".a.png.XXXXXX" in the target folder, whose X's mkstemp
        // replaces. Sharing the folder keeps the later rename within one file system.
        std::string pattern =
            (m_filePath.parent_path() / ("." + m_filePath.filename().string() + ".XXXXXX")).string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0 || !(m_file = fdopen(fd, "wb"))) {
            // m_tempPath is not set yet, so DropTemporary would not find this file; it is closed
            // and removed here. Fail ends the request without using the attempts left.
            if (fd >= 0) ::close(fd);
            if (fd >= 0) std::remove(pattern.c_str());
            Fail("cannot write in " + m_filePath.parent_path().string() + ": " + std::strerror(errno));
            return;
        }
        m_tempPath = pattern;
    }
    CURL* e = Easy(m_easy);
    const CurlLibrary& curl = Curl();
    curl.curl_easy_reset(e);
    curl.curl_easy_setopt(e, CURLOPT_URL, m_url.c_str());
    curl.curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Checking m_url covers the first address only; these options hold each redirect to https as
    // well.
    curl.curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl.curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl.curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl.curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, m_limits.connectTimeoutMs);
    curl.curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, m_limits.timeoutMs);
    // This can refuse a body by its announced length before it is received; OnData counts the
    // bytes for servers that announce none.
    curl.curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.maxBytes));
    curl.curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
    curl.curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    // A finished handle stays in the multi handle, and adding it again is what starts a new
    // transfer, so a retry must remove it first. On the first attempt there is nothing to remove.
    curl.curl_multi_remove_handle(Multi(m_multi), e);
    curl.curl_multi_add_handle(Multi(m_multi), e);
}

std::size_t WebRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const std::size_t n = size * count;
    // Checked before the chunk is stored, so the body never grows past maxBytes; exactly maxBytes
    // is still accepted. Returning less than n makes libcurl end the transfer with a write error,
    // and the flag keeps the real reason for FinishAttempt.
    if (r->m_received + n > r->m_limits.maxBytes) {
        r->m_tooLarge = true;
        return 0; // stops the transfer
    }
    r->m_received += n;
    if (r->m_file) {
        if (std::fwrite(data, 1, n, r->m_file) != n) {
            r->m_writeFailed = true;
            return 0;
        }
    } else {
        r->m_body.append(data, n);
    }
    return n;
}

bool WebRequest::Poll() {
    if (m_state != State::Waiting) return true;
    int running = 0;
    Curl().curl_multi_perform(Multi(m_multi), &running);
    int left = 0;
    while (CURLMsg* msg = Curl().curl_multi_info_read(Multi(m_multi), &left)) {
        if (msg->msg == CURLMSG_DONE) {
            // FinishAttempt may remove and add the handle again, after which msg is no longer
            // valid; hence the result is passed by value and the loop left. After a retry the
            // state is still Waiting and Poll answers false.
            FinishAttempt(msg->data.result);
            break;
        }
    }
    return m_state != State::Waiting;
}

bool WebRequest::Wait(long ms) {
    const long step = 20;
    // With ms = 50 this polls at 0, 20 and 40, sleeping at most 20 ms after each, then polls once
    // more. A settled request returns before Curl() is used.
    for (long waited = 0; waited <= ms; waited += step) {
        if (Poll()) return true;
        Curl().curl_multi_poll(Multi(m_multi), nullptr, 0, static_cast<int>(step), nullptr);
    }
    return Poll();
}

void WebRequest::FinishAttempt(int curlCode) {
    Curl().curl_easy_getinfo(Easy(m_easy), CURLINFO_RESPONSE_CODE, &m_status);
    std::string why;
    // The order picks the most telling reason: a stop from OnData also arrives as a curl error,
    // and so does a status of 400 or more, so curl's own text comes last.
    if (m_tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED)
        why = "larger than " + std::to_string(m_limits.maxBytes) + " bytes";
    else if (m_writeFailed)
        why = "cannot write " + m_tempPath.string();
    else if (m_status >= 400)
        why = "HTTP " + std::to_string(m_status);
    else if (curlCode != CURLE_OK)
        why = Curl().curl_easy_strerror(static_cast<CURLcode>(curlCode));

    if (why.empty() && m_file) {
        // The data is forced to disk before the rename, so the final name does not appear ahead of
        // its content. fclose runs even after a failed flush, and m_file is cleared so that
        // DropTemporary cannot close it twice.
        const bool flushed = std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        std::error_code ec;
        if (!flushed || !closed)
            why = "cannot write " + m_tempPath.string();
        else if (std::filesystem::rename(m_tempPath, m_filePath, ec); ec)
            why = "cannot keep " + m_filePath.string() + ": " + ec.message();
        else
            m_tempPath.clear();
    }
    if (why.empty()) {
        m_state = State::Success;
        return;
    }
    DropTemporary();
    // With attempts = 5 the fifth failure falls through to Fail, giving for example "HTTP 404 (5
    // attempts)".
    if (m_attempts < m_limits.attempts) {
        StartAttempt(); // again at once
        return;
    }
    Fail(why + " (" + std::to_string(m_attempts) + (m_attempts == 1 ? " attempt)" : " attempts)"));
}

#else
// The browser build has no libcurl: a download fails at once and says why.
WebRequest::~WebRequest() { DropTemporary(); }

void WebRequest::Begin() {
    if (!IsAllowedAddress(m_url)) {
        Fail("refused the address '" + m_url + "'");
        return;
    }
    Fail("downloads are not available in the browser");
}

// Each request has already failed by the time the caller gets it, so there is nothing to move on
// or wait for.
bool WebRequest::Poll() { return m_state != State::Waiting; }
bool WebRequest::Wait(long) { return Poll(); }
#endif

void WebRequest::Fail(std::string why) {
    // Clearing the body as well means text() never shows part of a failed download.
    DropTemporary();
    m_body.clear();
    m_state = State::Failed;
    m_error = std::move(why);
    Debug::Log("Download of " + m_url + " failed: " + m_error);
}

void WebRequest::DropTemporary() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    // An empty path means there is nothing to delete: FinishAttempt clears it after the rename,
    // and a second call does nothing.
    if (!m_tempPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_tempPath, ec);
        m_tempPath.clear();
    }
}

} // namespace Engine
