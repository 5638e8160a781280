// One running game per data folder: an advisory lock on a file in the folder, held
// for the life of the process and released by the system however it ends (a crash
// or kill -9 included), so a stale lock never keeps the game from starting.
//
//     Platform::FolderLock lock;
//     if (lock.Acquire(folder, error) != Platform::FolderLock::Result::Held) ... // say so, exit
#pragma once
#include <string>

namespace Platform {

class FolderLock {
public:
    static constexpr const char* kFileName = "tessalune.lock";

    enum class Result {
        Held,    // ours until this object goes
        Busy,    // another process holds it
        Failed,  // the lock file could not be opened or locked (error says why)
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the folder's lock without waiting. The folder must exist.
    Result Acquire(const std::string& folder, std::string& error);

private:
    int m_fd = -1;
};

}  // namespace Platform
