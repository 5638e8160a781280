// Quit signals: the first SIGTERM or SIGINT asks the game to stop after its frame;
// a second one of either kind ends a stuck process at once (D32). A write past the
// file size limit fails like any write instead of killing the process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/Files.h"
#include "platform/QuitSignal.h"
#include "support/TempFolder.h"

using Platform::QuitSignal::Install;
using Platform::QuitSignal::Requested;

namespace {

// Runs body in a child process; its wait status.
template <class F>
int InChild(F body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(QuitSignal, TheFirstSignalAsksAndASecondOfEitherKindEndsAtOnce) {
    const struct {
        int first, second;
    } cases[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}, {SIGINT, SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        const int status = InChild([&] {
            Install();
            ::raise(c.first);
            if (Requested() != c.first) ::_exit(3);  // not asked, or already dead
            ::raise(c.second);
            ::_exit(4);  // the second one must not come back
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_EQ(WTERMSIG(status), c.second);
    }
}

TEST(QuitSignal, AWritePastTheFileSizeLimitIsAFailedWriteNotDeath) {
    TestSupport::TempFolder tmp;
    const std::string path = tmp / "big.txt";
    const int status = InChild([&] {
        Install();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = Platform::Files::Write(path, std::string(4096, 'x'));
        ::_exit(written ? 5 : 0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the limit reported success";
    EXPECT_FALSE(Platform::Files::Exists(path));
}
