/*
 * Shares a round's indices between sleeping worker threads and the caller. run() publishes job and
 * count under the mutex, then all draw from one atomic counter until it reaches the count. Rounds
 * must not overlap, as they share this state.
 */
#include "components/audioengine/DecodePool.h"

namespace orvale::components::audioengine {

DecodePool::DecodePool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

DecodePool::~DecodePool() {
    {
        std::lock_guard lock(mutex_);
        // Set without the mutex, this could slip past a worker about to sleep, and join() would
        // hang.
        stop_ = true;
    }
    start_.notify_all();
    for (auto& t : threads_) t.join();
}

void DecodePool::take(const std::function<void(int)>& job) {
    for (int i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) job(i);
}

void DecodePool::work() {
    unsigned long seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
            job = job_;
            if (!job) continue;   // woke after the round was over
            // Counted under the lock that read job_, so run() cannot return while this worker uses
            // the pointer.
            ++busy_;
        }
        take(*job);
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        finished_.notify_all();
    }
}

void DecodePool::run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        count_ = count;
        next_.store(0);
        ++round_;
    }
    start_.notify_all();
    take(job);
    // Every index was handed out; wait for the workers still on theirs.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return busy_ == 0 && next_.load() >= count_; });
    // Cleared under the lock, so a late waker skips the round.
    job_ = nullptr;
}

} // namespace orvale::components::audioengine
