#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "TestHttpServer.h"
#include "store/StoreConnection.h"

namespace store {
namespace {

using store_test::HttpReplyChannel;
using store_test::HttpRequest;
using store_test::TestHttpServer;

class HttpGetTest : public ::testing::Test {
protected:
    HttpGetTest() : m_connection(InternetSettings{}, m_messages) {
        m_server.Route("/chunked",
                       TestHttpServer::Chunked(200, {"first ", "sec", "ond\xc3", "\xa9 end"}));
        m_server.Route("/empty", TestHttpServer::Fixed(200, ""));
        m_server.Route("/missing", TestHttpServer::Fixed(404, "no graph named x\n"));
        m_server.Route("/missing-empty", TestHttpServer::Fixed(404, ""));
        m_server.Route("/broken",
                       TestHttpServer::Fixed(500, "<html><body>Server error</body></html>"));
        m_server.Route("/truncated", [](const HttpRequest&, HttpReplyChannel& channel) {
            channel.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n");
            channel.Send(std::string(100, 'x'));
        });
        m_server.Route("/slow", [](const HttpRequest&, HttpReplyChannel& channel) {
            channel.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfirst\r\n");
            channel.WaitForClientClose();
        });
        m_server.Route("/redirect", TestHttpServer::Fixed(302, "", "Location: /chunked\r\n"));
        m_server.Route("/to-file",
                       TestHttpServer::Fixed(302, "", "Location: file:///etc/hostname\r\n"));
    }

    UrlParts Parts(const std::string& url) {
        UrlParts parts;
        EXPECT_TRUE(CrackUrl(url, parts)) << url;
        return parts;
    }

    // GET into `body`; returns the result.
    bool Get(const std::string& url, std::string& body, std::string* errorBuffer) {
        ChunkSink sink = [&body, this](const char* data, size_t size) {
            ++m_chunks;
            body.append(data, size);
            return true;
        };
        return HttpGet(sink, errorBuffer, m_connection, Parts(url), &m_last);
    }

    std::vector<std::string> MessageTexts() const { return m_messages.Texts(); }

