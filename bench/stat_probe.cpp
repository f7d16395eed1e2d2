// Times the ways of reading the status of every entry of a directory after
// one readdir pass: one fstatat after another; fstatat split over worker
// threads (as many as asked, at most the processors this process may run
// on); io_uring statx; and each of them with a user.DOSATTRIB read per entry.
// The figures decide how the directory reader reads status, and from how many
// entries on it starts threads.
//   stat_probe [--cold] [--fastest] [--repeat N] DIRECTORY...
// --cold drops the kernel's caches before every timed read (root only);
// --fastest reports the fastest run instead of the median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <liburing.h>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Names {
    std::vector<std::string> names;
};

int ProcessorsAvailable() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

void DropCaches() {
    sync();
    int fd = open("/proc/sys/vm/drop_caches", O_WRONLY);
    if (fd < 0) return;
    if (write(fd, "3", 1) != 1) std::perror("drop_caches");
    close(fd);
}

std::vector<std::string> ReadNames(int dirFd) {
    std::vector<std::string> names;
    DIR* dir = fdopendir(dup(dirFd));
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

// One status read as the lister does it: links followed, the link itself
// when its target is missing. With xattr, also the entry's user.DOSATTRIB.
long ReadOne(int dirFd, const std::string& dirPath, const std::string& name, bool xattr) {
    struct stat st;
    long sum = 0;
    if (fstatat(dirFd, name.c_str(), &st, 0) == 0 ||
        fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        sum += st.st_size;
    if (xattr) {
        std::string path = dirPath + "/" + name;
        char value[256];
        if (getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value) > 0) ++sum;
    }
    return sum;
}

long Slice(int dirFd, const std::string& dirPath, const std::vector<std::string>& names,
           std::size_t from, std::size_t to, bool xattr) {
    long sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += ReadOne(dirFd, dirPath, names[i], xattr);
    return sum;
}

long Threads(int dirFd, const std::string& dirPath, const std::vector<std::string>& names,
             int workers, bool xattr) {
    const std::size_t count = names.size();
    std::vector<long> sums(static_cast<std::size_t>(workers));
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) {
        threads.emplace_back([&, w] {
            sums[static_cast<std::size_t>(w)] =
                Slice(dirFd, dirPath, names, count * static_cast<std::size_t>(w) / workers,
                      count * static_cast<std::size_t>(w + 1) / workers, xattr);
        });
    }
    sums[0] = Slice(dirFd, dirPath, names, 0, count / static_cast<std::size_t>(workers), xattr);
    for (auto& t : threads) t.join();
    long sum = 0;
    for (long s : sums) sum += s;
    return sum;
}

// statx through one ring of `depth` entries, refilled as completions arrive.
long Uring(int dirFd, const std::vector<std::string>& names, unsigned depth, bool& refused) {
    io_uring ring;
    if (io_uring_queue_init(depth, &ring, 0) != 0) {
        refused = true;
        return 0;
    }
    std::vector<struct statx> results(names.size());
    std::size_t next = 0, done = 0, inFlight = 0;
    long sum = 0;
    while (done < names.size()) {
        while (next < names.size() && inFlight < depth) {
            io_uring_sqe* sqe = io_uring_get_sqe(&ring);
            if (sqe == nullptr) break;
            io_uring_prep_statx(sqe, dirFd, names[next].c_str(), 0, STATX_BASIC_STATS,
                                &results[next]);
            io_uring_sqe_set_data64(sqe, next);
            ++next;
            ++inFlight;
        }
        io_uring_submit_and_wait(&ring, 1);
        io_uring_cqe* cqe;
        unsigned head, seen = 0;
        io_uring_for_each_cqe(&ring, head, cqe) {
            if (cqe->res == 0) sum += static_cast<long>(results[cqe->user_data].stx_size);
            ++seen;
        }
        io_uring_cq_advance(&ring, seen);
        done += seen;
        inFlight -= seen;
    }
    io_uring_queue_exit(&ring);
    return sum;
}

double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    bool cold = false;
    bool fastest = false; // the fastest run instead of the median
    int repeat = 15;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cold") == 0)
            cold = true;
        else if (std::strcmp(argv[i], "--fastest") == 0)
            fastest = true;
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::atoi(argv[++i]);
        else
            dirs.emplace_back(argv[i]);
    }
    const int processors = ProcessorsAvailable();
    std::printf("processors available: %d; %s cache; %s of %d; microseconds for readdir "
                "+ status of every entry\n",
                processors, cold ? "cold" : "warm", fastest ? "fastest" : "median", repeat);
    struct Method {
        std::string name;
        int threads;    // 0: io_uring; -1: no status read at all
        unsigned depth; // io_uring ring size
        bool xattr;
    };
    std::vector<Method> methods = {{"readdir only", -1, 0, false}, {"1 thread", 1, 0, false}};
    for (int t : {2, 3, 4, 6, 8, 12, 16})
        if (t <= processors) methods.push_back({std::to_string(t) + " threads", t, 0, false});
    methods.push_back({"uring 64", 0, 64, false});
    methods.push_back({"uring 256", 0, 256, false});
    methods.push_back({"1 thread +xattr", 1, 0, true});
    for (int t : {4, 8})
        if (t <= processors) methods.push_back({std::to_string(t) + " threads +xattr", t, 0, true});

    std::printf("%-18s", "method");
    for (const auto& d : dirs) std::printf(" %12s", d.substr(d.find_last_of('/') + 1).c_str());
    std::printf("\n");
    for (const Method& m : methods) {
        std::printf("%-18s", m.name.c_str());
        for (const auto& dirPath : dirs) {
            std::vector<double> times;
            bool refused = false;
            for (int r = 0; r < repeat; ++r) {
                if (cold) DropCaches();
                const auto start = std::chrono::steady_clock::now();
                int dirFd = open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dirFd < 0) break;
                std::vector<std::string> names = ReadNames(dirFd);
                long sum = m.threads < 0   ? static_cast<long>(names.size())
                           : m.threads > 0 ? Threads(dirFd, dirPath, names, m.threads, m.xattr)
                                           : Uring(dirFd, names, m.depth, refused);
                times.push_back(Microseconds(std::chrono::steady_clock::now() - start));
                close(dirFd);
                if (sum < 0) std::printf("?");
            }
            std::sort(times.begin(), times.end());
            if (refused || times.empty())
                std::printf(" %12s", "refused");
            else
                std::printf(" %12.0f", fastest ? times.front() : times[times.size() / 2]);
        }
        std::printf("\n");
    }
}
