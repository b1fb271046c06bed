// Downloads against a server on this machine: which addresses and file names are refused
// before anything is sent, retries, the size limit, timeouts, and that a download to a file
// leaves the whole file or nothing.
#include "platform/services/WebRequest.h"
#include "tests/TempDir.h"
#include "tests/platform/services/TestHttpServer.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// The tests below are built around these numbers: bodies of 5000 and 4096 bytes sit on either side
// of maxBytes, and the default of 5 attempts is the hit count expected of a path that keeps
// failing. Change them together.
DownloadLimits Quick(int attempts = 5) {
    DownloadLimits d;
    d.attempts = attempts;
    d.connectTimeoutMs = 2000;
    d.timeoutMs = 3000;
    d.maxBytes = 4096;
    return d;
}

// Directory order is unspecified and the names are not sorted. The callers compare with an empty
// list or a single name, so order does not matter yet; a test expecting two files would have to
// sort first.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}
} // namespace

TEST(WebRequest, OnlyHttpsAndThisMachineAreFetched) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com/list.txt", true},
        {"https://example.com", true},
        {"http://localhost:8080/list.txt", true},
        {"http://127.0.0.1/list.txt", true},
        {"http://[::1]:99/x", true},
        {"http://example.com/list.txt", false},
        {"http://localhost.example.com/", false},
        {"http://localhost@example.com/", false},
        {"https://user@example.com/", false},
        {"http://localhost:80x/", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/x", false},
        {"https://exa mple.com/", false},
        {"https:///path-only", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebRequest::IsAllowedAddress(c.url), c.allowed) << c.url;
}

// The length limit is pinned from both sides, 128 characters accepted and 129 refused. Two dots in
// a row are refused even inside a name, as in a..b, where they could not climb out of a folder.
TEST(WebRequest, FileNamesMustBePlain) {
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"crosspromotion_com.maker.game_3.mp4", true},
        {"a", true},
        {"../x", false},
        {"/etc/x", false},
        {"a/b", false},
        {".hidden", false},
        {"..", false},
        {"a..b", false},
        {"", false},
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
        {"sp ace", false},
        {"back\\slash", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebRequest::PlainFileName(c.name), c.plain) << c.name;
    EXPECT_EQ(WebRequest::EscapePathPiece("Fun Run/2?x"), "Fun%20Run%2F2%3Fx");
}

