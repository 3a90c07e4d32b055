#pragma once
// An https server on 127.0.0.1 with a self-signed certificate made at start:
// every connection gets one fixed 200 reply. Enough to see how the client
// treats a certificate it cannot verify.
#include <atomic>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

namespace store_test {

class TestTlsServer {
public:
    explicit TestTlsServer(std::string body);
    ~TestTlsServer();
    // "https://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path) const;
    int CompletedReplies() const { return m_completed; }

private:
    void Serve();

    std::string m_body;
    SSL_CTX* m_context = nullptr;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_completed{0};
    std::thread m_thread;
};

}  // namespace store_test
