#include "dos/entry_status.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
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

class StatusWorker;

struct StatusPipeline::Batch {
    const char* names[BATCH];
    EntryStatus statuses[BATCH];
    std::size_t count = 0;
};

// What the threads share: the batches handed over so far, in order, of which
// the first `taken` have been claimed. A batch belongs to the one thread that
// claimed it; its slots are read again only after every worker has been joined.
struct StatusPipeline::Shared {
    explicit Shared(StatusReads r) : reads(std::move(r)) {}
    const StatusReads reads;
    std::mutex lock;
    std::condition_variable handedOver;
    std::vector<Batch*> queue; // guarded by lock
    std::size_t taken = 0;     // guarded by lock
    bool done = false;         // guarded by lock: no more batches will come
    std::vector<std::unique_ptr<StatusWorker>> workers; // the feeding thread's alone
};

namespace {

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
    for (;;) {
        StatusPipeline::Batch* batch;
        {
            std::unique_lock<std::mutex> guard(shared.lock);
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

void* WorkerMain(void* shared) {
    ReadBatches(*static_cast<StatusPipeline::Shared*>(shared));
    return nullptr;
}

} // namespace

// One worker thread, joined when it goes; Started() is false when the
// system refused it, and the other threads then do its share.
class StatusWorker {
  public:
    explicit StatusWorker(StatusPipeline::Shared& shared) {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) return;
        pthread_attr_setstacksize(&attributes, WORKER_STACK);
        started_ = pthread_create(&thread_, &attributes, WorkerMain, &shared) == 0;
        pthread_attr_destroy(&attributes);
    }
    ~StatusWorker() {
        if (started_) pthread_join(thread_, nullptr);
    }
    StatusWorker(const StatusWorker&) = delete;
    StatusWorker& operator=(const StatusWorker&) = delete;
    bool Started() const { return started_; }

  private:
    pthread_t thread_{};
    bool started_ = false;
};

StatusPipeline::StatusPipeline(StatusReads reads, int workers, bool deferred)
    : shared_(std::make_unique<Shared>(std::move(reads))), wanted_(workers), deferred_(deferred) {}

StatusPipeline::~StatusPipeline() {
    Finish();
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
    }
    published_ = batches_.size();
    shared_->handedOver.notify_all();
}

void StatusPipeline::StartWorkersFor(std::size_t asked) {
    if (wanted_ == 0 && asked < ENTRIES_BEFORE_THREADS) return;
    if (wanted_ == 0 && processors_ == 0) processors_ = ProcessorsAvailable();
    const int threads = wanted_ > 0 ? wanted_ : StatusWorkers(asked, processors_);
    // The feeding thread is one of them once the directory pass is over.
    std::vector<std::unique_ptr<StatusWorker>>& workers = shared_->workers;
    while (!refused_ && static_cast<int>(workers.size()) + 1 < threads) {
        workers.push_back(std::make_unique<StatusWorker>(*shared_));
        if (!workers.back()->Started()) {
            workers.pop_back();
            refused_ = true;
        }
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
    }
    shared_->handedOver.notify_all();
    ReadBatches(*shared_);
    shared_->workers.clear(); // joins them: every slot is written now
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
