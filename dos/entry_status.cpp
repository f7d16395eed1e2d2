#include "dos/entry_status.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <vector>

#include "common/system.h"
#include "dos/attributes.h"
#include "dos/worker_thread.h"

namespace luma::dos {

namespace {

constexpr const char* DOSATTRIB = "user.DOSATTRIB";

void ReadOne(int dirFd, const char* name, DosAttribReader& dosAttrib, EntryStatus& status) {
    if (status.state == EntryState::attributesOnly) {
        if (const std::optional<std::uint8_t> bits = dosAttrib.Read(name)) status.dosAttrib = *bits;
        return;
    }
    const sys::Result<FollowedStatus> found = StatFollowing(dirFd, name);
    if (!found.Ok()) {
        // Named by the directory but not to be statted (EACCES where it may
        // not be searched) is still there; only a missing one has gone.
        const bool gone = found.error == ENOENT || found.error == ENOTDIR;
        status.state = gone ? EntryState::gone : EntryState::unread;
        return;
    }
    const struct stat& st = found.value.status;
    status.state = found.value.brokenLink ? EntryState::brokenLink : EntryState::present;
    status.mode = st.st_mode;
    status.size = st.st_size;
    status.modified = st.st_mtime;
    if (const std::optional<std::uint8_t> bits = dosAttrib.Read(name)) status.dosAttrib = *bits;
}

} // namespace

// Each claim's entries are taken one at a time, by the thread that claimed
// it and by the finishing thread, which takes what a claim's owner has not
// yet started: on a busy machine an owner may lose its processor for
// milliseconds, and the listing then waits for one entry at most, not for
// the rest of its claim. The counters of a claim sit on a cache line of
// their own, as their owners differ.
struct alignas(64) StatusPipeline::Claim {
    std::atomic<std::uint32_t> taken{0}; // entries handed to a reader (may pass the size)
    std::atomic<std::uint32_t> read{0};  // entries read
};

struct StatusPipeline::Batch {
    const char* names[BATCH];
    EntryStatus statuses[BATCH];
    std::size_t count = 0;
    Claim claims[CLAIMS_PER_BATCH];
};

// What the threads share: the batches handed over so far, by number, and
// three counters. A thread claims the next part of a batch (CLAIM names)
// with one atomic add and waits, if it must, until that batch is handed over
// or none more will come; so no thread ever holds a lock another waits for
// (a feeding thread blocked on a lock taken by a worker could sleep for
// milliseconds here).
// The feeding thread waits only until every entry is read, not for the
// workers to end: a thread may get its first turn late, and one that finds
// nothing left then simply ends. Each worker therefore holds the shared part
// itself, batches included: a worker whose claim the feeding thread has read
// to its end still looks at the claim's counters, later, to find that. No
// worker touches a name or a status slot it has not taken.
struct StatusPipeline::Shared {
    explicit Shared(StatusReads r) : reads(std::move(r)) {}
    const StatusReads reads;
    // Made, filled and handed over by the feeding thread alone.
    std::vector<std::unique_ptr<Batch>> batches;

    // Batch k sits in segment s (FIRST_SEGMENT << s places), which the
    // feeding thread makes before it hands over the first batch there;
    // segments never move.
    static constexpr std::size_t FIRST_SEGMENT = 64;
    static constexpr int SEGMENTS = 48;
    std::unique_ptr<Batch*[]> segments[SEGMENTS];
    static int SegmentOf(std::size_t k) { return std::bit_width(k / FIRST_SEGMENT + 1) - 1; }
    static std::size_t FirstOf(int segment) {
        return FIRST_SEGMENT * ((std::size_t{1} << segment) - 1);
    }
    Batch*& Slot(std::size_t k) {
        const int segment = SegmentOf(k);
        return segments[segment][k - FirstOf(segment)];
    }

    // The count of batches handed over, with ALL_HANDED_OVER set once no more
    // will come; waited on, so that a change wakes the threads that sleep.
    static constexpr std::size_t ALL_HANDED_OVER = std::size_t{1} << 63;
    std::atomic<std::size_t> handedOver{0};
    std::atomic<std::size_t> claimed{0}; // the next claim, CLAIMS_PER_BATCH to a batch
    std::atomic<std::size_t> read{0};    // claims read

