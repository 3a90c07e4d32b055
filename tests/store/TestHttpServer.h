#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the store tests: it runs on a thread
// of the test process, on a free port, answers one request per connection with
// the handler registered for the request's path, and records every request.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace store_test {

struct HttpRequest {
    std::string method;
    std::string target;                          // path and query as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;                            // as sent (Content-Length bytes)
};

// The open connection a handler writes its reply to.
class HttpReplyChannel {
public:
    HttpReplyChannel(int fd, const std::atomic<bool>& stopping) : m_fd(fd), m_stopping(stopping) {}
    // False once the client has gone.
    bool Send(std::string_view bytes);
    // Blocks until the client closes its end (or the server stops).
    void WaitForClientClose();

private:
    int m_fd;
    const std::atomic<bool>& m_stopping;
};

class TestHttpServer {
public:
    using Handler = std::function<void(const HttpRequest&, HttpReplyChannel&)>;

    TestHttpServer();
    ~TestHttpServer();

    // Registers the reply for a path (the target without its query).
    void Route(const std::string& path, Handler handler);
    // "http://127.0.0.1:PORT" followed by `target`.
    std::string Url(std::string_view target) const;
    int Port() const { return m_port; }
    std::vector<HttpRequest> Requests() const;

    // Ready-made replies.
    static Handler Fixed(int status, std::string body, std::string extraHeaders = {});
    static Handler Chunked(int status, std::vector<std::string> chunks);

private:
    void Serve();
    void HandleConnection(int fd);

    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_routes;
    std::vector<HttpRequest> m_requests;
    std::thread m_thread;
};

}  // namespace store_test
