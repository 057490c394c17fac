// The decoder's workers: every open file is read ahead by one of a few
// threads, so that many players decode side by side.  run() hands out the
// files and returns when all are done, which keeps the virtual clock
// deterministic: what a file's read-ahead holds never depends on the timing.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvale::components::audioengine {

class DecodePool {
public:
    // `threads` workers besides the caller.
    explicit DecodePool(int threads);
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // Calls job(i) for every i in [0, count), on the workers and the caller.
    void run(int count, const std::function<void(int)>& job);

private:
    void work();
    void take(const std::function<void(int)>& job);

    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable finished_;
    const std::function<void(int)>* job_ = nullptr;
    std::atomic<int> next_{0};
    int count_ = 0;
    int busy_ = 0;
    unsigned long round_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace orvale::components::audioengine
