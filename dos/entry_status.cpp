#include "dos/entry_status.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string_view>

#include "common/system.h"
#include "dos/attributes.h"

namespace luma::dos {

namespace {

constexpr const char* DOSATTRIB = "user.DOSATTRIB";
// The workers need little stack; the default 8 MiB would only cost mappings.
constexpr std::size_t WORKER_STACK = 256 * 1024;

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

} // namespace

struct StatusPipeline::Batch {
    const char* names[BATCH];
    EntryStatus statuses[BATCH];
    std::size_t count = 0;
};

// What the threads share: the batches handed over so far, in order, of which
// the first `taken` have been claimed and `read` have been read. A batch
// belongs to the one thread that claimed it. The feeding thread waits only
// until every batch is read, not for the workers to end: on a busy machine a
// thread may get its first turn milliseconds after it was started, and one
// that finds nothing left then simply ends. Each worker therefore holds the
// shared part itself, and touches no batch once it has found none.
struct StatusPipeline::Shared {
    explicit Shared(StatusReads r) : reads(std::move(r)) {}
    const StatusReads reads;
    std::mutex lock;
    std::condition_variable handedOver; // a batch came, or none will come
    std::condition_variable allRead;    // read reached the count of batches
    std::vector<Batch*> queue;          // guarded by lock
    std::size_t taken = 0;              // guarded by lock
    std::size_t read = 0;               // guarded by lock
    bool done = false;                  // guarded by lock: no more batches will come
    // Copies of queue.size(), read and done, written under the lock, for
    // the threads that wait without it for a while before they sleep.
    std::atomic<std::size_t> queued{0}, readCount{0};
    std::atomic<bool> finished{false};
};

namespace {

// How long a thread that finds nothing to do watches for it before it
// sleeps. A sleeping thread costs a futex wake and, on a virtual machine
// whose processor has gone idle, tens of microseconds before it runs again;
// the directory pass hands over a batch every 50 to 100 us.
constexpr std::chrono::microseconds WATCH_BEFORE_SLEEP{200};

// Waits without the lock, at most WATCH_BEFORE_SLEEP, until ready() holds.
template <class Ready> void Watch(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + WATCH_BEFORE_SLEEP;
    for (int round = 0; !ready(); ++round) {
        for (int i = 0; i < 64; ++i) __builtin_ia32_pause();
        if (round % 16 == 15 && std::chrono::steady_clock::now() >= until) return;
    }
}

// Claims batches until none is left and none will come.
void ReadBatches(StatusPipeline::Shared& shared) {
    const StatusReads& reads = shared.reads;
    bool dosAttrib = reads.dosAttrib; // cleared for this thread once the file system says no
    std::string path;
    if (dosAttrib) {
        path = reads.hostDir;
        if (path.empty() || path.back() != '/') path += '/';
    }
    const std::size_t prefix = path.size();
    StatusPipeline::Batch* batch = nullptr;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(shared.lock);
            if (batch != nullptr) {
                shared.readCount.store(++shared.read, std::memory_order_release);
                if (shared.read == shared.queue.size() && shared.done) shared.allRead.notify_all();
            }
            if (shared.taken == shared.queue.size() && !shared.done) {
                const std::size_t seen = shared.taken;
                guard.unlock();
                Watch([&] {
                    return shared.queued.load(std::memory_order_acquire) > seen ||
                           shared.finished.load(std::memory_order_acquire);
                });
                guard.lock();
            }
            shared.handedOver.wait(
                guard, [&] { return shared.taken < shared.queue.size() || shared.done; });
            if (shared.taken == shared.queue.size()) return;
            batch = shared.queue[shared.taken++];
        }
        for (std::size_t i = 0; i < batch->count; ++i) {
            if (batch->names[i] == nullptr) continue;
            ReadOne(reads.dirFd, batch->names[i], path, prefix, dosAttrib, batch->statuses[i]);
        }
    }
}

using SharedReads = std::shared_ptr<StatusPipeline::Shared>;

void* WorkerMain(void* own) {
    const std::unique_ptr<SharedReads> shared(static_cast<SharedReads*>(own));
    ReadBatches(**shared);
    return nullptr;
}

// Starts a detached worker over shared; false when the system refused it
// (the other threads then do its share).
bool StartWorker(const SharedReads& shared) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, WORKER_STACK);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto own = std::make_unique<SharedReads>(shared);
    // The worker starts with every signal blocked (it inherits the mask), so
    // the program's handlers keep running on its own thread, as they were
    // written for.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, WorkerMain, own.get()) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    if (started) own.release(); // the worker's now
    return started;
}

} // namespace

StatusPipeline::StatusPipeline(StatusReads reads, int workers, bool deferred)
    : shared_(std::make_shared<Shared>(std::move(reads))), wanted_(workers), deferred_(deferred) {}

StatusPipeline::~StatusPipeline() {
    Finish();
}

void StatusPipeline::Expect(std::size_t entries) {
    expected_ = entries;
    if (!deferred_) StartWorkersFor(expected_);
}

void StatusPipeline::Add(const char* name) {
    if (count_ % BATCH == 0) {
        if (!deferred_ && !batches_.empty()) {
            Publish();
            StartWorkersFor(std::max(asked_, expected_));
        }
        batches_.push_back(std::make_unique<Batch>());
    }
    Batch& batch = *batches_.back();
    batch.names[batch.count++] = name;
    ++count_;
    asked_ += name != nullptr;
}

// Hands every batch not yet handed over to the workers.
void StatusPipeline::Publish() {
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        for (std::size_t i = published_; i < batches_.size(); ++i)
            shared_->queue.push_back(batches_[i].get());
        shared_->queued.store(shared_->queue.size(), std::memory_order_release);
    }
    published_ = batches_.size();
    shared_->handedOver.notify_all();
}

void StatusPipeline::StartWorkersFor(std::size_t asked) {
    if (wanted_ == 0 && asked < ENTRIES_BEFORE_THREADS) return;
    if (wanted_ == 0 && processors_ == 0) processors_ = ProcessorsAvailable();
    const int threads = wanted_ > 0 ? wanted_ : StatusWorkers(asked, processors_);
    // The feeding thread is one of them once the directory pass is over.
    while (!refused_ && started_ + 1 < threads) {
        if (StartWorker(shared_))
            ++started_;
        else
            refused_ = true;
    }
}

void StatusPipeline::Finish() {
    if (finished_) return;
    finished_ = true;
    Publish();
    StartWorkersFor(asked_);
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->done = true;
        shared_->finished.store(true, std::memory_order_release);
    }
    shared_->handedOver.notify_all();
    ReadBatches(*shared_);
    // Every batch claimed; the workers still reading one finish it.
    const std::size_t batchCount = batches_.size();
    Watch([&] { return shared_->readCount.load(std::memory_order_acquire) == batchCount; });
    std::unique_lock<std::mutex> guard(shared_->lock);
    shared_->allRead.wait(guard, [&] { return shared_->read == shared_->queue.size(); });
}

const EntryStatus& StatusPipeline::operator[](std::size_t i) const {
    return batches_[i / BATCH]->statuses[i % BATCH];
}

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
    StatusPipeline pipeline(reads, std::max(workers, 1), false);
    for (const char* name : names) pipeline.Add(name);
    pipeline.Finish();
    for (std::size_t i = 0; i < names.size(); ++i) statuses[i] = pipeline[i];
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
