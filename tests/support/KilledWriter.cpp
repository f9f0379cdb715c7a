/*
 * Forks a writer that reports each save as one int through a pipe, which the parent counts before
 * and after killing it.
 */
#include "tests/support/KilledWriter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace squish::testing {

int RunUntilKilled(int killAfter, const std::function<void(const std::function<void(int save)>& acknowledge)>& write) {
    int acks[2];
    if (pipe(acks) != 0) return -1;
    const pid_t child = fork();
    if (child == -1) return -1;
    if (child == 0) {
        close(acks[0]);
        write([&acks](int save) {
            if (::write(acks[1], &save, sizeof save) != sizeof save) _exit(1);
        });
        _exit(0);
    }
    // Without this the parent's own write end would keep the pipe open, and its reads would never
    // see the end.
    close(acks[1]);
    int acknowledged = 0, save = 0;
    while (acknowledged < killAfter && read(acks[0], &save, sizeof save) == sizeof save) ++acknowledged;
    kill(child, SIGKILL);
    int status = 0;
    // Acknowledgements still in the pipe outlive the child, so the loop below counts them too.
    waitpid(child, &status, 0);
    while (read(acks[0], &save, sizeof save) == sizeof save) ++acknowledged;
    close(acks[0]);
    return WIFSIGNALED(status) ? acknowledged : -1;
}

}  // namespace squish::testing
