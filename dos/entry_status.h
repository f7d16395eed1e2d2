// The status reads of a directory's entries (fstatat, and user.DOSATTRIB
// where asked). They are most of a listing's time, one system call each, so
// in a large directory they run on worker threads while the directory is
// still being read: the reader hands each name over as it finds it, workers
// take them in batches, and each result goes into the entry's own slot, so
// what comes out is the same whichever thread read what, and when.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "common/system.h"

namespace luma::dos {

enum class [[nodiscard]] EntryState : std::uint8_t{
    notAsked,       // no name was given for the slot
    gone,           // nothing there any more (deleted since the directory was read)
    present,        // found; links followed
    brokenLink,     // a link whose target is missing, described by the link itself
    attributesOnly, // not statted: only its user.DOSATTRIB was asked for
    unread,         // named by the directory, but its status cannot be read (a
                    // directory that may be read but not searched): only the
                    // type the directory pass told is known
};

// What the status reads ask of one entry.
enum class Asked : std::uint8_t { nothing, status, attributesOnly };

inline constexpr std::int16_t NO_DOSATTRIB = -1;

// One entry's slot: only what a listing needs of the status, so that a
// directory of 100,000 entries keeps its slots small.
struct EntryStatus {
    std::int64_t size = 0;
    std::int64_t modified = 0; // seconds since the epoch
    std::uint32_t mode = 0;    // before the read (and when unread): the pass's type bits
    std::int16_t dosAttrib = NO_DOSATTRIB; // the bits of user.DOSATTRIB when read and valid
    EntryState state = EntryState::notAsked;
};

struct StatusReads {
    int dirFd = -1;      // the names are relative to it
    std::string hostDir; // the same directory by path, for user.DOSATTRIB
    bool dosAttrib = false;
};

// Below this many entries no thread is started: starting one costs more
// than the reads it would take over (measured: bench/README.md).
inline constexpr std::size_t ENTRIES_BEFORE_THREADS = 384;
// Each further worker needs this many more entries to pay for itself.
inline constexpr std::size_t ENTRIES_PER_WORKER = 256;
// More threads than this lose: while the directory is read, one thread
// hands out names about as fast as two or three can read their statuses,
// and the rest only watch for batches, taking processor time from it.
inline constexpr int MOST_WORKERS = 5;
// Where each entry's user.DOSATTRIB is read too, an entry takes two calls
// of about the same cost: each worker pays for itself after half as many
// entries, and the thread handing out names keeps more of them busy (2,500
// entries into a pseudo-terminal: 5 threads 0.67 times the floor's time, 8
// threads 0.61, as without the attribute; 6 and 10 threads 0.65 and 0.64).
inline constexpr int MOST_WORKERS_WITH_ATTRIBUTES = 8;
// In a directory this large the late start of a thread on a busy machine
// no longer matters, and each thread more gets the process a further share
// of the processors it shares with other work (100,000 entries with 14 of 15
// processors busy: 8 threads 0.68 times the floor's time, 12 threads 0.63,
// 5 threads 0.90; without the load 0.39 and 0.37).
inline constexpr std::size_t CALLS_OF_A_LARGE_DIRECTORY = 20000;
inline constexpr int MOST_WORKERS_LARGE_WITH_ATTRIBUTES = 12;

// How many threads, the caller's own included, read `entries` statuses when
// `processors` processors are available (and, withAttributes, the entries'
// user.DOSATTRIB): 1 for small directories.
int StatusWorkers(std::size_t entries, int processors, bool withAttributes = false);

// Status reads fed one name at a time, in directory order. Worker threads
// are started as the count of names grows (StatusWorkers), or as many as
// asked for; a thread that cannot be started leaves its share to the
// others. Names must stay where they are until Finish, which returns once
// every slot is written (a worker that never got to read anything may still
// be ending then; it touches nothing of the caller's any more).
class StatusPipeline {
  public:
    static constexpr std::size_t BATCH = 128; // names handed over at a time
    // Names a thread claims at a time: a quarter of a batch, so that the
    // claims go round the threads evenly; the feeding thread, once the
    // directory pass is over, also reads what other threads' claims hold
    // that they have not started (a thread may lose its processor mid-claim).
    static constexpr std::size_t CLAIM = 32;
    static constexpr std::size_t CLAIMS_PER_BATCH = BATCH / CLAIM;
    static_assert(BATCH % CLAIM == 0);

