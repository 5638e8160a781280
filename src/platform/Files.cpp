#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Log.h"

namespace Platform {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

std::string ParentOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no write error.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Files::Files() : m_dataFolder(DefaultDataFolder()) {}
Files::Files(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) {}

std::string Files::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Join(xdg, "tessalune");
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return Join(Join(home, ".local/share"), "tessalune");
    return "tessalune-data";
}

bool Files::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::string Files::Join(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string Files::PathOf(std::string_view name) const {
    if (!IsPlainName(name)) {
        Log::Error("not a plain file name: \"" + std::string(name) + "\"");
        return {};
    }
    return Join(m_dataFolder, name);
}

FileRead Files::Read(const std::string& path) {
    FileRead out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        out.status = (err == ENOENT || err == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
        out.error = ErrnoText(err);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.error = "not a regular file";
        ::close(fd);
        return out;
    }
    out.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = ErrnoText(errno);
            out.bytes.clear();
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        out.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    out.status = ReadStatus::Ok;
    return out;
}

bool Files::Write(const std::string& path, std::string_view bytes) {
    const std::string folder = ParentOf(path);
    if (!MakeFolder(folder)) {
        Log::Error("could not write " + path + ": no folder " + folder);
        return false;
    }
    std::string tmp = path + ".tmp.XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        Log::Error("could not write " + path + ": " + ErrnoText(errno));
        return false;
    }
    tmp = name.data();

    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::Error("could not write " + path + ": " + ErrnoText(err));
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
    Log::Error("could not delete " + path + ": " + ErrnoText(errno));
    return false;
}

bool Files::MakeFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool Files::Move(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        SyncFolder(ParentOf(to));
        return true;
    }
    Log::Error("could not move " + from + " to " + to + ": " + ErrnoText(errno));
    return false;
}

}  // namespace Platform