    TestHttpServer m_server;
    rdf::RecordingMessageSink m_messages;
    StoreConnection m_connection;
    TransferResult m_last;  // how the last Get ended
    int m_chunks = 0;
};

TEST_F(HttpGetTest, Status200StreamsTheWholeBodyToTheSink) {
    std::string body;
    std::string errors;
    EXPECT_TRUE(Get(m_server.Url("/chunked"), body, &errors));
    EXPECT_EQ(body, "first second\xc3\xa9 end");
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(m_messages.entries.empty());
    EXPECT_EQ(m_last.outcome, TransferOutcome::Completed);
}

TEST_F(HttpGetTest, EmptyBodyIsSuccessWithoutSinkCall) {
    std::string body;
    EXPECT_TRUE(Get(m_server.Url("/empty"), body, nullptr));
    EXPECT_EQ(m_chunks, 0);
}

TEST_F(HttpGetTest, OtherStatusesPutTheBodyInTheErrorBufferAndShowNothing) {
    const struct {
        const char* path;
        long status;
        const char* body;
    } cases[] = {
        {"/missing", 404, "no graph named x\n"},
        {"/missing-empty", 404, ""},
        {"/broken", 500, "<html><body>Server error</body></html>"},
        {"/no-route", 404, "no route for /no-route"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string body;
        std::string errors = "kept|";
        EXPECT_FALSE(Get(m_server.Url(c.path), body, &errors));
        EXPECT_EQ(errors, std::string("kept|") + c.body);
        EXPECT_EQ(body, "");
        EXPECT_EQ(m_last.status, c.status);
        EXPECT_EQ(m_last.outcome, TransferOutcome::HttpStatus);
        // Without an error buffer the body is simply dropped.
        EXPECT_FALSE(Get(m_server.Url(c.path), body, nullptr));
    }
    EXPECT_EQ(m_chunks, 0);
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(HttpGetTest, AnErrorBodyIsKeptUpToItsLimit) {
    // An error page without end must not fill the memory: its first megabyte is kept.
    m_server.Route("/huge-error",
                   TestHttpServer::Fixed(404, std::string(3 * kErrorBodyLimit, 'e')));
    std::string body;
    std::string errors;
    EXPECT_FALSE(Get(m_server.Url("/huge-error"), body, &errors));
    EXPECT_EQ(errors, std::string(kErrorBodyLimit, 'e'));
    EXPECT_EQ(m_last.status, 404);
    EXPECT_EQ(m_last.outcome, TransferOutcome::HttpStatus);
    EXPECT_TRUE(m_messages.entries.empty());

    // The session goes on serving the next request.
    EXPECT_TRUE(Get(m_server.Url("/chunked"), body, &errors));
    EXPECT_FALSE(body.empty());
}

TEST_F(HttpGetTest, ReplyClosedMidBodyIsReportedOnce) {
    std::string body;
    std::string errors;
    EXPECT_FALSE(Get(m_server.Url("/truncated"), body, &errors));
    EXPECT_EQ(m_last.outcome, TransferOutcome::Failed);
    ASSERT_EQ(m_messages.entries.size(), 1u);
    EXPECT_FALSE(m_messages.entries[0].text.empty());
    EXPECT_LE(m_messages.entries[0].text.size(), 63u);
}

TEST_F(HttpGetTest, RefusedConnectionShowsTheErrorText) {
    int port;
    {
        TestHttpServer closed;
        port = closed.Port();
    }
    std::string body;
    EXPECT_FALSE(Get("http://127.0.0.1:" + std::to_string(port) + "/x", body, nullptr));
    ASSERT_EQ(m_messages.entries.size(), 1u);
    EXPECT_LE(m_messages.entries[0].text.size(), 63u);
    EXPECT_FALSE(m_messages.entries[0].warning);
    // The session survives a failed request.
    EXPECT_TRUE(Get(m_server.Url("/chunked"), body, nullptr));
    EXPECT_EQ(m_connection.SessionsCreated(), 1);
}

TEST_F(HttpGetTest, SinkThatStopsEndsTheTransferSilently) {
    ChunkSink stop = [](const char*, size_t) { return false; };
    EXPECT_FALSE(HttpGet(stop, nullptr, m_connection, Parts(m_server.Url("/slow")), &m_last));
    EXPECT_EQ(m_last.outcome, TransferOutcome::Stopped);
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(HttpGetTest, ProgressCallbackCancelsASlowReply) {
    std::atomic<bool> cancelRequested{false};
    uint64_t lastReceived = 0;
    m_connection.SetProgressCallback([&](uint64_t received, uint64_t) {
        lastReceived = received;
        return !cancelRequested;
    });
    ChunkSink sink = [&](const char*, size_t) {
        cancelRequested = true;  // as if the user pressed Cancel after the first piece
        return true;
    };
    std::string errors;
    EXPECT_FALSE(HttpGet(sink, &errors, m_connection, Parts(m_server.Url("/slow")), &m_last));
    EXPECT_EQ(m_last.outcome, TransferOutcome::Cancelled);
    EXPECT_EQ(errors, "transfer cancelled");
    EXPECT_GT(lastReceived, 0u);
    EXPECT_TRUE(m_messages.entries.empty());

    // The next transfer works again once the callback lets it.
    cancelRequested = false;
    m_connection.SetProgressCallback({});
    std::string body;
    EXPECT_TRUE(Get(m_server.Url("/chunked"), body, nullptr));
}

TEST_F(HttpGetTest, RequestFormHeadersAndOneSession) {
    std::string body;
    ASSERT_TRUE(Get(m_server.Url("/chunked?graphs&format=rdf"), body, nullptr));
    ASSERT_TRUE(Get("http://me:p%40ss@127.0.0.1:" + std::to_string(m_server.Port()) + "/chunked",
                    body, nullptr));
    std::vector<HttpRequest> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/chunked?graphs&format=rdf");
    EXPECT_EQ(requests[0].headers["user-agent"], "Mozilla/4.0");
    EXPECT_EQ(requests[0].headers["cache-control"], "no-cache");
    EXPECT_EQ(requests[0].headers["pragma"], "no-cache");
    EXPECT_EQ(requests[0].headers.count("authorization"), 0u);
    EXPECT_EQ(requests[0].headers["accept"],
              "application/rdf+xml, text/turtle;q=0.9, application/n-triples;q=0.8, */*;q=0.1");
    // Compressed replies are asked for (what libcurl can undo, gzip at least).
    EXPECT_NE(requests[0].headers["accept-encoding"].find("gzip"), std::string::npos);
    // "me:p@ss": user name and password are decoded, so "%40" can stand for '@'.
    EXPECT_EQ(requests[1].headers["authorization"], "Basic bWU6cEBzcw==");
    // An endpoint is asked for N-Triples first, on the same session.
    m_connection.SetStoreKind(StoreKind::SparqlEndpoint);
    ASSERT_TRUE(Get(m_server.Url("/chunked"), body, nullptr));
    EXPECT_EQ(m_server.Requests().back().headers["accept"],
              "application/n-triples, text/turtle;q=0.9, application/rdf+xml;q=0.8, */*;q=0.1");
    EXPECT_EQ(m_connection.SessionsCreated(), 1);
}

// Preferences change the settings while the program runs: the next transfer
// opens a new session with them.
TEST_F(HttpGetTest, ChangedSettingsTakeEffectAtTheNextTransfer) {
    std::string body;
    ASSERT_TRUE(Get(m_server.Url("/chunked"), body, nullptr));
    InternetSettings changed;
    changed.userAgent = "Orb-test/2";
    m_connection.ChangeSettings(changed);
    ASSERT_TRUE(Get(m_server.Url("/chunked"), body, nullptr));
    ASSERT_TRUE(Get(m_server.Url("/chunked"), body, nullptr));
    const std::vector<HttpRequest> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].headers.at("user-agent"), "Mozilla/4.0");
    EXPECT_EQ(requests[1].headers.at("user-agent"), "Orb-test/2");
    EXPECT_EQ(requests[2].headers.at("user-agent"), "Orb-test/2");
    EXPECT_EQ(m_connection.SessionsCreated(), 2);
    EXPECT_EQ(m_connection.Settings().userAgent, "Orb-test/2");
}

TEST_F(HttpGetTest, RedirectsAreFollowedButNeverIntoLocalFiles) {
    std::string body;
    EXPECT_TRUE(Get(m_server.Url("/redirect"), body, nullptr));
    EXPECT_EQ(body, "first second\xc3\xa9 end");
    body.clear();
    EXPECT_FALSE(Get(m_server.Url("/to-file"), body, nullptr));
    EXPECT_EQ(body, "");
    EXPECT_EQ(m_messages.entries.size(), 1u);
}

TEST_F(HttpGetTest, UrlWithoutHostCannotConnect) {
    std::string body;
    EXPECT_FALSE(Get("http:///path", body, nullptr));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"could not create connection with  "});
}

TEST_F(HttpGetTest, FileUrlsAreReadToo) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("orb http get " + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "local text";
    std::string body;
    EXPECT_TRUE(Get("file://" + file.string(), body, nullptr));
    EXPECT_EQ(body, "local text");
    std::filesystem::remove(file);

    EXPECT_FALSE(Get("file://" + file.string(), body, nullptr));
    EXPECT_EQ(m_messages.entries.size(), 1u);
}

TEST_F(HttpGetTest, FetchUrlAppendsAndDropsErrorBodies) {
    std::string text = "before|";
    EXPECT_TRUE(FetchUrl(m_server.Url("/chunked"), m_connection, text));
    EXPECT_EQ(text, "before|first second\xc3\xa9 end");
    EXPECT_FALSE(FetchUrl(m_server.Url("/missing"), m_connection, text));
    EXPECT_EQ(text, "before|first second\xc3\xa9 end");
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(HttpGetTest, FetchUrlRefusesUrlsThatDoNotSplitWithoutShowingPasswords) {
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {"not a url", "Bad URL: not a url"},
        {"http://u:secret@h:99999/x", "Bad URL: http://h:99999/x"},
        {"http://h/" + std::string(2048, 'p'), "Bad URL: http://h/" + std::string(2048, 'p')},
    };
    for (const auto& c : cases) {
        m_messages.entries.clear();
        std::string text;
        EXPECT_FALSE(FetchUrl(c.url, m_connection, text));
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(m_server.Requests().empty());
}

// A reply past maxReplyMegabytes stops with its reason; one within it, or any
// reply without a limit, is delivered whole. A transfer past timeoutSeconds,
// or one slower than the stall rule (a store that drips), stops with its reason too.
// A patient start (a store that counts before it answers) waits for the first
// byte as long as the deadline allows; the stall rule holds after it.
TEST(HttpGetLimits, LongRepliesAndSlowTransfersAreStopped) {
    TestHttpServer server;
    const std::string megabyte(1u << 20, 'x');
    server.Route("/two-mb", TestHttpServer::Chunked(200, {megabyte, megabyte, "!"}));
    server.Route("/one-mb", TestHttpServer::Fixed(200, megabyte));
    server.Route("/drips", [](const HttpRequest&, HttpReplyChannel& channel) {
        channel.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        for (int i = 0; i < 50 && channel.Send("1\r\nx\r\n"); ++i)
            usleep(200000);
    });
    server.Route("/late", [](const HttpRequest&, HttpReplyChannel& channel) {
        sleep(3);
        channel.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
    });
    constexpr const char* kStalled =
        "the store sent less than 100 bytes a second for 1 seconds; the transfer was stopped "
        "(setting stallSeconds)";
    const struct {
        int maxMegabytes;
        int timeoutSeconds;
        int stallSeconds;
        const char* path;
        TransferOutcome outcome;
        const char* error;
        bool patient;
    } cases[] = {
        {2, 0, 0, "/two-mb", TransferOutcome::TooLarge,
         "the reply is larger than 2 MB (setting maxReplyMegabytes); the load was stopped", false},
        {1, 0, 0, "/one-mb", TransferOutcome::Completed, "", false},
        {0, 0, 0, "/two-mb", TransferOutcome::Completed, "", false},
        {1024, 1, 60, "/drips", TransferOutcome::TimedOut,
         "no complete reply within 1 seconds; the transfer was stopped", false},
        // Five bytes a second is below the stall rule's hundred.
        {1024, 0, 1, "/drips", TransferOutcome::TimedOut, kStalled, false},
        {1024, 0, 1, "/drips", TransferOutcome::TimedOut, kStalled, true},
        // Silent for three seconds, then the whole answer.
        {1024, 0, 1, "/late", TransferOutcome::TimedOut, kStalled, false},
        {1024, 0, 1, "/late", TransferOutcome::Completed, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.patient ? " patient" : ""));
        rdf::RecordingMessageSink messages;
        InternetSettings settings;
        settings.maxReplyMegabytes = c.maxMegabytes;
        settings.timeoutSeconds = c.timeoutSeconds;
        settings.stallSeconds = c.stallSeconds;
        StoreConnection connection(settings, messages);
        std::optional<StoreConnection::PatientStart> patient;
        if (c.patient)
            patient.emplace(connection);
        UrlParts parts;
        ASSERT_TRUE(CrackUrl(server.Url(c.path), parts));
        uint64_t delivered = 0;
        ChunkSink sink = [&](const char*, size_t size) {
            delivered += size;
            return true;
        };
        std::string errors;
        TransferResult result;
        const bool ok = HttpGet(sink, &errors, connection, parts, &result);
        EXPECT_EQ(ok, c.outcome == TransferOutcome::Completed);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(errors, c.error);
        EXPECT_TRUE(messages.entries.empty());  // the caller reports the error buffer
        if (c.outcome == TransferOutcome::TooLarge) {
            EXPECT_LE(delivered, 2u << 20);
        }
        // Without an error buffer the reason is shown.
        if (*c.error != '\0') {
            EXPECT_FALSE(HttpGet(sink, nullptr, connection, parts));
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.error});
        }
    }
}

