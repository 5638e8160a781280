// A socket bound at a path: a file that cannot be opened, by root either, so a read
// fails for a reason that is not its content. Closed (the file stays) when it goes.
#pragma once
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace TestSupport {

class SocketFile {
public:
    explicit SocketFile(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    ~SocketFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool Made() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace TestSupport
