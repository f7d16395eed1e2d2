#include "dos/worker_thread.h"

#include <cstddef>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "common/system.h"

namespace luma::dos {

namespace {

// The workers need little stack; glibc's thread descriptor and static TLS
// sit at its top. Below it, one page that is never mapped in catches an
// overflow. A sanitizer keeps its own state there too (ThreadSanitizer
// refuses a thread less than some 900 KB).
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define LUMA_SANITIZED_STACKS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define LUMA_SANITIZED_STACKS 1
#endif
#endif
#ifdef LUMA_SANITIZED_STACKS
constexpr std::size_t WORKER_STACK = 4 * 1024 * 1024;
#else
constexpr std::size_t WORKER_STACK = 256 * 1024;
#endif

class StackPool {
  public:
    StackPool() = default;
    StackPool(const StackPool&) = delete;
    StackPool& operator=(const StackPool&) = delete;
    // The threads that have ended are joined; their stacks go with the
    // process. Unmapping each at exit cost a flush of every processor its
    // thread ran on, some 30 us a stack here, and one still ending may be
    // on it.
    ~StackPool() {
        for (Slot& slot : slots_)
            if (slot.busy) pthread_tryjoin_np(slot.thread, nullptr);
    }

    std::size_t Made() {
        const std::lock_guard<std::mutex> hold(lock_);
        return slots_.size();
    }

    bool Start(WorkerMain run, void* argument) {
        const std::lock_guard<std::mutex> hold(lock_);
        Slot* slot = FreeSlot();
        if (slot == nullptr) return false;
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) return false;
        const std::size_t guard = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        pthread_attr_setstack(&attributes, static_cast<char*>(slot->memory) + guard,
                              slot->bytes - guard);
        const sigset_t previous = sys::BlockAllSignals();
        slot->busy = pthread_create(&slot->thread, &attributes, run, argument) == 0;
        sys::RestoreSignalMask(previous);
        pthread_attr_destroy(&attributes);
        return slot->busy;
    }

  private:
    struct Slot {
        void* memory = nullptr;
        std::size_t bytes = 0;
        pthread_t thread{};
        bool busy = false; // a thread was started on it and not yet joined
    };

    // A slot whose thread has ended (joined now, without waiting), or a new one.
    Slot* FreeSlot() {
        for (Slot& slot : slots_) {
            if (slot.busy && pthread_tryjoin_np(slot.thread, nullptr) == 0) slot.busy = false;
            if (!slot.busy) return &slot;
        }
        const std::size_t guard = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* memory = mmap(nullptr, WORKER_STACK + guard, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED) return nullptr;
        // Not yet touched, so no other processor holds the page: no TLB flush.
        mprotect(memory, guard, PROT_NONE);
        slots_.push_back({memory, WORKER_STACK + guard});
        return &slots_.back();
    }

    std::mutex lock_;
    std::vector<Slot> slots_;
};

StackPool& Pool() {
    static StackPool pool;
    return pool;
}

} // namespace

bool StartWorkerThread(WorkerMain run, void* argument) {
    return Pool().Start(run, argument);
}

std::size_t WorkerStacksMade() {
    return Pool().Made();
}

} // namespace luma::dos
