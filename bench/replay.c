/* replay: writes a file to standard output as a terminal program in raw mode
 * does (output processing off, the whole file in one write), so that the
 * pseudo-terminal's cost of a listing's bytes can be timed apart from the
 * work that made them.
 *   cc -O2 -o replay replay.c             ptyrun ./replay FILE
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: replay FILE\n", stderr);
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        perror("replay");
        return 2;
    }
    char* bytes = malloc((size_t)st.st_size + 1);
    ssize_t got = 0;
    while (bytes != NULL && got < st.st_size) {
        const ssize_t n = read(fd, bytes + got, (size_t)(st.st_size - got));
        if (n <= 0) break;
        got += n;
    }
    struct termios mode;
    if (tcgetattr(STDOUT_FILENO, &mode) == 0) {
        mode.c_oflag &= ~(tcflag_t)OPOST;
        tcsetattr(STDOUT_FILENO, TCSANOW, &mode);
    }
    for (ssize_t done = 0; done < got;) {
        const ssize_t put = write(STDOUT_FILENO, bytes + done, (size_t)(got - done));
        if (put <= 0) return 1;
        done += put;
    }
    return 0;
}
