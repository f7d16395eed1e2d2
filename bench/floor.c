/* floor: the reference point of the lister's benchmarks, not a lister. It does
 * the least work any four-column colour lister of one directory must do, in
 * the plainest single-threaded way: read the directory, ask the status of
 * every entry one after another, sort by name without regard to case, build
 * four coloured columns and a footer (counts, bytes, free space) in memory and
 * write them with one write.
 *   cc -O2 -o floor floor.c        ./floor [DIRECTORY]
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

struct item {
    char* name;
    unsigned long long bytes;
    int directory;
};

static int by_name(const void* left, const void* right) {
    return strcasecmp(((const struct item*)left)->name, ((const struct item*)right)->name);
}

static int extension_is(const char* extension, const char* const* list) {
    for (; *list != NULL; ++list)
        if (strcasecmp(extension, *list) == 0) return 1;
    return 0;
}

/* Directories, programs, archives and sources each in a colour of their own. */
static const char* colour_of(const struct item* entry) {
    static const char* const programs[] = {"EXE", "COM", "BAT", NULL};
    static const char* const archives[] = {"ZIP", "ARJ", "LZH", NULL};
    static const char* const sources[] = {"C", "H", "CPP", "PAS", NULL};
    if (entry->directory) return "\033[1;34m";
    const char* dot = strrchr(entry->name, '.');
    if (dot == NULL) return "\033[0;37m";
    if (extension_is(dot + 1, programs)) return "\033[1;32m";
    if (extension_is(dot + 1, archives)) return "\033[1;31m";
    if (extension_is(dot + 1, sources)) return "\033[1;33m";
    return "\033[0;37m";
}

static char* append(char* out, const char* text, size_t length) {
    memcpy(out, text, length);
    return out + length;
}

static char* append_number(char* out, unsigned long long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

/* Kilobytes, or megabytes past 9999 K, right-aligned in five characters. */
static char* append_size(char* out, unsigned long long bytes) {
    unsigned long long amount = (bytes + 1023) / 1024;
    char unit = 'K';
    if (amount > 9999) {
        amount /= 1024;
        unit = 'M';
    }
    char field[5] = {' ', ' ', ' ', ' ', unit};
    int at = 3;
    do {
        field[at--] = (char)('0' + amount % 10);
        amount /= 10;
    } while (amount != 0 && at >= 0);
    return append(out, field, sizeof field);
}

int main(int argc, char** argv) {
    const char* directory_path = argc > 1 ? argv[1] : ".";
    DIR* directory = opendir(directory_path);
    if (directory == NULL) return 1;
    const int directory_fd = dirfd(directory);

    size_t count = 0, capacity = 512;
    struct item* items = malloc(capacity * sizeof *items);
    if (items == NULL) return 1;
    struct dirent* found;
    while ((found = readdir(directory)) != NULL) {
        const char* name = found->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        struct stat status;
        if (fstatat(directory_fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (count == capacity) {
            capacity *= 2;
            struct item* grown = realloc(items, capacity * sizeof *items);
            if (grown == NULL) return 1;
            items = grown;
        }
        items[count].name = strdup(name);
        if (items[count].name == NULL) return 1;
        items[count].bytes = (unsigned long long)status.st_size;
        items[count].directory = S_ISDIR(status.st_mode);
        ++count;
    }
    qsort(items, count, sizeof *items, by_name);

    /* A cell is at most 7 colour + 13 name + 5 size + 4 reset + 2 gap bytes. */
    char* text = malloc(count * 32 + 256);
    if (text == NULL) return 1;
    char* out = text;
    unsigned long long total = 0;
    size_t files = 0, directories = 0;
    for (size_t i = 0; i < count; ++i) {
        const struct item* entry = &items[i];
        const char* colour = colour_of(entry);
        out = append(out, colour, strlen(colour));
        size_t length = strlen(entry->name);
        if (length > 12) length = 12;
        out = append(out, entry->name, length);
        memset(out, ' ', 13 - length);
        out += 13 - length;
        if (entry->directory) {
            out = append(out, "<DIR>", 5);
            ++directories;
        } else {
            out = append_size(out, entry->bytes);
            total += entry->bytes;
            ++files;
        }
        out = append(out, "\033[0m", 4);
        out = (i % 4 == 3 || i + 1 == count) ? append(out, "\n", 1) : append(out, "  ", 2);
    }
    struct statvfs disk;
    unsigned long long free_bytes = 0;
    if (statvfs(directory_path, &disk) == 0)
        free_bytes = (unsigned long long)disk.f_bavail * disk.f_frsize;
    out = append(out, "\033[0;36m", 7);
    out = append_number(out, files);
    out = append(out, " file(s) ", 9);
    out = append_number(out, total);
    out = append(out, " bytes, ", 8);
    out = append_number(out, directories);
    out = append(out, " dir(s) ", 8);
    out = append_number(out, free_bytes);
    out = append(out, " bytes free\033[0m\n", 16);

    for (const char* next = text; next < out;) {
        const ssize_t written = write(STDOUT_FILENO, next, (size_t)(out - next));
        if (written <= 0) return 2;
        next += written;
    }
    return 0;
}
