// Lock-free single-producer single-consumer queues: the only way the audio
// callback talks to the rest of the engine.  Capacity is fixed when the queue
// is made (a power of two); push and pop never allocate, never lock and never
// block, so either side may sit on the real-time thread.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace orvale::components::audioengine {

inline std::size_t roundUpToPowerOfTwo(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// A queue of plain records (commands, events, chunk descriptors).
template <typename T>
class SpscQueue {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit SpscQueue(std::size_t capacity)
        : mask_(roundUpToPowerOfTwo(capacity) - 1), items_(new T[mask_ + 1]) {}

    // False when the queue is full; the item is then not queued.
    bool push(const T& item) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) > mask_) return false;
        items_[head & mask_] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    bool pop(T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        item = items_[tail & mask_];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // The oldest item without taking it; null when empty (consumer side only).
    const T* peek() const {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return nullptr;
        return &items_[tail & mask_];
    }
    void drop() { tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }
    std::size_t size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }
    std::size_t capacity() const { return mask_ + 1; }

private:
    const std::size_t mask_;
    std::unique_ptr<T[]> items_;
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

// A ring of interleaved float samples.  The producer writes whole frames and
// the consumer reads or skips them; counts are in samples.
class SampleRing {
public:
    explicit SampleRing(std::size_t capacitySamples)
        : mask_(roundUpToPowerOfTwo(capacitySamples) - 1), data_(new float[mask_ + 1]) {}

    std::size_t capacity() const { return mask_ + 1; }
    std::size_t readable() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_relaxed);
    }
    std::size_t writable() const {
        return capacity() - (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire));
    }
    // Writes all of `count` or nothing; false when there is no room.
    bool write(const float* samples, std::size_t count) {
        if (count > writable()) return false;
        const std::size_t head = head_.load(std::memory_order_relaxed);
        copyIn(head, samples, count);
        head_.store(head + count, std::memory_order_release);
        return true;
    }
    // Reads exactly `count` samples (the caller checked readable()).
    void read(float* out, std::size_t count) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t start = tail & mask_;
        const std::size_t first = std::min(count, capacity() - start);
        std::memcpy(out, data_.get() + start, first * sizeof(float));
        std::memcpy(out + first, data_.get(), (count - first) * sizeof(float));
        tail_.store(tail + count, std::memory_order_release);
    }
    void skip(std::size_t count) {
        tail_.store(tail_.load(std::memory_order_relaxed) + count, std::memory_order_release);
    }

private:
    void copyIn(std::size_t head, const float* samples, std::size_t count) {
        const std::size_t start = head & mask_;
        const std::size_t first = std::min(count, capacity() - start);
        std::memcpy(data_.get() + start, samples, first * sizeof(float));
        std::memcpy(data_.get(), samples + first, (count - first) * sizeof(float));
    }

    const std::size_t mask_;
    std::unique_ptr<float[]> data_;
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

} // namespace orvale::components::audioengine