TEST(WebRequest, RefusedRequestsSendNothing) {
    TestHttpServer server;
    TempDir dir;
    // There is no Wait before the check, so a refusal has to be settled by the time Get returns.
    auto remote = WebRequest::Get("http://example.com/list.txt", Quick());
    EXPECT_TRUE(remote->IsFailed());
    for (const char* name : {"../x", "/etc/x", ".x"}) {
        auto r = WebRequest::GetFile(server.Url("/clip"), dir.path(), name, Quick());
        EXPECT_TRUE(r->Wait(1000));
        EXPECT_TRUE(r->IsFailed()) << name;
    }
    auto noFolder = WebRequest::GetFile(server.Url("/clip"), dir / "missing", "clip.mp4", Quick());
    EXPECT_TRUE(noFolder->IsFailed());
    // The server counts a hit for unknown paths too, so a request for /clip would show here
    // although no reply was set for it.
    EXPECT_EQ(server.TotalHits(), 0);
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST(WebRequest, TextArrivesAndErrorsAreRetriedUpToTheLimit) {
    TestHttpServer server;
    server.Set("/list", TestHttpServer::Reply{200, "APP a b 1\n"});
    // Replies are taken by hit number: hit 0 gets the 500, hit 1 the 503 and hit 2 the 200, so
    // success needs exactly three requests.
    server.Set("/flaky", {{500, "busy"}, {503, "busy"}, {200, "third time"}});

    auto ok = WebRequest::Get(server.Url("/list"), Quick());
    ASSERT_TRUE(ok->Wait(5000));
    EXPECT_TRUE(ok->IsSuccess()) << ok->error();
    EXPECT_EQ(ok->text(), "APP a b 1\n");
    EXPECT_EQ(ok->attemptsMade(), 1);

    auto flaky = WebRequest::Get(server.Url("/flaky"), Quick());
    ASSERT_TRUE(flaky->Wait(5000));
    EXPECT_TRUE(flaky->IsSuccess()) << flaky->error();
    EXPECT_EQ(flaky->text(), "third time");
    EXPECT_EQ(server.Hits("/flaky"), 3);

    // No reply is set for this path, so every attempt gets the server's 404. The hit count shows
    // that a 404 is retried just like a 500, until the attempts run out.
    auto missing = WebRequest::Get(server.Url("/nothing"), Quick());
    ASSERT_TRUE(missing->Wait(5000));
    EXPECT_TRUE(missing->IsFailed());
    EXPECT_TRUE(missing->text().empty());
    EXPECT_EQ(missing->statusCode(), 404);
    EXPECT_EQ(server.Hits("/nothing"), 5) << "five attempts in all";
    EXPECT_NE(missing->error().find("HTTP 404"), std::string::npos) << missing->error();
}

TEST(WebRequest, BodiesOverTheLimitAndSilentServersFail) {
    TestHttpServer server;
    server.Set("/big", TestHttpServer::Reply{200, std::string(5000, 'x')});
    server.Set("/exact", TestHttpServer::Reply{200, std::string(4096, 'x')});
    // The fourth field is silent: the server reads the request, keeps the connection open and
    // sends nothing, so the client's own timeout has to end the attempt.
    server.Set("/silent", TestHttpServer::Reply{200, "", false, true});

    auto big = WebRequest::Get(server.Url("/big"), Quick(1));
    ASSERT_TRUE(big->Wait(5000));
    EXPECT_TRUE(big->IsFailed());
    EXPECT_NE(big->error().find("larger than 4096"), std::string::npos) << big->error();
    EXPECT_TRUE(big->text().empty());

    auto exact = WebRequest::Get(server.Url("/exact"), Quick(1));
    ASSERT_TRUE(exact->Wait(5000));
    EXPECT_TRUE(exact->IsSuccess()) << "the limit itself is allowed";

    // Two attempts of 300 ms make about 0.6 s plus any pause between them, far below the 10 s
    // wait, so a Wait that returns false means the timeout did not work.
    DownloadLimits shortWait = Quick(2);
    shortWait.timeoutMs = 300;
    auto silent = WebRequest::Get(server.Url("/silent"), shortWait);
    ASSERT_TRUE(silent->Wait(10000)) << "the timeout ends each attempt";
    EXPECT_TRUE(silent->IsFailed());
    EXPECT_EQ(silent->attemptsMade(), 2);
}

TEST(WebRequest, FileDownloadsLeaveTheWholeFileOrNothing) {
    TestHttpServer server;
    TempDir dir;
    server.Set("/clip", TestHttpServer::Reply{200, "0123456789"});
    // The server promises 5 + 1000 = 1005 bytes, sends 5 and closes. 1005 is below the 4096 limit,
    // so this fails for the missing bytes and not for its size.
    server.Set("/short", TestHttpServer::Reply{200, "01234", true});
    server.Set("/big", TestHttpServer::Reply{200, std::string(5000, 'x')});

    auto ok = WebRequest::GetFile(server.Url("/clip"), dir.path(), "clip.mp4", Quick());
    ASSERT_TRUE(ok->Wait(5000));
    ASSERT_TRUE(ok->IsSuccess()) << ok->error();
    EXPECT_EQ(ok->filePath(), dir / "clip.mp4");
    EXPECT_EQ(TempDir::Read(dir / "clip.mp4"), "0123456789");
    EXPECT_TRUE(ok->text().empty());

    for (const char* path : {"/short", "/big", "/missing"}) {
        // The target name differs from the finished clip.mp4, so anything these failures leave
        // behind shows up as a second name in the listing.
        auto r = WebRequest::GetFile(server.Url(path), dir.path(), "other.mp4", Quick(2));
        ASSERT_TRUE(r->Wait(5000));
        EXPECT_TRUE(r->IsFailed()) << path;
    }
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"clip.mp4"}) << "no part files are left behind";

    // A request dropped half way removes its part file too.
    server.Set("/slow", TestHttpServer::Reply{200, "", false, true});
    {
        auto dropped = WebRequest::GetFile(server.Url("/slow"), dir.path(), "dropped.mp4", Quick());
        // The result is ignored because the request should still be running: 100 ms is well inside
        // the 3000 ms timeout. The pause gives the transfer time to start before the end of the
        // block drops it.
        dropped->Wait(100);
        EXPECT_TRUE(dropped->IsWaiting());
    }
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"clip.mp4"});
}
