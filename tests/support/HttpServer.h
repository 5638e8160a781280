// A real HTTP server on 127.0.0.1 for tests (cpp-httplib), on a free port, serving
// from its own thread until destroyed.
//
//   TestSupport::HttpServer server;
//   server.http.Get("/a.json", [](const httplib::Request&, httplib::Response& res) { ... });
//   server.Start();
//   web.Get(server.Url("/a.json"), ...);
#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace TestSupport {

class HttpServer {
public:
    // One request per connection: a client's kept-alive connection must not hold up Stop().
    HttpServer() { http.set_keep_alive_max_count(1); }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer() { Stop(); }

    // Binds a free port and serves; false when no port could be bound.
    bool Start() {
        m_port = http.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return false;
        m_thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void Stop() {
        if (m_thread.joinable()) {
            http.stop();
            m_thread.join();
        }
    }

    int Port() const { return m_port; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string Url(const std::string& path) const { return Base() + path; }

    // Counts requests per path (the handlers run on the server's thread).
    std::atomic<int> requests{0};

    httplib::Server http;

private:
    int m_port = 0;
    std::thread m_thread;
};

// A port on 127.0.0.1 with nothing listening (bound, then closed unheard).
inline int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace TestSupport
