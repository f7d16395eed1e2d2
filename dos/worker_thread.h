// Worker threads on stacks of the program's own. glibc hands the stack of a
// thread it made back to the kernel (madvise) as the thread ends, and in a
// process whose other threads are running that flushes their processors'
// TLBs: interprocessor interrupts that the ending thread waits for (2% of a
// 2,500-entry listing's processor time here, and the process cannot end
// before it does). A stack of ours is left as it is, and serves the next
// worker once the thread on it has ended for good.
#pragma once

#include <cstddef>

namespace luma::dos {

using WorkerMain = void* (*)(void*);

// Starts run(argument) on a new thread, every signal blocked on it (so the
// program's handlers keep running on the thread they were written for);
// false when the system refused a stack or a thread. The thread is never
// waited for: it must not touch anything of the caller's once it is done.
bool StartWorkerThread(WorkerMain run, void* argument);

// How many stacks were made so far (tests).
std::size_t WorkerStacksMade();

} // namespace luma::dos
