// The persistent data folder and whole-file access.
//
//  - Writes are atomic: a temporary file in the same folder is written, flushed and
//    synced, then renamed over the old file. A crash or a failed write leaves the old
//    file whole; the failure is logged and reported to the caller.
//  - Reads tell a missing file apart from one that is not a file we read (not a
//    regular file, or over kMaxReadBytes: its content is the problem) and from one
//    that could not be read (permission, I/O error: the file may well be fine).
//    A FIFO or device never blocks or floods a read, and a symbolic link is not
//    followed (it is not a file we read).
//  - Unreadable files are moved aside to numbered rescue copies, never overwritten.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

enum class ReadStatus { Ok, Missing, Invalid, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;  // the whole file when Ok
    std::string error;  // why, when not Ok
    explicit operator bool() const { return status == ReadStatus::Ok; }
};

// Which file is at a path, as far as a change to it goes: the same device and inode
// (an atomic replace makes a new one), size, and change and modification times.
struct FileIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t changedNs = 0;
    int64_t modifiedNs = 0;
    // The path itself (a link is not followed); exists false when nothing is there.
    static FileIdentity Of(const std::string& path);
    bool operator==(const FileIdentity&) const = default;
};

class Files {
public:
    // Far above any file the game writes; a larger one is not ours.
    static constexpr size_t kMaxReadBytes = 1 << 20;
    // Rescue copies kept per file; the oldest goes first.
    static constexpr int kRescueCopies = 8;

    // The user's data folder for the app: $XDG_DATA_HOME/tessalune, else
    // ~/.local/share/tessalune, else ./tessalune-data.
    Files();
    explicit Files(std::string dataFolder);

    static std::string DefaultDataFolder();

    const std::string& DataFolder() const { return m_dataFolder; }
    void SetDataFolder(std::string folder) { m_dataFolder = std::move(folder); }

    // The data folder joined with a plain file name; empty (and logged) when the
    // name is empty, ".", "..", or holds a path separator or a NUL.
    std::string PathOf(std::string_view name) const;
    static bool IsPlainName(std::string_view name);
    static std::string Join(std::string_view folder, std::string_view name);

    // Whole-file operations on full paths.
    static FileRead Read(const std::string& path) { return Read(path, kMaxReadBytes); }
    // The same with another cap (cached pictures are larger than any record).
    static FileRead Read(const std::string& path, size_t maxBytes);
    // Atomic replace; creates the folder when missing. False (logged) on failure,
    // and then the old file is untouched.
    static bool Write(const std::string& path, std::string_view bytes);
    // The same, logging nothing (safe on another thread): why in error.
    static bool Write(const std::string& path, std::string_view bytes, std::string& error);
    static bool Exists(const std::string& path);
    // True when the file is gone afterwards (a missing file is not an error).
    static bool Delete(const std::string& path);
    // True when the path itself is a symbolic link (not followed).
    static bool IsLink(const std::string& path);
    // The name of the kernel file system ("proc", "sysfs", ...) the path is on, or
    // null for a file system that keeps files.
    static const char* KernelFileSystemOf(const std::string& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool MakeFolder(const std::string& path);
    // Renames over any file at `to` (same file system). False (logged) on failure.
    static bool Move(const std::string& from, const std::string& to);
    // Moves an unreadable file to its next rescue copy beside it: "<path>.bad" for
    // the first, then "<path>.bad.1", ".bad.2", ... (never over an existing one),
    // and removes the oldest beyond kRescueCopies. The copy's path, or empty
    // (logged) when the file could not be moved.
    static std::string MoveToRescue(const std::string& path);
    // Removes the temporary files of writes that were cut short (a crash or a kill
    // mid-write) in the folder; the number removed.
    static int RemoveStaleTemporaries(const std::string& folder);

private:
    std::string m_dataFolder;
};

}  // namespace Platform