TEST(HttpGetProxy, NamedProxyOnlyWhenUseProxyIsSet) {
    TestHttpServer proxy;
    // A proxy is asked for the whole URL.
    proxy.Route("http://store.invalid/graphs", TestHttpServer::Fixed(200, "through the proxy"));
    std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.Port());
    UrlParts parts;
    ASSERT_TRUE(CrackUrl("http://store.invalid/graphs", parts));
    std::string body;
    ChunkSink append = [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    };

    rdf::RecordingMessageSink messages;
    InternetSettings named;
    named.useProxy = 1;
    named.proxyUser = proxyAddress;
    named.proxyPasswd = "localhost; *.lan";
    StoreConnection viaProxy(named, messages);
    EXPECT_TRUE(HttpGet(append, nullptr, viaProxy, parts));
    EXPECT_EQ(body, "through the proxy");

    // With useProxy 0 the proxy texts are ignored.
    TestHttpServer target;
    target.Route("/graphs", TestHttpServer::Fixed(200, "direct"));
    ASSERT_TRUE(CrackUrl(target.Url("/graphs"), parts));
    InternetSettings direct = named;
    direct.useProxy = 0;
    StoreConnection withoutProxy(direct, messages);
    body.clear();
    EXPECT_TRUE(HttpGet(append, nullptr, withoutProxy, parts));
    EXPECT_EQ(body, "direct");
    EXPECT_EQ(proxy.Requests().size(), 1u);
    EXPECT_TRUE(messages.entries.empty());
}

