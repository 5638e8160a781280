// Starts one of this build's programs as a child process that a test can signal
// (RunProgram waits for the end instead). Arguments are passed as they are, without a
// shell; output goes to a file.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/RunProgram.h"

extern char** environ;

namespace TestSupport {

class Child {
public:
    // Starts `name` from the build folder; Running() is false when it could not.
    Child(const std::string& name, const std::vector<std::string>& args, const std::string& outputFile) {
        const std::string path = ProgramPath(name);
        if (path.empty()) return;
        std::vector<std::string> all{path};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    bool Running() const { return m_pid > 0 && !m_reaped; }
    void Signal(int sig) const {
        if (Running()) ::kill(m_pid, sig);
    }
    // The exit code once it has ended within the time; -1 when it was killed by a
    // signal or is still running (it is then killed).
    int Wait(std::chrono::milliseconds limit) {
        if (!Running()) return -1;
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                m_reaped = true;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

}  // namespace TestSupport
