#include "TestHttpServer.h"

#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace store_test {

namespace {

constexpr int kPollMilliseconds = 20;

std::string Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool HttpReplyChannel::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

void HttpReplyChannel::WaitForClientClose() {
    char buffer[256];
    while (!m_stopping) {
        pollfd entry{m_fd, POLLIN, 0};
        if (::poll(&entry, 1, kPollMilliseconds) <= 0)
            continue;
        if (::recv(m_fd, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

TestHttpServer::TestHttpServer() {
    // Requests to this server never go through a proxy of the environment.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    m_listenFd = testsupport::ListenOnLoopback(16, m_port);
    if (m_listenFd < 0)
        throw std::runtime_error("bind/listen");
    m_thread = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
    m_stopping = true;
    m_thread.join();
    ::close(m_listenFd);
}

void TestHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(handler);
}

std::string TestHttpServer::Url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(target);
}

std::vector<HttpRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void TestHttpServer::Serve() {
    while (!m_stopping) {
        pollfd entry{m_listenFd, POLLIN, 0};
        if (::poll(&entry, 1, kPollMilliseconds) <= 0)
            continue;
        int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd < 0)
            continue;
        HandleConnection(fd);
        ::close(fd);
    }
}

void TestHttpServer::HandleConnection(int fd) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (m_stopping)
            return;
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, kPollMilliseconds) <= 0)
            continue;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        head.append(buffer, static_cast<size_t>(got));
    }
    HttpRequest request;
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t firstBlank = requestLine.find(' ');
    size_t secondBlank = requestLine.find(' ', firstBlank + 1);
    request.method = requestLine.substr(0, firstBlank);
    request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    size_t position = lineEnd + 2;
    while (true) {
        size_t end = head.find("\r\n", position);
        if (end == std::string::npos || end == position)
            break;
        std::string line = head.substr(position, end - position);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            size_t valueStart = line.find_first_not_of(' ', colon + 1);
            request.headers[Lower(line.substr(0, colon))] =
                valueStart == std::string::npos ? std::string() : line.substr(valueStart);
        }
        position = end + 2;
    }
    // A body announced by Content-Length (a form POST) is read whole.
    const size_t headEnd = head.find("\r\n\r\n") + 4;
    request.body = head.substr(headEnd);
    if (auto length = request.headers.find("content-length"); length != request.headers.end()) {
        const size_t wanted = std::stoul(length->second);
        while (request.body.size() < wanted && !m_stopping) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, kPollMilliseconds) <= 0)
                continue;
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.body.append(buffer, static_cast<size_t>(got));
        }
    }
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        std::string path = request.target.substr(0, request.target.find('?'));
        auto route = m_routes.find(path);
        if (route != m_routes.end())
            handler = route->second;
    }
    if (!handler)
        handler = Fixed(404, "no route for " + request.target);
    HttpReplyChannel channel(fd, m_stopping);
    handler(request, channel);
}

TestHttpServer::Handler TestHttpServer::Fixed(int status, std::string body,
                                              std::string extraHeaders) {
    return [=](const HttpRequest&, HttpReplyChannel& channel) {
        channel.Send("HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                     "\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
    };
}

TestHttpServer::Handler TestHttpServer::Chunked(int status, std::vector<std::string> chunks) {
    return [=](const HttpRequest&, HttpReplyChannel& channel) {
        std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                            "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        for (const std::string& chunk : chunks) {
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
            reply += size + chunk + "\r\n";
        }
        reply += "0\r\n\r\n";
        channel.Send(reply);
    };
}

}  // namespace store_test