TEST(TransferErrorMessage, CutsAndTellsHowToAcceptACertificate) {
    std::string longText(100, 'e');
    longText += "\xc3\xa9";
    EXPECT_EQ(TransferErrorMessage(7, longText), std::string(63, 'e'));
    std::string cutInCharacter = std::string(62, 'e') + "\xc3\xa9";
    EXPECT_EQ(TransferErrorMessage(7, cutInCharacter), std::string(62, 'e'));
    std::string certificate =
        TransferErrorMessage(60, "SSL certificate problem: self-signed certificate");
    EXPECT_EQ(certificate.rfind("SSL certificate problem: self-signed certificate\n", 0), 0u);
    EXPECT_NE(certificate.find("tlsInsecure"), std::string::npos);
    EXPECT_EQ(TransferErrorMessage(7, "Couldn't connect").find("tlsInsecure"), std::string::npos);
}

TEST(HttpGetSession, ContentTypeIsKnownBeforeTheFirstPiece) {
    TestHttpServer server;
    server.Route("/ttl",
                 TestHttpServer::Fixed(200, "<a> <b> <c> .", "Content-Type: text/turtle\r\n"));
    rdf::RecordingMessageSink messages;
    StoreConnection connection(InternetSettings{}, messages);
    UrlParts parts;
    ASSERT_TRUE(CrackUrl(server.Url("/ttl"), parts));
    TransferResult result;
    std::string typeSeenBySink;
    long statusSeenBySink = 0;
    ChunkSink sink = [&](const char*, size_t) {
        typeSeenBySink = result.contentType;
        statusSeenBySink = result.status;
        return true;
    };
    EXPECT_TRUE(HttpGet(sink, nullptr, connection, parts, &result));
    EXPECT_EQ(typeSeenBySink, "text/turtle");
    EXPECT_EQ(statusSeenBySink, 200);
    EXPECT_TRUE(result.Completed());
}

