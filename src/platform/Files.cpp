/*
 * Reads, replaces, moves and deletes whole files through POSIX calls, and picks the folder the
 * program's data lives in. PathOf turns a plain name into a path in that folder; the other
 * operations take full paths. Write fills a temporary file beside the target and renames it into
 * place, so a reader meets the old content or the new, not a mixture. MoveToRescue sets a file
 * aside under a numbered ".bad" name and prunes old copies, and RemoveStaleTemporaries clears what
 * an interrupted Write left behind.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Log.h"

namespace Platform {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// A bare "save.txt" gives ".", so the result can be opened or listed as a folder.
std::string ParentOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

// A single write may take only part of the data: if 4096 of 5000 bytes go out, p moves on and the
// loop sends the other 904. err is set only when false is returned.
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
void SyncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The environment is read once, here. No folder is created until a Write needs it.
Files::Files() : m_dataFolder(DefaultDataFolder()) {}
Files::Files(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) {}

std::string Files::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and HOME is tried next. With
    // neither usable, the last fallback is relative to the working directory.
    if (xdg && xdg[0] == '/') return Join(xdg, "tessalune");
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return Join(Join(home, ".local/share"), "tessalune");
    return "tessalune-data";
}

// Accepts only names that stay directly inside the folder they are joined to. A zero byte is
// refused because it would cut the path short at c_str().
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

// The empty string means the name was refused. Passed on regardless, it reads as Missing and fails
// to write.
std::string Files::PathOf(std::string_view name) const {
    if (!IsPlainName(name)) {
        Log::Error("files : not a plain file name: \"" + std::string(name) + "\"");
        return {};
    }
    return Join(m_dataFolder, name);
}

FileRead Files::Read(const std::string& path, size_t maxBytes) {
    FileRead out;
    // Non-blocking: opening a FIFO would otherwise wait for a writer for ever. Not
    // through a symbolic link: what it points at is not a file of ours to read or copy.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) {
            out.status = ReadStatus::Invalid;
            out.error = "a symbolic link, not a file";
            return out;
        }
        // ENOTDIR means a parent in the path is itself a file, so nothing can exist below it and
        // that counts as missing too.
        out.status = (err == ENOENT || err == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
        out.error = ErrnoText(err);
        return out;
    }
    // Type and size are taken from the open descriptor, not the path, so they describe the very
    // file that is read even if the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = ErrnoText(errno);
        ::close(fd);
        return out;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(maxBytes)) {
        out.status = ReadStatus::Invalid;
        out.error = S_ISREG(st.st_mode) ? "larger than " + std::to_string(maxBytes) + " bytes" : "not a regular file";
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
        // The limit is tested after each block, so the buffer overshoots it by at most 4096 bytes.
        // A file of exactly maxBytes is accepted.
        if (out.bytes.size() > maxBytes) {  // it grew while being read
            out.status = ReadStatus::Invalid;
            out.error = "larger than " + std::to_string(maxBytes) + " bytes";
            out.bytes.clear();
            ::close(fd);
            return out;
        }
    }
    ::close(fd);
    out.status = ReadStatus::Ok;
    return out;
}

// Logs the failure; the overload below hands the text to the caller instead and logs nothing
// itself.
bool Files::Write(const std::string& path, std::string_view bytes) {
    std::string error;
    if (Write(path, bytes, error)) return true;
    Log::Error("files : could not write " + error);
    return false;
}

// On failure whatever was at the path stays as it was. On success the file is a new one with the
// owner-only mode mkstemp gives it, and a symbolic link at the path is itself replaced, not
// followed.
bool Files::Write(const std::string& path, std::string_view bytes, std::string& error) {
    // The folder's and the temporary file's names are made on the stack: a save made
    // during play allocates nothing (only its error does).
    constexpr std::string_view kTmp = ".tmp.XXXXXX";
    char folder[PATH_MAX] = {};
    char tmp[PATH_MAX] = {};
    // The suffix is 11 characters, and >= keeps one byte for the final zero: with PATH_MAX at 4096
    // the longest path is 4084.
    if (path.empty() || path.size() + kTmp.size() >= sizeof tmp) {
        error = path + ": " + ErrnoText(ENAMETOOLONG);
        return false;
    }
    // For "a/b//c.txt" the last slash is at 4, the loop steps back to 3, and the folder is "a/b".
    size_t cut = path.rfind('/');
    if (cut == std::string::npos) {
        folder[0] = '.';
    } else {
        while (cut > 0 && path[cut - 1] == '/') --cut;
        std::memcpy(folder, path.data(), cut == 0 ? 1 : cut);  // "/name" lives in "/"
    }
    struct stat st {};
    // The folder is normally there, and testing it with stat first avoids the string that calling
    // MakeFolder would build.
    if ((::stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) && !MakeFolder(folder)) {
        error = path + ": no folder " + folder;
        return false;
    }
    // The temporary sits in the target's own folder because rename cannot cross file systems.
    // IsOurTemporary recognises this name pattern, so the two must change together.
    std::memcpy(tmp, path.data(), path.size());
    std::memcpy(tmp + path.size(), kTmp.data(), kTmp.size());
    const int fd = ::mkstemp(tmp);
    if (fd < 0) {
        error = path + ": " + ErrnoText(errno);
        return false;
    }

    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an empty or partial file.
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    // The descriptor is closed in every case, but its error counts only when no earlier step
    // failed, so err keeps the first cause.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(tmp, path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp);
        error = path + ": " + ErrnoText(err);
        return false;
    }
    SyncFolder(folder);
    return true;
}

FileIdentity FileIdentity::Of(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    // lstat describes a link itself, not its target. Any failure, not only a missing file, leaves
    // exists at its default.
    if (::lstat(path.c_str(), &st) != 0) return id;
    id.exists = true;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    // Seconds and nanoseconds are joined into one number: 1 s and 5 ns give 1000000005. The change
    // time also moves when only the metadata changes, which the modification time does not.
    id.changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    id.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

// Follows links, so a dangling link does not exist here, although IsLink reports it. Folders count
// as existing.
bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The aim is that the path is gone, so a file that was never there is a success. A link is removed
// without touching its target.
bool Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
    Log::Error("files : could not delete " + path + ": " + ErrnoText(errno));
    return false;
}

bool Files::IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Null means either that no listed file system matched or that the query failed, as it does for a
// path that does not exist yet. Names point to static storage and need no freeing.
const char* Files::KernelFileSystemOf(const std::string& path) {
#ifdef __linux__
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0) return nullptr;
    // The kernel's views of processes, devices and settings: no place for a save.
    struct Known {
        unsigned long magic;
        const char* name;
    };
    static constexpr Known kKernel[] = {
        {0x9fa0, "proc"},          {0x62656572, "sysfs"},    {0x1cd1, "devpts"},    {0x64626720, "debugfs"},
        {0x74726163, "tracefs"},   {0x27e0eb, "cgroup"},     {0x63677270, "cgroup2"}, {0x73636673, "securityfs"},
        {0x6165676c, "pstore"},    {0xcafe4a11, "bpf"},      {0x62656570, "configfs"}, {0xde5e81e4, "efivarfs"},
        {0x42494e4d, "binfmt_misc"},
    };
    // Where long has 32 bits, 0xcafe4a11 is negative in a signed f_type; the cast gives the
    // table's unsigned value back.
    for (const Known& k : kKernel)
        if (static_cast<unsigned long>(fs.f_type) == k.magic) return k.name;
#else
    (void)path;
#endif
    return nullptr;
}

bool Files::MakeFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that was already there, so its result is
    // ignored and the final state decides.
    return std::filesystem::is_directory(path, ec);
}

// An existing file at the destination is replaced. Between file systems the move fails; nothing is
// copied.
bool Files::Move(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        SyncFolder(ParentOf(to).c_str());
        return true;
    }
    Log::Error("files : could not move " + from + " to " + to + ": " + ErrnoText(errno));
    return false;
}

namespace {

// The number of a rescue copy of `base` ("<base>.bad" is 0, "<base>.bad.N" is N), or -1.
long RescueNumber(std::string_view name, std::string_view base) {
    if (name.size() < base.size() + 4 || name.substr(0, base.size()) != base) return -1;
    std::string_view rest = name.substr(base.size());
    if (rest.substr(0, 4) != ".bad") return -1;
    rest.remove_prefix(4);
    if (rest.empty()) return 0;
    // Leading zeros are refused so that each number has one spelling and RescuePath rebuilds the
    // same name. Ten characters are the dot and nine digits, at most 999999999, which fits a
    // 32-bit long. For ".bad.12" the rest is ".12" and the result 12.
    if (rest[0] != '.' || rest.size() < 2 || rest.size() > 10 || rest[1] == '0') return -1;
    long n = 0;
    for (char c : rest.substr(1)) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string RescuePath(const std::string& path, long n) {
    std::string out = path;
    out += ".bad";
    if (n > 0) {
        out += '.';
        out += std::to_string(n);
    }
    return out;
}

// A rename that never replaces `to`; EEXIST when it is taken.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE  // glibc; not in the browser's libc
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS say that the file system or kernel lacks the flag, so the slower way below
    // is tried. Other errors are final, EEXIST among them.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system without the flag: check first (one process owns the data folder).
    struct stat st {};
    // lstat makes a dangling link count as taken too.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Names made by mkstemp in Write: "<name>.tmp." and six letters or digits.
bool IsOurTemporary(std::string_view name) {
    constexpr std::string_view kMark = ".tmp.";
    // Mark and tail are 11 characters, and the twelfth demands a name in front: "a.tmp.abc123"
    // qualifies, ".tmp.abc123" does not.
    if (name.size() < kMark.size() + 7) return false;
    const std::string_view tail = name.substr(name.size() - 6);
    if (name.substr(name.size() - 6 - kMark.size(), kMark.size()) != kMark) return false;
    for (char c : tail)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// Returns the new path, or an empty string when the file could not be moved. Failing to prune old
// copies does not change the result.
std::string Files::MoveToRescue(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string folder = ParentOf(path);
    const std::string base = p.filename().string();
    std::vector<long> taken;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const long n = RescueNumber(entry.path().filename().string(), base);
        if (n >= 0) taken.push_back(n);
    }
    std::sort(taken.begin(), taken.end());
    // Numbering goes on from the highest and leaves gaps alone: 0, 1 and 3 lead to 4. A higher
    // number is therefore a newer copy, which the pruning below relies on.
    long next = taken.empty() ? 0 : taken.back() + 1;
    std::string to;
    int err = EEXIST;
    // If a name is taken after all, for instance because the folder could not be listed, the next
    // number is tried, up to 16 times.
    for (int attempt = 0; attempt < 16 && err == EEXIST; ++attempt, ++next) {
        to = RescuePath(path, next);
        err = RenameNoReplace(path, to);
    }
    if (err != 0) {
        Log::Error("files : could not move " + path + " aside: " + ErrnoText(err));
        return {};
    }
    SyncFolder(folder.c_str());
    // The loop has already stepped next past the number that worked, hence the minus one. It is
    // above all the others, so the list stays sorted.
    taken.push_back(next - 1);
    // Oldest first; the copy just made is the newest and always stays.
    for (size_t i = 0; taken.size() - i > static_cast<size_t>(kRescueCopies); ++i) {
        std::filesystem::remove(RescuePath(path, taken[i]), ec);  // a folder set aside stays unless empty
    }
    return to;
}

// Call this only while no Write is under way in the folder: a temporary in use has the same kind
// of name and would be removed.
int Files::RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsOurTemporary(name) || !entry.is_regular_file(ec)) continue;
        // A file that cannot be removed is left out of the count and does not stop the sweep.
        if (::unlink(entry.path().c_str()) == 0) {
            ++removed;
            Log::Warning("files : removed " + entry.path().string() + ", left by a save that was cut short");
        }
    }
    return removed;
}

}  // namespace Platform
