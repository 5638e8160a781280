#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Files.h"

namespace Platform {

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::string& error) {
#ifdef __EMSCRIPTEN__
    // A browser page has its own storage; nothing to share a folder with.
    (void)folder;
    (void)error;
    return Result::Held;
#else
    if (m_fd >= 0) return Result::Held;
    const std::string path = Files::Join(folder, kFileName);
    // Opening creates an empty file at most; a second copy writes nothing.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        error = path + ": " + std::strerror(err);
        return Result::Failed;
    }
    m_fd = fd;
    return Result::Held;
#endif
}

}  // namespace Platform