TEST(HttpGetSession, FormPostSendsTheBodyAndTheNextRequestIsAGetAgain) {
    TestHttpServer server;
    server.Route("/sparql", TestHttpServer::Fixed(200, "ok"));
    rdf::RecordingMessageSink messages;
    StoreConnection connection(InternetSettings{}, messages);
    UrlParts parts;
    ASSERT_TRUE(CrackUrl(server.Url("/sparql"), parts));
    std::string body;
    ChunkSink append = [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    };
    const std::string form = "query=" + std::string(20000, 'q');
    EXPECT_TRUE(HttpPostForm(append, nullptr, connection, parts, form));
    EXPECT_TRUE(HttpGet(append, nullptr, connection, parts));
    std::vector<HttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, form);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "");
}

// A window loads on a worker thread and shows the worker's messages on its
// own thread, waiting meanwhile; that thread may set the progress callback at
// the same moment. Nothing the transfer calls out to may run under a lock
// the window's thread needs.
TEST(HttpGetSession, SinksThatWaitForAnotherThreadDoNotDeadlock) {
    int port;
    {
        TestHttpServer closed;
        port = closed.Port();
    }
    TestHttpServer server;
    server.Route("/big", TestHttpServer::Fixed(200, std::string(3 << 20, 'x')));

    struct WindowThreadSink : rdf::MessageSink {
        StoreConnection* connection = nullptr;
        std::vector<std::thread> windowThreads;
        bool allFinished = true;
        // Asks "the window's thread" to set the progress callback and waits
        // a few seconds for it, as a blocking message box would.
        void WaitForWindowThread() {
            auto done = std::make_shared<std::promise<void>>();
            std::future<void> finished = done->get_future();
            windowThreads.emplace_back([this, done] {
                connection->SetProgressCallback([](uint64_t, uint64_t) { return true; });
                done->set_value();
            });
            if (finished.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
                allFinished = false;
        }
        void ShowMessage(std::string_view) override { WaitForWindowThread(); }
        void ShowWarning(std::string_view) override { WaitForWindowThread(); }
    } sink;
    InternetSettings settings;
    settings.maxReplyMegabytes = 1;
    StoreConnection connection(settings, sink);
    sink.connection = &connection;
    connection.SetProgressCallback([](uint64_t, uint64_t) { return true; });

    UrlParts refused;
    ASSERT_TRUE(CrackUrl("http://127.0.0.1:" + std::to_string(port) + "/x", refused));
    UrlParts tooLarge;
    ASSERT_TRUE(CrackUrl(server.Url("/big"), tooLarge));
    ChunkSink waitingChunkSink = [&sink](const char*, size_t) {
        sink.WaitForWindowThread();
        return true;
    };
    std::thread worker([&] {
        EXPECT_FALSE(HttpGet(waitingChunkSink, nullptr, connection, refused));
        EXPECT_FALSE(HttpGet(waitingChunkSink, nullptr, connection, tooLarge));
    });
    worker.join();
    for (std::thread& thread : sink.windowThreads)
        thread.join();
    EXPECT_TRUE(sink.allFinished);
    EXPECT_GE(sink.windowThreads.size(), 3u);  // two messages and the pieces of the body
}

TEST(HttpGetSession, WorksFromAnotherThread) {
    TestHttpServer server;
    server.Route("/x", TestHttpServer::Fixed(200, "body"));
    rdf::RecordingMessageSink messages;
    StoreConnection connection(InternetSettings{}, messages);
    std::string first;
    std::string second;
    ASSERT_TRUE(FetchUrl(server.Url("/x"), connection, first));
    std::thread worker([&] { FetchUrl(server.Url("/x"), connection, second); });
    worker.join();
    EXPECT_EQ(second, "body");
    EXPECT_EQ(connection.SessionsCreated(), 1);
}

}  // namespace
}  // namespace store
