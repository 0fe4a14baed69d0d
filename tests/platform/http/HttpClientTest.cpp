/*
 * Drives the HTTP client, the dispatcher that carries worker results to the main thread, and the
 * content server at the far end, over real loopback sockets. A typical test describes a request,
 * may attach a fault to its path on the server, and steps engine frames until the task completes,
 * since results are delivered during a frame. Others use the blocking call, post to the dispatcher
 * directly or write raw bytes to a socket. The fixture's twelve-byte text and 200 KiB file set the
 * ranges, timeouts and progress values expected below.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ContentServer.h"
#include "LoopbackSupport.h"
#include "platform/async/Task.h"
#include "platform/core/Engine.h"
#include "platform/http/HttpClient.h"
#include "platform/http/MainThreadDispatcher.h"
#include "platform/storage/File.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace th;
using test::ScratchDir;
using test::StepUntil;

namespace {

// A loopback content server over a scratch folder with a few files.
class HttpClientTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir.Put("hello.txt", "hello, haven");
        dir.Put("big.bin", std::string(200 * 1024, 'x'));
        dir.Put("nested/file.txt", "deep");
        ASSERT_TRUE(server.Start()) << server.lastError();
    }

    std::string Url(const std::string& path) const { return server.baseUrl() + path; }

    HttpRequest Request(const std::string& path) const {
        HttpRequest request;
        request.url = Url(path);
        request.connectTimeoutMs = 2000;
        request.timeoutMs = 5000;
        return request;
    }

    // Runs one request through the main loop and returns what the task completed with.
    HttpResponse Fetch(HttpRequest request) {
        Task<HttpResponse> task = HttpClient::GetAsync(std::move(request));
        // A non-void function cannot use ASSERT_TRUE, so a timeout is recorded here and the caller
        // gets a default response instead of a read from an unfinished task.
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        return task.IsCompletedSuccessfully() ? task.Result() : HttpResponse{};
    }

    ScratchDir dir;
    ContentServer server{dir.path().string()};
};

// The request task is taken by value and so lives in the coroutine frame across the suspension.
// The other parameters are references to the caller's locals, which must outlive the coroutine;
// the code after co_await writes them on whichever thread resumes it.
Task<void> AwaitOnMainThread(Task<HttpResponse> request, std::thread::id& resumedOn, int& frame,
                             std::string& body) {
    HttpResponse response = co_await request;
    resumedOn = std::this_thread::get_id();
    frame = Time::frameCount();
    body = response.text();
}

TEST_F(HttpClientTest, ResultsArriveOnTheMainThreadAtAFrame) {
    std::thread::id resumedOn;
    int frame = -1;
    std::string body;
    Task<void> waiter =
        AwaitOnMainThread(HttpClient::GetAsync(Request("/hello.txt")), resumedOn, frame, body);
    // Whatever the worker does meanwhile, nothing is delivered outside a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The 50 ms pause gives the worker time to finish the transfer, yet the waiter must still be
    // pending because no frame has been stepped.
    EXPECT_FALSE(waiter.IsCompleted());
    ASSERT_TRUE(StepUntil([&] { return waiter.IsCompleted(); }));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_GE(frame, 1);
    EXPECT_EQ(body, "hello, haven");
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/hello.txt"}));
}

TEST_F(HttpClientTest, StatusesBodiesAndLimits) {
    HttpResponse ok = Fetch(Request("/nested/file.txt"));
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.text(), "deep");

    // A 404 is a completed transfer: ok() is false but error stays empty, so Describe falls back
    // to the status.
    HttpResponse missing = Fetch(Request("/nope.txt"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.error.empty());
    EXPECT_EQ(missing.Describe(), "HTTP 404");

    HttpRequest limited = Request("/big.bin");
    // The file has 204800 bytes against a limit of 1000, and the part already received must not be
    // handed out.
    limited.maxBytes = 1000;
    HttpResponse tooBig = Fetch(limited);
    EXPECT_FALSE(tooBig.ok());
    EXPECT_NE(tooBig.error.find("larger than 1000 bytes"), std::string::npos) << tooBig.error;
    EXPECT_TRUE(tooBig.body.empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetched) {
    // The list covers missing hosts, other schemes, user info in the host part, a port without a
    // host, an unescaped space, a single slash and an empty URL.
    for (const std::string& url :
         {std::string("https://"), std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x"),
          std::string("http://"), std::string("http://user:pw@127.0.0.1/x"), std::string("http://:80/x"),
          Url("/hello.txt?a b"), std::string("HTTP:/127.0.0.1"), std::string()}) {
        HttpRequest request;
        request.url = url;
        HttpResponse response = HttpClient::Get(request);
        EXPECT_NE(response.error.find("refused URL"), std::string::npos) << url;
    }
    // The scheme is compared without regard to case but as a whole word, so HTTP passes and httpx
    // does not.
    EXPECT_TRUE(HttpClient::IsAllowedUrl("HTTP://127.0.0.1:8080/catalog.json"));
    EXPECT_TRUE(HttpClient::IsAllowedUrl("HTTPS://content.example/catalog.json"));
    EXPECT_FALSE(HttpClient::IsAllowedUrl("httpx://127.0.0.1/x"));
    // One refused URL points at this running server, so an empty request log shows that it was
    // turned down before anything was sent.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, InjectedFaultsSurfaceAsFailedTransfers) {
    struct Case {
        const char* what;
        ContentFault fault;
        long timeoutMs;
        bool transferFails;
        long status;
    };
    // Each fault is paired with a timeout that decides the outcome. The drop comes after 4096 of
    // 204800 bytes; the slow start waits 2000 ms against 300; the trickle needs 200 chunks at 50
    // ms, about 10 s, so a body that keeps moving must still hit the 300 ms total.
    ContentFault drop;
    drop.dropAfterBytes = 4096;
    ContentFault unavailable;
    unavailable.status = 503;
    ContentFault slow;
    slow.delayMs = 2000;
    ContentFault trickle;
    trickle.chunkBytes = 1024;
    trickle.chunkDelayMs = 50;
    const Case cases[] = {{"dropped", drop, 5000, true, 0},
                          {"503", unavailable, 5000, false, 503},
                          {"slow start", slow, 300, true, 0},
                          {"slow body", trickle, 300, true, 0}};
    for (const Case& c : cases) {
        server.SetFault("/big.bin", c.fault);
        HttpRequest request = Request("/big.bin");
        request.timeoutMs = c.timeoutMs;
        HttpResponse response = Fetch(request);
        EXPECT_FALSE(response.ok()) << c.what;
        // An error text marks a failed transfer. The 503 did arrive, so it has a status and no
        // error, and the status is compared in that case alone.
        EXPECT_EQ(!response.error.empty(), c.transferFails) << c.what << ": " << response.error;
        if (!c.transferFails) {
            EXPECT_EQ(response.status, c.status) << c.what;
        }
        EXPECT_TRUE(response.body.empty()) << c.what;
    }
    // The same path must work again once the faults are gone, which ties the failures above to the
    // faults.
    server.ClearFaults();
    EXPECT_TRUE(Fetch(Request("/big.bin")).ok());
}

TEST_F(HttpClientTest, CorruptBytesKeepTheSizeButNotTheContent) {
    ContentFault corrupt;
    corrupt.corrupt = true;
    corrupt.times = 1;
    server.SetFault("/hello.txt", corrupt);
    HttpResponse first = Fetch(Request("/hello.txt"));
    ASSERT_TRUE(first.ok());
    // The length still matches the 12 bytes of the original, so ok() and the size cannot reveal
    // the damage; comparing the content does.
    EXPECT_EQ(first.body.size(), 12u);
    EXPECT_NE(first.text(), "hello, haven");
    // The fault wore off after one request.
    EXPECT_EQ(Fetch(Request("/hello.txt")).text(), "hello, haven");
    EXPECT_EQ(server.requestCount("/hello.txt"), 2);
}

TEST_F(HttpClientTest, ProgressCountsTheBodyAndAClosedPortFailsToConnect) {
    // 200 KiB in 32 KiB pieces makes seven chunks, spaced out so that the polling below can catch
    // intermediate counts.
    ContentFault trickle;
    trickle.chunkBytes = 32 * 1024;
    trickle.chunkDelayMs = 10;
    server.SetFault("/big.bin", trickle);
    HttpRequest request = Request("/big.bin");
    request.progress = std::make_shared<HttpProgress>();
    // The request is copied into GetAsync, but the copy shares this progress object, so the test
    // can watch the counters from outside.
    auto progress = request.progress;
    Task<HttpResponse> task = HttpClient::GetAsync(request);
    std::vector<std::int64_t> seen;
    ASSERT_TRUE(StepUntil([&] {
        seen.push_back(progress->received);
        return task.IsCompleted();
    }));
    // The count may stand still between frames but must not go backwards.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(progress->received, 200 * 1024);
    EXPECT_EQ(progress->total, 200 * 1024);
    EXPECT_TRUE(task.Result().ok());

    // The URL is taken while the server runs, so after Stop it still names the port that was just
    // closed.
    std::string url = Url("/hello.txt");
    server.Stop();
    HttpRequest closed;
    closed.url = url;
    closed.connectTimeoutMs = 1000;
    HttpResponse refused = Fetch(closed);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error.empty());
}

TEST_F(HttpClientTest, AnEngineResetDropsResultsOfTheOldSession) {
    ContentFault slow;
    // The reply is held back 150 ms so that the reset below happens while the request is still in
    // flight.
    slow.delayMs = 150;
    server.SetFault("/hello.txt", slow);
    bool resumed = false;
    // The lambda captures nothing: captures would live in the closure object, while parameters are
    // kept in the coroutine frame.
    auto body = [](Task<HttpResponse> request, bool& flag) -> Task<void> {
        co_await request;
        flag = true;
    };
    Task<void> waiter = body(HttpClient::GetAsync(Request("/hello.txt")), resumed);
    Engine::Reset();
    // 400 ms is well past the 150 ms delay, so the late result has had time to arrive before the
    // frames that might deliver it are stepped.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    for (int i = 0; i < 5; ++i)
        Engine::Step();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);
}

TEST(MainThreadDispatcherTest, PostsFromWorkersRunInOrderAtTheNextFrame) {
    Engine::Reset();
    MainThreadDispatcher::EnsureInstalled();
    std::vector<int> ran;
    // Posts carry the session they belong to, so the number is read after the reset and before the
    // worker starts.
    std::uint64_t session = MainThreadDispatcher::session();
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            MainThreadDispatcher::Post(session, [&ran, i] { ran.push_back(i); });
    });
    // Joining first means all three posts are queued, so the empty list shows that posting alone
    // does not run them.
    worker.join();
    EXPECT_TRUE(ran.empty());
    Engine::Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    // Work of an earlier session never runs.
    MainThreadDispatcher::Post(session - 1, [&ran] { ran.push_back(99); });
    Engine::Step();
    EXPECT_EQ(ran.size(), 3u);
    Engine::Reset();
}

// Speaks raw HTTP to the server, for requests a client library would tidy up first.
std::string RawRequest(std::uint16_t port, const std::string& request) {
    // Returns what the server sent until it closed the connection, or an empty string when
    // connecting or sending fails. The server has to close after its reply, as recv would
    // otherwise keep waiting. MSG_NOSIGNAL turns a write to a closed peer into an error instead of
    // a SIGPIPE.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return reply;
}

TEST_F(HttpClientTest, ContentServerStaysInsideItsFolder) {
    std::uint16_t port = server.port();
    // The encoded forms must be judged after decoding: /nested/..%2f..%2fsecret.txt becomes
    // /nested/../../secret.txt, one level above the folder. The last two are a target without a
    // leading slash and an embedded zero byte.
    for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/nested/..%2f..%2fsecret.txt",
                               "relative", "/nested%00.txt"}) {
        std::string reply = RawRequest(port, std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        // rfind with position 0 is a starts-with test; an empty reply gives npos and fails it.
        EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << target << ": " << reply;
    }
    // HEAD must announce the 12 bytes of the file without sending them.
    std::string head = RawRequest(port, "HEAD /hello.txt HTTP/1.1\r\n\r\n");
    EXPECT_NE(head.find("Content-Length: 12"), std::string::npos);
    EXPECT_EQ(head.find("hello, haven"), std::string::npos);
    EXPECT_EQ(RawRequest(port, "POST /hello.txt HTTP/1.1\r\n\r\n").rfind("HTTP/1.1 405", 0), 0u);
    EXPECT_EQ(RawRequest(port, "GET /nested HTTP/1.1\r\n\r\n").rfind("HTTP/1.1 404", 0), 0u);
}

}  // namespace

namespace {

TEST_F(HttpClientTest, ResumedRequestsGetTheRestOrTheWholeBody) {
    struct Case {
        const char* what;
        std::int64_t from;
        bool ignoreRanges;
        long status;
        bool resumed;
        std::string body;
    };
    const std::string hello = "hello, haven";
    // "hello, " is 7 bytes, so a resume from 7 leaves "haven". A server that ignores the range
    // answers 200 with all 12 bytes, and resumed is then false so that the caller does not join
    // them to its old part. Offset 40 lies beyond the end and gives 416.
    const Case cases[] = {
        {"the rest", 7, false, 206, true, "haven"},
        {"server without ranges", 7, true, 200, false, hello},
        {"past the end", 40, false, 416, false, ""},
    };
    for (const Case& c : cases) {
        if (c.ignoreRanges) {
            ContentFault whole;
            whole.ignoreRanges = true;
            server.SetFault("/hello.txt", whole);
        }
        HttpRequest request = Request("/hello.txt");
        request.resumeFrom = c.from;
        HttpResponse response = Fetch(request);
        EXPECT_EQ(response.status, c.status) << c.what;
        EXPECT_EQ(response.resumed, c.resumed) << c.what;
        EXPECT_EQ(response.text(), c.body) << c.what;
        server.ClearFaults();
    }
    // Into a file: a resume appends, a whole body starts the file over.
    std::string file = dir / "part.bin";
    // The part on disk is 7 bytes long, matching resumeFrom, so the appended "haven" completes the
    // text.
    dir.Put("part.bin", "hello, ");
    HttpRequest append = Request("/hello.txt");
    append.resumeFrom = 7;
    append.bodyFile = file;
    EXPECT_TRUE(Fetch(append).ok());
    EXPECT_EQ(File::ReadAllText(file), hello);
    ContentFault whole;
    whole.ignoreRanges = true;
    server.SetFault("/hello.txt", whole);
    // "garbage" is also 7 bytes, so the same request fits. Appending the whole reply would leave
    // "garbagehello, haven"; the old content has to go.
    dir.Put("part.bin", "garbage");
    EXPECT_TRUE(Fetch(append).ok());
    EXPECT_EQ(File::ReadAllText(file), hello);
    // A file that cannot be opened fails the transfer and says so.
    HttpRequest nowhere = Request("/hello.txt");
    nowhere.bodyFile = dir / "missing-folder/part.bin";
    HttpResponse failed = Fetch(nowhere);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.bodyFileFailed);
    EXPECT_NE(failed.error.find("cannot write"), std::string::npos) << failed.error;
}

}  // namespace
