/* ptyrun: runs a command with its standard input, output and error on a new
 * 80x24 pseudo-terminal and reads everything it writes as fast as possible,
 * like a terminal that draws nothing, so that a program writing to its
 * terminal can be timed without an emulator's cost. Exits with the command's
 * status (128 + N when a signal N ended it).
 *   cc -O2 -o ptyrun ptyrun.c -lutil        ./ptyrun COMMAND [ARGUMENT...]
 * PTYRUN_ECHO=1 copies the output to standard output, PTYRUN_BYTES=1 reports
 * its size on standard error.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: ptyrun COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    struct winsize size = {.ws_row = 24, .ws_col = 80};
    int controller, terminal;
    if (openpty(&controller, &terminal, NULL, NULL, &size) != 0) {
        perror("ptyrun: openpty");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        perror("ptyrun: fork");
        return 2;
    }
    if (child == 0) {
        close(controller);
        setsid();
        ioctl(terminal, TIOCSCTTY, 0);
        for (int fd = 0; fd <= 2; ++fd) dup2(terminal, fd);
        if (terminal > 2) close(terminal);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    close(terminal);

    const int echo = getenv("PTYRUN_ECHO") != NULL;
    static char buffer[1 << 16];
    long long total = 0;
    for (;;) {
        const ssize_t got = read(controller, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; /* EIO once the last holder of the terminal side closed it */
        total += got;
        for (ssize_t done = 0; echo && done < got;) {
            const ssize_t put = write(STDOUT_FILENO, buffer + done, (size_t)(got - done));
            if (put <= 0) break;
            done += put;
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (getenv("PTYRUN_BYTES") != NULL) fprintf(stderr, "%lld bytes\n", total);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