    // workers: 0 picks by the entry count; otherwise that many threads, the
    // caller's included. deferred: nothing is read before Finish.
    StatusPipeline(StatusReads reads, int workers, bool deferred);
    ~StatusPipeline(); // finishes first when Finish was not called
    StatusPipeline(const StatusPipeline&) = delete;
    StatusPipeline& operator=(const StatusPipeline&) = delete;

    // How many entries the directory probably holds. Workers for that many
    // are started at once (unless deferred), before the first name, so that
    // they are running by the time the first batch is handed over.
    void Expect(std::size_t entries);
    // Memory the caller is about to fill while it reads the directory: the
    // first worker with no batch yet maps its pages in (a page fault costs
    // the feeding thread 1 to 2 us here), never changing what they hold.
    // Once, before the first name; later calls are ignored.
    struct Memory {
        void* at = nullptr;
        std::size_t bytes = 0;
    };
    static constexpr int MAP_IN_RANGES = 2;
    void MapInWhileIdle(std::initializer_list<Memory> ranges);
    // The next entry's name; null leaves its slot notAsked.
    void Add(const char* name);
    // The next entry, and what is asked of it; typeMode: the S_IF type bits
    // the directory pass told (0 when it did not), which an unread entry keeps.
    void Add(const char* name, Asked asked, std::uint32_t typeMode);
    // Reads what is left (on the caller's thread too) and waits for the workers.
    void Finish();

    std::size_t Size() const { return count_; }
    // After Finish.
    const EntryStatus& operator[](std::size_t i) const;

    struct Shared;
    struct Claim;
    struct Batch;

  private:
    void Publish();
    void StartWorkersFor(std::size_t asked);

    std::shared_ptr<Shared> shared_; // held by the workers too
    std::size_t count_ = 0;
    std::size_t asked_ = 0;
    std::size_t expected_ = 0;
    std::size_t published_ = 0; // batches handed over
    int wanted_;
    int processors_ = 0; // asked for once threads are considered
    int started_ = 0;    // worker threads
    bool deferred_;
    bool refused_ = false; // the system started no more threads
    bool finished_ = false;
    bool mapInGiven_ = false;
};

// Fills statuses[i] for every names[i] that is not null (the others are left
// notAsked), on `workers` threads including the caller's. statuses must be as
// long as names.
void ReadEntryStatuses(const StatusReads& reads, std::span<const char* const> names,
                       std::span<EntryStatus> statuses, int workers);

// An entry's status with links followed.
struct FollowedStatus {
    struct stat status {};
    bool brokenLink = false; // a link whose target is missing: the link's own status
};

// stat of path relative to dirFd with links followed, a link whose target is
// missing described by the link itself; the failure of the link's own stat
// when nothing is there.
sys::Result<FollowedStatus> StatFollowing(int dirFd, const char* path);

// The attribute bits of one path's user.DOSATTRIB; nullopt when its value is
// none that parses. The errno when it cannot be read: ENOTSUP or ENOSYS when
// the file system keeps no such attributes (KeepsNoDosAttrib).
sys::Result<std::optional<std::uint8_t>> ReadDosAttrib(const char* path);
bool KeepsNoDosAttrib(const sys::Status& read);

// An open directory's own user.DOSATTRIB, read once on its descriptor: it
// tells both whether the file system keeps such attributes (before any
// entry is asked) and the bits of the directory's "." entry.
struct OwnDosAttrib {
    bool kept = false; // the file system keeps user attributes
    std::optional<std::uint8_t> bits;
};
OwnDosAttrib ReadOwnDosAttrib(int dirFd);

// The user.DOSATTRIB reads of one directory's entries by name: relative to
// the open directory (getxattrat), or where the kernel lacks that call by
// path, with one path buffer for them all; on only where asked, and off for
// good once the file system says it keeps no such attributes. One for each
// thread.
class DosAttribReader {
  public:
    DosAttribReader(int dirFd, const std::string& hostDir, bool on);
    bool On() const { return on_; }
    // The bits of the entry's user.DOSATTRIB; nullopt when off, when it has
    // none or when they cannot be read.
    std::optional<std::uint8_t> Read(const char* name);

  private:
    std::optional<std::uint8_t> ReadByPath(const char* name);
    int dirFd_;
    bool on_;
    bool relative_ = true; // getxattrat is there
    const std::string& hostDir_;
    std::string path_;
};

} // namespace luma::dos
