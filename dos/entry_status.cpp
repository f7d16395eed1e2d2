#include "dos/entry_status.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <string_view>

#include "common/system.h"
#include "dos/attributes.h"

namespace luma::dos {

namespace {

constexpr const char* DOSATTRIB = "user.DOSATTRIB";
// Entries taken at a time from the shared counter: small enough that a
// thread started late (or slowed by another process) leaves its share to
// the others, large enough that the counter is rarely touched.
constexpr std::size_t CHUNK = 32;
// The workers need little stack; the default 8 MiB would only cost mappings.
constexpr std::size_t WORKER_STACK = 256 * 1024;

// The work of one directory's reads, shared by its threads: each takes the
// next chunk of slots from `next` and writes only those slots.
struct SharedReads {
    const StatusReads& reads;
    std::span<const char* const> names;
    std::span<EntryStatus> statuses;
    std::atomic<std::size_t> next{0};
};

void ReadOne(int dirFd, const char* name, std::string& path, std::size_t prefix, bool& dosAttrib,
             EntryStatus& status) {
    struct stat st;
    bool broken = false;
    if (!StatFollowing(dirFd, name, st, broken)) {
        status.state = EntryState::gone;
        return;
    }
    status.state = broken ? EntryState::brokenLink : EntryState::present;
    status.mode = st.st_mode;
    status.size = st.st_size;
    status.modified = st.st_mtime;
    if (dosAttrib) {
        path.resize(prefix);
        path += name;
        if (auto bits = ReadDosAttrib(path.c_str(), dosAttrib)) status.dosAttrib = *bits;
    }
}

void ReadChunks(SharedReads& shared) {
    const StatusReads& reads = shared.reads;
    bool dosAttrib = reads.dosAttrib; // cleared for this thread once the file system says no
    std::string path;
    if (dosAttrib) {
        path = reads.hostDir;
        if (path.empty() || path.back() != '/') path += '/';
    }
    const std::size_t prefix = path.size();
    const std::size_t count = shared.names.size();
    for (;;) {
        const std::size_t from = shared.next.fetch_add(CHUNK, std::memory_order_relaxed);
        if (from >= count) return;
        const std::size_t to = std::min(count, from + CHUNK);
        for (std::size_t i = from; i < to; ++i) {
            if (shared.names[i] == nullptr) continue;
            ReadOne(reads.dirFd, shared.names[i], path, prefix, dosAttrib, shared.statuses[i]);
        }
    }
}

void* WorkerMain(void* shared) {
    ReadChunks(*static_cast<SharedReads*>(shared));
    return nullptr;
}

// One worker thread, joined when it goes; Started() is false when the
// system refused it, and the other threads then do its share.
class Worker {
  public:
    explicit Worker(SharedReads& shared) {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) return;
        pthread_attr_setstacksize(&attributes, WORKER_STACK);
        started_ = pthread_create(&thread_, &attributes, WorkerMain, &shared) == 0;
        pthread_attr_destroy(&attributes);
    }
    ~Worker() {
        if (started_) pthread_join(thread_, nullptr);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    bool Started() const { return started_; }

  private:
    pthread_t thread_{};
    bool started_ = false;
};

} // namespace

int StatusWorkers(std::size_t entries, int processors) {
    if (entries < ENTRIES_BEFORE_THREADS) return 1;
    const std::size_t byEntries = 2 + (entries - ENTRIES_BEFORE_THREADS) / ENTRIES_PER_WORKER;
    const std::size_t limit = static_cast<std::size_t>(std::clamp(processors, 1, MOST_WORKERS));
    return static_cast<int>(std::min(byEntries, limit));
}

int ProcessorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

void ReadEntryStatuses(const StatusReads& reads, std::span<const char* const> names,
                       std::span<EntryStatus> statuses, int workers) {
    SharedReads shared{reads, names, statuses};
    if (workers <= 1) {
        ReadChunks(shared);
        return;
    }
    // Started before the caller joins in; all are joined when they go.
    const auto others = static_cast<std::size_t>(workers - 1);
    std::unique_ptr<std::optional<Worker>[]> threads(new std::optional<Worker>[others]);
    for (std::size_t i = 0; i < others; ++i) {
        if (!threads[i].emplace(shared).Started()) break;
    }
    ReadChunks(shared);
}

bool StatFollowing(int dirFd, const char* path, struct stat& st, bool& broken) {
    broken = false;
    sys::Result<struct stat> found = sys::FStatAt(dirFd, path, 0);
    if (!found.Ok()) {
        found = sys::FStatAt(dirFd, path, AT_SYMLINK_NOFOLLOW);
        if (!found.Ok()) return false;
        broken = S_ISLNK(found.value.st_mode);
    }
    st = found.value;
    return true;
}

std::optional<std::uint8_t> ReadDosAttrib(const char* path, bool& supported) {
    char buffer[256];
    const sys::Result<std::size_t> length = sys::GetXattr(path, DOSATTRIB, buffer, sizeof buffer);
    if (!length.Ok()) {
        if (length.error == ENOTSUP || length.error == ENOSYS) supported = false;
        return std::nullopt;
    }
    return ParseDosAttrib(std::string_view(buffer, length.value));
}

} // namespace luma::dos