    // Memory to map in while idle (MapInWhileIdle): written once, before
    // mapInPending is set, and taken by the first idle thread.
    Memory mapIn[MAP_IN_RANGES];
    std::atomic<bool> mapInPending{false};
};

namespace {

// How long a thread that finds nothing to do watches for it before it
// sleeps. A sleeping thread costs a futex wake and, on a virtual machine
// whose processor has gone idle, tens of microseconds before it runs again;
// the directory pass hands over a batch every 50 to 100 us.
constexpr std::chrono::microseconds WATCH_BEFORE_SLEEP{200};

// The processor's hint that this is a wait loop.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The calls that reading `entries` takes: their statuses, and their
// user.DOSATTRIB too where that is read (about as costly).
std::size_t StatusCalls(std::size_t entries, bool withAttributes) {
    return withAttributes ? 2 * entries : entries;
}

// Spins, at most WATCH_BEFORE_SLEEP, until ready() holds.
template <class Ready> void Watch(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + WATCH_BEFORE_SLEEP;
    for (int round = 0; !ready(); ++round) {
        for (int i = 0; i < 64; ++i) SpinPause();
        if (round % 16 == 15 && std::chrono::steady_clock::now() >= until) return;
    }
}

// Waits until `counter` is no longer `now`: a while watching, then asleep.
void WaitForChange(std::atomic<std::size_t>& counter, std::size_t now) {
    Watch([&] { return counter.load(std::memory_order_acquire) != now; });
    counter.wait(now, std::memory_order_acquire);
}

// Batch k once it is handed over; nullptr when none more will come and k is
// past the last.
StatusPipeline::Batch* AwaitBatch(StatusPipeline::Shared& shared, std::size_t k) {
    for (;;) {
        const std::size_t handed = shared.handedOver.load(std::memory_order_seq_cst);
        if (k < (handed & ~StatusPipeline::Shared::ALL_HANDED_OVER)) return shared.Slot(k);
        if (handed & StatusPipeline::Shared::ALL_HANDED_OVER) return nullptr;
        if (shared.mapInPending.load(std::memory_order_acquire) &&
            shared.mapInPending.exchange(false, std::memory_order_acq_rel)) {
            for (const StatusPipeline::Memory& r : shared.mapIn)
                if (r.bytes != 0) (void)sys::PopulateForWrite(r.at, r.bytes);
            continue;
        }
        WaitForChange(shared.handedOver, handed);
    }
}

// How many names claim c of the batch holds (the last batch may be short).
std::uint32_t ClaimSize(const StatusPipeline::Batch& batch, std::size_t c) {
    const std::size_t first = c * StatusPipeline::CLAIM;
    if (batch.count <= first) return 0;
    return static_cast<std::uint32_t>(std::min(batch.count - first, StatusPipeline::CLAIM));
}

// Reads the entries of claim c of the batch that nobody has taken yet; the
// thread that reads its last entry counts the claim as read, and the last
// claim read wakes the feeding thread if it sleeps. Both sides use seq_cst,
// so that either this thread sees that all were handed over or the feeding
// thread sees this count.
void ReadClaim(StatusPipeline::Shared& shared, StatusPipeline::Batch& batch, std::size_t c,
               DosAttribReader& dosAttrib) {
    const std::size_t first = c * StatusPipeline::CLAIM;
    const std::uint32_t size = ClaimSize(batch, c);
    StatusPipeline::Claim& claim = batch.claims[c];
    std::uint32_t readHere = 0;
    for (std::uint32_t i; (i = claim.taken.fetch_add(1, std::memory_order_relaxed)) < size;) {
        if (const char* name = batch.names[first + i])
            ReadOne(shared.reads.dirFd, name, dosAttrib, batch.statuses[first + i]);
        ++readHere;
    }
    // A thief finding nothing left must not count the claim again.
    if (readHere == 0 && size != 0) return;
    if (claim.read.fetch_add(readHere, std::memory_order_acq_rel) + readHere != size) return;
    const std::size_t done = shared.read.fetch_add(1, std::memory_order_seq_cst) + 1;
    const std::size_t handed = shared.handedOver.load(std::memory_order_seq_cst);
    if ((handed & StatusPipeline::Shared::ALL_HANDED_OVER) &&
        done ==
            (handed & ~StatusPipeline::Shared::ALL_HANDED_OVER) * StatusPipeline::CLAIMS_PER_BATCH)
        shared.read.notify_all();
}

// Claims parts of batches until none is left and none will come.
void ReadBatches(StatusPipeline::Shared& shared, DosAttribReader& dosAttrib) {
    for (;;) {
        const std::size_t claim = shared.claimed.fetch_add(1, std::memory_order_relaxed);
        StatusPipeline::Batch* batch = AwaitBatch(shared, claim / StatusPipeline::CLAIMS_PER_BATCH);
        if (batch == nullptr) return;
        ReadClaim(shared, *batch, claim % StatusPipeline::CLAIMS_PER_BATCH, dosAttrib);
    }
}

// The finishing thread, once every claim is out: the entries of other
// threads' claims that they have not started yet. Only this thread may look
// at claims it does not hold, as it waits for every claim before the batches go.
void TakeWhatOthersLeft(StatusPipeline::Shared& shared,
                        std::span<const std::unique_ptr<StatusPipeline::Batch>> batches,
                        DosAttribReader& dosAttrib) {
    for (const std::unique_ptr<StatusPipeline::Batch>& batch : batches) {
        for (std::size_t c = 0; c < StatusPipeline::CLAIMS_PER_BATCH; ++c) {
            if (batch->claims[c].taken.load(std::memory_order_relaxed) < ClaimSize(*batch, c))
                ReadClaim(shared, *batch, c, dosAttrib);
        }
    }
}

void ReadBatches(StatusPipeline::Shared& shared) {
    const StatusReads& reads = shared.reads;
    DosAttribReader dosAttrib(reads.dirFd, reads.hostDir, reads.dosAttrib);
    ReadBatches(shared, dosAttrib);
}

using SharedReads = std::shared_ptr<StatusPipeline::Shared>;

void* WorkerMain(void* own) {
    const std::unique_ptr<SharedReads> shared(static_cast<SharedReads*>(own));
    ReadBatches(**shared);
    return nullptr;
}

// Starts a worker over shared; false when the system refused it (the other
// threads then do its share).
bool StartWorker(const SharedReads& shared) {
    auto own = std::make_unique<SharedReads>(shared);
    const bool started = StartWorkerThread(WorkerMain, own.get());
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

void StatusPipeline::MapInWhileIdle(std::initializer_list<Memory> ranges) {
    if (mapInGiven_) return;
    mapInGiven_ = true;
    Shared& shared = *shared_;
    int n = 0;
    for (const Memory& r : ranges)
        if (n < MAP_IN_RANGES) shared.mapIn[n++] = r;
    shared.mapInPending.store(true, std::memory_order_release);
}

void StatusPipeline::Add(const char* name) {
    Add(name, name != nullptr ? Asked::status : Asked::nothing, 0);
}

void StatusPipeline::Add(const char* name, Asked asked, std::uint32_t typeMode) {
    if (asked == Asked::nothing) name = nullptr;
    if (count_ % BATCH == 0) {
        if (!deferred_ && !shared_->batches.empty()) {
            Publish();
            StartWorkersFor(std::max(asked_, expected_));
        }
        shared_->batches.push_back(std::make_unique<Batch>());
    }
    Batch& batch = *shared_->batches.back();
    EntryStatus& slot = batch.statuses[batch.count];
    slot.mode = typeMode;
    if (asked == Asked::attributesOnly) slot.state = EntryState::attributesOnly;
    batch.names[batch.count++] = name;
    ++count_;
    asked_ += name != nullptr;
}

// Hands every batch not yet handed over to the workers.
void StatusPipeline::Publish() {
    Shared& shared = *shared_;
    for (std::size_t k = published_; k < shared.batches.size(); ++k) {
        const int segment = Shared::SegmentOf(k);
        if (!shared.segments[segment])
            shared.segments[segment] = std::make_unique<Batch*[]>(Shared::FIRST_SEGMENT << segment);
        shared.Slot(k) = shared.batches[k].get();
    }
    if (published_ == shared.batches.size()) return;
    published_ = shared.batches.size();
    shared.handedOver.store(published_, std::memory_order_seq_cst);
    shared.handedOver.notify_all();
}

void StatusPipeline::StartWorkersFor(std::size_t asked) {
    const bool withAttributes = shared_->reads.dosAttrib;
    if (wanted_ == 0 && StatusCalls(asked, withAttributes) < ENTRIES_BEFORE_THREADS) return;
    if (wanted_ == 0 && processors_ == 0) processors_ = sys::ProcessorsAvailable();
    const int threads = wanted_ > 0 ? wanted_ : StatusWorkers(asked, processors_, withAttributes);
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
    Shared& shared = *shared_;
    shared.handedOver.store(shared.batches.size() | Shared::ALL_HANDED_OVER,
                            std::memory_order_seq_cst);
    shared.handedOver.notify_all();
    const StatusReads& reads = shared.reads;
    DosAttribReader dosAttrib(reads.dirFd, reads.hostDir, reads.dosAttrib);
    ReadBatches(shared, dosAttrib);
    TakeWhatOthersLeft(shared, shared.batches, dosAttrib);
    // Every entry taken; the workers still reading one finish it.
    const std::size_t total = shared.batches.size() * CLAIMS_PER_BATCH;
    for (std::size_t read; (read = shared.read.load(std::memory_order_seq_cst)) != total;)
        WaitForChange(shared.read, read);
}

const EntryStatus& StatusPipeline::operator[](std::size_t i) const {
    return shared_->batches[i / BATCH]->statuses[i % BATCH];
}

int StatusWorkers(std::size_t entries, int processors, bool withAttributes) {
    const std::size_t calls = StatusCalls(entries, withAttributes);
    if (calls < ENTRIES_BEFORE_THREADS) return 1;
    const std::size_t byCalls = 2 + (calls - ENTRIES_BEFORE_THREADS) / ENTRIES_PER_WORKER;
    const int most = !withAttributes                      ? MOST_WORKERS
                     : calls < CALLS_OF_A_LARGE_DIRECTORY ? MOST_WORKERS_WITH_ATTRIBUTES
                                                          : MOST_WORKERS_LARGE_WITH_ATTRIBUTES;
    const std::size_t limit = static_cast<std::size_t>(std::clamp(processors, 1, most));
    return static_cast<int>(std::min(byCalls, limit));
}

void ReadEntryStatuses(const StatusReads& reads, std::span<const char* const> names,
                       std::span<EntryStatus> statuses, int workers) {
    StatusPipeline pipeline(reads, std::max(workers, 1), false);
    for (const char* name : names) pipeline.Add(name);
    pipeline.Finish();
    for (std::size_t i = 0; i < names.size(); ++i) statuses[i] = pipeline[i];
}

sys::Result<FollowedStatus> StatFollowing(int dirFd, const char* path) {
    const sys::Result<struct stat> target = sys::FStatAt(dirFd, path, 0);
    if (target.Ok()) return {{target.value, false}};
    const sys::Result<struct stat> own = sys::FStatAt(dirFd, path, AT_SYMLINK_NOFOLLOW);
    if (!own.Ok()) return {{}, own.error, own.call};
    return {{own.value, S_ISLNK(own.value.st_mode)}};
}

sys::Result<std::optional<std::uint8_t>> ReadDosAttrib(const char* path) {
    char buffer[256];
    const sys::Result<std::size_t> length = sys::GetXattr(path, DOSATTRIB, buffer, sizeof buffer);
    if (!length.Ok()) return {{}, length.error, length.call};
    return {ParseDosAttrib(std::string_view(buffer, length.value))};
}

bool KeepsNoDosAttrib(const sys::Status& read) {
    return read.error == ENOTSUP || read.error == ENOSYS;
}

OwnDosAttrib ReadOwnDosAttrib(int dirFd) {
    char buffer[256];
    const sys::Result<std::size_t> length = sys::FGetXattr(dirFd, DOSATTRIB, buffer, sizeof buffer);
    if (!length.Ok()) return {!KeepsNoDosAttrib(length.AsStatus()), std::nullopt};
    return {true, ParseDosAttrib(std::string_view(buffer, length.value))};
}

DosAttribReader::DosAttribReader(int dirFd, const std::string& hostDir, bool on)
    : dirFd_(dirFd), on_(on), hostDir_(hostDir) {}

std::optional<std::uint8_t> DosAttribReader::Read(const char* name) {
    if (!on_) return std::nullopt;
    if (relative_) {
        char buffer[256];
        const sys::Result<std::size_t> length =
            sys::GetXattrAt(dirFd_, name, DOSATTRIB, buffer, sizeof buffer);
        if (length.Ok()) return ParseDosAttrib(std::string_view(buffer, length.value));
        if (length.error != ENOSYS) {
            if (KeepsNoDosAttrib(length.AsStatus())) on_ = false;
            return std::nullopt;
        }
        relative_ = false; // an older kernel: by path from now on
    }
    return ReadByPath(name);
}

std::optional<std::uint8_t> DosAttribReader::ReadByPath(const char* name) {
    if (path_.empty()) {
        path_ = hostDir_;
        if (path_.empty() || path_.back() != '/') path_ += '/';
    }
    const std::size_t prefix = hostDir_.size() + (hostDir_.empty() || hostDir_.back() != '/');
    path_.resize(prefix);
    path_ += name;
    const sys::Result<std::optional<std::uint8_t>> bits = ReadDosAttrib(path_.c_str());
    if (!bits.Ok() && KeepsNoDosAttrib(bits.AsStatus())) on_ = false;
    return bits.value;
}

} // namespace luma::dos
